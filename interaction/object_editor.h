#pragma once

// What the mariner draws on the chart goes into the user-object store: a
// new point of a route or line (with the first point, the object itself), a
// mark symbol, and the renumbering of a route's or line's stored points when
// a point is inserted or deleted in the middle, with the points' info texts,
// the route's critical points and its index lines kept in step.
//
// Failures are reported through the host, never passed over: a store error
// other than a duplicate key ends the creation, and a renumbering that could
// not write every point says where it stopped.

#include <cstdint>
#include <string>

#include "interaction/chart_host.h"
#include "interaction/interaction_state.h"

namespace userobjects {
class TDbObj;
}

namespace interaction {

// Leg lengths and courses of the route's waypoints in use.
void RecomputeLegs(shell::R_typ& r);

// Object kinds given to CreateUserObjectAt.
constexpr int kCreateRoute = 2, kCreateLine = 3, kCreateNamedRoute = 9;
constexpr int kSarOffset = 10;

class ObjectEditor {
public:
    ObjectEditor(userobjects::TDbObj& store, InteractionState& state, ChartHost& host)
        : store_(store), s_(state), host_(host) {}

    // A new point (number pointCount) of the route or line being drawn, and
    // with the first point the object. Kind 2 route, 3 line, 9 a route with
    // the edited route's name, plus 10 an "S.A.R." object. False when the
    // object could not be stored: then no point is written.
    bool CreateUserObjectAt(const GeoPoint& position, int kind, bool addOnce);
    // A new mark symbol; time 0 is now (seconds since 1970). False when it
    // could not be stored (reported); storedId, when given, receives its id.
    bool SaveMarkObject(const GeoPoint& position, int symbolCode, int64_t time, int colourCode,
                        int32_t* storedId = nullptr);
    // Inserts a point after stored point n (it becomes n + 1, at cursorGeo)
    // or deletes stored point n, renumbering the points behind it. The
    // object is the line being edited (lineEditMode 3) or the edited route.
    // False when a step failed (reported once, with the point).
    bool RenumberRouteWpsInDb(int n, bool insert);
    // The info text of a point to another number; -1 deletes it.
    void MoveWaypointInfo(int32_t id, int oldNumber, int newNumber);
    // The critical points' waypoint references after an insert or delete at n.
    void ShiftExtraPointNumbers(int32_t id, int n, bool insert);

    // The route setting written into a new route's first point.
    int routeCheckStamp = 0;
    // Whether the waypoint editor is shown (a new route then opens no query dialog).
    bool waypointEditorShown = false;

private:
    int64_t Now() const;
    void ReportStoreError(const std::string& what, int code);
    void RenumberIndexLines(int32_t routeId, int n, bool insert);
    bool ShiftStoredPoints(int32_t id, int n, bool insert, int* failedAt);
    void ShiftMemory(int n, bool insert);

    userobjects::TDbObj& store_;
    InteractionState& s_;
    ChartHost& host_;
};

}  // namespace interaction
