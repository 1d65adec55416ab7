#include "chartinstall/senc_jobs.h"

#include "chartinstall/installer_edges.h"
#include "platform/chartsdk/sdk_handlers.h"
#include "platform/chartsdk/senc_workspaces.h"

namespace chartinstall {

bool SENCBuilderEventsListener::OnProgress(const chartsdk::SencProgress& progress) {
    std::lock_guard<std::mutex> guard(lock_);
    progress_ = progress;
    return !cancel_;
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

namespace {

int32_t Validate(const SencJob& job) {
    if (job.sources.empty() || job.sources[0].empty() || !job.validation) return chartsdk::kSencWrongArgument;
    std::string folder = job.sources[0];
    if (job.validateInstalled) {
        chartsdk::SencWorkspaceInfo delivered;
        folder = chartsdk::ReadSencWorkspace(folder, &delivered) ? chartsdk::FindSencCatalogPath(delivered.name) : "";
        if (folder.empty()) return chartsdk::kSencNotFound;
    }
    return chartsdk::ValidateSencDatabase(folder, job.validation.get());
}

// The SDK keeps the ENC sources it was given below its ENC storage root.
int32_t FromEncStorage(const SencJob& job) {
    const std::string storage = GetSDKConfigString("enc_storage", "root_path", "");
    if (storage.empty()) return chartsdk::kSencNotFound;
    return chartsdk::BuildSencDatabase({storage}, job.database, job.listener.get());
}

}  // namespace

TProcessSENCThread::TProcessSENCThread() : thread_([this] { Run(); }) {}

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
            switch (job.kind) {
                case 1: return chartsdk::BuildSencDatabase(job.sources, job.database, job.listener.get());
                case 2: return chartsdk::ProcessSencDatabase(job.database, job.listener.get());
                case 3: return FromEncStorage(job);
                case 4:
                    return job.sources.empty()
                               ? chartsdk::kSencWrongArgument
                               : chartsdk::InstallSencDatabase(job.sources[0], job.database, job.listener.get());
                case 5: return Validate(job);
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
