// The bridge tools of the running program: their windows open through the
// main window's command registry, the bridge tool bar runs the same
// commands, and a settings save writes the bearing list and the anchor
// watch; the links take their settings and reach fake peers.
#include <QApplication>
#include <QLineEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "bridge/skin_pack.h"
#include "bridge/ui/conning_window.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/sentence_dispatch.h"
#include "sensors/targets/target_handlers.h"
#include "shell/settings_block.h"
#include "shell/text/ship_time.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/temp_dir.h"
#include "tests/programs/pelvo3/running_alerts.h"
#include "platform/ipc/datagram_socket.h"
#include "alerts/alarm_manager.h"
#include "userobjects/object_store.h"

using namespace pelvo3;

TEST(ProgramBridge, CommandsOpenTheBridgeWindowsAndSaveKeepsTheLists) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    ProgramBridge bridge(context);
    bridge.Start(folder.path());
    bridge.ConnectMainWindow(window);
    EXPECT_TRUE(std::filesystem::exists(folder.file(bridge::kSkinPackName)));

    struct Case {
        const char* command;
        const char* window;
    } cases[] = {{"CalcBtnClick", bridgewindow::kCalculator},
                 {"BearingBtnClick", bridgewindow::kBearingList},
                 {"ConningBtnClick", bridgewindow::kConning},
                 {"btnScreenshotsClick", bridgewindow::kScreenshots},
                 {"btnSecSyncLogClick", bridgewindow::kGnssLog}};
    for (const Case& c : cases) {
        ASSERT_TRUE(window.RunCommand(c.command)) << c.command;
        QWidget* w = window.Windows().Find(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        EXPECT_TRUE(w->isVisible()) << c.window;
        ASSERT_TRUE(window.RunCommand(c.command));
        EXPECT_FALSE(w->isVisible()) << c.window;
    }
    EXPECT_TRUE(bridge.OpenWindow("autopilot"));

    // The GPS label's command pins the GNSS security panel open while the monitor is on.
    bridge.gnss()->enabled = true;
    ASSERT_TRUE(window.RunCommand("txGPSClick"));
    QWidget* panel = window.findChild<QWidget*>("SecSyncPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisibleTo(&window));
    bridge.gnss()->SetStatus('S', 'N', ' ', ' ');
    bridge.gnss()->SetStatus('U', 'J', 'W', ' ');
    EXPECT_EQ(panel->findChild<QLabel*>("lblSecSyncLine1")->text(), "Jamming detected");
    ASSERT_TRUE(window.RunCommand("txGPSClick"));
    EXPECT_FALSE(panel->isVisibleTo(&window));
    EXPECT_FALSE(bridge.OpenWindow("nothing of ours"));

    bridge::BearingInputs in;
    in.ownShip = GeoPoint{deg2nrm(10), deg2nrm(54)};
    in.cursor = GeoPoint{deg2nrm(10.1), deg2nrm(54.1)};
    bridge.bearings().AddBearing(bridge::kBearingToCursor, 0, in);
    bridge.anchorWatch().SetRange(25);
    bridge.Save();
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Log" / "bearings.csv"));
    const int32_t range = context.records.settings.anchorRange;
    EXPECT_EQ(range, 25);
    bridge.Stop();
}

// A "$POLOP" sentence as a bearing device sends it (commas, thirteen
// fields) reaches the bearing list through the input; a "?" flag only
// marks its input, and a line the target input refuses adds nothing.
TEST(ProgramBridge, APolopSentenceFromTheInputGoesToTheBearingList) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    ProgramBridge bridge(context);
    bridge.Start(folder.path());
    bridge.ConnectMainWindow(window);
    targets::InstallTargetHandlers();
    sensors::ownShip.compassHeading = 340.0f;
    const auto feed = [](std::string line) {
        sensors::AppendNmeaChecksum(line);
        line.copy(sensors::ReadBuffer(2), line.size());
        sensors::ParseInput(2, 0, static_cast<int>(line.size()));
    };
    feed("$POLOP,4,x,A,LIGHTHOUSE,0,0,0,x,30.0,R,0,101500.0,L");
    ASSERT_EQ(bridge.bearings().entries.size(), 1u);
    EXPECT_EQ(bridge.bearings().entries[0].kind, bridge::kBearingSentence);
    EXPECT_NEAR(bridge.bearings().entries[0].bearing, 10.0, 0.5);  // relative, made true and below 360
    QWidget* list = window.Windows().Find(bridgewindow::kBearingList);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    feed("$POLOP,5,x,?,MARK,0,0,0,x,10.0,T,0,120000.0,T");
    feed("$POLOP,6,x,A,MARK,0,0,0,x,10.0,M,0,120000.0,T");
    feed("$POLOP 2 A 30.0 R 101500 L");
    EXPECT_EQ(bridge.bearings().entries.size(), 1u);
    bridge.Stop();
    sensors::ResetSentenceHandlers();
}

