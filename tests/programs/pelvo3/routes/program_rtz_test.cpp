// The route exchange of the running program: made at start-up with the RTZ
// manager in the program context, its timers started by the one-second
// cycle. Another station's transfer window sends the monitored route over
// loopback multicast; the program receives the file image, its window's
// import stores the route in the route library through the RTZ hand-off,
// and the 100 ms cycle starts the activation it asked for.

#include "programs/pelvo3/routes/program_rtz.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "mainwindow/main_window.h"
#include "programs/pelvo3/pelvo3_process.h"
#include "mainwindow/window_names.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "routemonitor/route_fixture.h"
#include "rtz/transfer_test_support.h"
#include "sensors/own_ship.h"
#include "rtz/ui/rtz_transfer_dialog.h"
#include "shell/settings_block.h"
#include "userobjects/fake_viewport.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/ui/route_list_window.h"

using namespace pelvo3;

using namespace mainwindow;

using net450::CaptureInput;
using net450::CaptureOwner;

namespace {

using namespace transfertest;

rtz::TRTZTransferDlg::CaptureMaker LoopbackCapture() {
    return [](CaptureOwner* owner) -> std::unique_ptr<CaptureInput> {
        return std::make_unique<TestCapture>([owner](int m) { owner->PostCaptureMessage(m); }, true);
    };
}

// The route state the program-wide records start with.
struct CleanRecords {
    explicit CleanRecords(ProgramContext& c) : context(c) { Reset(); }
    ~CleanRecords() { Reset(); }
    void Reset() {
        ResetRoute(context.records.primaryRoute);
        ResetRoute(context.records.secondaryRoute);
        context.records.editedRoute = &context.records.secondaryRoute;
        context.records.routeExchange = shell::RouteExchangeState{};
    }
    ProgramContext& context;
};

TEST(ProgramRtz, StartEntersTheContextAndStopLeavesIt) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    CleanRecords clean(context);
    ProgramRtz rtzPart(context);
    rtzPart.Start(folder.path(), nullptr, LoopbackCapture());
    ASSERT_NE(context.rtzManager, nullptr);
    ASSERT_NE(context.rtzTransfer, nullptr);
    EXPECT_FALSE(context.rtzTransfer->isVisible());
    EXPECT_EQ(context.rtzManager->DataFolder(), folder.path() / "Data");
    rtzPart.Stop();
    EXPECT_EQ(context.rtzManager, nullptr);
    EXPECT_EQ(context.rtzTransfer, nullptr);
    rtzPart.Stop();
}

// The main window of these tests: the controls of the route tools that the
// exchange reaches by name, and commands of its own for the ones it runs.
struct RouteToolsWindow {
    explicit RouteToolsWindow(ProgramContext& context) {
        window.SetContext(&context);
        context.windows = &window.Windows();
        for (const char* name : {"btnActivate", "btnPickRt", "btnAddRt"}) {
            auto* button = new QPushButton(name, &window);
            button->setObjectName(name);
            button->setCheckable(true);
        }
        for (const char* name : {"WpPanel", "WpErrPanel", "RouteBar"}) {
            auto* panel = new QWidget(&window);
            panel->setObjectName(name);
            panel->hide();
        }
        static RouteToolsWindow* self;
        self = this;
        window.Commands().Register("btnActivateClick", [](ProgramContext&, Controls&) { ++self->activations; });
        window.Commands().Register("RouteExecute",
                                   [](ProgramContext&, Controls& c) { c.SetVisible("RouteBar", true); });
    }
    ~RouteToolsWindow() { window.Windows().CloseAll(); }
    MainWindow window;
    int activations = 0;
};

