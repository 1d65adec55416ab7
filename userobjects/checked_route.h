#pragma once

// What a finished route check leaves in the stored route: the leg-flag byte
// of every waypoint record and, in the first record, the route-check stamp,
// so that a route loaded again (after a restart too) shows its legs as they
// were checked and whether the check still holds.

#include <cstdint>

#include "shell/route_types.h"

namespace userobjects {

class TDbObj;

// The stamp of a check with this safety depth (metres): plus 100 when the
// chart bases that are not ENCs were left out of the check.
int32_t RouteCheckStamp(int32_t safetyDepth, bool checkNonEncBases);

// The route check as the mariner's settings have it now: what a stored
// route's stamp is held against when it is loaded.
struct RouteCheckInForce {
    int32_t checkValue = 0;  // the safety depth the check uses, metres
    bool checkNonEncBases = false;
};

// Whether a route stored with this stamp needs its check again: a stamp of
// another value, or one of a check that left the non-ENC bases out while
// they are to be checked now.
bool RouteNeedsCheck(int32_t stamp, const RouteCheckInForce& now);

// Rewrites the route's waypoint records whose leg flags (or, for the first,
// stamp) differ from the checked route, through the store's point save. A
// route read backwards is matched from its end. Nothing for a route that is
// not stored, nor for one whose waypoints are not those stored (changed in
// memory only). Answers the number of records written.
int WriteCheckedRoute(TDbObj& store, const shell::R_typ& route, int32_t stamp);

}  // namespace userobjects
