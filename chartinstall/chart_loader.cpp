#include "chartinstall/chart_loader.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "S63Loader/status_texts.h"
#include "chartinstall/chart_load_thread.h"
#include "chartinstall/cm93_load_thread.h"
#include "chartinstall/import_log.h"
#include "chartinstall/installer_edges.h"
#include "chartinstall/kernel_media.h"
#include "chartinstall/maintenance_threads.h"
#include "chartinstall/report_text.h"
#include "platform/chartsdk/senc_builder.h"
#include "platform/chartsdk/workspace_paths.h"
#include "platform/win/ole_date.h"

namespace chartinstall {

namespace fs = std::filesystem;
using s63loader::S63StatusText;

namespace {

constexpr const char* kCaption = "Kestra Chart Loading";
constexpr const char* kWait = "This may take up to an hour. Please wait.";

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string TimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

}  // namespace

ChartLoader::ChartLoader(ChartLoaderView* view, LoaderSettings* settings) : view_(view), settings_(settings) {}

ChartLoader::~ChartLoader() {
    razavaSources_.reset();
    razava_.reset();
    if (importer_ && importer_->IsImportRunning()) importer_->Abort();
    flags_.stop = true;
    monitor_.reset();
    job_.reset();
    if (importer_) importer_->Disconnect();
    setup_.reset();
    if (manager_) manager_->Shutdown();
}

double ChartLoader::Now() const { return now_ ? now_() : win::NowLocalDateTime(); }

LoaderServices ChartLoader::Services() {
    LoaderServices s;
    s.manager = manager_.get();
    s.importer = importer_.get();
    s.progress = progress_.get();
    s.flags = &flags_;
    s.window = this;
    s.sync = sync_;
    s.synchronize = synchronize_;
    s.now = now_;
    s.ask = [this](const std::string& text, const std::string& caption) {
        // Asked from the job's thread: the question itself runs on the main thread.
        bool answer = false;
        if (synchronize_)
            synchronize_([&] { answer = view_->Ask(text, caption); });
        else
            answer = view_->Ask(text, caption);
        return answer;
    };
    return s;
}

// ---- start-up ----------------------------------------------------------------------

void ChartLoader::Error(const std::string& text) {
    messageText_ += text;
    errorState_ = true;
}

void ChartLoader::InitComponents(const LoaderStart& start) {
    const auto splash = [&](const char* text) {
        if (start.splash) start.splash(text);
    };
    if (progress_) return;  // once per program
    programFolder_ = start.programFolder;
    makeAdmin_ = start.makeAdmin;
    logFilePath_ = ImportLogPath(programFolder_, Now());
    // What was built stays built.
    AtInstallerEdge("chart loader start-up", [&] {
        messageText_.clear();
        progress_ = std::make_unique<S63_ProgressData>();
        manager_ = std::make_unique<s63loader::S63Manager>(programFolder_, start.kernelPrograms);
        importer_ = std::make_unique<s63loader::S57Importer>();
        RazavaPage page;
        page.prepare = [this] {
            log_.Clear();
            processing_ = ProcessingState{};
            processing_.spinnerVisible = true;
            SetPage(MainPage::Processing);
            SetTimer(true);
            PushProcessing();
        };
        page.addLine = [this](const std::string& line) { log_.ShowLogLine(line, false, false); };
        page.setEta = [this](const std::string& text) { processing_.eta = text; };
        page.setBar = [this](int position) {
            processing_.barMaximum = 100;
            processing_.barPosition = position;
        };
        page.advanceSpinner = [this] { processing_.spinnerPosition = (processing_.spinnerPosition + 1) % 10; };
        page.finished = [this] {
            processing_.spinnerVisible = false;
            processing_.label = "Finished";
            SetTimer(false);
        };
        page.setStopCaption = [this](const std::string& caption) { processing_.stopCaption = caption; };
        page.restoreDatabase = [this] { RestoreDatabase(); };
        page.autoStarted = [this] { return closeWhenDone_; };
        // The source manager makes the one SENC builder manager; the worker shares it.
        razavaSources_ = std::make_unique<RazavaS63Manager>((fs::path(programFolder_) / "S63SYS" / "CERT").string());
        razava_ = std::make_unique<RazavaInstallManager>(std::move(page), razavaSources_->Builder());
        if (!aioDatasets_)
            aioDatasets_ = [](AioDatasets* out) {
                std::vector<chartsdk::SencDataset> datasets;
                if (chartsdk::ReadSencCatalogue(chartsdk::WorkspaceFolder("AIO"), &datasets))
                    for (const auto& d : datasets) (*out)[d.name] = AioDataset{d.edition, d.update};
                return true;
            };
        splash("Initializing S-63 Manager...");
        if (const int32_t r = manager_->Initialize(); r < 0) {
            Error(FillText("Chart Loader Error: %s\n", S63StatusText(r)));
            return;
        }
        if (!razavaSources_->Available()) razavaSources_.reset();
        splash("Validating Scheme Administrator certificate...");
        const int32_t iho = manager_->LoadCertificate("IHO");
        splash("Loading additional installed certificates...");
        std::string errors;
        const int32_t others = manager_->LoadAllCertificates(&errors);
        if (others < 0 || manager_->Certificates().empty()) {
            if (iho < 0)
                messageText_ += FillText("%s\n", S63StatusText(iho));
            else if (!errors.empty())
                messageText_ += FillText(
                    "The following errors occurred while loading certificates:\n\n%s\nThese "
                    "certificates will not be used in S-63 chart loading until resolved.\n",
                    errors);
            else
                messageText_ += FillText(
                    "The following error occurred while loading certificates:\n\n%s\n\nThese "
                    "certificates will not be used in S-63 chart loading until resolved.\n",
                    S63StatusText(others));
            sub_ = SubPage::Certificates;
        }
        splash("Initializing S-57 Importer...");
        importer_->manager = manager_.get();
        importer_->showError = [this](const std::string& text) { view_->Inform(text, kCaption); };
        // A connection that failed is reported, whatever its sign.
        if (const int32_t r = importer_->Connect(); r != 0) {
            Error(HexText("S-57 importer initialization error: %#08x\n", r));
            return;
        }
        splash("Checking for unfinalized databases...");
        bool found = false;
        std::string name, folder;
        const int32_t r = manager_->FindUpdatingDatabase(&found, &name, &folder);
        // No chart database installed at all is nothing to finalize.
        if (r < 0 && r != -1) {
            Error(FillText("The following error occured while checking for unfinalized databases: \n\n%s\n",
                           S63StatusText(r)));
            return;
        }
        pendingFinalize_ = r >= 0 && found;
        if (pendingFinalize_) {
            pendingFinalizeName_ = name;
            pendingFinalizeFolder_ = folder;
        }
        splash("Initializing CM93v3 tools...");
        setup_ = std::make_unique<SetupManager>(makeAdmin_ ? makeAdmin_() : nullptr);
        setup_->AdviseEvents(progress_.get());
        flags_.stop = false;
        flags_.busy = false;
    });
}

// ---- showing and hiding ---------------------------------------------------------------

void ChartLoader::SetPage(MainPage page) {
    page_ = page;
    view_->ShowMainPage(page);
}

void ChartLoader::FormShow() {
    if (!showLockHeld_) {
        showLock_.lock();
        showLockHeld_ = true;
    }
    if (sync_ && sync_->IsConnected()) sync_->PostServiceMayLock(false);
    logFilePath_ = ImportLogPath(programFolder_, Now());
    if (display_) display_->HideChartDialogs();
    if (!messageText_.empty()) {
        view_->ShowMessage(messageText_, !errorState_);
        SetPage(MainPage::Message);
    } else if (pendingFinalize_) {
        view_->ShowFinalizeText(
            FillText("%s has detected that the previous chart loading session for the chart "
                     "database %s was interrupted.",
                     kCaption, pendingFinalizeName_));
        SetPage(MainPage::Finalize);
    } else {
        SetPage(MainPage::Main);
        sub_ = SubPage::LoadCharts;
        view_->ShowSubPage(sub_);
        if (!sourceFolder_.empty()) DetectSource();
    }
}

void ChartLoader::FormHide() {
    if (showLockHeld_) {
        showLockHeld_ = false;
        showLock_.unlock();
    }
    if (!errorState_) messageText_.clear();
    if (sync_ && sync_->IsConnected()) {
        if (sync_->IsLockedByChartLoader()) sync_->PostChartLoaderLock(false);
        sync_->PostServiceMayLock(true);
    }
}

bool ChartLoader::CanClose() const {
    return !(page_ == MainPage::Processing &&
             (processing_.stopCaption == "ABORT" || processing_.stopCaption == "Aborted"));
}

void ChartLoader::MessageOkClick() {
    if (pendingFinalize_) {
        view_->ShowFinalizeText(
            FillText("%s has detected that the previous chart loading session for the chart "
                     "database %s was interrupted.",
                     kCaption, pendingFinalizeName_));
        SetPage(MainPage::Finalize);
    } else {
        SetPage(MainPage::Main);
        view_->ShowSubPage(sub_);
    }
}

void ChartLoader::FinalizeNowClick() {
    if (flags_.busy || !importer_) return;
    ReleaseDatabase(pendingFinalizeName_);
    StartJob(
        std::make_unique<FinalizeDBThread>(Services(), logFilePath_, pendingFinalizeFolder_, pendingFinalizeName_));
}

void ChartLoader::FinalizePostponeClick() {
    SetPage(MainPage::Main);
    view_->ShowSubPage(SubPage::LoadCharts);
}

// ---- processing page ------------------------------------------------------------------

void ChartLoader::SetTimer(bool on) {
    timerOn_ = on;
    view_->SetProgressTimer(on);
}

void ChartLoader::PushProcessing() { view_->UpdateProcessing(processing_, log_); }

void ChartLoader::DrainProcessingMessages() {
    if (progress_) log_.Drain(*progress_);
}

void ChartLoader::TimerProgressTick() {
    ReapJob();
    if (!timerOn_) return;
    if (razava_ && razava_->Running()) {
        razava_->Step();
        PushProcessing();
        return;
    }
    if (!progress_) {
        SetTimer(false);
        return;
    }
    AtInstallerEdge("chart loader TimerProgressTick", [&] {
        if (progress_->Changed()) {
            const ProgressSnapshot p = progress_->TakeProgress();
            if (p.total < processing_.barPosition) processing_.barPosition = 0;
            processing_.barMaximum = p.total;
            processing_.barPosition = p.position;
            processing_.label = p.statusText;
            processing_.eta = p.remainingText;
        }
        DrainProcessingMessages();
        processing_.spinnerPosition = (processing_.spinnerPosition + 1) % 10;
        PushProcessing();
    });
}

void ChartLoader::ProcessingStopClick() {
    if (razava_ && razava_->Running()) {
        razava_->Abort();
        return;
    }
    if (flags_.busy) {
        flags_.stop = true;
        if (importer_ && importer_->IsImportRunning()) importer_->Abort();
        return;
    }
    const bool aborted = processing_.stopCaption == "Aborted";
    SetPage(MainPage::Main);
    view_->ShowSubPage(sub_);
    if (closeWhenDone_) {
        closeWhenDone_ = false;
        view_->CloseWindow();
    }
    if (!pendingAioPath_.empty() && !aborted) {
        const std::string aio = pendingAioPath_;
        pendingAioPath_.clear();
        LoadFromMonitor(aio, "");
    } else {
        FolderChanged();
    }
    chainedLoad_ = false;
}

void ChartLoader::StartJob(std::unique_ptr<LoaderJob> job) {
    ReapJob();
    if (job_) job_.reset();  // a job that ended; joining it takes no time
    job_ = std::move(job);
    // The busy flag is set before the thread runs, so a second command in
    // the meantime is refused.
    flags_.busy = true;
    job_->Start();
}

void ChartLoader::ReapJob() {
    if (job_ && job_->Done()) job_.reset();
    if (monitor_ && monitor_->Done()) monitor_.reset();
}

void ChartLoader::WaitForJob() {
    if (job_) job_->Join();
    if (monitor_) monitor_->Join();
    ReapJob();
}

// ---- the jobs' main-thread steps ------------------------------------------------------

void ChartLoader::ShowRunStarted() {
    // The mariner is asked about a file's errors; an unattended load takes
    // the kernel's proposal.
    if (importer_) importer_->noPrompt = unattended_;
    log_.Clear();
    processing_ = ProcessingState{};
    processing_.label = "Initiating...";
    processing_.spinnerVisible = true;
    SetPage(MainPage::Processing);
    SetTimer(true);
    PushProcessing();
}

void ChartLoader::ShowFinalizing(int total) {
    processing_.label = "Finalizing...";
    processing_.barPosition = total;
    PushProcessing();
}

void ChartLoader::ShowFinalizingStep(const std::string& status, int position, bool stopped) {
    if (stopped) processing_.stopCaption = "Aborted";
    processing_.stopEnabled = false;
    processing_.label = status;
    processing_.barPosition = position;
    processing_.eta = kWait;
    PushProcessing();
}

void ChartLoader::FinishDisplay(const std::string& eta) {
    SetTimer(false);
    processing_.stopEnabled = true;
    processing_.spinnerVisible = false;
    processing_.label = "Finished";
    processing_.barPosition = processing_.barMaximum;
    processing_.eta = eta;
    DrainProcessingMessages();
    PushProcessing();
    RestoreDatabase();
}

void ChartLoader::ShowLoadFinished(bool stopped) {
    if (!pendingAioPath_.empty()) {
        if (stopped)
            pendingAioPath_.clear();
        else
            processing_.stopCaption = "Load AIO";
    } else {
        processing_.stopCaption = closeWhenDone_ ? "Close" : "Return";
    }
    FinishDisplay("Loading finished at " + TimeOfDay());
}

void ChartLoader::ShowFinalizingDatabase(bool stopped) {
    if (stopped) processing_.stopCaption = "Aborted";
    processing_.stopEnabled = false;
    processing_.label = "Finalizing import...";
    processing_.barPosition = manager_ ? manager_->progressTotal : 0;
    processing_.eta = kWait;
    PushProcessing();
}

void ChartLoader::ShowFinalizationFinished() {
    processing_.stopCaption = "Return";
    FinishDisplay("Finalizing finished at " + TimeOfDay());
}

void ChartLoader::ShowDeleteFinished(const std::string& label) {
    processing_.stopCaption = "Return";
    FinishDisplay(label);
    view_->CloseWindow();
    view_->SetChartCatalogueVisible(true);
}

void ChartLoader::ClearPendingFinalize() {
    pendingFinalize_ = false;
    pendingFinalizeName_.clear();
    pendingFinalizeFolder_.clear();
}

void ChartLoader::ShowError(const std::string& text) { view_->Inform(text, kCaption); }

int ChartLoader::AskImportError(const std::string& report) { return view_ ? view_->AskImportError(report) : 1; }

bool ChartLoader::AskYesNo(const std::string& text) { return view_ && view_->Ask(text, kCaption); }

void ChartLoader::ShowCm93Begin(const std::string&) {
    log_.Clear();
    processing_ = ProcessingState{};
    processing_.label = "Initiating...";
    processing_.stopEnabled = false;  // a kernel database job cannot be stopped
    processing_.spinnerVisible = true;
    SetPage(MainPage::Processing);
    SetTimer(true);
    PushProcessing();
}

void ChartLoader::ShowCm93End() {
    processing_.stopCaption = !pendingAioPath_.empty() ? "Load AIO" : closeWhenDone_ ? "Close" : "Return";
    FinishDisplay("Finished at " + TimeOfDay());
}

// ---- sources --------------------------------------------------------------------------

void ChartLoader::FolderChanged() {
    AtInstallerEdge("chart loader FolderChanged", [&] {
        source_.chartWorldCheckVisible = false;
        if (!unattended_) {
            if (chartWorldPrepared_ && manager_) {
                chartWorldPrepared_ = false;
                if (const int32_t r = manager_->ClearChartWorldFolder(chartWorldFolder_); r < 0)
                    view_->Inform(FillText("Error clearing ChartWorld temp folder:\n%s", S63StatusText(r)),
                                  "Chart loader error");
            }
            std::string folder = view_->SelectedFolder();
            while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            sourceFolder_ = folder;
        }
        DetectSource();
    });
}

void ChartLoader::DetectSource() {
    if (!manager_) return;
    SourceContext c;
    c.manager = manager_.get();
    c.setup = setup_.get();
    c.syncServiceLocked = serviceLocked_;
    c.disableUpdateMonitor = settings_ && settings_->disableUpdateMonitor;
    c.aioAvailable = razava_ != nullptr && razavaSources_ != nullptr;
    c.productInstalled = [this](const std::string& name) {
        return razavaSources_ && razavaSources_->IsInstalled(name);
    };
    c.chartWorldPrepared = chartWorldPrepared_;
    c.chartWorldFolder = chartWorldFolder_;
    source_ = SourceDetector(c).Detect(sourceFolder_);
    verification_.full = source_.verify.checked;  // the verifier in force
    shownKind_ = source_.kind;
    view_->ShowSourcePage(source_);
}

void ChartLoader::ChartWorldCheckClick() {
    if (!manager_) return;
    std::string prepared;
    const int32_t r = manager_->PrepareChartWorldMedium(sourceFolder_, &prepared);
    if (r < 0) {
        source_.noSourceText = S63StatusText(r);
        source_.chartWorldCheckVisible = false;
        view_->ShowSourcePage(source_);
        return;
    }
    chartWorldPrepared_ = true;
    chartWorldFolder_ = prepared;
    DetectSource();
}

void ChartLoader::MediaDetailsClick(int item) {
    if (!manager_ || item < 0 || static_cast<size_t>(item) >= manager_->mediaListing.entries.size()) return;
    auto& entry = manager_->mediaListing.entries[static_cast<size_t>(item)];
    if (!entry.exchangeSet.accepted) return;
    SourceContext c;
    c.manager = manager_.get();
    c.syncServiceLocked = serviceLocked_;
    source_ = SourceDetector(c).ShowS63Page(true, &entry.exchangeSet, "");
    verification_.full = source_.verify.checked;
    view_->ShowSourcePage(source_);
}

void ChartLoader::ReturnToMediaClick() {
    source_.page = SourcePage::Media;
    view_->ShowSourcePage(source_);
}

void ChartLoader::SetMediaItemChecked(int item, bool checked) {
    if (!manager_ || item < 0 || static_cast<size_t>(item) >= manager_->mediaListing.entries.size()) return;
    manager_->mediaListing.entries[static_cast<size_t>(item)].selected = checked;
    if (static_cast<size_t>(item) < source_.mediaItems.size())
        source_.mediaItems[static_cast<size_t>(item)].checked = checked;
    int count = 0;
    for (const CheckItem& i : source_.mediaItems) count += i.checked ? 1 : 0;
    source_.loadEnabled = !serviceLocked_ && count > 0;
}

std::string ChartLoader::SetS57Database(const std::string& comboText) {
    if (!manager_) return comboText;
    std::string text = comboText;
    const auto trim = [](std::string& s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
    };
    trim(text);
    bool replaced = false;
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '-' && c != '_') {
            c = ' ';
            replaced = true;
        }
    trim(text);
    manager_->selectedDatabase = text.empty() ? "(S57)" : "(S57 " + text + ")";
    source_.selectedDatabase = manager_->selectedDatabase;
    return replaced ? text : comboText;
}

