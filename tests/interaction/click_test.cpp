// The click chains of the chart's modes on a fake chart.

#include <gtest/gtest.h>

#include "interaction/route_recentre.h"
#include "interaction/route_loading.h"
#include "interaction_fixture.h"
#include "shell/geometry/route_geometry.h"

namespace interaction::test {
namespace {

using userobjects::ObjectRecord;
using userobjects::PointRecord;

class ClickTest : public InteractionTest {};

TEST_F(ClickTest, DrawingARouteStoresEachPointAndARightClickFinishes) {
    StartRouteDraw();
    Click({100, 100});
    Click({103, 102});  // within 5 pixels of the last point: nothing
    Click({200, 150});
    Click({300, 100});
    Click({400, 200});
    Click({500, 100});
    ASSERT_NE(route->routeId, 0);
    const auto points = Stored(route->routeId);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(route->count, 5);
    EXPECT_EQ(s.pointCount, 5);
    EXPECT_EQ(ScreenOfStored(points[2]), (ScreenPoint{300, 100}));
    EXPECT_GT(route->wp[0].legDistance, 0);
    Right({600, 300});
    EXPECT_EQ(host.commands, std::vector<std::string>{"RtOkExecute"});
}

TEST_F(ClickTest, ClicksOffTheChartDoNothing) {
    StartRouteDraw();
    Click({801, 100});        // beyond the screen
    Click({400, -10000000});  // beyond the north pole
    EXPECT_EQ(route->routeId, 0);
    EXPECT_EQ(s.pointCount, 0);
    EXPECT_EQ(host.activity, 2);  // still operator activity
}

TEST_F(ClickTest, ARouteAcrossTheAntimeridianKeepsItsSides) {
    FakeChart dateLine(0, 179.99, 6000);
    ChartClickHandler h(s, *store, dateLine, host);
    StartRouteDraw();
    h.ChartClick(true, MouseButton::kLeft, 300, 300);
    h.ChartClick(true, MouseButton::kLeft, 500, 300);
    const auto points = Stored(route->routeId);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_GT(+points[0].lon, 0);
    EXPECT_LT(+points[1].lon, 0);
    EXPECT_NEAR(+points[1].lon / 600000.0, -179.9933, 0.001);
}

TEST_F(ClickTest, TheFiveHundredthPointEndsTheRoute) {
    StartRouteDraw();
    for (int i = 0; i < 520; ++i) Click({10 + (i % 50) * 15, 10 + (i / 50) * 20});
    EXPECT_EQ(Stored(route->routeId).size(), 500u);
    EXPECT_EQ(route->count, 500);
    ASSERT_FALSE(host.commands.empty());
    EXPECT_EQ(host.commands.front(), "RtOkExecute");
}

TEST_F(ClickTest, EditingMovesInsertsAndDeletesWaypoints) {
    const int32_t id = DrawRoute({{100, 100}, {200, 100}, {300, 100}, {400, 100}});
    // Pick waypoint 2 and drop it elsewhere.
    Click({202, 98});
    EXPECT_EQ(s.movingPoint, 2);
    Click({200, 250});
    EXPECT_EQ(s.movingPoint, -1);
    EXPECT_EQ(ScreenOfStored(Stored(id)[1]), (ScreenPoint{200, 250}));
    EXPECT_EQ(route->wp[1].screenY, 250);
    // A click on the leg from waypoint 3 to 4 inserts a point there that follows the mouse.
    Click({350, 104});
    EXPECT_EQ(s.movingPoint, 4);
    EXPECT_EQ(route->count, 5);
    Click({350, 40});
    auto points = Stored(id);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(ScreenOfStored(points[3]), (ScreenPoint{350, 40}));
    // A right click on a waypoint deletes it.
    Right({300, 100});
    points = Stored(id);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(ScreenOfStored(points[2]), (ScreenPoint{350, 40}));
    EXPECT_EQ(route->count, 4);
}

TEST_F(ClickTest, InsertingBeforeTheSteeredWaypointShiftsMonitoring) {
    DrawRoute({{100, 100}, {200, 100}, {300, 100}, {400, 100}});
    host.primary = route.get();
    s.monitoringActive = true;
    s.fromWaypoint = 2;
    s.toWaypoint = s.toWaypointShown = 3;
    Click({150, 100});  // leg 0
    EXPECT_EQ(s.fromWaypoint, 3);
    EXPECT_EQ(s.toWaypoint, 4);
    Click({150, 60});
    Right({150, 60});  // and deleted again
    EXPECT_EQ(s.fromWaypoint, 2);
    EXPECT_EQ(s.toWaypoint, 3);
}

TEST_F(ClickTest, TrackControlProtectsTheLegsAroundTheTarget) {
    const int32_t id = DrawRoute({{100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}});
    host.trackControl = true;
    s.fromWaypoint = 2;
    for (ScreenPoint p : {ScreenPoint{200, 100}, ScreenPoint{300, 100}, ScreenPoint{400, 100}}) {
        Click(p);
        EXPECT_EQ(s.movingPoint, -1);
    }
    Click({250, 100});  // the current leg
    EXPECT_EQ(Stored(id).size(), 5u);
    Click({100, 100});  // the first waypoint is free
    EXPECT_EQ(s.movingPoint, 1);
}

TEST_F(ClickTest, SymbolsArePlacedMovedAndDeleted) {
    s.editActive = s.symbolPlaceMode = true;
    s.symbolCode = 52;
    s.symbolColour = 3;
    Click({300, 300});
    std::vector<ObjectRecord> marks;
    auto read = [&] {
        marks.clear();
        store->ForEachObject(userobjects::kSymbol, [&](const ObjectRecord& r) { return marks.push_back(r), true; });
    };
    read();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].valueB, 52);
    s.symbolPlaceMode = false;
    s.symbolMoveMode = true;
    Click({305, 296});
    EXPECT_NE(s.heldSymbolId, 0);
    Click({500, 500});
    read();
    ASSERT_EQ(marks.size(), 1u);
    ScreenPoint at;
    chart.ToScreen(StoreToGeo(marks[0].lat1, marks[0].lon1), &at.x, &at.y);
    EXPECT_EQ(at, (ScreenPoint{500, 500}));
    EXPECT_EQ(s.heldSymbolId, 0);
    s.symbolMoveMode = false;
    s.deleteMode = 5;
    Click({100, 100});  // nothing there
    read();
    EXPECT_EQ(marks.size(), 1u);
    Click({501, 499});
    read();
    EXPECT_TRUE(marks.empty());
}