TEST(ProgramRtz, TheMainWindowsButtonShowsTheWindowWhileItIsDown) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    CleanRecords clean(context);
    RouteToolsWindow mainWindow(context);
    ProgramRtz rtzPart(context);
    rtzPart.Start(folder.path(), &mainWindow.window, LoopbackCapture());
    rtzPart.ConnectMainWindow(mainWindow.window, true);
    mainWindow.window.show();

    auto* button = mainWindow.window.findChild<QToolButton*>("sbRTZTransfer");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(mainWindow.window.WindowControls().IsVisible("sbRTZTransfer"));
    EXPECT_FALSE(context.rtzTransfer->isVisible());  // made hidden at start-up
    button->click();
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(context.rtzTransfer->isVisible());
    button->click();
    EXPECT_FALSE(context.rtzTransfer->isVisible());
    // Closed by its own frame, the window releases the button.
    button->click();
    ASSERT_TRUE(context.rtzTransfer->isVisible());
    context.rtzTransfer->close();
    EXPECT_FALSE(button->isChecked());
    button->click();
    EXPECT_TRUE(context.rtzTransfer->isVisible());
    rtzPart.Stop();
}

TEST(ProgramRtz, WithoutTheNetworkSwitchTheButtonIsNotShown) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    CleanRecords clean(context);
    RouteToolsWindow mainWindow(context);
    ProgramRtz rtzPart(context);
    rtzPart.Start(folder.path(), &mainWindow.window, LoopbackCapture());
    rtzPart.ConnectMainWindow(mainWindow.window, false);
    mainWindow.window.show();
    EXPECT_FALSE(mainWindow.window.WindowControls().IsVisible("sbRTZTransfer"));
    EXPECT_FALSE(mainWindow.window.findChild<QToolButton*>("sbRTZTransfer")->isVisible());
    rtzPart.Stop();
}

TEST(ProgramRtz, TheWindowsImportAndActivationActOnTheMainWindow) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    CleanRecords clean(context);
    RouteToolsWindow mainWindow(context);
    bool libraryMade = false;
    context.windows->Register(windowname::kRouteList, [&] {
        libraryMade = true;
        return std::make_unique<QWidget>();
    });
    ProgramRtz rtzPart(context);
    rtzPart.Start(folder.path(), &mainWindow.window, LoopbackCapture());
    rtzPart.ConnectMainWindow(mainWindow.window, true);
    Controls& controls = mainWindow.window.WindowControls();

    // What the window asks of the main window.
    EXPECT_FALSE(rtzPart.RouteMonitoringShown());
    controls.SetVisible("WpPanel", true);
    EXPECT_TRUE(rtzPart.RouteMonitoringShown());

    // After an import: route tools shown, the route buttons released, the
    // library window hidden.
    ASSERT_TRUE(context.windows->Show(windowname::kRouteList));
    controls.SetChecked("btnPickRt", true);
    controls.SetChecked("btnAddRt", true);
    rtzPart.ShowImportedRoute();
    EXPECT_TRUE(controls.IsVisible("RouteBar"));
    EXPECT_FALSE(controls.IsChecked("btnPickRt"));
    EXPECT_FALSE(controls.IsChecked("btnAddRt"));
    EXPECT_TRUE(libraryMade);
    EXPECT_TRUE(context.windows->Find(windowname::kRouteList)->isHidden());

    // The activation it asked for waits for the activate button, and a
    // waypoint error on the primary route drops it.
    rtzPart.RequestActivation(2);
    controls.SetEnabled("btnActivate", false);
    rtzPart.Tick100ms();
    EXPECT_EQ(mainWindow.activations, 0);
    controls.SetEnabled("btnActivate", true);
    rtzPart.Tick100ms();
    EXPECT_EQ(mainWindow.activations, 1);
    rtzPart.RequestActivation(3);
    controls.SetVisible("WpErrPanel", true);
    rtzPart.Tick100ms();
    EXPECT_EQ(mainWindow.activations, 1);
    EXPECT_FALSE(context.records.routeExchange.pendingActivation);
    EXPECT_EQ(context.records.routeExchange.pendingActivationIndex, -1);
    rtzPart.Stop();
}