void ChartLoader::SetFullVerification(bool on) {
    verification_.full = on;
    if (!manager_) return;
    // A switch that fails leaves the boxes telling the verifier in force.
    if (!manager_->SetSimpleVerifier(!on)) verification_.full = !manager_->IsSimpleVerifierActive();
}

void ChartLoader::SetIgnoreErrors(bool ignore) {
    verification_.ignoreErrors = ignore;
    SetFullVerification(!ignore);
}

void ChartLoader::SetS57CellChecked(int index, bool checked) {
    if (!manager_ || index < 0) return;
    auto& cells = manager_->medium.cells;
    if (static_cast<size_t>(index) >= cells.size()) return;
    auto it = cells.begin();
    std::advance(it, index);
    it->second.excluded = !checked;
    bool any = false;
    for (const auto& [name, cell] : cells) any = any || !cell.excluded;
    source_.loadEnabled = !serviceLocked_ && any;
}

std::string ChartLoader::ReadmeText() const {
    if (!manager_ || source_.readmePath.empty()) return {};
    std::ifstream in(source_.readmePath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---- databases and settings -------------------------------------------------------------

void ChartLoader::ReleaseDatabase(const std::string& name) {
    if (display_ && display_->ReleaseChartDatabase(name)) releasedDatabase_ = name;
}

void ChartLoader::RestoreDatabase() {
    if (display_ && !releasedDatabase_.empty()) display_->ReopenChartDatabase(releasedDatabase_);
    releasedDatabase_.clear();
    if (display_) display_->ChartDatabasesChanged();
}

void ChartLoader::SetLatestChartPath(const std::string& path) {
    if (settings_ && !settings_->blockLoadPathUpdates) settings_->latestChartLoadPath = path;
}

bool ChartLoader::LockCheck(const std::string& sourceRoot) {
    // The local chart copy is compared as a path: a folder that only shares
    // the beginning of its name is not inside it.
    if (settings_ && !settings_->chartCopyPath.empty() && IsPathInside(sourceRoot, settings_->chartCopyPath))
        return true;
    if (!sync_ || !sync_->IsConnected() || sync_->IsLockedByChartLoader()) return true;
    pendingSyncLoad_ = 5;
    sync_->PostChartLoaderLock(true);
    return false;
}

// The certificate refusal and the low-authenticity question hold for
// unattended loads as well: the mariner who accepted a monitor's notice
// has not seen the medium's authenticity.
bool ChartLoader::ConfirmAuthenticity(const s63loader::S63_CD& cd, bool vendor) {
    if (!cd.signedByIho && !cd.signedByTrusted && !cd.signedByIncluded) {
        view_->Inform(S63StatusText(-25), kCaption);
        return false;
    }
    if (!vendor && cd.authenticityScore < 4 &&
        !view_->Ask("Warning: Confidence of authenticity is low for this S-63 data source!\nThis means that the system "
                    "cannot independently verify the authenticity of the charts.\nDo you still want to load?",
                    kCaption))
        return false;
    return true;
}

void ChartLoader::StartChartLoad(bool listing, const std::string& copyFolder) {
    StartJob(std::make_unique<ChartLoadThread>(Services(), logFilePath_, copyFolder, listing));
}

// ---- load commands ----------------------------------------------------------------------

void ChartLoader::LoadS63Click() {
    if (!manager_ || flags_.busy || flags_.cm93Loading) return;
    s63loader::S63_CD& cd = manager_->medium;
    if (cd.mediumPath.empty()) return;
    if (!LockCheck(cd.mediumPath)) return;
    if (source_.kind == SourceKind::Aio) {
        if (!unattended_ && display_ && display_->IsDatabaseOpen("AIO") &&
            !view_->Ask("WARNING: AIO will be unavailable while loading.\nAre you sure you want to load AIO now?",
                        kCaption))
            return;
        if (settings_ && !settings_->blockLoadPathUpdates) settings_->latestAioLoadPath = cd.mediumPath;
        StartRazavaInstall();
        return;
    }
    if (!unattended_ && source_.includeAioVisible && includeAio_) {
        pendingAioPath_ = source_.aioFolder;
        chainedLoad_ = true;
    }
    if (!ConfirmAuthenticity(cd, cd.razavaLayout || cd.nautiskLayout)) return;
    const std::string target = "(S63-" + cd.dataServerCode + ")";
    if (!unattended_ && display_ && display_->IsDatabaseOpen(target) &&
        !view_->Ask(FillText("WARNING: The chart database %s will be unavailable while loading.\nAre you sure you "
                             "want to load charts now?",
                             target),
                    kCaption))
        return;
    SetLatestChartPath(cd.mediumPath);
    ReleaseDatabase(target);
    StartChartLoad(false, settings_ ? settings_->chartCopyPath : "");
}

void ChartLoader::StartRazavaInstall() {
    if (!razava_ || !razavaSources_ || !manager_ || razava_->Running()) return;
    const std::string path = !sourceFolder_.empty() ? sourceFolder_ : manager_->medium.mediumPath;
    // What the SDK makes of the folder, first match wins.
    bool navStick = false, senc = false, update = false;
    std::string name, folder;
    double sourceDate = 0, installedDate = 0;
    NavStickInfo stick;
    SencDatabaseInfo database;
    if (razavaSources_->GetNavStickInfo(path, &stick)) {
        navStick = true;
        senc = stick.isSenc;
        update = stick.installed;
        name = stick.name;
        folder = stick.sourceFolder;
        sourceDate = stick.sourceDate;
        installedDate = stick.installedDate;
    } else if (razavaSources_->GetSencDatabaseInfo(path, &database)) {
        senc = true;
        update = database.installed;
        name = database.name;
        folder = path;
        sourceDate = database.date;
        installedDate = database.installedDate;
    } else if (razavaSources_->GetSourceProduct(path, &name)) {
        folder = path;
    } else if (razavaSources_->GetSourceProduct(path + "/ENC_ROOT", &name)) {
        folder = path + "/ENC_ROOT";
    } else {
        view_->Inform("The Razava SDK doesn't recognize this directory as an ENC source.", "Error Encountered");
        return;
    }
    if (source_.kind == SourceKind::Aio) name = "AIO";
    // A NavStick's SENC database no newer than the one installed is not loaded again.
    if (navStick && senc && sourceDate != 0 && sourceDate <= installedDate) {
        if (!unattended_)
            view_->Inform(FillText("The installed chart database %s is as recent as the one on this NavStick.", name),
                          kCaption);
        return;
    }
    std::vector<std::string> lines;
    if (senc)
        lines.push_back(
            FillText(navStick ? "Starting %s of Razava Navstick SENC (%s)" : "Starting %s of Razava SENC database (%s)",
                     update ? "update" : "install", name));
    else
        manager_->DescribeImport(&lines);
    ReleaseDatabase(name);
    AtInstallerEdge("chart loader StartRazavaInstall", [&] {
        razava_->StartImport(senc ? 4 : navStick ? 1 : 0, {folder}, name, lines, logFilePath_);
    });
}

void ChartLoader::RemoveAioClick() {
    if (!razava_ || !razavaSources_ || source_.kind != SourceKind::Aio) return;
    if (!view_->Ask("All previously installed AIO data will be erased from the harddisk! Proceed?", "WARNING")) return;
    source_.page = SourcePage::NoSource;
    source_.noSourceText = "Removing the chart database 'AIO'. Please wait...";
    view_->ShowSourcePage(source_);
    ReleaseDatabase("AIO");
    if (razavaSources_->RemoveInstalled("AIO")) {
        releasedDatabase_.clear();
        view_->Inform("The AIO data has been successfully removed.", "Completed");
    } else {
        RestoreDatabase();
        view_->Inform("An unknown error occurred while attempting to remove the AIO data.", "Error Encountered");
    }
    FolderChanged();
}

void ChartLoader::LoadS57Click() {
    if (!manager_ || flags_.busy || flags_.cm93Loading || manager_->medium.mediumPath.empty()) return;
    const std::string target = manager_->selectedDatabase;
    if (!unattended_ && display_ && display_->IsDatabaseOpen(target) &&
        !view_->Ask(FillText("WARNING: The chart database %s will be unavailable while loading.\nAre you sure you "
                             "want to load charts now?",
                             target),
                    kCaption))
        return;
    ReleaseDatabase(target);
    StartChartLoad(false, "");
}

void ChartLoader::LoadMediaClick() {
    if (!manager_ || flags_.busy || flags_.cm93Loading) return;
    s63loader::S63_MediaListing& listing = manager_->mediaListing;
    if (!listing.isRead) return;
    if (!LockCheck(listing.rootFolder)) return;
    // The page read the medium quickly; the load needs every chosen set's cells.
    const std::string root = listing.rootFolder;
    if (const int32_t r = listing.ReadMedia(root, false, true); r < 0) {
        view_->Inform(S63StatusText(r), kCaption);
        return;
    }
    // Each chosen exchange set is judged on its own authenticity.
    for (const auto& entry : listing.entries) {
        if (!entry.selected || !entry.exchangeSet.accepted) continue;
        if (!ConfirmAuthenticity(entry.exchangeSet, false)) return;
    }
    const std::string target = "(S63-" + listing.dataServer + ")";
    if (!unattended_ && display_ && display_->IsDatabaseOpen(target) &&
        !view_->Ask(FillText("WARNING: The chart database %s will be unavailable while loading.\nAre you sure you "
                             "want to load charts now?",
                             target),
                    kCaption))
        return;
    SetLatestChartPath(root);
    ReleaseDatabase(target);
    manager_->medium.Clear();
    StartChartLoad(true, settings_ ? settings_->chartCopyPath : "");
}

void ChartLoader::Cm93ExecuteClick(Cm93Option option) {
    if (!setup_ || flags_.busy) return;
    if (!LockCheck(sourceFolder_)) return;
    const std::string name = setup_->FoundName();
    if (option == Cm93Option::Install || option == Cm93Option::Update) {
        if (option == Cm93Option::Update && !unattended_ && display_ && display_->IsDatabaseOpen(name) &&
            !view_->Ask(FillText("WARNING: The chart database %s will be unavailable while updating.\nAre you sure "
                                 "you want to update now?",
                                 name),
                        kCaption))
            return;
        SetLatestChartPath(sourceFolder_);
        ReleaseDatabase(name);
        StartJob(std::make_unique<CM93LoadThread>(
            Services(), setup_.get(), logFilePath_, settings_ ? settings_->chartCopyPath : "",
            option == Cm93Option::Install ? CM93LoadThread::kInstall : CM93LoadThread::kUpdate));
        return;
    }
    if (option != Cm93Option::Remove) return;
    if (!view_->Ask(FillText("The chart database %s will be erased from the harddisk.\nDo you want to continue?", name),
                    "WARNING"))
        return;
    ReleaseDatabase(name);
    const int r = setup_->Uninstall();
    switch (r) {
        case 0: view_->Inform("The chart database has been successfully removed.", "Completed"); break;
        case 4:
            view_->Inform(
                "An error in the registry information for the chart database prevented the database from "
                "being removed (Registry error).",
                "Error Encountered");
            break;
        case 6:
            view_->Inform(
                "A windows file system error occurred during the chart database removal process "
                "(Filesystem error).",
                "Error Encountered");
            break;
        case 7:
            view_->Inform(
                "An unknown Windows error occurred during the chart database removal process (Windows "
                "error).",
                "Error Encountered");
            break;
        default:
            view_->Inform("An unknown error occurred while attempting to remove the chart database.",
                          "Error Encountered");
            break;
    }
    // A database that is still installed goes back on the display.
    if (r == 0)
        releasedDatabase_.clear();
    else
        RestoreDatabase();
    FolderChanged();
}

// ---- synchronisation peer -----------------------------------------------------------------

void ChartLoader::SetServiceLockedState(bool locked) {
    serviceLocked_ = locked;
    AtInstallerEdge("chart loader SetServiceLockedState", [&] {
        if (page_ == MainPage::Main && sub_ == SubPage::LoadCharts && source_.page != SourcePage::NoSource)
            DetectSource();
    });
}

void ChartLoader::OnSyncState(int code) {
    switch (code) {
        case 2: SetServiceLockedState(false); break;
        case 3:
            if (pendingSyncLoad_ < 0) {
                if (sync_) sync_->PostChartLoaderLock(false);
            } else {
                ResumePendingLoad();
            }
            break;
        case 5: SetServiceLockedState(true); break;
        case 6:
            SetServiceLockedState(false);
            if (settings_ && (IsFolder(settings_->latestChartLoadPath) || IsFolder(settings_->latestAioLoadPath)))
                StartUpdateMonitor(settings_->latestChartLoadPath, settings_->latestAioLoadPath);
            break;
        default: break;
    }
    UpdateSyncCaption();
}

void ChartLoader::ResumePendingLoad() {
    if (page_ != MainPage::Main || sub_ != SubPage::LoadCharts) return;
    // One load per grant: a second grant of the same request finds nothing waiting.
    pendingSyncLoad_ = -1;
    AtInstallerEdge("chart loader ResumePendingLoad", [&] {
        switch (source_.page) {
            case SourcePage::S63:
            case SourcePage::Vendor: LoadS63Click(); break;
            case SourcePage::Media: LoadMediaClick(); break;
            case SourcePage::CM93:
                Cm93ExecuteClick(source_.installChosen  ? Cm93Option::Install
                                 : source_.updateChosen ? Cm93Option::Update
                                                        : Cm93Option::None);
                break;
            case SourcePage::S57:
                if (sync_) sync_->PostChartLoaderLock(false);
                break;
            default: break;
        }
    });
}

void ChartLoader::SyncTick() {
    if (pendingSyncLoad_ >= 0) --pendingSyncLoad_;
}

void ChartLoader::UpdateSyncCaption() {
    std::string state;
    if (!sync_ || !sync_->IsConnected())
        state = "(OrdSync disconnected)";
    else if (sync_->IsLockedByChartLoader() && sync_->IsLockedByService())
        state = "(OrdSync locked by BOTH SERVICE AND CHART LOADER)";
    else if (sync_->IsLockedByChartLoader())
        state = "(OrdSync locked by chart loader)";
    else if (sync_->IsLockedByService())
        state = "(OrdSync locked by service)";
    else if (sync_->ServiceMayLock())
        state = "(OrdSync connected (service may lock))";
    else
        state = "(OrdSync connected)";
    caption_ = "Chart Loader " + state;
    view_->SetCaption(caption_);
}

// ---- update monitor, unattended loads, deletion ---------------------------------------------

void ChartLoader::StartUpdateMonitor(const std::string& chartFolder, const std::string& aioFolder) {
    if (view_->IsWindowVisible() || !settings_ || settings_->disableUpdateMonitor || !manager_) return;
    AtInstallerEdge("chart loader StartUpdateMonitor", [&] {
        if (sync_ && sync_->IsConnected() && sync_->IsLockedByService()) return;
        // Never beside a running job, nor a second scan.
        if (flags_.busy || ChartUpdateMonitorThread::Running()) return;
        ReapJob();
        if (monitor_) return;
        MonitorServices services;
        services.manager = manager_.get();
        services.makeAdmin = makeAdmin_;
        services.aioDatasets = aioDatasets_;
        LoaderServices loader = Services();
        loader.sync = nullptr;  // the start and end steps below tell the peer themselves
        auto scan = std::make_unique<ChartUpdateMonitorThread>(loader, services, chartFolder, aioFolder);
        scan->beginScan = [this] {
            showLock_.lock();
            if (sync_ && sync_->IsConnected()) sync_->PostServiceMayLock(false);
        };
        scan->endScan = [this](const MonitorResult& result) {
            if (!result.statusText.empty()) monitorResult_ = result;
            if (sync_ && sync_->IsConnected() && !view_->IsWindowVisible()) sync_->PostServiceMayLock(true);
            showLock_.unlock();
        };
        if (scan->StartScan()) monitor_ = std::move(scan);
    });
}

bool ChartLoader::HasPendingUpdate() {
    ReapJob();
    if (view_->IsWindowVisible()) {
        monitorResult_ = MonitorResult{};
        return false;
    }
    return !monitorResult_.statusText.empty();
}

MonitorResult ChartLoader::TakePendingUpdate() {
    std::lock_guard<std::recursive_mutex> guard(showLock_);
    MonitorResult result = monitorResult_;
    monitorResult_ = MonitorResult{};
    return result;
}

void ChartLoader::LoadFromMonitor(const std::string& chartFolder, const std::string& aioFolder) {
    if (!manager_) return;
    unattended_ = true;
    AtInstallerEdge("chart loader LoadFromMonitor", [&] {
        std::string c = chartFolder, a = aioFolder;
        if (a == c) a.clear();
        if (!IsFolder(c) && IsFolder(a)) {
            c = a;
            a.clear();
        }
        if (IsFolder(c)) {
            sourceFolder_ = c;
            if (view_->IsWindowVisible()) {
                SetPage(MainPage::Main);
                sub_ = SubPage::LoadCharts;
                view_->ShowSubPage(sub_);
                DetectSource();
            } else {
                view_->ShowWindow();  // its show examines the source folder
            }
            if (page_ == MainPage::Main) {
                switch (source_.page) {
                    case SourcePage::S63:
                        if (source_.loadEnabled) {
                            if (!chainedLoad_) closeWhenDone_ = true;
                            LoadS63Click();
                        }
                        break;
                    case SourcePage::Media:
                        if (source_.loadEnabled) {
                            closeWhenDone_ = true;
                            LoadMediaClick();
                        }
                        break;
                    case SourcePage::Vendor:
                        if (source_.loadEnabled) {
                            closeWhenDone_ = true;
                            LoadS63Click();
                        }
                        break;
                    case SourcePage::CM93:
                        if (source_.cm93Status == 1 && source_.installOffered && source_.startEnabled) {
                            closeWhenDone_ = true;
                            Cm93ExecuteClick(Cm93Option::Install);
                        } else if (source_.cm93Status == 3 && source_.updateOffered && source_.startEnabled) {
                            closeWhenDone_ = true;
                            Cm93ExecuteClick(Cm93Option::Update);
                        }
                        break;
                    default: break;
                }
            }
            pendingAioPath_ = IsFolder(a) ? a : std::string();
        }
    });
    unattended_ = false;
}

void ChartLoader::DeleteDatabaseCell(const std::string& database, const std::string& cell) {
    if (database.empty() || cell.empty() || !manager_ || flags_.busy) return;
    AtInstallerEdge("chart loader DeleteDatabaseCell", [&] {
        view_->SetChartCatalogueVisible(false);
        if (!view_->IsWindowVisible()) view_->ShowWindow();
        ReleaseDatabase(database);
        StartJob(std::make_unique<DeleteDBCellThread>(Services(), logFilePath_, cell, database));
    });
}

}  // namespace chartinstall