TEST_F(ClickTest, RoutePickLoadsForwardOnLeftAndReversedOnRight) {
    const int32_t id = DrawRoute({{100, 100}, {200, 100}, {300, 100}});
    std::snprintf(route->name, sizeof route->name, "Fjord");
    ObjectRecord rec;
    store->ReadObject(userobjects::kRoute, id, &rec);
    rec.SetName("Fjord");
    store->RewriteObject(rec);
    for (bool right : {false, true}) {
        ResetRoute(*route);
        s.selectMode = 2;
        s.editActive = true;
        if (right) {
            Right({150, 101});
        } else {
            Click({150, 101});
        }
        EXPECT_EQ(route->routeId, id);
        EXPECT_EQ(route->count, 3);
        EXPECT_EQ(s.routeForward, !right);
        EXPECT_EQ(s.selectMode, 0);
        EXPECT_EQ(std::string(route->name), right ? "Fjord (Retour)" : "Fjord");
        EXPECT_EQ(route->wp[0].screenX, right ? 300 : 100);
    }
}

TEST_F(ClickTest, APickedRouteIsJoinedToTheRouteItExtends) {
    const int32_t first = DrawRoute({{100, 100}, {200, 100}, {300, 100}});
    route->mode = kRouteLoaded;
    const int32_t second = DrawRoute({{300, 100}, {400, 200}, {500, 200}});
    ResetRoute(*route);
    interaction::LoadStoredRoute(*store, *route, first, true, &chart);
    // What the Add command leaves: the waypoints stay, the slot has no id.
    s.routeToExtend = first;
    s.savedRouteId = first;
    route->routeId = 0;
    route->mode = kRouteEmpty;
    s.selectMode = 2;
    s.editActive = true;
    Click({450, 201});
    EXPECT_EQ(s.routeToExtend, 0);
    EXPECT_EQ(route->routeId, second);
    EXPECT_EQ(route->appendMode, 1);
    EXPECT_EQ(route->count, 5);  // the shared waypoint once
    EXPECT_EQ(route->wp[0].screenX, 100);
    EXPECT_EQ(route->wp[4].screenX, 500);
}

