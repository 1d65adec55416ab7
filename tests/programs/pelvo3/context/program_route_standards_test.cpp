// The mariner's waypoint standards (speed, cross-track limit, turn radius of
// the settings) on every road a stored route takes into a route slot of the
// running program: a route that carries no defaults of its own gets them, a
// change in the settings reaches the next load, and a standard of 0 leaves
// the route loader's own default.

#include <gtest/gtest.h>

#include <QComboBox>

#include <functional>
#include <memory>

#include "interaction/route_loading.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/routes/program_rtz.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "programs/pelvo3/weather/program_weather_routing.h"
#include "rtz/rtz_manager.h"
#include "rtz/transfer_test_support.h"
#include "rtz/ui/rtz_transfer_dialog.h"
#include "shell/settings_block.h"
#include "support/temp_dir.h"
#include "userobjects/fake_viewport.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/route_loader.h"
#include "userobjects/ui/route_list_window.h"
#include "weatherrouting/exchange_poll.h"

using namespace pelvo3;

namespace {

namespace uo = userobjects;

rtz::TRTZTransferDlg::CaptureMaker LoopbackCapture() {
    return [](net450::CaptureOwner* owner) -> std::unique_ptr<net450::CaptureInput> {
        return std::make_unique<transfertest::TestCapture>([owner](int m) { owner->PostCaptureMessage(m); }, true);
    };
}

// The program's store, route library window, RTZ import and weather routing
// over one folder, the store's drawing aimed at a chart around 58.5 N 10 E.
class RouteStandardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.windows = &windows;
        host.message = [](uo::BoxKind, const std::string&, const std::string&) {};
        host.askYesNo = [](const std::string&, const std::string&) { return false; };
        ASSERT_TRUE(objects.Start(folder.path(), host));
        store = objects.store();
        uo::test::AimPainter(*objects.painter(), view, 50000);
        rtzPart.Start(folder.path(), nullptr, LoopbackCapture());
        rtzPart.ConnectRouteLibrary(store);
        routing.Start(folder.path(), store);
        Reset();
    }
    void TearDown() override {
        routing.Stop();
        rtzPart.Stop();
        objects.Stop();
        Reset();
        context.windows = nullptr;
    }
    void Reset() {
        ResetRoute(context.records.primaryRoute);
        ResetRoute(context.records.secondaryRoute);
        context.records.editedRoute = &context.records.primaryRoute;
    }

    // A route of three waypoints stored with no defaults of its own: its
    // first point's turn radius and warning fields are 0.
    int32_t StoreBareRoute(const char* name) {
        uo::ObjectRecord rec;
        rec.type = uo::kRoute;
        rec.id = store->NewObjectId(uo::kRoute);
        rec.SetName(name);
        rec.style = 2;
        rec.lat1 = 35100000;
        rec.lon1 = 6000000;
        EXPECT_EQ(store->AddObject(&rec), 0);
        for (int i = 0; i < 3; ++i) {
            uo::PointRecord p;
            p.objectId = rec.id;
            p.number = static_cast<int16_t>(i + 1);
            p.lat = 35100000 + i * 6000;  // 58.5 N, 0.01 degree apart
            p.lon = 6000000 + i * 6000;
            store->SavePoint(p);
        }
        return rec.id;
    }

    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    mainwindow::WindowRegistry windows;
    UserObjectsHost host;
    ProgramUserObjects objects{context};
    ProgramRtz rtzPart{context};
    ProgramWeatherRouting routing{context};
    uo::TDbObj* store = nullptr;
    uo::test::FakeViewport view{58.5, 10.0, 2000.0};
};