// The VDR's screen sender tells on the program's VDR socket that it lost
// the screen (2052) and has it again (2051): alert 1037 comes and goes.
TEST(ProgramBridge, TheScreenSendersMessagesRaiseAndClearTheVdrAlert) {
    testsupport::TempDir folder;
    std::filesystem::create_directories(folder.path() / "Temp");
    ProgramContext context = MakeProgramContext();
    context.records.settingsFile.alerts.alarm_legacy_mode = false;  // the legacy alert set has no 1037
    testsupport::RunningAlerts alerts(context);
    ProgramBridge bridge(context);
    bridge.Start(folder.path());
    ipc::DatagramSocket sender;
    ASSERT_TRUE(sender.Bind((folder.path() / "Temp" / "screensender.sock").string()));
    const std::string vdr = (folder.path() / "Temp" / "pelvo3.vdr").string();
    const auto active = [&context] {
        std::vector<alerts::TAlarm> list;
        context.alerts->manager()->CopyAlertList(&list);
        for (const alerts::TAlarm& a : list)
            if (a.code == ProgramBridge::kVdrContactAlert && a.active) return true;
        return false;
    };
    ASSERT_TRUE(sender.SendTo(vdr, ipc::WindowMessage{ProgramBridge::kVdrContactLostMessage, 0, 0}));
    bridge.Tick100ms();
    EXPECT_TRUE(active());
    ASSERT_TRUE(sender.SendTo(vdr, ipc::WindowMessage{ProgramBridge::kVdrContactBackMessage, 0, 0}));
    bridge.Tick100ms();
    EXPECT_FALSE(active());
    bridge.Stop();
}

TEST(ProgramBridge, PictureInPictureHelloOverTheLink) {
    testsupport::TempDir folder;
    std::filesystem::create_directories(folder.path() / "Temp");
    ProgramContext context = MakeProgramContext();
    context.records.settingsFile.program.ordpip_enabled = true;
    ProgramBridge bridge(context);
    bridge.Start(folder.path());
    ASSERT_FALSE(bridge.PipAddress().empty());
    ipc::DatagramSocket peer;
    ASSERT_TRUE(peer.Bind(folder.file("ordpip.sock").string()));
    ASSERT_TRUE(peer.SendTo(bridge.PipAddress(), ipc::WindowMessage{pip::kHello, 0, 0}));
    ASSERT_TRUE(peer.SendTo(bridge.PipAddress(), ipc::WindowMessage{pip::kVideoState, 1, 0}));
    bridge.PumpPip();
    EXPECT_TRUE(bridge.pip().IsConnected());
    EXPECT_TRUE(bridge.pip().IsVideoShown());
    bridge.TogglePipVideo();  // what the radar overlay button's right press does: shown, so hide
    ipc::WindowMessage got;
    ASSERT_TRUE(peer.Receive(&got));
    EXPECT_EQ(got.message, uint32_t{pip::kShowVideo});
    EXPECT_EQ(got.wParam, 0);
    bridge.Stop();
}

