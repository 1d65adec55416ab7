#pragma once

// What the chart overlay's layer painters and the mouse and key tools need
// of a chart window: chart positions to window pixels and back over the
// picture shown now, where the window looks and how it is turned, and the
// two ways to have it drawn again. The chart view implements it; painters
// and tools never reach the view's other parts.

#include <cstdint>

#include "chart/view/view_window.h"
#include "platform/geodesy/geodesy.h"

namespace chart::view {

class ChartViewport {
public:
    virtual ~ChartViewport() = default;

    // Window pixels of a chart position on the shown picture; false until the view can tell.
    virtual bool ToScreen(const GeoPoint& point, int32_t* x, int32_t* y) = 0;
    // The chart position under a window pixel; false until the view can tell.
    virtual bool ToGeo(int32_t x, int32_t y, GeoPoint* out) = 0;
    // The window's client rectangle.
    virtual ClientRect ScreenArea() const = 0;
    // The chart area the window shows outside the margins other windows cover.
    virtual bool VisibleArea(GeoRect* out) = 0;
    // Screen pixels per metre (down), for sizes given in millimetres.
    virtual int32_t PixelsPerMetre() const = 0;

    // The display scale denominator; 0 before the view is ready.
    virtual double Scale() const = 0;
    // Degrees clockwise.
    virtual double Rotation() const = 0;
    virtual GeoPoint Centre() const = 0;
    // Each returns false when the view is not ready or the value is refused;
    // a change redraws the chart.
    virtual bool SetScale(double scale) = 0;
    virtual bool SetRotation(double degrees) = 0;
    virtual bool SetCentre(const GeoPoint& centre) = 0;

    // The chart is drawn again (a new drawing pass).
    virtual void Invalidate() = 0;
    // The window repaints the shown picture with its overlay, without a pass.
    virtual void Repaint() = 0;
};

}  // namespace chart::view