TEST_F(ClickTest, TheBearingToolSetsItsOriginMakesARouteAndListsBearings) {
    host.SetDown("BearingBtn", true);
    Click({200, 200});
    EXPECT_TRUE(s.bearingOriginSet);
    EXPECT_EQ(s.anchorScreen, (ScreenPoint{200, 200}));
    Click({300, 250}, MouseButton::kMiddle);
    EXPECT_EQ(host.bearings, std::vector<int>{2});

    Right({400, 300});  // refused: nothing changes
    EXPECT_EQ(route->count, 0);
    host.yes = true;
    Right({400, 300});
    EXPECT_EQ(route->count, 3);  // own ship, origin, cursor
    EXPECT_EQ(route->routeId, shell::geometry::kExternalRouteId);
    EXPECT_EQ(route->mode, kRouteLoaded);
    EXPECT_EQ(route->wp[2].screenX, 400);
    EXPECT_FALSE(host.IsDown("BearingBtn"));
    EXPECT_TRUE(host.IsDown("RouteBtn"));
    EXPECT_FALSE(s.bearingOriginSet);
    EXPECT_EQ(Stored(route->routeId).size(), 0u);  // never stored

    host.SetDown("BearingBtn", true);
    Click({250, 250}, MouseButton::kMiddle);  // no origin: from the own ship
    EXPECT_EQ(host.bearings, (std::vector<int>{2, 1}));
}

TEST_F(ClickTest, AGapInTheStoredNumbersIsRepairedAndReported) {
    const int32_t id = DrawRoute({{100, 100}, {200, 100}, {300, 100}, {400, 100}});
    PointRecord p;
    store->ReadPoint(id, 3, &p);
    store->DeletePoint(id, 3);
    ResetRoute(*route);
    s.selectMode = 2;
    Click({400, 100});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Warning !: WP 3 is repaired. Check route onward from this wp!");
    const auto points = Stored(id);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].number, 3);
}

TEST_F(ClickTest, QueryStepsThroughOverlappingObjects) {
    host.SetDown("QueryBtn", true);
    host.SetDown("SymbolBtn", true);
    ASSERT_TRUE(clicks->editor().SaveMarkObject(chart.At(60, 10), 51, 0, 2));
    ASSERT_TRUE(clicks->editor().SaveMarkObject(chart.At(60, 10), 52, 0, 2));
    host.queried.clear();
    for (int i = 0; i < 3; ++i) Click({400, 300});
    ASSERT_EQ(host.queried.size(), 3u);
    EXPECT_NE(host.queried[0], host.queried[1]);
    EXPECT_EQ(host.queried[0], host.queried[2]);
    Click({700, 500});  // nothing of ours: the chart's pick report
    EXPECT_EQ(host.pickReports, 1);
}

TEST_F(ClickTest, AQueryOnARouteTellsTheDialogWhichWaypointOrLeg) {
    DrawRoute({{100, 100}, {300, 100}, {500, 100}});
    host.SetDown("QueryBtn", true);
    host.queriedAt.clear();
    Click({300, 100});
    ASSERT_EQ(host.queriedAt.size(), 1u);
    EXPECT_EQ(host.queriedAt[0], std::make_pair(1, false));
    Click({400, 100});
    ASSERT_EQ(host.queriedAt.size(), 2u);
    EXPECT_TRUE(host.queriedAt[1].second);  // the leg after waypoint 2
}

TEST_F(ClickTest, ThePlaceNameProgramTakesAClickWhileItWaits) {
    s.zoomLevel = 10;
    host.placeNameWaits = true;
    Click({600, 400});
    EXPECT_EQ(s.zoomLevel, 10);  // taken: no zoom
    host.placeNameWaits = false;
    Click({600, 400});
    EXPECT_EQ(s.zoomLevel, 9);
}

