#pragma once

// The zoom steps and usage bands of the main window's two chart views: the
// main view takes the scale of its step (or, while the chart follows the
// radar, the scale that shows the radar range), the mini view its own step
// coupled to the main one, and the band buttons show which usage bands have
// charts at the reference point and which band is in use. The window copies
// the band state to its buttons; this class touches no control.
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "chart/view/scale_levels.h"
#include "display/zoom_steps.h"
#include "shell/common/hook_slots.h"

namespace display {

// What the zoom needs of the two chart views.
class ZoomViews {
public:
    virtual ~ZoomViews() = default;
    // Both views exist and are initialised.
    virtual bool Ready() const = 0;
    // queryScale 0: the view's data follows the display scale.
    virtual bool SetMainScale(double scale, uint32_t queryScale) = 0;
    virtual bool SetMiniScale(double scale) = 0;
    // Nautical miles from the upper to the lower corner of the left edge of
    // the main view's visible area; 0 when unknown.
    virtual double VisibleHeightNm() = 0;
};

// The rectangle drawn on the chart box after a zoom (pen width 2, no fill).
struct ZoomFrame {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool zoomIn = false;       // drawn in the danger-highlight colour, else the ARPA colour
    bool cornerLines = false;  // zooming out: lines from the box corners to the frame corners
};

// One row of the legend as the band marking reads it.
struct LegendBandRow {
    bool currentDataset = false;
    int32_t band = 0;
    bool enc = false;
};

class ZoomControl : public shell::HookOwner {
public:
    // ---- the steps -----------------------------------------------------
    int32_t ZoomStep = 17;
    int32_t MiniZoomStep = 0;
    int32_t MiniMapScale = 0;

    // ---- the bands -----------------------------------------------------
    std::array<bool, kUsageBands> BandAvailable{};
    std::array<bool, kUsageBands> BandHasChart{};
    std::array<int32_t, kUsageBands> BandScale{};
    std::array<int32_t, kUsageBands> BandImage{8, 9, 10, 11, 12, 13, 14, 15};
    int32_t LastAvailableBand = 0;
    int32_t CurrentBand = 0;
    int32_t BandZoomStep = 17;
    bool NonEncShown = false;
    bool EncShown = false;

    // ---- read from the rest of the window --------------------------------
    double LastScale = 0;  // of the last finished drawing of the main view
    bool RadarOrientation = false;
    bool RadarRangePending = false;
    float RadarRangeScale = 0;  // nautical miles
    bool AutoFollow = false;    // "Auto" is down: the chart follows own ship
    bool MiniMapFollowsZoom = true;
    int32_t PresentationMode = 0;  // 0 S-52, 1 INT 1
    int32_t ZoomStepAtLastPush = 0;
    bool ZoomFramePending = false;
    // The chart box: size, centre and the last cursor position on it.
    int32_t BoxWidth = 0, BoxHeight = 0;
    int32_t CentreX = 0, CentreY = 0;
    int32_t CursorX = 0, CursorY = 0;

    // ---- what the zoom asks of the window ----------------------------------
    PELVO_HOOK_SLOT(showMessage, void(int32_t messageNumber));  // 109 main, 110 mini view
    PELVO_HOOK_SLOT(pushDisplaySettings, void());
    PELVO_HOOK_SLOT(clearLightSelections, void());
    PELVO_HOOK_SLOT(restartRedrawWatch, void());

    // The frame of the last zoom, when one was drawn.
    std::optional<ZoomFrame> frame;

    void ApplyZoomLevel(ZoomViews& views, bool keepBandData);
    void ApplyMiniMapZoom(ZoomViews& views);
    // bands: the main view's band list at the reference point, null when it
    // gave none; scale: the main view's scale, 0 without a view.
    void UpdateChartScaleButtons(const std::vector<chart::view::TMapViewScaleLevel>* bands,
                                 std::span<const LegendBandRow> legend, double scale);
    // A band button: both steps to the band's preset, then the zoom.
    void SelectBand(ZoomViews& views, int32_t band);
    // The main cycle after a finished drawing: the step that shows the drawn scale.
    void TakeDrawnScale(double scale);

private:
    void DrawFrame(double target);
    int32_t lightsBandStep_ = -1;
};

}  // namespace display