namespace {

struct FakePublication : bridge::PublicationAutomation {
    bool visible = false;
    bool Visible(bool* out) noexcept override {
        *out = visible;
        return true;
    }
    bool SetVisible(bool on) noexcept override {
        visible = on;
        return true;
    }
};

// The screen sender as a plain datagram socket.
struct FakeScreenSender {
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    explicit FakeScreenSender(const std::string& path) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~FakeScreenSender() { ::close(fd); }
    std::vector<uint8_t> Read() {
        std::vector<uint8_t> b(65536);
        const ssize_t n = ::recv(fd, b.data(), b.size(), 0);
        b.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return b;
    }
};

}  // namespace

TEST(ProgramBridge, LinksTakeTheirSettingsAndReachTheirPeers) {
    testsupport::TempDir folder;
    std::filesystem::create_directories(folder.path() / "Temp");
    FakeScreenSender sender(folder.file("Temp/screensender.sock").string());
    ProgramContext context = MakeProgramContext();
    context.records.settings.sensorId[24] = '4';  // the ACR output sends "$PNAX"
    mainwindow::MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    ProgramBridge bridge(context);
    bridge.Start(folder.path());
    bridge.ConnectMainWindow(window);

    std::string sentence;
    ASSERT_TRUE(bridge.acr().Active());
    ASSERT_TRUE(bridge.acr().BuildSentence(sentence));
    EXPECT_EQ(sentence.rfind("$PNAX,", 0), 0u);

    // The publication buttons' commands, once a publication program is there.
    std::array<std::unique_ptr<bridge::PublicationAutomation>, bridge::kPublications> objects;
    auto tide = std::make_unique<FakePublication>();
    FakePublication* tideRaw = tide.get();
    objects[0] = std::move(tide);
    bridge.publications().SetObjects(std::move(objects), nullptr);
    context.records.ownShip.sog = 5;  // straight ahead, no speed-log sentences
    bridge.Tick1s();                  // day palette, no alarm: publications may show
    // The conning display's bits of the status word, for "$PODNC" and the next run.
    EXPECT_EQ(context.records.ownShip.conningStatusWord & 0x3FC, 4u);
    bridge.Save();
    EXPECT_EQ(int32_t(context.records.settings.conning), 4);
    ASSERT_TRUE(window.RunCommand("btnADPShowTTClick"));
    EXPECT_TRUE(tideRaw->visible);
    EXPECT_TRUE(window.RunCommand("btnADPShowRS1345Click"));  // not available: nothing happens

    // The screen sender was found at start; mariner activity is reported at the next second.
    ASSERT_TRUE(bridge.vdr().senderKnown);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&window, &key);
    bridge.Tick1s();
    const std::vector<uint8_t> block = sender.Read();
    ASSERT_GT(block.size(), 4u + 9u);
    EXPECT_EQ(block[0], 377 & 0xFF);
    EXPECT_EQ(block[4], 9);  // the header's length
    EXPECT_EQ(block[5], 1);  // the operator is active
    bridge.Tick1s();
    EXPECT_TRUE(sender.Read().empty());  // nothing changed: no report
    bridge.Stop();
}

