// The chart loader's commands without a display: start-up notices and
// errors, a load from the S-63 page through to "Return", the
// synchronisation lock, unattended loads and kernel database removal.

#include "chartinstall/chart_loader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "S63Loader/s63_fixtures.h"
#include "bridge/sync_manager.h"
#include "chartinstall/installer_edges.h"
#include "chartinstall/kernel_media.h"
#include "loader_test_support.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartsdk/sdk_base.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace chartinstall;

namespace {

class FakeView : public ChartLoaderView {
public:
    void ShowMainPage(MainPage page) override { mainPage = page; }
    void ShowSubPage(SubPage page) override { subPage = page; }
    void ShowSourcePage(const SourcePageView& view) override { source = view; }
    void ShowMessage(const std::string& text, bool ok) override {
        message = text;
        okVisible = ok;
    }
    void ShowFinalizeText(const std::string& line) override { finalizeLine = line; }
    void UpdateProcessing(const ProcessingState& state, const ProcessingLog&) override { processing = state; }
    void SetProgressTimer(bool on) override { timer = on; }
    void SetCaption(const std::string& text) override { caption = text; }
    bool Ask(const std::string& text, const std::string&) override {
        questions.push_back(text);
        return answer;
    }
    void Inform(const std::string& text, const std::string&) override { informed.push_back(text); }
    int AskImportError(const std::string& report) override {
        importErrors.push_back(report);
        return 2;
    }
    std::vector<std::string> importErrors;
    void ShowWindow() override {
        visible = true;
        if (loader) loader->FormShow();
    }
    void CloseWindow() override {
        visible = false;
        if (loader) loader->FormHide();
    }
    bool IsWindowVisible() const override { return visible; }
    std::string SelectedFolder() const override {
        if (folderFails) throw std::runtime_error("folder list gone");
        return folder;
    }
    bool folderFails = false;

    ChartLoader* loader = nullptr;
    MainPage mainPage = MainPage::Main;
    SubPage subPage = SubPage::LoadCharts;
    SourcePageView source;
    std::string message, finalizeLine, caption, folder;
    bool okVisible = false, timer = false, visible = false, answer = true;
    ProcessingState processing;
    std::vector<std::string> questions, informed;
};

class FakeDisplay : public ChartDisplayLink {
public:
    bool ReleaseChartDatabase(const std::string& name) override {
        calls.push_back("release " + name);
        return true;
    }
    void ReopenChartDatabase(const std::string& name) override { calls.push_back("reopen " + name); }
    bool IsDatabaseOpen(const std::string&) const override { return false; }
    void HideChartDialogs() override {}
    std::vector<std::string> calls;
};

struct LoaderFixture {
    testsupport::TempDir dir;
    FakeView view;
    FakeDisplay display;
    loadertest::RecordingSync sync;
    LoaderSettings settings;
    ChartLoader loader{&view, &settings};

    explicit LoaderFixture(bool withIho = true, bool brokenCertificate = false) {
        fs::create_directories(dir.file("S63SYS/CERT"));
        if (brokenCertificate) {
            dir.write("S63SYS/CERT/PRIMAR.CRT", "damaged");
            dir.write("S63SYS/CERT/PRIMAR.LOADED", "00000000");
        }
        chartkernel::SetChartArea(dir.file("Charts").string());
        if (withIho) {
            const std::string crt = dir.file("IHO.CRT").string();
            EXPECT_TRUE(s63test::Administrator().WriteCertificate(crt, "IHO", nullptr));
            EXPECT_TRUE(s63gen::InstallCertificate(dir.file("S63SYS/CERT").string(), "IHO", crt,
                                                   s63test::Administrator().PublicKey(), true));
        }
        sync.connected = false;
        sync.loaderLock = false;
        view.loader = &loader;
        loader.SetDisplayLink(&display);
        loader.SetSyncLink(&sync);
        LoaderStart start;
        start.programFolder = dir.path().string();
        start.makeAdmin = [] { return std::make_unique<KernelMediaAdmin>(); };
        loader.InitComponents(start);
    }
    std::string Set(const std::string& folder, const s63gen::DsaKeyPair& authority) {
        const std::string path = dir.file(folder).string();
        std::string error;
        s63gen::S63SetOptions options;
        options.ihoCertificate = &authority == &s63test::Administrator();
        EXPECT_TRUE(s63gen::BuildS63Set(s63test::DemoEncRoot(), path, authority, s63test::DataServer(), options, &error));
        return path;
    }
    void Pick(const std::string& folder) {
        view.folder = folder;
        loader.FolderChanged();
    }
    void Finish() {
        loader.WaitForJob();
        loader.TimerProgressTick();
    }
};

}  // namespace