TEST_F(ClickTest, RightClickWithNoModeZoomsOutAroundTheClick) {
    s.zoomLevel = 10;
    host.lightHit = true;  // a light under the click takes it
    Right({600, 400});
    EXPECT_EQ(host.lightModes, std::vector<int>{1});
    EXPECT_EQ(s.zoomLevel, 10);
    host.lightHit = false;
    Right({600, 400});
    EXPECT_EQ(s.zoomLevel, 11);
    EXPECT_EQ(host.zoomApplied, std::vector<int>{11});
    EXPECT_EQ(chart.centred, 1);
    EXPECT_EQ(host.chartMoves, 1);
    s.zoomLevel = 20;
    Right({600, 400});
    EXPECT_EQ(s.zoomLevel, 20);
}

// While the data transfer deletes area by area, the right button ends it:
// the transfer goes back to copying in, the mouse hint goes, the area's
// corner is dropped, and the chart does not zoom out.
TEST_F(ClickTest, RightClickEndsDeletingByArea) {
    s.zoomLevel = 10;
    host.dataFunction = kDataDelete;
    host.SetShown("pnBrgHint", true);
    s.pointCount = 1;
    Right({600, 400});
    EXPECT_EQ(host.dataEntries, std::vector<int>{kDataCopyInEntry});
    EXPECT_FALSE(host.IsShown("pnBrgHint"));
    EXPECT_EQ(s.pointCount, 0);
    EXPECT_EQ(s.zoomLevel, 10);
    // Any other function leaves the right button its zoom.
    for (const int function : {kDataCopyOut, kDataCopyIn, kDataTransfer}) {
        host.dataFunction = function;
        Right({600, 400});
    }
    EXPECT_EQ(host.dataEntries.size(), 1u);
    EXPECT_EQ(s.zoomLevel, 13);
    // The bearing tool comes first.
    host.dataFunction = kDataDelete;
    host.SetDown("BearingBtn", true);
    Right({600, 400});
    EXPECT_EQ(host.dataEntries.size(), 1u);
}

// A click that zooms the chart ends the following of the own ship only with
// the Auto button's second picture; a middle click always does.
TEST_F(ClickTest, AutoIsReleasedByAClickOnlyInItsSecondPicture) {
    struct Case {
        MouseButton button;
        bool secondPicture, released;
    } const cases[] = {{MouseButton::kLeft, false, false},
                       {MouseButton::kLeft, true, true},
                       {MouseButton::kRight, true, true},
                       {MouseButton::kMiddle, false, true}};
    for (const Case& k : cases) {
        s.zoomLevel = 10;
        host.autoReleases = k.secondPicture;
        host.SetDown("AutoBtn", true);
        Click({500, 250}, k.button);
        EXPECT_EQ(!host.IsDown("AutoBtn"), k.released) << int(k.button) << " " << k.secondPicture;
    }
}

// A right click that zooms out while the chart follows the ship (Auto down
// with its first picture) zooms as the zoom-out button does, about the ship,
// and leaves the chart's centre and the following alone.
TEST_F(ClickTest, RightClickWhileFollowingZoomsOutAboutTheShip) {
    s.zoomLevel = 10;
    host.SetDown("AutoBtn", true);
    Right({600, 400});
    EXPECT_EQ(host.commands, std::vector<std::string>{"ZoomOutBtnMouseDown"});
    EXPECT_EQ(chart.centred, 0);
    EXPECT_TRUE(host.IsDown("AutoBtn"));
    EXPECT_EQ(host.weatherGraphAt.size(), 1u);
    // Without Auto the click centres and steps the zoom itself.
    host.commands.clear();
    host.SetDown("AutoBtn", false);
    Right({600, 400});
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(chart.centred, 1);
    EXPECT_EQ(host.zoomApplied.size(), 1u);
}

// The weather graph is pinned at the end of each click that zoomed or
// moved the chart (left, right and middle), at the clicked position; a click
// that a tool or an edit took does not move it.
TEST_F(ClickTest, ZoomingAndCentringClicksPinTheWeatherGraph) {
    s.zoomLevel = 10;
    const ScreenPoint at{500, 250};
    for (MouseButton b : {MouseButton::kLeft, MouseButton::kRight, MouseButton::kMiddle}) {
        GeoPoint clicked;  // each click centres the chart on it
        ASSERT_TRUE(chart.ToGeo(at.x, at.y, &clicked));
        host.weatherGraphAt.clear();
        Click(at, b);
        ASSERT_EQ(host.weatherGraphAt.size(), 1u);
        EXPECT_EQ(host.weatherGraphAt[0].lon, clicked.lon);
        EXPECT_EQ(host.weatherGraphAt[0].lat, clicked.lat);
    }
    host.weatherGraphAt.clear();
    host.targetHit = true;
    Click(at);
    host.targetHit = false;
    StartRouteDraw();
    Click(at);
    EXPECT_TRUE(host.weatherGraphAt.empty());
}

