#include "programs/pelvo3/charts/program_enc_import.h"

#include "programs/pelvo3/context/program_context.h"

#include <QObject>
#include <QTimer>
#include <cstdio>
#include <system_error>

#include "S63Loader/status_texts.h"
#include "chartinstall/chart_load_thread.h"
#include "chartinstall/chart_loader.h"
#include "chartinstall/import_log.h"
#include "chartinstall/ui/main_thread_caller.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/win/ole_date.h"
#include "platform/win/registry.h"

namespace pelvo3 {

namespace {

constexpr const char* kKernelKey = "SOFTWARE\\Z-Ivi\\CM93v3";

}  // namespace

// A run started from a window: the loader's loading thread with this as its
// window, its lines taken from the progress record every 100 ms.
class ProgramEncImport::WindowRun final : public QObject, public chartinstall::LoaderWindowLink {
public:
    WindowRun(s63loader::S57Importer* importer, S57ImportCalls calls, std::function<void()> ended)
        : importer_(importer), calls_(std::move(calls)), ended_(std::move(ended)) {
        timer_.setInterval(100);
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    }
    ~WindowRun() override {
        caller_.Close();  // a question on its way is not waited for
        if (job_) {
            job_->Terminate();
            job_->Join();
        }
    }
    void Start(chartinstall::LoaderServices services, const std::string& logPath) {
        services.window = this;
        services.progress = &progress_;
        services.synchronize = caller_.Function();
        job_ = std::make_unique<chartinstall::ChartLoadThread>(services, logPath, "");
        job_->Start();
        timer_.start();
    }
    bool Ended() const { return done_; }

    void ShowRunStarted() override {
        if (importer_) importer_->noPrompt = !calls_.ask;
    }
    void ShowLoadFinished(bool stopped) override { stopped_ = stopped; }
    int AskImportError(const std::string& report) override { return calls_.ask ? calls_.ask(report) : 2; }
    bool AskYesNo(const std::string&) override { return false; }
    void ShowFinalizing(int) override {}
    void ShowFinalizingStep(const std::string&, int, bool) override {}
    void ShowFinalizingDatabase(bool) override {}
    void ShowFinalizationFinished() override {}
    void ShowDeleteFinished(const std::string&) override {}
    std::string PendingFinalizeName() const override { return {}; }
    void ClearPendingFinalize() override {}
    void ShowError(const std::string& text) override { Line(text); }
    void ShowCm93Begin(const std::string&) override {}
    void ShowCm93End() override {}

private:
    void Line(const std::string& text) {
        if (calls_.line) calls_.line(text);
    }
    void Tick() {
        // Done is read first: the lines queued before it are all taken.
        const bool done = job_->Done();
        for (chartinstall::S63_LogMessage m; progress_.TakeMessage(&m);) Line(m.text);
        if (!done) return;
        timer_.stop();
        job_->Join();
        done_ = true;
        // The database is back on the display before the window hears of the end.
        if (ended_) ended_();
        if (calls_.finished) calls_.finished(stopped_);
    }