TEST(ChartLoader, StartUpNoticesAndErrors) {
    {
        LoaderFixture f(true, true);  // a data server's certificate that does not load: a notice with OK
        EXPECT_FALSE(f.loader.ErrorState());
        EXPECT_EQ(f.loader.MessageText().rfind("The following errors occurred while loading certificates:", 0), 0u)
            << f.loader.MessageText();
        f.view.ShowWindow();
        EXPECT_EQ(f.view.mainPage, MainPage::Message);
        EXPECT_TRUE(f.view.okVisible);
        f.loader.MessageOkClick();
        EXPECT_EQ(f.view.subPage, SubPage::Certificates);
        f.view.CloseWindow();
        f.view.ShowWindow();
        EXPECT_EQ(f.view.mainPage, MainPage::Main);  // the notice is shown once
    }
    testsupport::TempDir bare;  // no S63SYS: an error at every show, without OK
    FakeView view;
    LoaderSettings settings;
    ChartLoader loader(&view, &settings);
    LoaderStart start;
    start.programFolder = bare.path().string();
    loader.InitComponents(start);
    EXPECT_TRUE(loader.ErrorState());
    EXPECT_EQ(loader.MessageText(), "Chart Loader Error: System files not found!\n");
    for (int i = 0; i < 2; ++i) {
        loader.FormShow();
        EXPECT_EQ(view.mainPage, MainPage::Message);
        EXPECT_FALSE(view.okVisible);
        loader.FormHide();
    }
}

TEST(ChartLoader, S63LoadFromItsPageEndsOnReturnAndCannotCloseMeanwhile) {
    LoaderFixture f;
    f.view.ShowWindow();
    const std::string set = f.Set("set", s63test::Administrator());
    f.Pick(set);
    ASSERT_EQ(f.view.source.page, SourcePage::S63);
    ASSERT_TRUE(f.view.source.loadEnabled);
    f.loader.LoadS63Click();
    EXPECT_FALSE(f.loader.CanClose() && f.loader.Flags().busy && f.view.mainPage == MainPage::Processing);
    f.Finish();
    EXPECT_EQ(f.view.mainPage, MainPage::Processing);
    EXPECT_EQ(f.view.processing.stopCaption, "Return");
    EXPECT_EQ(f.view.processing.label, "Finished");
    EXPECT_TRUE(f.loader.CanClose());
    EXPECT_EQ(f.settings.latestChartLoadPath, set);
    EXPECT_EQ(f.display.calls, (std::vector<std::string>{"release (S63-PM)", "reopen (S63-PM)"}));
    EXPECT_TRUE(std::find(f.loader.Log().Lines().begin(), f.loader.Log().Lines().end(), "Import completed") !=
                f.loader.Log().Lines().end());
    f.loader.ProcessingStopClick();  // "Return": back to the folder view
    EXPECT_EQ(f.view.mainPage, MainPage::Main);
}

TEST(ChartLoader, UnattendedLoadStillAsksAboutLowAuthenticity) {
    LoaderFixture f;
    const std::string set = f.Set("self", s63test::DataServer());  // signed by the medium's own key
    f.view.answer = false;
    f.loader.LoadFromMonitor(set, "");
    EXPECT_TRUE(f.view.visible);
    ASSERT_EQ(f.view.source.page, SourcePage::S63);
    ASSERT_FALSE(f.view.questions.empty());
    EXPECT_EQ(f.view.questions.back().rfind("Warning: Confidence of authenticity is low", 0), 0u);
    EXPECT_FALSE(f.loader.Flags().busy);  // declined: nothing loads
}

TEST(ChartLoader, ALoadWaitsForThePeersLockAndRunsOncePerGrant) {
    LoaderFixture f;
    f.sync.connected = true;
    f.view.ShowWindow();
    f.Pick(f.Set("set", s63test::Administrator()));
    f.loader.LoadS63Click();
    EXPECT_EQ(f.loader.PendingSyncLoad(), 5);
    EXPECT_FALSE(f.loader.Flags().busy);
    f.loader.SyncTick();
    f.loader.SyncTick();
    f.sync.loaderLock = true;  // granted two ticks later
    f.loader.OnSyncState(3);
    EXPECT_TRUE(f.loader.Flags().busy);
    EXPECT_EQ(f.loader.Caption(), "Chart Loader (OrdSync locked by chart loader)");
    f.Finish();
    f.sync.posts.clear();
    f.sync.loaderLock = true;
    f.loader.OnSyncState(3);  // a second grant loads nothing and is given back
    EXPECT_EQ(f.sync.posts, (std::vector<std::string>{"unlock"}));
    EXPECT_FALSE(f.loader.Flags().busy);

    // A source inside the chart copy folder loads at once; one that only
    // shares the beginning of its name does not.
    f.settings.chartCopyPath = f.dir.file("cop").string();
    f.Pick(f.Set("copy", s63test::Administrator()));
    f.sync.loaderLock = false;
    f.loader.LoadS63Click();
    EXPECT_EQ(f.loader.PendingSyncLoad(), 5);
    f.Finish();
}

