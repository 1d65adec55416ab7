#include "display/defaults_reset.h"

#include <cmath>

#include "chart/viewing_group.h"
#include "display/map_config.h"

namespace display {

void ResetChartDisplayDefaults(TMapConfig& c, chart::TMapViewingGroup& tree) {
    tree.SwitchOn(10000, true, false);
    tree.SwitchOn(20000, true, false);
    tree.SwitchOff(30000, true, false);
    c.SetBool(cfg::kAccuracySymbols, false);
    c.SetInt(cfg::kDateDepIndex, 0);
    c.SetBool(cfg::kHighlightDateDependent, false);
    c.SetBool(cfg::kFullLightLines, false);
    c.SetBool(cfg::kHighlightInfo, false);
    c.SetBool(cfg::kHighlightDocument, false);
    c.SetBool(cfg::kUnknownShown, true);
    c.SetBool(cfg::kScaleMin, false);
    c.SetBool(cfg::kShallowPattern, false);
    c.SetBool(cfg::kDangersShallow, true);
    c.SetBool(cfg::kFourShades, false);
    c.SetBool(cfg::kSimplifiedSymbols, false);
    c.SetBool(cfg::kPlainBoundaries, true);
    c.SetInt(cfg::kUpdRevIndex, 0);
    tree.SwitchOn(1100, true, false);
    tree.SwitchOff(1200, true, false);
    c.SetBool(cfg::kLightsActive, false);
    c.SetBool(cfg::kLightsLeadSectors, false);
}

double DefaultsScale(double currentScale, double extentNm) {
    if (!(extentNm > 0) || !std::isfinite(extentNm) || !(currentScale > 0)) return currentScale;
    return 1000.0 * std::ceil(currentScale * 2 * 3 / extentNm / 1000.0);
}

}  // namespace display
