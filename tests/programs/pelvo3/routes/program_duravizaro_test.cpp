// The DurAvizaro link in the running program over the demo chart, with a
// stand-in planner on a loopback socket of its own: the route bar's button
// writes the route folder and starts the planner, whose hello tells it the
// folder; the routes it changes and makes come back into the store and
// become the primary and secondary routes; a damaged message, one from a
// stranger and a route file that cannot be read change nothing and the
// mariner is told.

#include <QAction>
#include <QCoreApplication>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "mainwindow/main_window.h"
#include "platform/ipc/datagram_socket.h"
#include "programs/pelvo3/demo_chart_window.h"
#include "programs/pelvo3/routes/program_duravizaro.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "routeplanning/duravizaro_routes.h"
#include "shell/settingsfile/settings_file_values.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/track_simplify.h"

namespace {

namespace fs = std::filesystem;

class DurAvizaroRun : public DemoChartWindow {
protected:
    void Start() {
        ASSERT_NO_FATAL_FAILURE(StartChart(1000, 700));
        ASSERT_NO_FATAL_FAILURE(StartInteraction());
        home.write("DurAvizaro", "#!/bin/sh\n");  // installed
        link = std::make_unique<ProgramDurAvizaro>(context);
        link->launch = [this](const fs::path& program) {
            launched = program;
            return true;
        };
        link->messageBox = [this](const std::string& caption, const std::string& text) {
            boxes.push_back(caption + ": " + text);
        };
        link->notice = [this](const std::string& text) { notices.push_back(text); };
        link->checkRoute = [this](int slot) { checked.push_back(slot); };
        link->Start(home.path());
        link->ConnectMainWindow(window);
        // The stand-in planner listens where the program expects it.
        ASSERT_TRUE(planner.Bind(link->PlannerSocket()));
    }
    void TearDown() override {
        if (link) link->Stop();
        DemoChartWindow::TearDown();
    }
    int32_t StoredRoute(const std::string& name, double lat) {
        std::vector<GeoPoint> points;
        for (int i = 0; i < 3; ++i)
            points.push_back({userobjects::ToStoreUnits(deg2nrm(10.6 + 0.01 * i)), userobjects::ToStoreUnits(deg2nrm(lat))});
        return userobjects::StoreNewRoute(*context.userObjects->store(), points, name);
    }
    void Send(const std::string& text, uint32_t tag = routeplanning::KinderManager::kCopyDataTag) {
        ASSERT_TRUE(planner.SendDataTo(home.file("Temp/" + std::string(ProgramDurAvizaro::kSocketName)).string(), tag,
                                       reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    std::string Received() {
        ipc::DataBlock block;
        return planner.ReceiveData(&block) ? std::string(block.bytes.begin(), block.bytes.end()) : std::string();
    }
    static QAction* ButtonAction(QToolButton* button) {
        auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
        for (QAction* a : bar ? bar->actions() : QList<QAction*>())
            if (bar->widgetForAction(a) == button) return a;
        return nullptr;
    }
    fs::path Folder() { return home.path() / "DurAvizaroRoutes"; }

    std::unique_ptr<ProgramDurAvizaro> link;
    ipc::DatagramSocket planner;
    fs::path launched;
    std::vector<std::string> boxes, notices;
    std::vector<int> checked;
};

TEST_F(DurAvizaroRun, RoutesGoToThePlannerAndComeBackAsThePrimaryAndSecondaryRoutes) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start());
    const int32_t harbour = StoredRoute("Harbour", 58.88);
    const int32_t outer = StoredRoute("Outer", 58.86);
    ASSERT_GT(harbour, 0);
    ASSERT_GT(outer, 0);

    // The button: the folder holds the routes, the planner is started.
    auto* button = window.findChild<QToolButton*>(ProgramDurAvizaro::kButton);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(ButtonAction(button)->isVisible()) << "DurAvizaro is installed";
    button->click();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_TRUE(fs::exists(Folder() / (std::to_string(harbour) + ".json")));
    EXPECT_TRUE(fs::exists(Folder() / (std::to_string(outer) + ".json")));
    EXPECT_EQ(launched, home.path() / "DurAvizaro");
    EXPECT_EQ(link->Link().ReplyCountdown(), routeplanning::KinderManager::kReplySeconds);
    // Its hello, taken as it comes: it is told where the routes are.
    Send(R"j({"message":"hello"})j");
    for (int i = 0; i < 500 && link->Link().ReplyCountdown() != -1; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    EXPECT_EQ(link->Link().ReplyCountdown(), -1);
    const std::string activate = Received();
    EXPECT_NE(activate.find("\"activate\""), std::string::npos) << activate;
    EXPECT_NE(activate.find(Folder().string()), std::string::npos) << activate;

    // The planner moves Harbour's route north and makes a new one.
    auto moved = std::make_unique<shell::R_typ>();
    int32_t id = 0;
    ASSERT_TRUE(routeplanning::ReadRouteFileText(
        testsupport::TempDir::read(Folder() / (std::to_string(harbour) + ".json")), moved.get(), &id, nullptr));
    ASSERT_EQ(id, harbour);
    moved->wp[2].lat = deg2nrm(58.90);
    std::ofstream(Folder() / (std::to_string(harbour) + ".json")) << routeplanning::RouteFileText(*moved, harbour);
    moved->wp[0].lat = moved->wp[1].lat = moved->wp[2].lat = deg2nrm(58.87);
    std::snprintf(moved->name, sizeof moved->name, "Ferry");
    std::ofstream(Folder() / "ferry.json") << routeplanning::RouteFileText(*moved, 0);
    Send(R"j({"message":"routesChanged","routes":[")j" + std::to_string(harbour) +
         R"j(.json","ferry.json"],"primary":"ferry.json","secondary":"Harbour ()j" + std::to_string(harbour) + ")\"}");
    link->SecondTick();