namespace {

// The loader's link over the program's own synchronisation manager.
struct ManagerLink : SyncLink {
    bridge::SyncManager& sync;
    explicit ManagerLink(bridge::SyncManager& s) : sync(s) {}
    bool IsConnected() const override { return sync.IsConnected(); }
    bool IsLockedByChartLoader() const override { return sync.IsLockedByChartLoader(); }
    bool IsLockedByService() const override { return sync.IsLockedByService(); }
    bool ServiceMayLock() const override { return sync.ServiceMayLock(); }
    void PostChartLoaderLock(bool lock) override { sync.PostChartLoaderLock(lock); }
    void PostServiceMayLock(bool allowed) override { sync.PostServiceMayLock(allowed); }
};

// The peer program at the other end of the socket.
struct PeerProgram {
    ipc::DatagramSocket socket;
    std::string manager;
    void Send(uint32_t message, int32_t w) { socket.SendTo(manager, ipc::WindowMessage{message, w, 0}); }
    // The chart-loader lock requests received since the last call (1 take, 0 give back).
    std::vector<int32_t> LockRequests() {
        std::vector<int32_t> requests;
        ipc::WindowMessage m;
        while (socket.Receive(&m))
            if (m.message == bridge::SyncManager::kChartLoaderLock) requests.push_back(m.wParam);
        return requests;
    }
};

}  // namespace

TEST(ChartLoader, TheLockWaitAgainstThePeerProgram) {
    LoaderFixture f;
    bridge::SyncManager sync;
    ASSERT_TRUE(sync.Open(f.dir.file("pelvo3.sock").string()));
    sync.notify = [&](int code) { f.loader.OnSyncState(code); };
    ManagerLink link(sync);
    f.loader.SetSyncLink(&link);
    PeerProgram peer;
    ASSERT_TRUE(peer.socket.Bind(f.dir.file("peer.sock").string()));
    peer.manager = f.dir.file("pelvo3.sock").string();
    peer.Send(bridge::SyncManager::kHello, 0);
    sync.Tick();
    ASSERT_TRUE(sync.IsConnected());
    EXPECT_EQ(f.loader.Caption(), "Chart Loader (OrdSync connected (service may lock))");
    // The peer reports that its service may not lock: the caption says so at once.
    peer.Send(bridge::SyncManager::kServiceMayLockReport, 0);
    sync.Tick();
    EXPECT_EQ(f.loader.Caption(), "Chart Loader (OrdSync connected)");

    // The load asks the peer for the lock and waits; the grant starts it.
    f.view.ShowWindow();
    f.Pick(f.Set("set", s63test::Administrator()));
    f.loader.LoadS63Click();
    EXPECT_EQ(f.loader.PendingSyncLoad(), 5);
    EXPECT_EQ(peer.LockRequests(), (std::vector<int32_t>{1}));
    EXPECT_FALSE(f.loader.Flags().busy);
    peer.Send(bridge::SyncManager::kChartLoaderLockReport, 1);
    sync.Tick();
    EXPECT_TRUE(f.loader.Flags().busy);
    EXPECT_EQ(f.loader.Caption(), "Chart Loader (OrdSync locked by chart loader)");
    f.Finish();
    EXPECT_EQ(peer.LockRequests(), (std::vector<int32_t>{0}));  // given back at the end of the load
    peer.Send(bridge::SyncManager::kChartLoaderLockReport, 0);
    sync.Tick();

    // A peer that grants only after the wait ran out gets the lock back at once.
    f.loader.LoadS63Click();
    EXPECT_EQ(peer.LockRequests(), (std::vector<int32_t>{1}));
    for (int i = 0; i < 6; ++i) f.loader.SyncTick();
    EXPECT_EQ(f.loader.PendingSyncLoad(), -1);
    peer.Send(bridge::SyncManager::kChartLoaderLockReport, 1);
    sync.Tick();
    EXPECT_FALSE(f.loader.Flags().busy);
    EXPECT_EQ(peer.LockRequests(), (std::vector<int32_t>{0}));

    // A peer that falls silent is dropped; the loader no longer waits for it.
    for (int i = 0; i < bridge::SyncManager::kSilentTicks; ++i) sync.Tick();
    EXPECT_FALSE(sync.IsConnected());
    EXPECT_EQ(f.loader.Caption(), "Chart Loader (OrdSync disconnected)");
    f.loader.LoadS63Click();
    EXPECT_TRUE(f.loader.Flags().busy);
    f.Finish();
}