TEST(ProgramRtz, ARouteChosenInTheLibraryGoesToTheOtherStationOnceLoaded) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    CleanRecords clean(context);
    WindowRegistry windows;
    context.windows = &windows;
    UserObjectsHost host;
    host.message = [](userobjects::BoxKind, const std::string&, const std::string&) {};
    host.askYesNo = [](const std::string&, const std::string&) { return false; };
    ProgramUserObjects objects(context);
    ASSERT_TRUE(objects.Start(folder.path(), host));
    ProgramRtz rtzPart(context);
    rtzPart.Start(folder.path(), nullptr, LoopbackCapture());
    rtzPart.ConnectRouteLibrary(objects.store());
    userobjects::test::FakeViewport view(58.5, 10.0, 2000.0);
    userobjects::UserObjectPainter& painter = *objects.painter();
    painter.env.view = &view;
    painter.env.displayScale = 1;
    ASSERT_TRUE(objects.OpenWindow("routes"));
    auto* library = windows.Find<userobjects::ui::RouteListWindow>(windowname::kRouteList);
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->routeChanged);

    // A route of the library, stored through its RTZ import.
    shell::R_typ& edited = context.records.primaryRoute;
    {
        auto made = std::make_unique<shell::R_typ>();
        MakeRoute(*made, 0, "Skagen - Oslo", 4);
        rtz::RTZManager& manager = *context.rtzManager;
        const std::string file = (folder.path() / "made.rtz").string();
        ASSERT_TRUE(manager.RTYPtoRTZ(made.get()) && manager.SaveRTZ(file)) << manager.LastError;
        manager.FreeRTZ();
        ASSERT_TRUE(objects.store()->ImportRtzFile(file, &edited));
    }
    const int32_t id = edited.routeId;
    const rtz::RouteTransfer& transfer = rtzPart.window()->Transfer();
    shell::RouteExchangeState& exchange = context.records.routeExchange;

    // Chosen while no route could be offered: it only loads.
    library->routeChanged();
    painter.DrawStoredObject(nullptr, 0, false, id);
    ASSERT_EQ(edited.count, 4);
    EXPECT_TRUE(transfer.SendQueue().empty());

    // Chosen while the exchange runs, after the window's own drawing loaded it.
    exchange.ready = true;
    library->routeChanged();
    ASSERT_EQ(transfer.SendQueue().size(), 1u);
    EXPECT_EQ(transfer.SendQueue()[0].name, std::to_string(id) + " Skagen - Oslo");
    EXPECT_FALSE(transfer.SendQueue()[0].monitored);
    EXPECT_FALSE(exchange.offerLoadedRoute);

    // Chosen while the exchange runs, loaded by the next drawing.
    edited.loadPending = 1;
    library->routeChanged();
    EXPECT_EQ(transfer.SendQueue().size(), 1u);
    painter.DrawStoredObject(nullptr, 0, false, id);
    EXPECT_EQ(transfer.SendQueue().size(), 2u);
    // Loaded again without being chosen: not offered.
    edited.loadPending = 1;
    painter.DrawStoredObject(nullptr, 0, false, id);
    EXPECT_EQ(transfer.SendQueue().size(), 2u);

    rtzPart.Stop();
    objects.Stop();
    context.windows = nullptr;
}

