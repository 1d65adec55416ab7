#pragma once

// How each S-57 object class is shown: its display category, S-52 viewing
// group, drawing rule, display priority and main colour. Data first: the
// table in portrayal_table.cpp is the one place to change a class's look.

#include <cstdint>
#include <string_view>

#include "platform/chartkernel/render/s52_colours.h"

namespace chartkernel {

enum class DisplayCategory : int8_t { Base = 0, Standard = 1, Other = 2 };

enum class DrawRule : uint8_t {
    Hidden,      // meta and collection objects
    DepthArea,   // shaded by depth against the contours
    Land,        // land fill, land line, islet
    NoDataArea,  // NODTA fill
    AreaPlain,   // boundary line in the class colour
    AreaDashed,  // dashed boundary in the class colour
    AreaFilled,  // fill in the class colour with a boundary
    Coastline,
    Line,  // solid line in the class colour
    LineDashed,
    DepthContour,  // the safety contour emphasised
    Soundings,     // depth figures
    Buoy,
    Beacon,
    Light,  // flare or sectors
    Wreck,
    Rock,
    Obstruction,
    Landmark,
    PointGeneric,  // small circle in the class colour
    Unknown,       // magenta question mark
};

struct ClassPortrayal {
    uint16_t code = 0;
    std::string_view acronym;
    DisplayCategory category = DisplayCategory::Other;
    int32_t viewingGroup = 0;
    DrawRule rule = DrawRule::Hidden;
    uint8_t priority = 0;  // S-52 display priority 0..9, drawn low first
    Colour colour = Colour::CHBLK;
};

// The class's row; classes that are not in the table get the row of an
// unknown object (viewing group 21010) when they are feature classes
// (codes below 300 or 17000 and above), else a hidden row.
const ClassPortrayal& PortrayalOf(uint16_t classCode);

// Viewing groups the rules switch to by condition.
namespace vg {
constexpr int32_t kSafetyContour = 13010;
constexpr int32_t kIsolatedDanger = 14010;
constexpr int32_t kAlwaysDryDanger = 14050;
constexpr int32_t kNonDanger = 34050;
constexpr int32_t kNonDangerWithSounding = 34051;
constexpr int32_t kOtherContours = 33020;
constexpr int32_t kUnknownObject = 21010;
}  // namespace vg

// Display category of a viewing group number (1xxxx base, 2xxxx standard,
// others other).
DisplayCategory CategoryOfGroup(int32_t viewingGroup);

}  // namespace chartkernel