TEST_F(ClickTest, ClickingAMonitoredWaypointBeforeTheTargetKeepsTheNextStop) {
    DrawRoute({{100, 100}, {200, 100}, {300, 100}, {400, 100}});
    route->mode = kRouteLoaded;
    host.primary = route.get();
    s.editedRoute = nullptr;
    s.fromWaypoint = 2;
    s.toWaypoint = 3;
    Click({200, 100});
    EXPECT_EQ(s.toWaypoint, 3);
    Click({300, 100});
    EXPECT_EQ(s.toWaypoint, 2);
}

TEST_F(ClickTest, TheDefaultClickOffersOwnShipTargetsAndNavtexBeforeZooming) {
    s.zoomLevel = 10;
    host.ownShip = true;
    host.ownShipAt = {400, 300};
    host.down.insert("AisBtn");
    Click({405, 305});  // the own ship with AIS shown: its data in the target dialog
    EXPECT_EQ(host.clickOrder, std::vector<std::string>{"own ship"});
    host.clickOrder.clear();
    host.targetHit = true;
    Click({600, 300});
    EXPECT_EQ(host.clickOrder, std::vector<std::string>{"target"});
    host.clickOrder.clear();
    host.targetHit = false;
    host.navtexHit = true;
    Click({600, 300});
    EXPECT_EQ(host.clickOrder, (std::vector<std::string>{"target", "navtex"}));
    EXPECT_EQ(s.zoomLevel, 10);
    host.clickOrder.clear();
    host.navtexHit = false;
    Click({600, 300});  // nothing there: zoom in
    EXPECT_EQ(host.clickOrder, (std::vector<std::string>{"target", "navtex"}));
    EXPECT_EQ(s.zoomLevel, 9);
}

// The middle button and the radar cursor: a bearing of the radar cursor's
// target (kind 4) with the bearing tool on, lines of position for the
// calculator's page without it; with that page shown no list bearing.
TEST_F(ClickTest, TheMiddleButtonTakesTheRadarCursorTarget) {
    host.radarCursor = true;
    host.radarCursorAt = {500, 300};
    host.down.insert("BearingBtn");
    Click({510, 281}, MouseButton::kMiddle);  // 19 pixels: near
    Click({520, 300}, MouseButton::kMiddle);  // 20 pixels: not near, a bearing from the own ship
    EXPECT_EQ(host.bearings, (std::vector<int>{4, 1}));
    host.lopPage = true;
    Click({600, 400}, MouseButton::kMiddle);
    EXPECT_EQ(host.bearings, (std::vector<int>{4, 1}));
    host.down.erase("BearingBtn");
    const int centred = chart.centred;
    Click({505, 305}, MouseButton::kMiddle);
    EXPECT_EQ(host.radarLops, 1);
    EXPECT_EQ(chart.centred, centred);  // taken: the chart stays
    host.radarCursor = false;
    Click({505, 305}, MouseButton::kMiddle);
    EXPECT_EQ(host.radarLops, 1);
    EXPECT_EQ(chart.centred, centred + 1);
}