// Route monitoring of the program stands in for the main window's panel,
// activate button and end of monitoring.
TEST(ProgramRtz, RouteMonitoringActivatesReceivedRoutesOffersThemAndAsksBeforeItEnds) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    CleanRecords clean(context);
    shell::R_typ& primary = context.records.primaryRoute;
    routemonitor::testing::MakeZigZag(primary);
    sensors::OwnShipState& ship = context.records.ownShip;
    const shell::ChartPoint start = routemonitor::PositionOf(primary.wp[0]);
    ship.ownPosition = {start.lon, start.lat};
    ship.ownPositionValid = true;
    ship.cog = 90;
    ship.sog = 12;
    ProgramRouteMonitor monitor(context);
    monitor.Start();
    ProgramRtz rtzPart(context);
    rtzPart.Start(folder.path(), nullptr, LoopbackCapture());
    const rtz::RouteTransfer& transfer = rtzPart.window()->Transfer();
    shell::RouteExchangeState& exchange = context.records.routeExchange;

    // Activated while routes cannot be offered: monitored, not sent.
    monitor.Activate();
    ASSERT_TRUE(monitor.state().monitoring);
    EXPECT_TRUE(rtzPart.RouteMonitoringShown());
    EXPECT_EQ(rtzPart.SteeredWaypointIndex(), monitor.state().fromWaypoint);
    EXPECT_TRUE(transfer.SendQueue().empty());

    // An import asked for activation from the third waypoint: the 100 ms
    // cycle starts it once the route has loaded, steering to at least it,
    // and the monitored route goes to the other station.
    exchange.ready = true;
    primary.loadPending = 1;
    rtzPart.RequestActivation(2);
    rtzPart.Tick100ms();
    EXPECT_TRUE(exchange.pendingActivation);  // not loaded yet
    primary.loadPending = 0;
    rtzPart.Tick100ms();
    EXPECT_FALSE(exchange.pendingActivation);
    EXPECT_EQ(exchange.pendingActivationIndex, -1);
    EXPECT_GE(monitor.state().fromWaypoint, 2);
    EXPECT_EQ(rtzPart.SteeredWaypointIndex(), monitor.state().fromWaypoint);
    ASSERT_EQ(transfer.SendQueue().size(), 1u);
    EXPECT_TRUE(transfer.SendQueue()[0].monitored);
    EXPECT_EQ(transfer.SendQueue()[0].nextWaypoint, monitor.state().fromWaypoint + 1);

    // The window's import into the monitored route asks first.
    std::vector<std::string> asked;
    bool answer = false;
    rtzPart.askYesNo = [&](const std::string& caption, const std::string& text) {
        asked.push_back(caption + "|" + text);
        return answer;
    };
    EXPECT_FALSE(rtzPart.EndRouteMonitoring());
    EXPECT_EQ(primary.routeId, 7);
    answer = true;
    EXPECT_TRUE(rtzPart.EndRouteMonitoring());
    EXPECT_EQ(primary.routeId, 0);
    EXPECT_EQ(asked, (std::vector<std::string>(2, "Zig zag|Route monitoring ends.\r\n Do you want to continue?")));

    rtzPart.Stop();
    monitor.Stop();
    ship.ownPositionValid = false;
}

// The real program runs the exchange unseen from its start: receiver and
// sender start and look for their settings, which the transfer log shows.
// (Without a network file nothing goes out on the network.)
TEST(ProgramRtz, TheProgramRunsTheExchangeFromItsStartWithoutItsWindow) {
    testsupport::TempDir home;
    const std::filesystem::path logFile = home.path() / "Log" / "rtz_transfer.log";
    const char* const lines[] = {"Route receiver starting", "Route transmitter starting", "Error MCER-203: File '",
                                 "Error MCET-203: File '"};
    auto logged = [&] {
        const std::string log = std::filesystem::exists(logFile) ? testsupport::TempDir::read(logFile) : "";
        for (const char* line : lines)
            if (log.find(line) == std::string::npos) return false;
        return true;
    };
    EXPECT_TRUE(testsupport::RunPelvo3Until(home.path(), logged))
        << (std::filesystem::exists(logFile) ? testsupport::TempDir::read(logFile) : "no transfer log");
}

TEST(ProgramRtz, APendingActivationWaitsForTheActivateButtonAndAWaypointErrorDropsIt) {
    ProgramContext context = MakeProgramContext();
    CleanRecords clean(context);
    ProgramRtz rtzPart(context);
    bool enabled = false, error = false;
    int activations = 0;
    rtzPart.activateEnabled = [&] { return enabled; };
    rtzPart.waypointError = [&] { return error; };
    rtzPart.activate = [&] { ++activations; };
    shell::RouteExchangeState& state = context.records.routeExchange;

    rtzPart.RequestActivation(2);
    rtzPart.Tick100ms();
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(state.pendingActivation);
    enabled = true;
    rtzPart.Tick100ms();
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(state.pendingActivation);
    EXPECT_EQ(state.pendingActivationIndex, 2);  // for the activation to use
    rtzPart.Tick100ms();
    EXPECT_EQ(activations, 1);

    rtzPart.RequestActivation(4);
    error = true;
    rtzPart.Tick100ms();
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(state.pendingActivation);
    EXPECT_EQ(state.pendingActivationIndex, -1);
}

