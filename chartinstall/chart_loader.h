#pragma once

// The chart loader: the installer objects it owns (progress record, import
// manager, S-57 importer, CM93 set-up manager), its window state, and every
// command of the window (showing, hiding, ABORT / return, source pages,
// load commands, the finalize page, the synchronisation lock, the update
// monitor's hand-over, unattended loads and cell deletion). The window
// (chartinstall/ui) only draws what this tells it; tests drive it without
// a display. Main thread only, except the jobs it starts.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "S63Loader/s57_importer.h"
#include "S63Loader/s63_manager.h"
#include "chartinstall/loader_job.h"
#include "chartinstall/processing_log.h"
#include "chartinstall/razava_install.h"
#include "chartinstall/razava_source_manager.h"
#include "chartinstall/setup_manager.h"
#include "chartinstall/source_pages.h"
#include "chartinstall/update_monitor.h"

namespace chartinstall {

enum class MainPage { Main, Processing, Finalize, Message };
enum class SubPage { LoadCharts, Logs, Certificates };

struct ProcessingState {
    std::string label;
    std::string eta;
    int barPosition = 0;
    int barMaximum = 100;
    std::string stopCaption = "ABORT";
    bool stopEnabled = true;
    bool spinnerVisible = false;
    int spinnerPosition = 0;
};

// The settings of the main settings file the loader reads and writes.
struct LoaderSettings {
    std::string latestChartLoadPath;
    std::string latestAioLoadPath;
    std::string chartCopyPath;
    bool blockLoadPathUpdates = false;
    bool disableUpdateMonitor = false;
};

// The chart display of the main window, as the loader needs it.
class ChartDisplayLink {
public:
    // True when the database was open and is now closed ("AIO": the overlay).
    virtual bool ReleaseChartDatabase(const std::string& name) = 0;
    virtual void ReopenChartDatabase(const std::string& name) = 0;
    virtual bool IsDatabaseOpen(const std::string& name) const = 0;
    virtual void HideChartDialogs() = 0;
    // A load or removal ended: the installed databases may have changed, so
    // the main window's chart-set list is built again.
    virtual void ChartDatabasesChanged() {}

protected:
    ~ChartDisplayLink() = default;
};

class ChartLoaderView {
public:
    virtual void ShowMainPage(MainPage page) = 0;
    virtual void ShowSubPage(SubPage page) = 0;
    virtual void ShowSourcePage(const SourcePageView& view) = 0;
    virtual void ShowMessage(const std::string& text, bool okVisible) = 0;
    virtual void ShowFinalizeText(const std::string& firstLine) = 0;
    virtual void UpdateProcessing(const ProcessingState& state, const ProcessingLog& log) = 0;
    virtual void SetProgressTimer(bool on) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // A Yes/No (or OK/Cancel) question; an information box.
    virtual bool Ask(const std::string& text, const std::string& caption) = 0;
    virtual void Inform(const std::string& text, const std::string& caption) = 0;
    // The import error report placed over this window: 1 Continue, 2 Skip, 3 Stop.
    virtual int AskImportError(const std::string& report) = 0;
    virtual void ShowWindow() = 0;
    virtual void CloseWindow() = 0;
    virtual bool IsWindowVisible() const = 0;
    // The folder selected in the folder tree, without trailing separator.
    virtual std::string SelectedFolder() const = 0;
    virtual void SetChartCatalogueVisible(bool) {}

protected:
    ~ChartLoaderView() = default;
};

struct LoaderStart {
    std::string programFolder;
    s63loader::KernelPrograms kernelPrograms;
    std::function<void(const std::string&)> splash;  // start-up step texts
    // The CD-administration object of kernel databases (none: no CM93 tools).
    std::function<std::unique_ptr<ICDAdmin>()> makeAdmin;
};

class ChartLoader : public LoaderWindowLink {
public:
    ChartLoader(ChartLoaderView* view, LoaderSettings* settings);
    ~ChartLoader();
    ChartLoader(const ChartLoader&) = delete;
    ChartLoader& operator=(const ChartLoader&) = delete;

