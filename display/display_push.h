#pragma once

// The display-settings push: everything that decides what the chart shows,
// handed to the main chart view (and, reduced, to the mini view) inside one
// view update, so that the drawing thread sees one consistent set. The
// blocks are rebuilt from the view's defaults on every push: a parameter
// that is not set here always returns to its default. Main thread only.

#include <array>
#include <cstdint>
#include <string>

#include "chart/manager/map_view_initial_values.h"

namespace chart::view {
class MapView;
}  // namespace chart::view
namespace chart {
class TMapViewingGroup;
}  // namespace chart

namespace display {

class TMapConfig;

// The ship, safety and highlight settings the push reads besides the catalogue.
struct DisplayPushSettings {
    int32_t safetyContour = 30;  // m
    int32_t safetyDepth = 30;    // m
    int32_t connHeight = 0;      // m, height of the conning position
    bool standby = false;        // "Standby Mode": the harbour safety contour applies
    int32_t harbourSafetyContour = 0;
    int32_t presentationMode = 0;  // 0 S-52, 1 INT 1
    int32_t zoomStep = 17;
    bool miniFollowsZoom = true;
    bool baseModeChecked = false;  // display-mode button "B"
    int32_t groundingMask = -1;
    int32_t routeMask = -1;
    bool routeHighlightAlways = false;
    bool deviationPanelShown = false;
    bool routeCheckResultsListed = false;  // the route-check window shows at least one result
};

// The safety contour in use: the harbour value in standby mode.
double SafetyContourInUse(const DisplayPushSettings& s);
// Overwrites the main-view entries of a block already filled with the view's defaults.
void FillMainDisplayParams(chart::manager::TMapDisplayParams& block, const TMapConfig& config,
                           const chart::TMapViewingGroup& tree, const DisplayPushSettings& s);
void FillMiniDisplayParams(chart::manager::TMapDisplayParams& block, const TMapConfig& config, const DisplayPushSettings& s);
std::array<uint8_t, 9> MainDisplayFlags(const DisplayPushSettings& s);
std::array<uint8_t, 9> MiniDisplayFlags();
// The route mask the main view gets: the mariner's only while route
// highlights show (always, without the deviation panel, or while the
// route-check window lists results); else 0.
int32_t RouteMaskToPass(const DisplayPushSettings& s);
// Any of the light displays (cursor info, active lights, lead sectors, full lines) is on.
bool LightsOptionOn(const TMapConfig& config);

// The display category a mode's tree shows: 0 base, 1 standard, 2 other.
int32_t DisplayCategoryOf(const chart::TMapViewingGroup& tree);

// The display-category indicator on the "Std" buttons.
struct DisplayCategoryIndicator {
    int32_t image = 38;
    std::string hintPrefix;  // put before the button's own hint
    bool down = false;
};
DisplayCategoryIndicator IndicatorFor(const chart::TMapViewingGroup& tree, int32_t displayMode);

// The push to the views. Returns whether the catalogue changed when it was
// brought in line with the tree (the chart-settings panel then refreshes).
struct PushResult {
    bool configSynced = false;
    DisplayCategoryIndicator indicator;
};
PushResult ApplyChartDisplaySettings(chart::view::MapView& main, chart::view::MapView* mini, TMapConfig& config,
                                     const chart::TMapViewingGroup& tree, int32_t displayMode,
                                     const DisplayPushSettings& s);
void ApplyMiniMapDisplaySettings(chart::view::MapView& mini, const TMapConfig& config, const DisplayPushSettings& s);

}  // namespace display
