#include "display/danger_highlight_selection.h"

#include "display/highlight_notices.h"

namespace display {

const std::array<HighlightBox, 14> kHighlightBoxes = {{
    {17, "ckSfCnt", "Crossing safety contour"},
    {16, "ckNavHaz", "Navigational hazards"},
    {4, "ckCTNARE", "caution areas"},
    {3, "ckRESARE", "restricted areas"},
    {10, "ckACHARE", "anchorage area"},
    {1, "ckTSEZNE", "traffic separation zones"},
    {2, "ckISTZNE", "inshore traffic zones"},
    {6, "ckAVOARE", "areas to be avoided"},
    {5, "ckOSPARE", "offshore production areas"},
    {11, "ckMARCUL", "marine farm / aquaculture"},
    {7, "ckMIPARE", "military practice area"},
    {8, "ckSPLARE", "seaplane landing area"},
    {9, "ckSUBTLN", "submarine transit lane"},
    {12, "ckPSSA", "particularly sensitive sea\narea (PSSA)"},
}};

HighlightChecks ChecksFromMask(int32_t mask) {
    HighlightChecks c;
    for (size_t i = 0; i < kHighlightBoxes.size(); ++i) c.box[i] = (mask >> kHighlightBoxes[i].bit) & 1;
    c.allAreas = (mask & kSpecialAreaBits) == kSpecialAreaBits;
    return c;
}

int32_t MaskFromChecks(const HighlightChecks& c, HighlightPage page) {
    int32_t m = page == HighlightPage::AntiGrounding ? kSafetyContourBit : 0;
    for (size_t i = 0; i < kHighlightBoxes.size(); ++i)
        if (c.box[i]) m |= 1 << kHighlightBoxes[i].bit;
    return (m & kHighlightAllBits) == kHighlightAllBits ? -1 : m;
}

void SetAllAreas(HighlightChecks& c, bool on) {
    c.allAreas = on;
    for (size_t i = 2; i < kHighlightBoxes.size(); ++i) c.box[i] = on;
}

bool ApplyHighlightChecks(const HighlightChecks& checks, HighlightPage page, HighlightMasks& masks) {
    const int32_t m = MaskFromChecks(checks, page);
    if (page == HighlightPage::RouteCheck) {
        masks.route = m;
        return true;
    }
    if (m == masks.grounding) return false;
    masks.grounding = m;
    return true;
}

}  // namespace display
