// The route, symbol and line edit commands with the store and route undo.

#include <gtest/gtest.h>

#include <fstream>

#include "interaction/edit_commands.h"
#include "interaction/mouse_handler.h"
#include "interaction/route_loading.h"
#include "interaction_fixture.h"
#include "platform/win/ini_file.h"

namespace interaction::test {
namespace {

using userobjects::ObjectRecord;

class UndoHost : public FakeHost {
public:
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        questions.push_back(caption + ": " + text);
        return yes;
    }
    bool AutopilotTrackMode() const override { return trackMode; }
    std::vector<std::string> questions;
    bool yes = true;
    bool trackMode = false;
};

class EditCommandsTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        secondary = std::make_unique<shell::R_typ>();
        active = route.get();
        commands = std::make_unique<EditCommands>(s, *store, chart, undoHost,
                                                  RouteSlots{route.get(), secondary.get(), &active});
        clicks = std::make_unique<ChartClickHandler>(s, *store, chart, undoHost);
    }
    void Draw(const std::vector<ScreenPoint>& points) {
        commands->RtDrawExecute(true);
        for (ScreenPoint p : points) clicks->ChartClick(true, MouseButton::kLeft, p.x, p.y);
        commands->RtOkExecute(true);
    }
    int RouteCount() {
        int n = 0;
        store->ForEachObject(userobjects::kRoute, [&](const ObjectRecord&) { return ++n, true; });
        return n;
    }

    UndoHost undoHost;
    std::unique_ptr<shell::R_typ> secondary;
    shell::R_typ* active = nullptr;
    std::unique_ptr<EditCommands> commands;
};

// OK outside an edit (Escape presses it) closes the route bar and lets its
// button up with it, also while a route is loaded; the route stays.
TEST_F(EditCommandsTest, OkOutsideAnEditClosesTheRouteBarWithItsButton) {
    Draw({{100, 100}, {200, 150}, {300, 100}});
    ASSERT_NE(route->routeId, 0);
    undoHost.SetShown("RouteBar", true);
    undoHost.SetDown("RouteBtn", true);
    commands->RtOkExecute(true);
    EXPECT_FALSE(undoHost.IsShown("RouteBar"));
    EXPECT_FALSE(undoHost.IsDown("RouteBtn")) << "the bar closed under a button still down";
    EXPECT_EQ(route->count, 3);
}

TEST_F(EditCommandsTest, DrawEditAndUndo) {
    Draw({{100, 100}, {200, 150}, {300, 100}, {400, 150}, {500, 100}});
    const int32_t first = route->routeId;
    EXPECT_EQ(route->mode, kRouteLoaded);
    EXPECT_EQ(route->count, 5);
    EXPECT_FALSE(s.editActive);

    commands->RtEditExecute(true);
    EXPECT_EQ(route->mode, kRouteEditing);
    clicks->ChartClick(true, MouseButton::kRight, 300, 100);  // delete waypoint 3
    clicks->ChartClick(true, MouseButton::kLeft, 200, 150);   // move waypoint 2
    clicks->ChartClick(true, MouseButton::kLeft, 200, 300);
    commands->RtOkExecute(true);
    EXPECT_EQ(route->count, 4);
    EXPECT_EQ(route->wp[1].screenY, 300);
    ObjectRecord rec;
    ASSERT_EQ(store->ReadObject(userobjects::kRoute, first, &rec), 0);
    EXPECT_EQ(rec.valueB, 4);

    commands->btnRtUndoClick();
    ASSERT_EQ(undoHost.questions.size(), 1u);
    EXPECT_NE(undoHost.questions[0].find("Undo edit operation on the route with id"), std::string::npos);
    EXPECT_EQ(RouteCount(), 1);
    EXPECT_NE(route->routeId, first);
    EXPECT_EQ(route->count, 5);
    EXPECT_EQ(route->wp[2].screenX, 300);
    EXPECT_EQ(route->wp[1].screenY, 150);
    win::IniFile ini((dir.path() / "Data" / "RouteSnapshot.id").string());
    EXPECT_TRUE(ini.ReadBool("RouteSnapshot", "route_restored", false));
}

