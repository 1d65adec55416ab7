#include "display/highlight_notices.h"

namespace display {

namespace {

std::string TwoLineHint(const std::string& list) {
    return list + " higlights are Off.\nClick to select highlighting";
}

std::string GroundingList(int32_t mask) {
    const bool hazards = (mask & kNavigationalHazardBit) != 0;
    const int32_t areas = mask & kSpecialAreaBits;
    std::string list;
    if (!hazards) list = "Navigational hazards";
    if (areas == 0)
        list += hazards ? "Special condition area" : ", special condition area";
    else if (areas != kSpecialAreaBits)
        list += hazards ? "Some special condition area" : ", some special condition area";
    return list;
}

std::string RouteHint(int32_t mask) {
    const bool contour = (mask & kSafetyContourBit) != 0;
    const bool hazards = (mask & kNavigationalHazardBit) != 0;
    const int32_t areas = mask & kSpecialAreaBits;
    const bool allAreas = areas == kSpecialAreaBits;
    const bool someAreas = areas != 0 && !allAreas;
    std::string list;
    if (!contour) list = "crossing safety contour";
    if (!hazards) list += list.empty() ? "navigational hazards" : ", navigational hazards";
    if (areas == 0 || someAreas) {
        const char* area = areas == 0 ? "special condition area" : "some special condition area";
        if (!list.empty()) list += contour || hazards ? ", " : ",\n";
        list += area;
    }
    if (contour && hazards && someAreas) return "Some route special condition area higlights are Off.\nClick to select highlighting";
    if (contour || hazards || allAreas) return "Route " + list + " higlights are Off.\nClick to select highlighting";
    return "Route " + list + " higlights are Off. Click to select highlighting";
}

}  // namespace

bool UpdateHighlightNotices(OrdNoticeStates& s, const HighlightNoticeInputs& in) {
    const OrdNoticeStates before = s;

    const bool groundingDue = in.groundingMask != -1;
    if (groundingDue) s.highlightsOffHint = TwoLineHint(GroundingList(in.groundingMask));
    s.highlightsOff = groundingDue;

    const bool firstRule =
        in.routeMask != -1 && ((in.routeHighlightAlways && !in.deviationPanelShown) ||
                               (!in.routeHighlightAlways && in.routeCheckResultsListed));
    const bool allOff = !in.routeHighlightAlways && !in.deviationPanelShown && !in.routeCheckResultsListed &&
                        !in.laneShown;
    bool routeDue = firstRule;
    if (allOff) {
        routeDue = true;
        s.routeHighlightsOffHint =
            "All route highlights are Off. Click to turn on route lanes and select highlighting";
    } else if (firstRule) {
        s.routeHighlightsOffHint = RouteHint(in.routeMask);
    }
    s.routeHighlightsOff = routeDue;
    return !(s == before);
}

}  // namespace display