TEST(ProgramBridge, AnEstimatedPositionIsStoredAsAUserObjectSymbol) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    ProgramBridge bridge(context);
    const GeoPoint at{deg2nrm(10.5), deg2nrm(54.25)};
    EXPECT_EQ(bridge.SaveEpSymbol(at).lat, at.lat);  // no store: the position as it is
    UserObjectsHost host;
    host.askYesNo = [](const std::string&, const std::string&) { return false; };
    ProgramUserObjects objects(context);
    ASSERT_TRUE(objects.Start(folder.path(), host));
    bridge.Start(folder.path());
    const GeoPoint stored = bridge.SaveEpSymbol(at);
    EXPECT_NEAR(nrm2deg(stored.lat), 54.25, 1e-5);
    EXPECT_NEAR(nrm2deg(stored.lon), 10.5, 1e-5);
    int symbols = 0;
    objects.store()->ForEachObject(userobjects::kSymbol, [&](const userobjects::ObjectRecord& r) {
        symbols += r.valueB == 54 && r.style == 4;
        return true;
    });
    EXPECT_EQ(symbols, 1);
    // An EP of bearings keeps the time of its latest bearing, a local date-time.
    bridge.SaveEpSymbol(at, 45356.5);  // 5 March 2024 12:00
    std::vector<int64_t> kept;
    objects.store()->ForEachObject(userobjects::kSymbol, [&](const userobjects::ObjectRecord& r) {
        if (r.valueB == 54) kept.push_back(r.time);
        return true;
    });
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), shell::text::DateTimeToUnix(45356.5, false)), 1);
    bridge.Stop();
}

TEST(ProgramBridge, ConningDisplayKeepsItsPlaceOnceTheMarinerDraggedIt) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    // The main timers run: the window's layout places the panels; the
    // conning display floats once the mariner placed it.
    window.Layout().input = [&window] {
        mainwindow::panellayout::LayoutInput in;
        in.running = true;
        if (auto* c = window.Windows().Find<bridge::ui::ConningWindow>(bridgewindow::kConning))
            in.conningFloating = c->userPlaced;
        return in;
    };
    ProgramBridge bridge(context);
    bridge.Start(folder.path());
    bridge.ConnectMainWindow(window);
    ASSERT_TRUE(window.RunCommand("ConningBtnClick"));
    auto* conning = window.Windows().Find<bridge::ui::ConningWindow>(bridgewindow::kConning);
    ASSERT_NE(conning, nullptr);
    const int left = window.ChartArea().mapToGlobal(QPoint(0, 0)).x() + 4;
    EXPECT_EQ(conning->x(), left);
    conning->userPlaced = true;  // dragged by the mariner
    conning->move(left + 300, conning->y());
    bridge.LayoutPanels();
    EXPECT_EQ(conning->x(), left + 300);
    // Closed and opened again: the layout places it once more.
    ASSERT_TRUE(window.RunCommand("ConningBtnClick"));
    ASSERT_TRUE(window.RunCommand("ConningBtnClick"));
    EXPECT_FALSE(conning->userPlaced);
    EXPECT_EQ(conning->x(), left);
    bridge.Stop();
}

TEST(ProgramBridge, AMarkedEpIsNamedThroughTheObjectQuery) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    UserObjectsHost host;
    host.askYesNo = [](const std::string&, const std::string&) { return false; };
    ProgramUserObjects objects(context);
    ASSERT_TRUE(objects.Start(folder.path(), host));
    ProgramBridge bridge(context);
    bridge.Start(folder.path());
    bridge.ConnectMainWindow(window);
    bridge.SaveEpSymbol(GeoPoint{deg2nrm(10.5), deg2nrm(54.25)});
    bridge.AskEpName();
    auto* dialog = window.findChild<QDialog*>("SymbolQuery");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    auto* name = dialog->findChild<QLineEdit*>("edSymbolName");
    ASSERT_NE(name, nullptr);
    name->setText("EP 12:10 from two bearings and more");  // longer than the store keeps
    dialog->accept();
    std::string stored;
    objects.store()->ForEachObject(userobjects::kSymbol, [&](const userobjects::ObjectRecord& r) {
        if (r.valueB == 54) stored = r.Name();
        return true;
    });
    EXPECT_EQ(stored, "EP 12:10 from two bearings an");
    EXPECT_FALSE(bridge.RenameSymbol(999999, "none"));
    bridge.Stop();
}
