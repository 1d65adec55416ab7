#pragma once

// The pick passes of the chart's clicks: which stored user object, or which
// waypoint or leg of the route in the editor, lies under a screen point.
// Points are hit within 10 pixels per axis, legs and two-point figures when
// the click lies within 10 pixels of the segment. Screen positions come from
// the chart window at the time of the pick, so they are never stale.

#include <cstdint>

#include "chart/view/chart_viewport.h"
#include "interaction/interaction_state.h"
#include "userobjects/records.h"

namespace userobjects {
class TDbObj;
}

namespace interaction {

struct PickHit {
    bool picked = false;
    bool legHit = false;   // a leg rather than a point
    int index = -1;        // point index (from 0), or leg index for a leg hit
    double legCourse = 0;  // rhumb course of a hit leg, degrees
    userobjects::ObjectRecord record{};
};

// The chart position of a store position (degrees x 600,000).
GeoPoint StoreToGeo(int32_t lat, int32_t lon);

class ObjectPicker {
public:
    ObjectPicker(userobjects::TDbObj& store, chart::view::ChartViewport& view) : store_(store), view_(view) {}

    // The first stored object of the kind under the point, skipping the id
    // given (so that repeated clicks step through overlapping objects); 0
    // skips nothing. Kinds 2 and 3 are hit at a point or a leg.
    PickHit Pick(int kind, ScreenPoint at, int32_t skipId = 0);
    // The first stored object of the kind with that id under the point.
    PickHit PickObject(int kind, int32_t id, ScreenPoint at);
    // A waypoint (first within reach) or else a leg of the route in memory.
    PickHit PickRoute(const shell::R_typ& route, ScreenPoint at);

    bool ToScreen(const GeoPoint& g, ScreenPoint* out);

private:
    bool HitObject(const userobjects::ObjectRecord& rec, ScreenPoint at, PickHit* hit);

    userobjects::TDbObj& store_;
    chart::view::ChartViewport& view_;
};

// Distance in pixels from p to the segment a-b.
double SegmentDistance(ScreenPoint p, ScreenPoint a, ScreenPoint b);

}  // namespace interaction
