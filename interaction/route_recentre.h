#pragma once

// While a route is drawn with the chart following the drawing, the chart is
// moved on when a new waypoint comes near the window's edge or beyond the
// own ship's look-ahead line. Chart pixels; the course is that of the new
// leg less the chart rotation, degrees 0..360.

#include "interaction/interaction_state.h"

namespace interaction {

struct RecentreSettings {
    int width = 0, height = 0;  // the chart window
    int zoomLevel = 10;
    int offset = 0;                 // tbBoatOff
    int sensitivity = 0;            // tbBoatSens
    bool firstOrientation = false;  // the orientation combo shows its first item
    int lookAhead = 0;              // the look-ahead distance of the own-ship follow
};

bool IsBeyondLookAheadLine(ScreenPoint p, ScreenPoint centre, double course, int distance, int lookAhead);

// True when the chart must be centred again; the new centre in *centre.
bool NeedsRouteRecentre(const RecentreSettings& settings, ScreenPoint p, double course, ScreenPoint* centre);

}  // namespace interaction
