#pragma once

// The point list of the line or route being drawn or edited: a row's typed
// position read from its fixed text layout and stored as that point.

#include <cstdint>
#include <functional>
#include <string>

#include "shell/route_types.h"

namespace userobjects {

class TDbObj;

// A position typed into the list: latitude " dd° mm.mmm' N" (degrees at
// characters 2-3, minutes 6-7, thousandths 9-11, hemisphere 14, 1-based),
// longitude "ddd° mm.mmm' E" (degrees 1-3).
struct TypedPosition {
    bool ok = false;      // a value to store
    int32_t value = 0;    // degrees x 600,000
    std::string refusal;  // why a typed value is refused; empty when it is only blank
};
TypedPosition ParseTypedLatitude(const std::string& text);
TypedPosition ParseTypedLongitude(const std::string& text);

// The rows show stored positions as FormatLatLon writes them, which is the
// layout they are typed in.

// What a commit works on: the edited route (editState 2 or more) or the
// selected line.
struct PointListTarget {
    bool route = true;
    shell::R_typ* activeRoute = nullptr;
    int32_t* selectedLine = nullptr;
    int lineColourCode = 1;
    int* newObjectPointCount = nullptr;  // points of the new object stored so far
    bool routeSync = false;
};

struct CommitResult {
    bool stored = false;
    bool createdObject = false;  // the first point made the object: show its information
    int32_t objectId = 0;
    std::string refusal;  // a clear message for the mariner
};

// Stores the typed position as point `row` of the target, making the
// object first when it has no point yet.
CommitResult CommitRow(TDbObj& store, PointListTarget& target, int row, const std::string& latitude,
                       const std::string& longitude, std::function<void(int seconds)> armSyncCountdown = {});

}  // namespace userobjects