// After the mariner accepted the off-track question, a click on the
// monitored route rejoins it from the own ship: at a waypoint, or at the
// clicked point of a leg; the waypoints behind are dropped.
TEST_F(ClickTest, ARerouteRejoinsTheMonitoredRouteFromTheOwnShip) {
    const struct {
        ScreenPoint click;
        int count;
        ScreenPoint first;  // waypoint 1 afterwards
        ScreenPoint second;
    } cases[] = {
        {{300, 100}, 3, {300, 100}, {400, 100}},  // waypoint 2
        {{350, 104}, 3, {350, 104}, {400, 100}},  // leg 2, at the click
        {{100, 100}, 5, {100, 100}, {200, 100}},  // waypoint 0: the whole route
    };
    for (const auto& c : cases) {
        s.editedRoute = route.get();
        DrawRoute({{100, 100}, {200, 100}, {300, 100}, {400, 100}});
        route->mode = kRouteLoaded;
        route->wp[2].lane = 40;
        s.editedRoute = nullptr;
        s.editActive = false;
        host.primary = host.primaryToChange = route.get();
        host.reroute = host.ownShip = true;
        host.ownShipAt = {150, 400};
        chart.ToGeo(150, 400, &host.ownShipGeo);
        s.zoomLevel = 10;
        const int checks = host.routeChecks;
        Click(c.click);
        ASSERT_EQ(route->count, c.count);
        EXPECT_EQ(route->wp[0].lon, host.ownShipGeo.lon);
        EXPECT_EQ(route->wp[0].lat, host.ownShipGeo.lat);
        ScreenPoint p;
        chart.ToScreen(GeoPoint{route->wp[1].lon, route->wp[1].lat}, &p.x, &p.y);
        EXPECT_EQ(p.x, c.first.x);
        EXPECT_EQ(p.y, c.first.y);
        chart.ToScreen(GeoPoint{route->wp[2].lon, route->wp[2].lat}, &p.x, &p.y);
        EXPECT_EQ(p.x, c.second.x);
        EXPECT_GT(route->wp[0].legDistance, 0);
        EXPECT_EQ(route->modified, 1);
        EXPECT_EQ(s.toWaypoint, c.count - 1);
        EXPECT_EQ(host.routeChecks, checks + 1);
        EXPECT_EQ(s.zoomLevel, 10);
    }
    EXPECT_EQ(route->wp[3].lane, 40);  // the whole route moved on by one
    // Off the route, or without the own ship's position, nothing is changed.
    const int count = route->count;
    Click({600, 500});
    EXPECT_EQ(route->count, count);
    EXPECT_EQ(s.zoomLevel, 9);
    host.ownShip = false;
    Click({300, 100});
    EXPECT_EQ(route->count, count);
}

