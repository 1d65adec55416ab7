#pragma once

// The one routine that puts everything lying over the chart picture on the
// screen: it copies the chart layer into the work canvas, draws the numbered
// overlay layers in their fixed order and tells which rectangle changed (the
// union of this pass's and the previous pass's boxes). Layers 28 to 45 form
// the own-ship block: drawn only while the own position is valid; a layer of
// that block may leave bookkeeping that must go on without a position (the
// target table's capacity alert) in its `hidden` function.
//
// Main thread only; the pass holds its own lock while it draws.

#include <QImage>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "overlay/overlay_canvas.h"

namespace overlay {

// Layer numbers in drawing order (the gaps are layers drawn elsewhere or not yet).
enum LayerNumber : int {
    kLayerTideStation = 1,
    kLayerTideHeights = 2,
    kLayerCurvedEbl = 3,
    kLayerBearingToolEnds = 4,
    kLayerCursorReadouts = 5,
    kLayerOwnVectorEnd = 6,
    kLayerBearingTool = 7,
    kLayerReceivedBearing = 8,
    kLayerCamera = 9,
    kLayerEbl = 10,
    kLayerVrm = 11,
    kLayerSearchPattern = 12,
    kLayerCalculatorLines = 15,
    kLayerManualUpdate = 18,
    kLayerIndexLine = 25,
    kLayerMarkerCross = 26,
    kLayerRouteTimePositions = 27,
    kLayerOwnTrack = 28,
    kLayerAisActivationRange = 33,
    kLayerTargets = 34,
    kLayerWaypointHover = 37,
    kLayerTideLabels = 38,
    kLayerInfoLabelHover = 39,
    kLayerOwnShipSymbols = 40,
    kLayerAnchorWatch = 41,
    kLayerOwnShipLines = 42,
    kLayerInspectedObject = 43,
    kLayerRangeBearingCross = 44,
    kLayerPickHighlight = 45,
    kLayerWeatherPanel = 46,
};
constexpr int kFirstOwnShipLayer = 28;
constexpr int kLastOwnShipLayer = 45;

// What the pass reads of the program each time.
struct PassState {
    bool startupComplete = false;
    int displayScale = 0;  // the chart view's scale denominator; 0: not ready
    bool replayActive = false;
    int trackHoldSeconds = 0;  // while above 0 the cyclic work waits
    bool positionValid = false;
    bool wholeBitmap = false;  // the orientation that copies the whole bitmap every cycle
    QPoint ownShipScreen;
};

class OverlayPass {
public:
    using Layer = std::function<void(OverlayCanvas&)>;

    // A layer under a number and name; the same name is replaced. Several
    // layers of one number draw in the order they were set.
    void SetLayer(int number, std::string name, Layer draw, Layer hidden = {});
    void RemoveLayer(const std::string& name);

    // The cyclic work after the repaint rectangle is reset (track recording).
    Layer cyclicWork;

    // One pass over `canvas` (its dirty rectangle is the pass's own, see
    // Dirty()). The chart layer is drawn in first when given. The rectangle
    // to copy to the screen, or nothing when the pass returned at once.
    // An exception of a layer ends the pass and goes on to the caller.
    std::optional<PixelRect> Paint(QPainter& work, chart::view::ChartViewport& view, const DisplayMeasures& measures,
                                   const OverlayColours& colours, const PassState& state, bool cyclic,
                                   const QImage* chartLayer = nullptr, QPainter* chartLayerPainter = nullptr,
                                   std::vector<InfoLabel>* infoLabels = nullptr);

    DirtyRect& Dirty() { return dirty_; }

private:
    struct Entry {
        int number = 0;
        std::string name;
        Layer draw, hidden;
    };
    std::vector<Entry> layers_;
    DirtyRect dirty_;
    std::mutex paintLock_;
};

}  // namespace overlay