// Editing reads the stored route again: a route stored without defaults of
// its own keeps the mariner's standard speed, lane and turn radius.
TEST_F(EditCommandsTest, EditingKeepsTheStandardsOfTheSettings) {
    store->hooks().waypointStandards = [] { return userobjects::WaypointStandards{120, 25, 40}; };
    Draw({{100, 100}, {200, 150}, {300, 100}});
    commands->RtEditExecute(true);
    EXPECT_EQ(route->mode, kRouteEditing);
    EXPECT_EQ(route->defaultSpeed, 120);
    EXPECT_EQ(route->defaultLane, 25);
    EXPECT_EQ(route->defaultTurnRadius, 40);
    commands->RtOkExecute(true);
}

TEST_F(EditCommandsTest, AFailedRestoreKeepsTheCurrentRoute) {
    Draw({{100, 100}, {200, 150}, {300, 100}});
    commands->RtEditExecute(true);
    commands->RtOkExecute(true);
    const int32_t id = route->routeId;
    std::ofstream(dir.path() / "Data" / "RouteSnapshot.lst", std::ios::trunc) << "garbage\n";
    commands->btnRtUndoClick();
    EXPECT_EQ(route->routeId, id);
    EXPECT_EQ(route->count, 3);
    EXPECT_EQ(RouteCount(), 1);
    ASSERT_FALSE(undoHost.messages.empty());
    EXPECT_NE(undoHost.messages.back().find("the current route is kept"), std::string::npos);
}

TEST_F(EditCommandsTest, UndoWithoutSnapshotSaysSo) {
    commands->btnRtUndoClick();
    EXPECT_EQ(undoHost.messages,
              std::vector<std::string>{"Kestra: No route snapshots have been made yet, there is nothing to undo."});
}

TEST_F(EditCommandsTest, ARouteOfOnePointIsNotKept) {
    Draw({{100, 100}});
    EXPECT_EQ(route->routeId, 0);
    EXPECT_EQ(route->mode, kRouteEmpty);
    EXPECT_EQ(RouteCount(), 0);
}

TEST_F(EditCommandsTest, DeletingARouteRemovesOnlyItsOwnRoutingFiles) {
    Draw({{100, 100}, {200, 150}});
    const auto routing = dir.path() / "Routing";
    std::filesystem::create_directories(routing);
    std::ofstream(routing / "mine.req") << "r";
    std::ofstream(routing / "mine.rsp") << "r";
    std::ofstream(dir.path() / "keep.req") << "k";
    store->WriteInfo(route->routeId, 1, "{SW}mine\r\n");
    commands->RtDelExecute(true);
    EXPECT_FALSE(std::filesystem::exists(routing / "mine.req"));
    EXPECT_FALSE(std::filesystem::exists(routing / "mine.rsp"));
    EXPECT_EQ(RouteCount(), 0);

    Draw({{100, 100}, {200, 150}});
    store->WriteInfo(route->routeId, 1, "{SW}../keep\r\n");
    commands->RtDelExecute(true);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "keep.req"));
    EXPECT_EQ(RouteCount(), 0);
}

TEST_F(EditCommandsTest, TheSteeredRouteIsChangedOnACopyUntilOk) {
    Draw({{100, 100}, {200, 150}, {300, 100}});
    const int32_t id = route->routeId;
    s.monitoringActive = true;
    undoHost.trackMode = true;
    commands->RtEditExecute(true);
    ASSERT_EQ(active, secondary.get());
    EXPECT_TRUE(s.routeEditOnCopy);
    EXPECT_EQ(secondary->routeId, id);
    clicks->ChartClick(true, MouseButton::kLeft, 300, 100);  // move waypoint 3
    clicks->ChartClick(true, MouseButton::kLeft, 300, 250);
    EXPECT_EQ(secondary->wp[2].screenY, 250);
    EXPECT_EQ(route->wp[2].screenY, 100);  // the steered route is untouched
    commands->RtOkExecute(true);
    EXPECT_EQ(active, route.get());
    EXPECT_FALSE(s.routeEditOnCopy);
    EXPECT_EQ(route->routeId, id);
    EXPECT_EQ(route->wp[2].screenY, 250);
    EXPECT_EQ(secondary->routeId, 0);

    // A waypoint that stops without a delay keeps the change in route 2.
    commands->RtEditExecute(true);
    ASSERT_EQ(active, secondary.get());
    secondary->wp[1].noTurn = 1;
    secondary->wp[1].delay = 0;
    commands->RtOkExecute(true);
    EXPECT_EQ(active, secondary.get());
    EXPECT_FALSE(s.routeEditOnCopy);
    EXPECT_EQ(route->wp[1].noTurn, 0);
}