    void InitComponents(const LoaderStart& start);
    void SetDisplayLink(ChartDisplayLink* display) { display_ = display; }
    void SetSyncLink(SyncLink* sync) { sync_ = sync; }
    // A blocking call on the main thread for the jobs (empty: inline).
    void SetSynchronize(std::function<void(const std::function<void()>&)> call) { synchronize_ = std::move(call); }
    void SetClock(std::function<double()> now) { now_ = std::move(now); }
    // The installed AIO datasets for the update monitor (none: no AIO road).
    void SetAioDatasets(std::function<bool(AioDatasets*)> datasets) { aioDatasets_ = std::move(datasets); }

    // ---- window ---------------------------------------------------------------
    void FormShow();
    void FormHide();
    bool CanClose() const;
    void ProcessingStopClick();
    void TimerProgressTick();
    void FolderChanged();
    void DetectSource();
    void MessageOkClick();
    void FinalizeNowClick();
    void FinalizePostponeClick();
    void MediaDetailsClick(int item);
    void ReturnToMediaClick();
    void SetMediaItemChecked(int item, bool checked);
    // The destination database from the S-57 page's combo box text; answers
    // the text the box shows then (cleaned when a character was replaced).
    std::string SetS57Database(const std::string& comboText);
    // The "Disable 1-click chart update monitoring" boxes.
    void SetMonitorDisabled(bool disabled) {
        if (settings_) settings_->disableUpdateMonitor = disabled;
    }
    // The verification options, shared by their copies on the S-63, S-57
    // and media pages: "Perform full S-57 Verification" (shown after
    // Ctrl+S) switches the S-57 verifier, "Ignore S-57 Import Errors /
    // Warnings" switches full verification the other way; the verifier in
    // force is what is stored.
    struct Verification {
        bool full = false;
        bool ignoreErrors = true;
        bool fullVisible = false;
    };
    const Verification& VerificationOptions() const { return verification_; }
    void SetFullVerification(bool on);
    void SetIgnoreErrors(bool ignore);
    void RevealFullVerification() { verification_.fullVisible = true; }
    // A cell of the S-57 page's list chosen or taken out (map order).
    void SetS57CellChecked(int index, bool checked);
    // The text of the shown medium's README; empty when there is none.
    std::string ReadmeText() const;

    // A database a run writes into leaves the display first; at the run's
    // end it is opened again and the chart-set list built anew, so that a
    // new database is offered and an open one shows what came in. The
    // loader's own runs do it; a run of the loader's loading thread started
    // elsewhere (the chart catalogue's import page) calls the same two.
    void ReleaseDatabase(const std::string& name);
    void RestoreDatabase();

    // ---- load commands ----------------------------------------------------------
    void LoadS63Click();
    void LoadS57Click();
    void LoadMediaClick();
    enum class Cm93Option { None, Install, Update, Remove };
    void Cm93ExecuteClick(Cm93Option option);
    void ChartWorldCheckClick();
    // "Remove Installed" of the AIO page.
    void RemoveAioClick();
    RazavaInstallManager* Razava() const { return razava_.get(); }
    const RazavaS63Manager* RazavaSources() const { return razavaSources_.get(); }

    // ---- synchronisation peer ---------------------------------------------------
    void OnSyncState(int code);
    void SyncTick();

    // ---- update monitor, unattended loads, deletion -----------------------------
    void StartUpdateMonitor(const std::string& chartFolder, const std::string& aioFolder);
    bool HasPendingUpdate();
    MonitorResult TakePendingUpdate();
    void LoadFromMonitor(const std::string& chartFolder, const std::string& aioFolder);
    void DeleteDatabaseCell(const std::string& database, const std::string& cell);
    // Waits for the running job (program end, tests).
    void WaitForJob();

    // ---- state ----------------------------------------------------------------
    s63loader::S63Manager* Manager() const { return manager_.get(); }
    s63loader::S57Importer* Importer() const { return importer_.get(); }
    SetupManager* Setup() const { return setup_.get(); }
    S63_ProgressData* Progress() const { return progress_.get(); }
    LoaderFlags& Flags() { return flags_; }
    const ProcessingLog& Log() const { return log_; }
    const ProcessingState& Processing() const { return processing_; }
    const SourcePageView& Source() const { return source_; }
    const std::string& MessageText() const { return messageText_; }
    bool ErrorState() const { return errorState_; }
    const std::string& LogFilePath() const { return logFilePath_; }
    const std::string& PendingAioPath() const { return pendingAioPath_; }
    const std::string& Caption() const { return caption_; }
    MainPage Page() const { return page_; }
    SubPage Sub() const { return sub_; }
    void SetSourceFolder(const std::string& folder) { sourceFolder_ = folder; }
    void SetIncludeAio(bool include) { includeAio_ = include; }
    void SetCloseWhenDone(bool close) { closeWhenDone_ = close; }
    int PendingSyncLoad() const { return pendingSyncLoad_; }
    bool ServiceLocked() const { return serviceLocked_; }

