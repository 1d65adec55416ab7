#pragma once

// The six lines of position of the calculator's LOP page: slots 0-2 are
// bearing lines ("Brg.1" .. "Brg.3"), slots 3-5 range circles ("Rng.1" ..
// "Rng.3"). A slot is in use while its anchor's latitude is not 0. The
// table lives with the program-wide state and outlives the window; the
// page's texts and buttons live beside it in `LopPage`.

#include <array>
#include <cstdint>
#include <string>

#include "platform/geodesy/geodesy.h"
#include "shell/geometry/segment_geometry.h"

namespace bridge {

using shell::geometry::ScreenPoint;

constexpr int kLopSlots = 6;
constexpr int kLopBearingSlots = 3;
constexpr int32_t kLopMaxAgeSeconds = 86400;  // older slots are freed

struct LopSlot {
    GeoPoint anchor, farPoint;        // bearing: start and second point; range: centre and a point on the circle
    GeoPoint advAnchor, advFarPoint;  // moved along the own ship's run over the age
    ScreenPoint anchorScreen, farScreen, advAnchorScreen, advFarScreen;
    int32_t age = 0;        // seconds
    float bearing = 0;      // radians, for LOPs from a sentence or the radar
    uint8_t anchorMark = 0; // 1: placed or moved by the operator
    bool InUse() const { return anchor.lat != 0; }
    void Free() { anchor.lat = farPoint.lat = advAnchor.lat = advFarPoint.lat = 0; }
};

// What the page shows per slot.
struct LopSlotView {
    bool armed = false;  // "*"
    bool shown = false;  // check box: shown and used
    std::string value, time, age, label;
    bool moveDown = false;
};

struct LopTable {
    std::array<LopSlot, kLopSlots> slot{};
    // 0 idle; n = 1..6 slot n armed; n + 6 the far point of slot n is being placed.
    int takingState = 0;
};

// The default label of slot index i.
std::string DefaultLopLabel(int i);

// "%d:%02d" of an age in seconds.
std::string FormatLopAge(int32_t seconds);

// One run of the position cycle: every slot in use and not being placed ages
// by a second, its age text follows, its advanced points move along the
// course over ground (degrees) by speed (knots) x age, and it is freed past a
// day. `ages` may be null.
void AgeAndAdvanceLops(LopTable& table, float cogDeg, float sogKn, std::array<LopSlotView, kLopSlots>* views);

// Age in seconds of a typed " hh:mm" at the given second of the day. A time
// up to an hour ahead of the clock counts as taken now; a time further ahead
// is from the day before.
int32_t LopAgeFromText(const std::string& text, int32_t secondOfDayNow);

// The perpendicular pixel distance from the mouse to the unbounded line
// through (x1, y1) and (x2, y2) is at most 10 (false for coinciding points or
// the mouse on the second point).
bool IsCursorNearLine(int x1, int y1, int x2, int y2, int mouseX, int mouseY);

}  // namespace bridge
