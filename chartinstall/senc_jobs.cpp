#include "chartinstall/senc_jobs.h"

#include "chartinstall/installer_edges.h"
#include "chartinstall/senc_builder_manager.h"
#include "platform/chartsdk/sdk_handlers.h"
#include "platform/chartsdk/senc_workspaces.h"

namespace chartinstall {

std::u16string SencStageText(int32_t stage) {
    static const char16_t* const kTexts[] = {
        u"Reading source ENC database CATALOG.031",
        u"Processing source ENC database CATALOG.031",
        u"Processing source NavStick database",
        u"Processing source ENC database",
        u"Processing old SENC database",
        u"Forming list of SENC updates",
        u"Reading internal ENC database CATALOG.031",
        u"Processing internal ENC database CATALOG.031",
        u"Updating internal ENC database",
        u"Updating internal ENC database CATALOG.031",
        u"Saving internal ENC database CATALOG.031",
        u"Updating list of SENC updates",
        u"Generating temporary CATALOG.031",
        u"Saving temporary CATALOG.031",
        nullptr,
        nullptr,
        u"Generating temporary cells_to_delete.json",
        u"Saving temporary cells_to_delete.json",
        u"Running S-57 to SENC converter tool",
        u"Running Make SENC tool",
        u"Forming a list of cells to delete from SENC",
        u"Forming a list of updates to delete from SENC",
        u"Saving a list of SENC cells CRCs",
        u"Copying SENC database",
        u"Reading source AIO database CATALOG.031",
        u"Processing source AIO database CATALOG.031",
    };
    constexpr int32_t kCount = static_cast<int32_t>(sizeof kTexts / sizeof kTexts[0]);
    if (stage < 0 || stage >= kCount || !kTexts[stage]) return u"Unknown stage";
    return kTexts[stage];
}

bool SENCBuilderEventsListener::OnProgress(const chartsdk::SencProgress& progress) {
    std::lock_guard<std::mutex> guard(lock_);
    if (progress.stage != progress_.stage) messages_.push_back({4, 0, false, SencStageText(progress.stage)});
    const int32_t source = progress_.source, sources = progress_.sources;
    progress_ = progress;
    progress_.source = source;
    progress_.sources = sources;
    return !cancel_;
}

void SENCBuilderEventsListener::SetSourceIndex(int32_t index, int32_t count) {
    std::lock_guard<std::mutex> guard(lock_);
    progress_.source = index;
    progress_.sources = count;
}

void SENCBuilderEventsListener::OnMessage(const chartsdk::SencMessage& message) {
    std::lock_guard<std::mutex> guard(lock_);
    messages_.push_back(message);
}

chartsdk::SencProgress SENCBuilderEventsListener::Progress() const {
    std::lock_guard<std::mutex> guard(lock_);
    return progress_;
}

std::vector<chartsdk::SencMessage> SENCBuilderEventsListener::TakeMessages() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<chartsdk::SencMessage> taken;
    taken.swap(messages_);
    return taken;
}

void SENCBuilderEventsListener::Cancel() {
    std::lock_guard<std::mutex> guard(lock_);
    cancel_ = true;
}

bool SENCBuilderEventsListener::Cancelled() const {
    std::lock_guard<std::mutex> guard(lock_);
    return cancel_;
}

bool SENCValidationEventsListener::OnProgress(const chartsdk::SencProgress& progress) {
    std::lock_guard<std::mutex> guard(lock_);
    if (progress.step != progress_.step) messages_.push_back({4, 0, false, u"Verifying..."});
    progress_ = chartsdk::SencProgress{1, 1, 4, progress.step, progress.step, progress.percent};
    return !cancel_;
}

void SENCValidationEventsListener::OnMessage(const chartsdk::SencMessage& message) {
    std::lock_guard<std::mutex> guard(lock_);
    messages_.push_back(message);
}

chartsdk::SencProgress SENCValidationEventsListener::Progress() const {
    std::lock_guard<std::mutex> guard(lock_);
    return progress_;
}

std::vector<chartsdk::SencMessage> SENCValidationEventsListener::TakeMessages() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<chartsdk::SencMessage> taken;
    taken.swap(messages_);
    return taken;
}

void SENCValidationEventsListener::Cancel() {
    std::lock_guard<std::mutex> guard(lock_);
    cancel_ = true;
}

TProcessSENCThread::TProcessSENCThread(std::shared_ptr<const SENCBuilderManager> builder)
    : builder_(std::move(builder)), thread_([this] { Run(); }) {}

TProcessSENCThread::~TProcessSENCThread() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        terminate_ = true;
        if (job_.listener) job_.listener->Cancel();
        if (job_.validation) job_.validation->Cancel();
    }
    poke_.notify_all();
    thread_.join();
}

bool TProcessSENCThread::SetJob(SencJob job) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (running_ || pending_ || terminate_) return false;
        job_ = std::move(job);
        pending_ = true;
        done_ = false;
        result_ = 0;
    }
    poke_.notify_all();
    return true;
}

bool TProcessSENCThread::IsDone() const {
    std::lock_guard<std::mutex> guard(lock_);
    return done_;
}

int32_t TProcessSENCThread::GetResult() const {
    std::lock_guard<std::mutex> guard(lock_);
    return result_;
}

void TProcessSENCThread::Run() {
    for (;;) {
        SencJob job;
        {
            std::unique_lock<std::mutex> wait(lock_);
            poke_.wait(wait, [this] { return pending_ || terminate_; });
            if (terminate_) return;
            job = job_;
            pending_ = false;
            running_ = true;
        }
        const int32_t result = AtInstallerEdge("SENC worker job", static_cast<int32_t>(0x80000003u), [&]() -> int32_t {
            if (!builder_) return kSencNotInitialised;
            const std::string first = job.sources.empty() ? std::string() : job.sources[0];
            switch (job.kind) {
                case 1: {
                    if (job.sources.empty()) return chartsdk::kSencWrongArgument;
                    std::string target;
                    return builder_->BuildFromSources(job.fromNavStick, job.sources, job.database, job.listener.get(),
                                                      &target);
                }
                case 2: return builder_->RunJob2(job.database, first, job.listener.get());
                case 3: return builder_->RunJob3(job.database, first, job.listener.get());
                case 4:
                    return first.empty() ? chartsdk::kSencWrongArgument
                                         : builder_->RunJob4(first, job.database, job.listener.get());
                case 5:
                    return first.empty() ? chartsdk::kSencWrongArgument
                                         : builder_->Validate(first, job.validateInstalled, job.validation.get());
                default: break;
            }
            return static_cast<int32_t>(0x80000010u);
        });
        std::lock_guard<std::mutex> guard(lock_);
        result_ = result;
        running_ = false;
        done_ = true;
    }
}

}  // namespace chartinstall
