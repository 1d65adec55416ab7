#pragma once

// What one overlay pass hands every layer: the work canvas (and the chart
// layer's canvas where a layer draws there too), the chart window's
// viewport, the display measures, the overlay colours and the repaint
// rectangle. Plain data; the pass fills it and the layers only read it,
// apart from the painters and the repaint rectangle.

#include <QPainter>
#include <QPoint>
#include <QRect>

#include <string>
#include <vector>

#include "chart/view/chart_viewport.h"
#include "overlay/dirty_rect.h"
#include "overlay/overlay_colours.h"

namespace overlay {

// The display measures the main cycle keeps.
struct DisplayMeasures {
    QRect mapRect{0, 0, 1920, 1080};  // the chart area's client rectangle
    double textScale = 1.0;           // monitor ResFact / 100
    double chartRotation = 0;         // degrees; 0 north up
    double pixelsPerNm = 100;         // at the view's centre row
    int32_t pixelsPerMetre = 3937;    // the view's pixel density
    int zoomLevel = 10;
    // The overlay font's size in points: 15 x TextScale, truncated.
    int OverlayPointSize() const { return static_cast<int>(15 * textScale); }
    // Right and bottom of the client rectangle (VCL-style, exclusive).
    int Width() const { return mapRect.x() + mapRect.width(); }
    int Height() const { return mapRect.y() + mapRect.height(); }
    // n mm with the integer part of density / 1000 taken first.
    int WholeMm(double mm) const { return static_cast<int>((pixelsPerMetre / 1000) * mm); }
    double PixelsPerMm() const { return pixelsPerMetre * 0.001; }
};

// A label written beside a leg or line with recording on: its text and centre.
struct InfoLabel {
    std::string text;
    int x = 0, y = 0;
};

struct OverlayCanvas {
    QPainter& p;
    chart::view::ChartViewport& view;
    DisplayMeasures measures;
    OverlayColours colours;
    DirtyRect& dirty;
    bool cyclic = false;
    // The chart layer, for the layers that draw onto it too; may be null.
    QPainter* chartLayer = nullptr;
    // Labels recorded for the mouse; may be null.
    std::vector<InfoLabel>* infoLabels = nullptr;

    // Screen point of a chart position (truncated by the viewport).
    QPoint ToScreen(const GeoPoint& geo) const {
        int32_t x = 0, y = 0;
        view.ToScreen(geo, &x, &y);
        return QPoint(x, y);
    }
};

}  // namespace overlay