    s63loader::S57Importer* importer_;
    S57ImportCalls calls_;
    chartinstall::MainThreadCaller caller_{this};
    chartinstall::S63_ProgressData progress_;
    std::unique_ptr<chartinstall::ChartLoadThread> job_;
    std::function<void()> ended_;
    QTimer timer_;
    bool stopped_ = false;
    bool done_ = false;
};

ProgramEncImport::ProgramEncImport() = default;

ProgramEncImport::ProgramEncImport(ProgramContext& context) : context_(&context) { context.encImport = this; }

ProgramEncImport::~ProgramEncImport() {
    windowRun_.reset();  // its thread ends before the importer goes
    if (context_ && context_->encImport == this) context_->encImport = nullptr;
    if (ownImporter_) ownImporter_->Disconnect();
    if (ownManager_) ownManager_->Shutdown();
}

void ProgramEncImport::Start(const std::filesystem::path& programFolder, std::string* problems) {
    if (manager_) return;
    programFolder_ = programFolder;
    std::error_code ec;
    std::filesystem::create_directories(programFolder / "S63SYS" / "CERT", ec);
    if (chartinstall::ChartLoader* chartLoader = loader ? loader() : nullptr;
        chartLoader && chartLoader->Manager() && chartLoader->Importer()) {
        manager_ = chartLoader->Manager();
        importer_ = chartLoader->Importer();
        flags_ = &chartLoader->Flags();
        // The loader shows its start-up problems when opened; the status line gets them too.
        problems_ = chartLoader->MessageText();
    } else {
        StartOwn(&problems_);
    }
    if (problems) *problems += problems_;
}

void ProgramEncImport::StartOwn(std::string* problems) {
    const win::Registry registry(programFolder_ / win::Registry::kFileName);
    s63loader::KernelPrograms programs;
    programs.verifier = registry.ReadString(win::Registry::Root::LocalMachine, kKernelKey, "Verifier");
    programs.converter = registry.ReadString(win::Registry::Root::LocalMachine, kKernelKey, "Converter");
    ownManager_ = std::make_unique<s63loader::S63Manager>(programFolder_.string(), programs);
    ownImporter_ = std::make_unique<s63loader::S57Importer>();
    manager_ = ownManager_.get();
    importer_ = ownImporter_.get();
    flags_ = &ownFlags_;
    auto report = [&](const std::string& text) {
        if (problems) *problems += text;
    };
    if (const int32_t r = manager_->Initialize(); r < 0)
        report(std::string("Chart Loader Error: ") + s63loader::S63StatusText(r) + "\n");
    // The scheme administrator's certificate first, then the data servers'.
    if (const int32_t r = manager_->LoadCertificate("IHO"); r < 0 && r != -25)
        report(std::string("IHO: ") + s63loader::S63StatusText(r) + "\n");
    std::string errors;
    manager_->LoadAllCertificates(&errors);
    report(errors);
    importer_->manager = manager_;
    if (const int32_t r = importer_->Connect(); r < 0) {
        char text[64];
        std::snprintf(text, sizeof text, "S-57 importer initialization error: %#08x\n", static_cast<unsigned>(r));
        report(text);
    }
}

bool ProgramEncImport::PrepareS57Set(const std::filesystem::path& folder, const std::string& database,
                                     std::string* why) {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (!manager_) Start(programFolder_.empty() ? folder.parent_path() : programFolder_, nullptr);
    if (flags_->busy || (windowRun_ && !windowRun_->Ended())) return fail("The chart loader is busy");
    s63loader::S63Manager& manager = *manager_;
    if (const int32_t r = manager.medium.ReadMedium(folder.string(), true, false, false); r < 0)
        return fail(std::string("The exchange set cannot be read: ") + s63loader::S63StatusText(r));
    if (!manager.medium.plainS57) return fail("The exchange set holds no plain S-57 cells");
    manager.selectedDatabase = database;
    return true;
}

bool ProgramEncImport::ImportS57Set(const std::filesystem::path& folder, const std::string& database,
                                    std::string* why) {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (!PrepareS57Set(folder, database, why)) return false;

    // The loader's own loading thread, without a window to report to.
    chartinstall::LoaderServices services;
    services.manager = manager_;
    services.importer = importer_;
    services.flags = flags_;
    const std::string logPath = chartinstall::ImportLogPath(programFolder_.string(), win::NowLocalDateTime());
    chartinstall::ChartLoadThread run(services, logPath, "");
    run.KeepMarkWhileFilesAreNotStored();
    run.Start();
    run.Join();
    notStored_ = run.NotStoredFiles();
    cellsOfLastSet_ = run.LoadedCount() + run.InstalledSkipped() + static_cast<int>(run.NotLoadedFiles().size());
    // The loader, started while the database was marked, took it for one to
    // finalize: the run has done that (no window was there to be told). A
    // mark kept for cells refused for room is the next start's to take up.
    if (chartinstall::ChartLoader* chartLoader = loader ? loader() : nullptr;
        chartLoader && chartLoader->PendingFinalizeName() == database &&
        (!notStored_.empty() || !s63loader::UpdatingMarkerNames(manager_->databaseFolder, database)))
        chartLoader->ClearPendingFinalize();
    // A set whose cells are all in already (an import taken up again after
    // its last cell) is imported too.
    if (run.LoadedCount() == 0 && (run.InstalledSkipped() == 0 || !run.NotLoadedFiles().empty())) {
        std::string failed;
        for (const std::string& file : run.NotLoadedFiles()) failed += (failed.empty() ? "" : " ") + file;
        return fail("The demo exchange set could not be imported" + (failed.empty() ? "" : ": " + failed));
    }
    return true;
}

bool ProgramEncImport::StartS57Import(const std::filesystem::path& folder, const std::string& database,
                                      S57ImportCalls calls, std::string* why) {
    if (!PrepareS57Set(folder, database, why)) return false;
    chartinstall::LoaderServices services;
    services.manager = manager_;
    services.importer = importer_;
    services.flags = flags_;
    // The run that ended may be the one whose end called here: it goes once
    // its call has returned.
    if (windowRun_) windowRun_.release()->deleteLater();
    // The run writes into the database as the loader's own S-57 load does,
    // and ends with the same step: the database leaves the display now and
    // comes back, the chart-set list rebuilt, at the end.
    chartinstall::ChartLoader* chartLoader = loader ? loader() : nullptr;
    std::function<void()> ended;
    if (chartLoader) {
        chartLoader->ReleaseDatabase(database);
        ended = [chartLoader] { chartLoader->RestoreDatabase(); };
    }
    windowRun_ = std::make_unique<WindowRun>(importer_, std::move(calls), std::move(ended));
    windowRun_->Start(services, chartinstall::ImportLogPath(programFolder_.string(), win::NowLocalDateTime()));
    return true;
}

std::string ProgramEncImport::NotStoredText(const std::filesystem::path& folder, const std::string& database) const {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "%zu of the %d cell files of the chart database %s could not be stored in %s (%llu bytes free; "
                  "the disk may be full), among them %s. The chart shows the cells that are in; the next start "
                  "imports the others once there is room.",
                  notStored_.size(), cellsOfLastSet_, database.c_str(), folder.string().c_str(),
                  ec ? 0ULL : static_cast<unsigned long long>(space.available), notStored_.front().c_str());
    return text;
}

