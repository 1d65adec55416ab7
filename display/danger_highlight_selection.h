#pragma once

// Which kinds of dangerous chart objects the route check and the
// anti-grounding check highlight: a 32-bit mask per check, -1 for all.
// The selection turns a mask into the dialog's check boxes and the boxes
// back into a mask; the dialog only wires its boxes to it.

#include <array>
#include <cstdint>

namespace display {

enum class HighlightPage { RouteCheck = 0, AntiGrounding = 1 };

// The fourteen boxes of a page, by their bit.
struct HighlightBox {
    int32_t bit;
    const char* name;     // control name
    const char* caption;
};
// In the dialog's order: contour, hazards, then the twelve areas.
extern const std::array<HighlightBox, 14> kHighlightBoxes;

constexpr int32_t kHighlightAllBits = 0x31FFE;

struct HighlightChecks {
    std::array<bool, 14> box{};  // in kHighlightBoxes order
    bool allAreas = false;        // "All special condition areas"
};

HighlightChecks ChecksFromMask(int32_t mask);
// The mask of the ticked boxes; the anti-grounding page always carries the
// crossing-safety-contour bit (its box is disabled there). All kinds give -1.
int32_t MaskFromChecks(const HighlightChecks& checks, HighlightPage page);
// "All special condition areas" clicked: the twelve area boxes follow it.
void SetAllAreas(HighlightChecks& checks, bool on);

struct HighlightMasks {
    int32_t route = -1;
    int32_t grounding = -1;
};

// A change of the boxes on a page: the new masks; true when the masks must
// be re-applied to the chart (the route page always, the anti-grounding
// page only when its mask changed).
bool ApplyHighlightChecks(const HighlightChecks& checks, HighlightPage page, HighlightMasks& masks);

}  // namespace display