// Every click has one owner: the other windows' tools get it at their
// place in the chain, never before the chart's own editing modes.
TEST_F(ClickTest, OtherToolsGetTheClickAtTheirPlaceInTheChain) {
    using Asked = std::vector<std::pair<ClickTool, MouseButton>>;
    constexpr auto L = MouseButton::kLeft;
    constexpr auto R = MouseButton::kRight;
    s.zoomLevel = 10;
    // A tide station, a manual update and a light under a route being drawn:
    // the waypoint is placed and none of them is asked.
    host.toolsTaking = {ClickTool::kTideStations, ClickTool::kManualUpdate, ClickTool::kOtherTools,
                        ClickTool::kAioFeatures};
    host.lightHit = true;
    StartRouteDraw();
    Click({300, 300});
    EXPECT_EQ(route->count, 1);
    EXPECT_EQ(host.toolsAsked, (Asked{{ClickTool::kWindowPicks, L}, {ClickTool::kRendezvous, L}}));
    EXPECT_TRUE(host.lightModes.empty());
    // A pick armed in a tool window comes before the drawing.
    host.toolsAsked.clear();
    host.toolsTaking.insert(ClickTool::kWindowPicks);
    Click({400, 300});
    EXPECT_EQ(route->count, 1);
    host.toolsTaking.erase(ClickTool::kWindowPicks);
    route->mode = kRouteLoaded;
    s.editActive = false;

    // Rendezvous points come before the editing modes; the default click:
    // the curved EBL's handles, tides, then the manual update, then unknown
    // tools, then the light sectors, then the zoom.
    const struct {
        ClickTool taking;
        Asked asked;
    } chain[] = {
        {ClickTool::kRendezvous, {{ClickTool::kWindowPicks, L}, {ClickTool::kRendezvous, L}}},
        {ClickTool::kCurvedEbl,
         {{ClickTool::kWindowPicks, L}, {ClickTool::kRendezvous, L}, {ClickTool::kCurvedEbl, L}}},
        {ClickTool::kTideStations,
         {{ClickTool::kWindowPicks, L},
          {ClickTool::kRendezvous, L},
          {ClickTool::kCurvedEbl, L},
          {ClickTool::kTideStations, L}}},
        {ClickTool::kManualUpdate,
         {{ClickTool::kWindowPicks, L},
          {ClickTool::kRendezvous, L},
          {ClickTool::kCurvedEbl, L},
          {ClickTool::kTideStations, L},
          {ClickTool::kManualUpdate, L}}},
        {ClickTool::kOtherTools,
         {{ClickTool::kWindowPicks, L},
          {ClickTool::kRendezvous, L},
          {ClickTool::kCurvedEbl, L},
          {ClickTool::kTideStations, L},
          {ClickTool::kManualUpdate, L},
          {ClickTool::kOtherTools, L}}},
    };
    for (const auto& c : chain) {
        host.toolsAsked.clear();
        host.toolsTaking = {c.taking};
        Click({600, 400});
        EXPECT_EQ(host.toolsAsked, c.asked);
        EXPECT_EQ(s.zoomLevel, 10);
        EXPECT_TRUE(host.lightModes.empty());
    }
    host.toolsTaking.clear();
    Click({600, 400});
    EXPECT_EQ(host.lightModes, std::vector<int>{0});  // the light took it: no zoom
    EXPECT_EQ(s.zoomLevel, 10);
    host.lightHit = false;
    Click({600, 400});
    EXPECT_EQ(s.zoomLevel, 9);

    // The query: user objects, then the notice overlay's features, then the chart.
    host.down.insert("QueryBtn");
    host.toolsAsked.clear();
    host.toolsTaking = {ClickTool::kAioFeatures, ClickTool::kTideStations};
    Click({600, 400});
    EXPECT_EQ(host.toolsAsked, (Asked{{ClickTool::kWindowPicks, L}, {ClickTool::kAioFeatures, L}}));
    EXPECT_EQ(host.pickReports, 0);
    host.toolsTaking.clear();
    Click({600, 400});
    EXPECT_EQ(host.pickReports, 1);
    host.down.erase("QueryBtn");

    // A right click with nothing else on: a re-anchor or move armed in a tool
    // window is released, else the update's vertex, then the zoom out.
    host.toolsAsked.clear();
    host.toolsTaking = {ClickTool::kWindowPicks};
    Right({600, 400});
    EXPECT_EQ(host.toolsAsked, (Asked{{ClickTool::kWindowPicks, R}}));
    EXPECT_EQ(s.zoomLevel, 9);
    host.toolsAsked.clear();
    host.toolsTaking = {ClickTool::kManualUpdate};
    Right({600, 400});
    EXPECT_EQ(host.toolsAsked, (Asked{{ClickTool::kWindowPicks, R}, {ClickTool::kManualUpdate, R}}));
    EXPECT_EQ(s.zoomLevel, 9);
    host.toolsTaking.clear();
    Right({600, 400});
    EXPECT_EQ(s.zoomLevel, 10);
}

TEST(EtaCheck, PairsFollowTheClicks) {
    struct Case {
        int from, to, hit, target, toWp;
        int wantFrom, wantTo;
    };
    const Case cases[] = {
        {-1, -1, kOwnShipHit, 2, 4, kOwnShipHit, 4},  // own ship first
        {kOwnShipHit, 4, 6, 2, 4, kOwnShipHit, 6},    // then a waypoint
        {kOwnShipHit, 6, 6, 2, 4, -1, -1},            // the waypoint again clears
        {kOwnShipHit, 6, kOwnShipHit, 2, 4, -1, -1},  // the own ship again clears
        {3, 7, 9, 2, 4, 3, 9},                        // beyond the pair
        {3, 7, 1, 2, 4, 1, 7},                        // before it
        {3, 9, 4, 2, 5, 4, 9},                        // nearer the start
        {3, 9, 8, 2, 5, 3, 8},                        // nearer the end
        {kOwnShipHit, 6, 1, 2, 4, 1, kOwnShipHit},    // a passed waypoint before the ship
    };
    for (const Case& c : cases) {
        int f = c.from, t = c.to;
        EtaCheckClick(c.hit, &f, &t, c.target, c.toWp);
        EXPECT_EQ(f, c.wantFrom) << c.from << " " << c.to << " " << c.hit;
        EXPECT_EQ(t, c.wantTo) << c.from << " " << c.to << " " << c.hit;
    }
}