TEST_F(RouteStandardsTest, EveryRoadIntoARouteSlotGivesABareRouteTheStandardsOfTheSettings) {
    shell::R_typ& primary = context.records.primaryRoute;
    uo::UserObjectPainter& painter = *objects.painter();
    const int32_t bare = StoreBareRoute("Bare passage");

    // Each road leaves the route it loaded in the primary slot.
    const struct Road {
        const char* name;
        std::function<void()> load;
    } roads[] = {
        {"drawn while its load is pending (route commands, start-up, undo)",
         [&] {
             primary.routeId = bare;
             primary.loadPending = 1;
             painter.env.active = &primary;
             painter.DrawStoredObject(nullptr, 0, false, bare);
         }},
        {"chosen in the route library",
         [&] {
             ASSERT_TRUE(objects.OpenWindow("routes"));
             auto* library = windows.Find<uo::ui::RouteListWindow>(mainwindow::windowname::kRouteList);
             ASSERT_NE(library, nullptr);
             const int row = library->list()->findText("Bare passage", Qt::MatchStartsWith);
             ASSERT_GE(row, 0);
             library->list()->setCurrentIndex(row);
             library->ItemChosen(row);
             library->SelectClicked(false);
         }},
        {"read at once by a pick on the chart or an edit command",
         [&] { ASSERT_TRUE(interaction::LoadStoredRoute(*store, primary, bare, true, &view)); }},
        {"activated from weather routing",
         [&] {
             routing.poller()->SetImportedRoute(bare, "Bare passage");
             routing.ActivateImportedRoute();
         }},
        {"imported from an RTZ file that names none",
         [&] {
             auto made = std::make_unique<shell::R_typ>();
             transfertest::MakeRoute(*made, 0, "Bare RTZ passage", 3);
             made->defaultSpeed = made->defaultLane = made->defaultTurnRadius = 0;
             rtz::RTZManager& manager = *context.rtzManager;
             const std::string file = (folder.path() / "bare.rtz").string();
             ASSERT_TRUE(manager.RTYPtoRTZ(made.get()) && manager.SaveRTZ(file)) << manager.LastError;
             manager.FreeRTZ();
             ASSERT_TRUE(store->ImportRtzFile(file, &primary));
             painter.env.active = &primary;
             painter.DrawStoredObject(nullptr, 0, false, primary.routeId);
         }},
    };

    const uo::RouteLoadSettings loader;
    const struct Case {
        int16_t speed, lane, turn;
        int16_t wantSpeed, wantLane, wantTurn;
    } cases[] = {
        {120, 25, 40, 120, 25, 40},
        // Changed in the settings: the next load takes the new values.
        {150, 5, 100, 150, 5, 100},
        {0, 0, 0, loader.defaultSpeed, loader.defaultLane, loader.defaultTurnRadius},
    };
    shell::SettingsRecord& settings = context.records.settings;
    for (const Case& c : cases) {
        settings.wpSpdStd = c.speed;
        settings.wpIndexStd = c.lane;
        settings.wpTurnStd = c.turn;
        for (const Road& road : roads) {
            SCOPED_TRACE(testing::Message() << road.name << ", standards " << c.speed << " " << c.lane << " "
                                            << c.turn);
            Reset();
            road.load();
            ASSERT_GE(primary.count, 3);
            EXPECT_EQ(primary.loadPending, 0);
            EXPECT_EQ(primary.defaultSpeed, c.wantSpeed);
            EXPECT_EQ(primary.defaultLane, c.wantLane);
            EXPECT_EQ(primary.defaultTurnRadius, c.wantTurn);
        }
    }
}

// A route that carries defaults of its own keeps them on every road; the
// standards only fill what is missing.
TEST_F(RouteStandardsTest, ARouteWithDefaultsOfItsOwnKeepsThem) {
    const int32_t id = StoreBareRoute("Own defaults");
    uo::PointRecord first;
    ASSERT_EQ(store->ReadPoint(id, 1, &first), 0);
    first.depth = 30;   // turn radius
    first.marker = 15;  // cross-track limit
    first.extra = 90;   // speed
    store->SavePoint(first);
    shell::SettingsRecord& settings = context.records.settings;
    settings.wpSpdStd = 120;
    settings.wpIndexStd = 25;
    settings.wpTurnStd = 40;
    shell::R_typ& primary = context.records.primaryRoute;
    ASSERT_TRUE(interaction::LoadStoredRoute(*store, primary, id, true, &view));
    EXPECT_EQ(primary.defaultSpeed, 90);
    EXPECT_EQ(primary.defaultLane, 15);
    EXPECT_EQ(primary.defaultTurnRadius, 30);
}

}  // namespace