    // ---- LoaderWindowLink (the jobs' main-thread steps) --------------------------
    void ShowRunStarted() override;
    void ShowFinalizing(int total) override;
    void ShowFinalizingStep(const std::string& status, int position, bool stopped) override;
    void ShowLoadFinished(bool stopped) override;
    void ShowFinalizingDatabase(bool stopped) override;
    void ShowFinalizationFinished() override;
    void ShowDeleteFinished(const std::string& label) override;
    std::string PendingFinalizeName() const override { return pendingFinalizeName_; }
    void ClearPendingFinalize() override;
    void ShowError(const std::string& text) override;
    int AskImportError(const std::string& report) override;
    bool AskYesNo(const std::string& text) override;
    void ShowCm93Begin(const std::string& title) override;
    void ShowCm93End() override;

private:
    LoaderServices Services();
    void StartJob(std::unique_ptr<LoaderJob> job);
    void ReapJob();
    void Error(const std::string& text);
    void SetPage(MainPage page);
    void DrainProcessingMessages();
    void PushProcessing();
    void SetTimer(bool on);
    void FinishDisplay(const std::string& eta);
    bool LockCheck(const std::string& sourceRoot);
    void SetLatestChartPath(const std::string& path);
    bool ConfirmAuthenticity(const s63loader::S63_CD& cd, bool vendor);
    void StartChartLoad(bool listing, const std::string& copyFolder);
    void SetServiceLockedState(bool locked);
    void StartRazavaInstall();
    void UpdateSyncCaption();
    void ResumePendingLoad();
    double Now() const;

    ChartLoaderView* view_;
    LoaderSettings* settings_;
    ChartDisplayLink* display_ = nullptr;
    SyncLink* sync_ = nullptr;
    std::function<void(const std::function<void()>&)> synchronize_;
    std::function<double()> now_;
    std::function<bool(AioDatasets*)> aioDatasets_;
    std::function<std::unique_ptr<ICDAdmin>()> makeAdmin_;

    std::unique_ptr<S63_ProgressData> progress_;
    std::unique_ptr<s63loader::S63Manager> manager_;
    Verification verification_;
    std::unique_ptr<s63loader::S57Importer> importer_;
    std::unique_ptr<SetupManager> setup_;
    std::unique_ptr<RazavaInstallManager> razava_;
    std::unique_ptr<RazavaS63Manager> razavaSources_;  // only while the SDK's builder is there
    std::unique_ptr<LoaderJob> job_;
    std::unique_ptr<ChartUpdateMonitorThread> monitor_;
    LoaderFlags flags_;

    std::string programFolder_;
    ProcessingLog log_;
    ProcessingState processing_;
    SourcePageView source_;
    MainPage page_ = MainPage::Main;
    SubPage sub_ = SubPage::LoadCharts;
    std::string messageText_;
    bool errorState_ = false;
    std::string logFilePath_;
    std::string sourceFolder_;
    bool pendingFinalize_ = false;
    std::string pendingFinalizeName_, pendingFinalizeFolder_;
    std::string releasedDatabase_;
    std::recursive_mutex showLock_;
    bool showLockHeld_ = false;
    MonitorResult monitorResult_;
    bool unattended_ = false;
    std::string pendingAioPath_;
    bool closeWhenDone_ = false;
    bool chainedLoad_ = false;
    bool includeAio_ = true;
    bool timerOn_ = false;
    std::string caption_ = "Chart Loader";
    bool serviceLocked_ = false;
    int pendingSyncLoad_ = -1;
    bool chartWorldPrepared_ = false;
    std::string chartWorldFolder_;
    SourceKind shownKind_ = SourceKind::None;
};

}  // namespace chartinstall
