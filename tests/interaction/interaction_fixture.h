#pragma once

// A store, a fake chart and host, and the click handling over them.

#include <memory>

#include "fake_chart.h"
#include "interaction/chart_click.h"
#include "userobjects/object_store.h"
#include "userobjects/store_fixture.h"
#include "userobjects/store_geo.h"

namespace interaction::test {

class InteractionTest : public userobjects::test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        route = std::make_unique<shell::R_typ>();
        s.editedRoute = route.get();
        clicks = std::make_unique<ChartClickHandler>(s, *store, chart, host);
    }
    void Click(ScreenPoint p, MouseButton b = MouseButton::kLeft) { clicks->ChartClick(true, b, p.x, p.y); }
    void Right(ScreenPoint p) { Click(p, MouseButton::kRight); }
    void StartRouteDraw() {
        s.editActive = true;
        ResetRoute(*route);
        route->mode = kRouteDrawing;
        s.pointCount = 0;
        s.routeForward = true;
    }
    // A stored route drawn through the clicks, left in edit state 3.
    int32_t DrawRoute(const std::vector<ScreenPoint>& points) {
        StartRouteDraw();
        for (ScreenPoint p : points) Click(p);
        route->mode = kRouteEditing;
        s.pointCount = route->count;
        return route->routeId;
    }
    std::vector<userobjects::PointRecord> Stored(int32_t id) {
        std::vector<userobjects::PointRecord> out;
        store->ForEachPoint(id, [&](const userobjects::PointRecord& p) { return out.push_back(p), true; });
        return out;
    }
    // The screen point of a stored point.
    ScreenPoint ScreenOfStored(const userobjects::PointRecord& p) {
        const shell::ChartPoint c = userobjects::StoreToChart(p.lat, p.lon);
        ScreenPoint sp;
        chart.ToScreen(GeoPoint{c.lon, c.lat}, &sp.x, &sp.y);
        return sp;
    }

    FakeChart chart;
    FakeHost host;
    InteractionState s;
    std::unique_ptr<shell::R_typ> route;
    std::unique_ptr<ChartClickHandler> clicks;
};

}  // namespace interaction::test