TEST(ProgramRtz, TheRunningProgramReceivesARouteImportsItIntoTheLibraryAndAsksForItsActivation) {
    const std::string own = RandomSfi();
    std::string other = RandomSfi();
    while (other == own) other = RandomSfi();

    testsupport::TempDir folder;
    folder.write("Network.ini", NetworkIni(own, other));
    ProgramContext context = MakeProgramContext();
    CleanRecords clean(context);
    context.records.settings.wpSpdStd = 120;
    userobjects::StoreSettings storeSettings;
    storeSettings.programFolder = folder.path();
    userobjects::TDbObj library(storeSettings, {});
    ASSERT_TRUE(library.OpenDatabase());

    ProgramRtz rtzPart(context);
    rtzPart.Start(folder.path(), nullptr, LoopbackCapture());
    rtzPart.ConnectRouteLibrary(&library);
    EXPECT_NE(library.rtz, nullptr);
    int shown = 0;
    rtzPart.showImportedRoute = [&] { ++shown; };
    QTimer cycle1s;
    cycle1s.setInterval(1000);
    QObject::connect(&cycle1s, &QTimer::timeout, [&] { rtzPart.Tick1s(); });
    cycle1s.start();

    // The other ECDIS, steering to its third waypoint.
    testsupport::TempDir otherFolder;
    otherFolder.write("Network.ini", NetworkIni(other, own));
    rtz::RTZManager otherManager(otherFolder.path());
    FakeHost otherHost(otherManager);
    MakeRoute(*otherHost.primary, 41, "Bergen - Hirtshals", 7);
    otherHost.monitoring = true;
    otherHost.steered = 2;
    rtz::TRTZTransferDlg otherWindow(otherManager, otherHost, otherFolder.path(), nullptr, LoopbackCapture());
    otherWindow.StartTimers();

    rtz::RouteTransfer& received = rtzPart.window()->Transfer();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000 && (received.ReceivedList().empty() || !received.ReceivedList()[0].reported))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(received.ReceivedList().empty()) << received.RecvStatus();
    ASSERT_TRUE(received.ReceivedList()[0].reported) << received.RecvStatus();
    EXPECT_TRUE(context.records.routeExchange.ready);
    EXPECT_EQ(received.ReceivedList()[0].nextWaypoint, 3);

    // The window's import, as the mariner's click with "Activate" checked.
    received.SelectRow(rtz::TransferPage::Received, 0);
    received.SetActivate(true);
    received.ImportClicked();
    EXPECT_TRUE(received.ReceivedList().empty()) << received.RecvStatus();
    EXPECT_EQ(received.RecvStatus(), "Route '41 Bergen - Hirtshals' imported to Kestra route library and activated");
    const shell::R_typ& edited = context.records.secondaryRoute;
    ASSERT_GT(edited.routeId, 0);
    EXPECT_EQ(edited.loadPending, 1);
    userobjects::ObjectRecord stored;
    ASSERT_EQ(library.ReadObjectById(edited.routeId, &stored), 0);
    EXPECT_EQ(stored.type, userobjects::kRoute);
    int points = 0;
    library.ForEachPoint(edited.routeId, [&](const userobjects::PointRecord&) { return ++points, true; });
    EXPECT_EQ(points, 7);
    EXPECT_EQ(shown, 1);

    // The 100 ms cycle presses the activate button once it can.
    int activations = 0;
    rtzPart.activateEnabled = [] { return true; };
    rtzPart.activate = [&] { ++activations; };
    EXPECT_TRUE(context.records.routeExchange.pendingActivation);
    EXPECT_EQ(context.records.routeExchange.pendingActivationIndex, 2);
    rtzPart.Tick100ms();
    EXPECT_EQ(activations, 1);

    rtzPart.Stop();
    EXPECT_EQ(library.rtz, nullptr);
    EXPECT_FALSE(context.records.routeExchange.ready);
}

}  // namespace
