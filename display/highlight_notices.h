#pragma once

// The notices that warn while danger highlighting is partly switched off:
// notice 12 for the anti-grounding highlights, notice 11 for the
// route-check highlights, each with a hint that names what is off.

#include <cstdint>

#include "display/notice_manager.h"

namespace display {

// Highlight mask bits (-1: every highlight on).
constexpr int32_t kSpecialAreaBits = 0x1FFE;  // bits 1 to 12
constexpr int32_t kNavigationalHazardBit = 0x10000;
constexpr int32_t kSafetyContourBit = 0x20000;  // route mask only

struct HighlightNoticeInputs {
    int32_t groundingMask = -1;
    int32_t routeMask = -1;
    bool routeHighlightAlways = false;
    bool deviationPanelShown = false;
    bool routeCheckResultsListed = false;  // the route-check window is visible and lists a result
    bool laneShown = false;                // the waypoint dialog's "Lane" check box
};

// Writes the four highlight fields of the states; true when the record changed
// (the overlay repaints then).
bool UpdateHighlightNotices(OrdNoticeStates& states, const HighlightNoticeInputs& in);

}  // namespace display