TEST(ChartLoader, FailedKernelDatabaseRemovalReopensTheDatabase) {
    LoaderFixture f;
    f.view.ShowWindow();
    const std::string cd = f.dir.file("cd").string();
    loadertest::BuildKernelMedium(cd, "World", 5);
    f.Pick(cd);
    ASSERT_EQ(f.view.source.page, SourcePage::CM93);
    f.loader.Cm93ExecuteClick(ChartLoader::Cm93Option::Install);
    f.Finish();
    f.Pick(cd);
    ASSERT_EQ(f.view.source.cm93Status, 2);
    f.display.calls.clear();
    // The chart area is read-only: the database cannot be taken out of it.
    fs::permissions(f.dir.file("Charts"), fs::perms::owner_write, fs::perm_options::remove);
    f.loader.Cm93ExecuteClick(ChartLoader::Cm93Option::Remove);
    fs::permissions(f.dir.file("Charts"), fs::perms::owner_write, fs::perm_options::add);
    if (getuid() != 0) {  // root writes anyway
        EXPECT_EQ(f.view.informed.back(),
                  "A windows file system error occurred during the chart database removal process (Filesystem error).");
        EXPECT_EQ(f.display.calls, (std::vector<std::string>{"release World", "reopen World"}));
        EXPECT_EQ(f.view.source.cm93Status, 2);  // still installed, whole
        f.loader.Cm93ExecuteClick(ChartLoader::Cm93Option::Remove);
    }
    EXPECT_EQ(f.view.informed.back(), "The chart database has been successfully removed.");
}

TEST(ChartLoader, AioPageLoadsThroughTheSencWorker) {
    LoaderFixture f;
    sdk::SetSDKConfigText("geodatabase/root_path", f.dir.file("Geodatabases").string());
    f.view.ShowWindow();
    const std::string aio = loadertest::BuildAioSet(f.dir.file("aio").string());
    f.Pick(aio);
    ASSERT_EQ(f.view.source.kind, SourceKind::Aio);
    ASSERT_TRUE(f.view.source.loadEnabled);
    EXPECT_FALSE(f.view.source.resetDbVisible);
    f.loader.LoadS63Click();
    ASSERT_TRUE(f.loader.Razava()->Running());
    EXPECT_EQ(f.view.mainPage, MainPage::Processing);
    for (int i = 0; i < 2000 && f.loader.Razava()->Running(); ++i) {
        f.loader.TimerProgressTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(f.view.processing.eta, "Completed successfully");
    EXPECT_EQ(f.view.processing.stopCaption, "Return");
    EXPECT_EQ(f.settings.latestAioLoadPath, aio);
    EXPECT_EQ(f.display.calls, (std::vector<std::string>{"release AIO", "reopen AIO"}));
    f.loader.ProcessingStopClick();
    f.Pick(aio);
    EXPECT_TRUE(f.view.source.resetDbVisible);  // installed now: it can be removed
    f.loader.RemoveAioClick();
    EXPECT_EQ(f.view.informed.back(), "The AIO data has been successfully removed.");
    sdk::RemoveSDKConfigValue("geodatabase/root_path");
}

TEST(ChartLoader, FailuresAtTheEdgesAreCountedByKind) {
    LoaderFixture f;
    // A command: the folder list fails while the mariner picks a folder.
    const auto standard = InstallerFailures().Count(win::FailureKind::Standard);
    f.view.folderFails = true;
    f.loader.FolderChanged();
    EXPECT_EQ(InstallerFailures().Count(win::FailureKind::Standard), standard + 1);
    f.view.folderFails = false;

    // A worker thread whose run throws something that is no standard exception.
    struct Throwing : LoaderJob {
        using LoaderJob::LoaderJob;
        void Execute() override { throw 42; }
    };
    const auto other = InstallerFailures().Count(win::FailureKind::Other);
    loadertest::LoaderBench b;
    Throwing job(b.Services());
    job.Start();
    job.Join();
    EXPECT_TRUE(job.Done());
    EXPECT_EQ(InstallerFailures().Count(win::FailureKind::Other), other + 1);
}
