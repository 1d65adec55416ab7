#pragma once

// The result record of both danger checks (own-ship zone and route), the
// danger-class sets the checks sort objects by, and the orderings the route
// check publishes its lists in.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartkernel/kernel_object.h"

namespace chart::dangers {

// Object classes of the marker records (no chart object behind them).
constexpr int32_t kCheckFailureClass = 27270;  // "Check failure"
constexpr int32_t kCheckTooManyClass = 27274;  // "Check failure (too many objects)"

// The GUIDs that stand for those markers in a list of object references.
chartkernel::GUID CheckFailureMarkerGuid();  // 16 bytes 0x09
chartkernel::GUID CheckTooManyMarkerGuid();  // 16 bytes 0x08

struct TDangerObject {
    chartkernel::GUID guid;
    std::string name;          // the chart database's name ("World", "(S57...")
    int32_t objectClass = -1;  // S-57 class code; a marker class for markers
    // 0 outside the danger classes; 1 point danger; 2 area; 3 no longer
    // current; 4 not yet current; 5 status mark of the data set; 6 from S-63;
    // 7 from S-57.
    uint8_t flags[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::string valueText;          // depth, depth range or "-<clearance>"
    double time = 0;                // when made, OLE date local time
    int32_t leg = -1;               // route check: waypoint index of the leg
    int32_t piece = -1;             // route check: 0 the turn area, 1.. the leg's pieces
    uint8_t turn = 0;               // route check: the hit lies in the turn area
    int32_t rowTag = -1;            // kept by the alert list
    std::vector<uint32_t> indexes;  // soundings: the reported points
};

// Danger classes: the objects the checks report as dangers (second list).
bool IsDangerObjectClass(int32_t classCode);
// Point dangers: danger classes that are dangers wherever they lie; the
// other danger classes (areas such as RESARE) only where the searched area
// crosses their border.
bool IsDangerPointClass(int32_t classCode);

// The clearance filter: a record whose value text is a vertical clearance
// ("-25") greater than the ship's height leaves room for the ship and is not
// listed. A clearance that is not a whole number is always listed.
bool ClearanceLeavesRoom(const std::string& valueText, int32_t shipHeight);

// Local date and time now as an OLE date (whole seconds).
double DangerTimeNow();

// GUID first (as a Windows GUID: 32-bit, two 16-bit parts, eight bytes),
// then leg, then piece.
bool DangerObjectLess(const TDangerObject& a, const TDangerObject& b);
// Leg, piece, outside-danger records first, areas first, then GUID.
bool RouteDangerLess(const TDangerObject& a, const TDangerObject& b);
// Same hit: leg, piece, turn flag and GUID.
bool DangerObjectEqual(const TDangerObject& a, const TDangerObject& b);

}  // namespace chart::dangers