// A waypoint picked up and carried by the mouse is kept where it shows
// however the edit ends: OK, the Change button again, or the right button
// (which puts it down there and leaves the chart as it is).
TEST_F(EditCommandsTest, AWaypointFollowingTheMouseIsKeptWhereItShows) {
    enum class End { kOk, kChangeAgain, kRightClick };
    for (const End end : {End::kOk, End::kChangeAgain, End::kRightClick}) {
        SCOPED_TRACE(static_cast<int>(end));
        Draw({{100, 100}, {200, 150}, {300, 100}});
        const int32_t id = route->routeId;
        commands->RtEditExecute(true);
        MouseHandler mouse(s, chart, undoHost, *clicks);
        mouse.MouseDown(MouseButton::kLeft, 200, 150);  // picks waypoint 2 up
        mouse.MouseUp();
        for (int y = 160; y <= 300; y += 20) mouse.MouseMove(210, y);
        EXPECT_EQ(route->wp[1].screenY, 300);
        const double scale = chart.Scale();
        const int centred = chart.centred;
        switch (end) {
            case End::kOk: commands->RtOkExecute(true); break;
            case End::kChangeAgain: commands->RtEditExecute(true); break;
            case End::kRightClick:
                mouse.MouseDown(MouseButton::kRight, 210, 300);
                EXPECT_EQ(s.movingPoint, -1);
                EXPECT_EQ(chart.Scale(), scale);
                EXPECT_EQ(chart.centred, centred);
                commands->RtOkExecute(true);
                break;
        }
        EXPECT_EQ(route->mode, kRouteLoaded);
        ASSERT_EQ(route->routeId, id);
        EXPECT_EQ(route->count, 3);
        EXPECT_EQ(route->wp[1].screenX, 210);
        EXPECT_EQ(route->wp[1].screenY, 300);
        commands->RtDelExecute(true);
    }
}

TEST_F(EditCommandsTest, CopyStoresANewRouteBesideATakenFirstPosition) {
    Draw({{100, 100}, {200, 150}, {300, 100}});
    const int32_t original = route->routeId;
    route->wp[1].name = "pilot on board";
    ObjectRecord first;
    ASSERT_EQ(store->ReadObject(userobjects::kRoute, original, &first), 0);
    for (int n = 1; n <= 2; ++n) {
        const int32_t copy = commands->RtCopyExecute();
        ASSERT_NE(copy, 0);
        EXPECT_EQ(route->routeId, copy);
        ObjectRecord rec;
        ASSERT_EQ(store->ReadObject(userobjects::kRoute, copy, &rec), 0);
        EXPECT_EQ(rec.lon1, first.lon1 + n);  // one unit on per taken key
        EXPECT_EQ(Stored(copy).size(), 3u);
        EXPECT_NE(store->ReadInfo(copy, 2).find("pilot on board"), std::string::npos);
    }
    EXPECT_EQ(RouteCount(), 3);
    undoHost.yes = false;
    undoHost.SetDown("btnCopyRt", true);
    EXPECT_EQ(commands->RtCopyExecute(), 0);
    EXPECT_FALSE(undoHost.IsDown("btnCopyRt"));
    EXPECT_EQ(RouteCount(), 3);
}

