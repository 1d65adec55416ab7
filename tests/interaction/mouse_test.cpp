// The chart's mouse moves: hover, drags and the repaint decision.

#include <gtest/gtest.h>

#include "interaction/mouse_handler.h"
#include "interaction_fixture.h"

namespace interaction::test {
namespace {

class MouseTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        mouse = std::make_unique<MouseHandler>(s, chart, host, *clicks);
    }
    std::unique_ptr<MouseHandler> mouse;
};

TEST_F(MouseTest, AMoveToTheSamePointDoesNothing) {
    mouse->MouseMove(100, 100);
    const int activity = host.activity;
    EXPECT_FALSE(mouse->MouseMove(100, 100));
    EXPECT_EQ(host.activity, activity);
    mouse->MouseMove(101, 100);  // one pixel: no operator activity
    EXPECT_EQ(host.activity, activity);
    mouse->MouseMove(900, 100);  // beyond the screen: ignored
    EXPECT_EQ(s.cursorPoint, (ScreenPoint{101, 100}));
}

TEST_F(MouseTest, LightsWithinTwentyPixelsAreAllHovered) {
    host.lights = {{110, 100}, {300, 300}, {119, 81}, {120, 100}};
    s.zoomLevel = 13;
    EXPECT_TRUE(mouse->MouseMove(100, 100));
    EXPECT_EQ(s.hoveredLights, (std::vector<int>{0, 2}));  // 20 away is not hovered
    EXPECT_EQ(s.hoveredLight, 2);
    s.zoomLevel = 14;
    mouse->MouseMove(101, 100);
    EXPECT_TRUE(s.hoveredLights.empty());
}

TEST_F(MouseTest, WaypointsAreHoveredBelowZoomLevel13Only) {
    DrawRoute({{100, 100}, {200, 100}});
    route->mode = kRouteLoaded;
    host.primary = route.get();
    s.editedRoute = nullptr;
    s.zoomLevel = 12;
    mouse->MouseMove(205, 95);
    EXPECT_EQ(s.hoveredWaypoint, 1);
    s.zoomLevel = 13;
    mouse->MouseMove(204, 95);
    EXPECT_EQ(s.hoveredWaypoint, -1);
}

TEST_F(MouseTest, TheDrawnRouteAndTheMovedPointFollowTheCursor) {
    StartRouteDraw();
    Click({100, 100});
    host.refreshedRows.clear();
    mouse->MouseMove(250, 120);
    EXPECT_EQ(route->wp[1].screenX, 250);
    EXPECT_EQ(route->count, 1);  // provisional only
    // The rows of the last placed and the provisional waypoint, not the whole table.
    EXPECT_EQ(host.refreshedRows, (std::vector<int>{0, 1}));
    Click({250, 120});
    route->mode = kRouteEditing;
    s.pointCount = 2;
    Click({100, 100});
    ASSERT_EQ(s.movingPoint, 1);
    const int paints = host.paints;
    const int refreshes = host.tableRefreshes;
    host.refreshedRows.clear();
    mouse->MouseMove(140, 160);
    EXPECT_GT(host.paints, paints);
    EXPECT_EQ(host.refreshedRows, std::vector<int>{0});
    EXPECT_EQ(host.tableRefreshes, refreshes);
    EXPECT_EQ(route->wp[0].screenY, 160);
    GeoPoint g;
    chart.ToGeo(140, 160, &g);
    EXPECT_EQ(route->wp[0].lat, +g.lat);
}

TEST_F(MouseTest, ALaneDragIsClampedToOneHundredthAndOneMile) {
    DrawRoute({{100, 300}, {700, 300}});
    for (shell::WP_typ& wp : route->wp) wp.turnStart = shell::ChartPoint{wp.lon, wp.lat}, wp.turnEnd = shell::ChartPoint{wp.lon, wp.lat};
    s.laneDragIndex = 0;
    host.refreshedRows.clear();
    mouse->MouseMove(400, 300 - 2000);  // 0.33 degree north: far beyond a mile
    EXPECT_EQ(route->wp[0].lane, 100);
    EXPECT_EQ(host.refreshedRows, std::vector<int>{0});
    mouse->MouseMove(400, 300);
    EXPECT_EQ(route->wp[0].lane, 1);
    mouse->MouseMove(400, 300 - 50);  // 0.5 minute of latitude
    EXPECT_NEAR(route->wp[0].lane, 50, 1);
}

// A manual update's vertex picked on the chart follows every move, and the
// overlay shows it at once; without one nothing is dragged or painted.
TEST_F(MouseTest, AManualUpdateVertexFollowsTheCursor) {
    mouse->MouseMove(300, 200);
    const int paints = host.paints;
    EXPECT_TRUE(host.dragged.empty());
    host.vertexFollows = true;
    EXPECT_TRUE(mouse->MouseMove(320, 240));
    GeoPoint expected;
    ASSERT_TRUE(chart.ToGeo(320, 240, &expected));
    ASSERT_EQ(host.dragged.size(), 1u);
    EXPECT_EQ(host.dragged[0].lon, expected.lon);
    EXPECT_EQ(host.dragged[0].lat, expected.lat);
    EXPECT_EQ(host.paints, paints + 1);
    host.vertexFollows = false;
    EXPECT_FALSE(mouse->MouseMove(330, 240));
    EXPECT_EQ(host.dragged.size(), 1u);
}

}  // namespace
}  // namespace interaction::test
