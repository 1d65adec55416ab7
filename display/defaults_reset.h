#pragma once

// The chart part of "Default control settings": the standard display
// category in the current mode's tree, the fixed chart display settings,
// and the scale that shows at least six nautical miles across the chart.

namespace chart {
class TViewingGroupModeTables;
class TMapViewingGroup;
}  // namespace chart

namespace display {

class TMapConfig;

// Standard display (base and standard on, other off) and the defaults of
// the chart display settings, in their order.
void ResetChartDisplayDefaults(TMapConfig& config, chart::TMapViewingGroup& tree);

// 1000 * ceil(scale * 6 / d / 1000), d the chart's extent in nautical miles
// across its shorter dimension; the scale stays when d is no distance.
double DefaultsScale(double currentScale, double extentNm);

}  // namespace display