    // Stored: Harbour changed in place, the ferry route new.
    ASSERT_EQ(link->Link().LastImported().size(), 2u);
    const int32_t ferry = link->Link().LastImported()[1].id;
    EXPECT_GT(ferry, 0);
    EXPECT_NE(ferry, harbour);
    const shell::R_typ& primary = context.records.primaryRoute;
    const shell::R_typ& secondary = context.records.secondaryRoute;
    EXPECT_EQ(primary.routeId, ferry);
    EXPECT_STREQ(primary.name, "Ferry");
    ASSERT_EQ(primary.count, 3);
    EXPECT_NEAR(nrm2deg(primary.wp[0].lat), 58.87, 1e-5);
    EXPECT_EQ(secondary.routeId, harbour);
    ASSERT_EQ(secondary.count, 3);
    EXPECT_NEAR(nrm2deg(secondary.wp[2].lat), 58.90, 1e-5);
    EXPECT_EQ(context.records.editedRoute, &context.records.primaryRoute);
    EXPECT_TRUE(window.WindowControls().IsChecked("btnR1"));
    EXPECT_TRUE(window.WindowControls().IsVisible("RouteBar"));
    EXPECT_EQ(checked, (std::vector<int>{1, 2})) << "both are checked before use";
    const std::string reply = Received();
    EXPECT_NE(reply.find("\"routesImported\""), std::string::npos) << reply;
    EXPECT_NE(reply.find("Ferry (" + std::to_string(ferry) + ")"), std::string::npos) << reply;
    EXPECT_TRUE(notices.empty()) << notices.front();

    // A damaged message, a stranger's and a route file that cannot be read:
    // the routes stay, and the mariner is told of what came from the planner.
    Send(R"j({"message":"routesChanged","routes":[)j");
    ipc::DatagramSocket stranger;
    ASSERT_TRUE(stranger.Bind(home.file("Temp/stranger.sock").string()));
    const std::string hijack = R"j({"message":"routesChanged","routes":["ferry.json"],"primary":""})j";
    ASSERT_TRUE(stranger.SendDataTo(home.file("Temp/" + std::string(ProgramDurAvizaro::kSocketName)).string(),
                                    routeplanning::KinderManager::kCopyDataTag,
                                    reinterpret_cast<const uint8_t*>(hijack.data()), hijack.size()));
    std::ofstream(Folder() / "ferry.json") << "{\"waypoints\": ";
    Send(R"j({"message":"routesChanged","routes":["ferry.json"],"primary":"ferry.json"})j");
    link->SecondTick();
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].rfind("A message from DurAvizaro could not be read: not JSON", 0), 0u) << notices[0];
    EXPECT_EQ(notices[1].rfind("The DurAvizaro route ferry.json was not taken: not JSON", 0), 0u) << notices[1];
    EXPECT_EQ(link->Link().Refused(), 2) << "the damaged one and the stranger's";
    userobjects::ObjectRecord rec;
    EXPECT_EQ(context.userObjects->store()->ReadObject(userobjects::kRoute, ferry, &rec), 0) << "still stored";
    EXPECT_EQ(notices[2], "The routes in use stay: a route DurAvizaro chose for them was not taken");
    EXPECT_EQ(context.records.primaryRoute.routeId, ferry) << "the routes in use stay";
    EXPECT_EQ(context.records.secondaryRoute.routeId, harbour);
}

TEST_F(DurAvizaroRun, WithoutThePlannerTheButtonIsHiddenAndTheClickTellsWhy) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start());
    link->launch = [](const fs::path&) { return false; };
    link->Link().SwitchToDurAvizaro();
    EXPECT_EQ(link->Link().LastError(), "Failed to start DurAvizaro");
    fs::remove(home.path() / "DurAvizaro");
    link->Click();  // not present: nothing happens
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(link->Link().SwitchToDurAvizaro());
    EXPECT_EQ(link->Link().LastError(), "DurAvizaro is not present on the system");
    // The settings' route folder; a relative one lies in the program folder.
    context.records.settingsFile.program.duravizaro_route_folder = "Shared/Routes";
    link->Start(home.path());
    EXPECT_EQ(link->Link().RouteFolder(), home.path() / "Shared" / "Routes");
    // Placing a waypoint: told first, then the switch goes on.
    home.write("DurAvizaro", "#!/bin/sh\n");
    context.records.primaryRoute.hasOpenWaypoint = 1;
    context.records.editedRoute = &context.records.primaryRoute;
    link->launch = [](const fs::path&) { return true; };
    link->Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error: Place the waypoint being edited before switching to DurAvizaro.");
    EXPECT_EQ(link->Link().ReplyCountdown(), routeplanning::KinderManager::kReplySeconds);
}

}  // namespace