bool ProgramEncImport::PrepareDatabase(const std::filesystem::path& encRoot, const std::string& database,
                                       std::string* why) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(chartkernel::ChartArea()) / database;
    std::error_code ec;
    const bool exists = fs::exists(folder, ec);
    // An empty mark is one a power cut took before it reached the disk: the
    // load it marks was under way.
    const fs::path marker = folder / s63loader::kUpdatingMarker;
    const bool markCut = exists && fs::is_regular_file(marker, ec) && fs::file_size(marker, ec) == 0 && !ec;
    if (markCut && !s63loader::WriteUpdatingMarker(folder.string(), database)) {
        if (why) *why = "The chart database " + database + " cannot be marked in " + folder.parent_path().string();
        return false;
    }
    if (exists && !s63loader::UpdatingMarkerNames(folder.string(), database)) return true;
    if (!fs::exists(encRoot / "CATALOG.031", ec)) {
        if (why) *why = "No chart database and no demo exchange set at " + encRoot.string();
        return false;
    }
    if (!exists &&
        (!fs::create_directories(folder, ec) || !s63loader::WriteUpdatingMarker(folder.string(), database))) {
        if (why) *why = "The chart database " + database + " cannot be made in " + folder.parent_path().string();
        fs::remove_all(folder, ec);
        return false;
    }
    if (ImportS57Set(encRoot.parent_path(), database, why)) {
        if (notStored_.empty()) return true;
        // Cells the disk refused: the load is not complete. The database
        // opens with the cells it has and stays marked, so that the next
        // start imports the rest once there is room.
        std::string text = NotStoredText(folder, database);
        if (!s63loader::UpdatingMarkerNames(folder.string(), database) &&
            !s63loader::WriteUpdatingMarker(folder.string(), database))
            text += " The database could not be marked for that: import the demo set again from the chart "
                    "catalogue once there is room.";
        if (why) *why = text;
        return true;
    }
    // Made again from the start next time.
    fs::remove_all(folder, ec);
    return false;
}

}  // namespace pelvo3