// A route drawn while the chart follows the drawing: the next centre lies
// ahead along the new leg as the picture on screen shows it. A chart asked
// to turn 90 degrees that still shows north up moves on east for an
// eastward leg, not north.
TEST_F(ClickTest, DrawingFollowsTheLegOnTheDrawnPicture) {
    clicks->recentre = RecentreSettings{800, 600, 10, 5, 5, false, 100};
    struct Case {
        double asked, drawn;
    } const cases[] = {{0, 0}, {90, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "asked " << c.asked << " drawn " << c.drawn);
        chart.SetCentre(chart.At(60, 10));
        chart.rotation = c.asked;
        host.drawnRotation = c.drawn;
        s.followWhileDrawing = true;
        StartRouteDraw();
        const GeoPoint before = chart.Centre();
        Click({300, 300});
        Click({400, 300});  // due east on screen, on the centre line
        const GeoPoint after = chart.Centre();
        EXPECT_GT(after.lon, before.lon);
        EXPECT_EQ(after.lat, before.lat);
        s.editActive = false;
        s.followWhileDrawing = false;
        route->mode = kRouteLoaded;
    }
}

// A stored route read again into a slot by a pick, the saved-route fallback
// or a command: a route that carries no defaults of its own gets the
// mariner's standard speed, lane and turn radius; a standard of 0 keeps the
// loader's own default.
TEST_F(ClickTest, ReloadedRoutesTakeTheStandardsOfTheSettings) {
    const int32_t id = DrawRoute({{100, 100}, {200, 100}, {300, 100}});
    route->mode = kRouteLoaded;
    const userobjects::RouteLoadSettings loader;
    struct Case {
        int16_t speed, lane, turn;
        int16_t wantSpeed, wantLane, wantTurn;
    } const cases[] = {{120, 25, 40, 120, 25, 40}, {0, 0, 0, loader.defaultSpeed, loader.defaultLane, loader.defaultTurnRadius}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "standards " << c.speed << " " << c.lane << " " << c.turn);
        store->hooks().waypointStandards = [c] { return userobjects::WaypointStandards{c.speed, c.lane, c.turn}; };
        const auto expect = [&](const char* how) {
            EXPECT_EQ(route->defaultSpeed, c.wantSpeed) << how;
            EXPECT_EQ(route->defaultLane, c.wantLane) << how;
            EXPECT_EQ(route->defaultTurnRadius, c.wantTurn) << how;
        };
        // Picked on the chart.
        ResetRoute(*route);
        s.selectMode = 2;
        s.editActive = true;
        Click({150, 101});
        ASSERT_EQ(route->routeId, id);
        expect("picked");
        // A miss while the slot is empty brings back the route it held.
        ResetRoute(*route);
        s.savedRouteId = id;
        s.selectMode = 2;
        s.editActive = true;
        Click({700, 500});
        ASSERT_EQ(route->routeId, id);
        expect("restored");
        s.savedRouteId = 0;
        s.selectMode = 0;
        s.editActive = false;
    }
}

TEST(RouteRecentre, EdgesAndLookAhead) {
    RecentreSettings st;
    st.width = 800;
    st.height = 600;
    st.offset = 5;
    st.sensitivity = 5;
    st.lookAhead = 100;
    ScreenPoint c;
    // Near the centre, heading north, behind the look-ahead line: stays.
    EXPECT_FALSE(NeedsRouteRecentre(st, {400, 450}, 0, &c));
    // Heading north beyond the look-ahead line.
    EXPECT_TRUE(NeedsRouteRecentre(st, {400, 350}, 0, &c));
    EXPECT_EQ(c.x, 400);
    EXPECT_EQ(c.y, 350 - static_cast<int>((5 + 1) * 600 * 0.04));
    // Near the east edge.
    EXPECT_TRUE(NeedsRouteRecentre(st, {770, 300}, 180, &c));
    // Zoomed in: a box of w x 0.02 x (11 - sensitivity) around the centre.
    st.zoomLevel = 14;
    EXPECT_FALSE(NeedsRouteRecentre(st, {400 + 96, 300}, 0, &c));
    EXPECT_TRUE(NeedsRouteRecentre(st, {400 + 97, 300}, 0, &c));
    EXPECT_EQ(c, (ScreenPoint{497, 300}));
}

}  // namespace
}  // namespace interaction::test
