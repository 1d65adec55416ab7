#pragma once

// How each S-57 object class is shown: its display category, S-52 viewing
// group, drawing rule, display priority and look (symbol, line, fill). Data
// first: the table in portrayal_table.cpp is the one place to change a
// class's look.

#include <cstdint>
#include <string_view>

#include <Qt>

#include "platform/chartkernel/render/display_items.h"
#include "platform/chartkernel/render/s52_colours.h"
#include "platform/chartkernel/render/symbol_glyphs.h"

namespace chartkernel {

enum class DisplayCategory : int8_t { Base = 0, Standard = 1, Other = 2 };

enum class DrawRule : uint8_t {
    Hidden,        // meta and collection objects, and classes S-52 does not show
    DepthArea,     // shaded by depth against the contours
    Land,          // land fill, land line, islet
    NoDataArea,    // NODTA fill
    Generic,       // the look of the row: symbol, line, fill and boundary
    Coastline,     // shoreline constructions and the coastline
    DepthContour,  // the safety contour emphasised
    Soundings,     // depth figures
    Buoy,
    Beacon,
    Light,  // flare or sectors
    Wreck,
    Rock,
    Obstruction,
    Landmark,     // conspicuous or not: category, group and ink follow
    Restriction,  // restricted areas: symbol by what is restricted
    Mooring,      // mooring facilities: dolphin, bollard or mooring buoy
    Topmark,      // drawn on its buoy or beacon; alone where there is none
    Unknown,      // magenta question mark
};

// The look of a generic class.
struct ClassLook {
    uint8_t glyph = kGlyphCount;  // point symbol, and the centred symbol of areas; kGlyphCount none
    Qt::PenStyle pen = Qt::SolidLine;
    uint8_t width = 3;  // tenths of a millimetre
    LineMark mark = LineMark::None;
    bool fill = false;  // areas filled with the fill colour
    Colour fillColour = Colour::CHBRN;
    AreaPattern pattern = AreaPattern::None;
    bool boundary = true;     // areas: boundary line drawn
    bool areaSymbol = false;  // areas: the glyph at a point inside
    bool turned = false;      // the glyph turned by ORIENT
};

struct ClassPortrayal {
    uint16_t code = 0;
    std::string_view acronym;
    DisplayCategory category = DisplayCategory::Other;
    int32_t viewingGroup = 0;
    DrawRule rule = DrawRule::Hidden;
    uint8_t priority = 0;  // S-52 display priority 0..9, drawn low first
    Colour colour = Colour::CHBLK;
    ClassLook look = {};
};

// The class's row; classes that are not in the table get the row of an
// unknown object (viewing group 21010) when they are feature classes
// (codes below 300 or 17000 and above), else a hidden row.
const ClassPortrayal& PortrayalOf(uint16_t classCode);

// Every row of the table, by code.
const ClassPortrayal* PortrayalRows(size_t* count);

// Viewing groups the rules switch to by condition.
namespace vg {
constexpr int32_t kSafetyContour = 13010;
constexpr int32_t kIsolatedDanger = 14010;
constexpr int32_t kAlwaysDryDanger = 14050;
constexpr int32_t kNonDanger = 34050;
constexpr int32_t kNonDangerWithSounding = 34051;
constexpr int32_t kOtherContours = 33020;
constexpr int32_t kUnknownObject = 21010;
constexpr int32_t kConspicuous = 22220;
constexpr int32_t kNonConspicuous = 32220;
}  // namespace vg

// Display category of a viewing group number (1xxxx base, 2xxxx standard,
// others other).
DisplayCategory CategoryOfGroup(int32_t viewingGroup);

}  // namespace chartkernel