TEST_F(EditCommandsTest, ACopyOfAReversedRouteKeepsOnlyTheEndsOfGreatCircleLegs) {
    const uint8_t legs[] = {0, 2, 2, 2, 1, 0};
    route->count = 6;
    for (int i = 0; i < 6; ++i) {
        route->wp[i].lon = 1000000 * (i + 1);
        route->wp[i].lat = 2000000;
        route->wp[i].legMode = legs[i];
    }
    s.routeForward = false;
    const int32_t copy = commands->RtCopyExecute();
    ASSERT_NE(copy, 0);
    const auto points = Stored(copy);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].windDir, 0);
    EXPECT_EQ(points[1].windDir, 1);
    EXPECT_EQ(points[2].windDir, 0);
    EXPECT_EQ(points[2].lon, userobjects::ToStoreUnitsRounded(6000000));
    EXPECT_TRUE(s.routeForward);
}

TEST_F(EditCommandsTest, SwapExchangesTheRoutesAndAsksWhileMonitoring) {
    Draw({{100, 100}, {200, 150}});
    const int32_t id = route->routeId;
    s.monitoringActive = true;
    undoHost.yes = false;
    commands->RtSwapExecute();
    EXPECT_EQ(route->routeId, id);
    undoHost.yes = true;
    int swapped = 0;
    commands->routesSwapped = [&] { ++swapped; };
    commands->Rt2Execute();
    commands->RtSwapExecute();
    EXPECT_EQ(active, route.get());
    EXPECT_EQ(route->routeId, 0);
    EXPECT_EQ(secondary->routeId, id);
    EXPECT_EQ(secondary->count, 2);
    EXPECT_FALSE(s.monitoringActive);
    EXPECT_EQ(swapped, 1);
}

TEST_F(EditCommandsTest, IndexLineEditingRunsFromItsButtonToItsRelease) {
    Draw({{100, 100}, {200, 150}, {300, 100}});
    undoHost.SetDown("btnRtIndex", true);  // the click pressed it
    commands->btnRtIndexExecute(true);
    EXPECT_TRUE(s.editActive);
    win::IniFile ini((dir.path() / "Data" / "RouteSnapshot.id").string());
    EXPECT_EQ(ini.ReadString("RouteSnapshot", "route_operation", ""), "parallel index line edit");
    undoHost.SetDown("btnRtIndex", false);  // the click released it
    commands->btnRtIndexExecute(true);
    EXPECT_FALSE(s.editActive);
    EXPECT_FALSE(undoHost.IsDown("btnRtIndex"));
    EXPECT_EQ(route->mode, kRouteLoaded);
}

TEST_F(EditCommandsTest, SymbolAndLineEditsEndWithTheirOk) {
    commands->LiDrawExecute();
    clicks->ChartClick(true, MouseButton::kLeft, 100, 100);
    const int32_t line = s.editedObjectId;
    ASSERT_NE(line, 0);
    commands->LiOkExecute();  // a line of one point is deleted
    ObjectRecord rec;
    EXPECT_NE(store->ReadObject(userobjects::kLine, line, &rec), 0);
    EXPECT_FALSE(s.editActive);
    EXPECT_EQ(s.lineEditMode, 0);

    commands->LiDrawExecute();
    for (ScreenPoint p : {ScreenPoint{100, 100}, ScreenPoint{200, 100}, ScreenPoint{200, 200}})
        clicks->ChartClick(true, MouseButton::kLeft, p.x, p.y);
    const int32_t kept = s.editedObjectId;
    commands->LiOkExecute();
    EXPECT_EQ(Stored(kept).size(), 3u);

    commands->sy_drawExecute();
    clicks->ChartClick(true, MouseButton::kLeft, 300, 300);
    commands->SyOkExecute();
    EXPECT_FALSE(s.symbolPlaceMode);
    EXPECT_FALSE(s.editActive);
    int marks = 0;
    store->ForEachObject(userobjects::kSymbol, [&](const ObjectRecord&) { return ++marks, true; });
    EXPECT_EQ(marks, 1);
}

}  // namespace
}  // namespace interaction::test
