#pragma once

// Small drawers over the chart: the tidal-height symbol and the tidal-stream
// arrow of the chart tide display, the framed text panel (the weather values
// under the cursor), and the outline of the geometry being edited on the
// manual-update form's metrics page.

#include <QColor>
#include <QPainter>
#include <QRect>

#include <string>
#include <vector>

#include "overlay/overlay_canvas.h"

namespace overlay {

// Sizes from the pixel density (pixels per metre).
void DrawTideHeightSymbol(QPainter* p, QPoint at, double pixelsPerMetre);
// An arrow of 2 to 10 mm (twice the rate in knots) turned clockwise by the direction (radians).
void DrawTideStreamArrow(QPainter* p, QPoint at, double pixelsPerMetre, double rate, double direction);

// The text's lines in a rounded box on the background at (x, y); the
// rectangle of the text, empty when there was no line.
QRect DrawTextPanel(QPainter& p, int x, int y, const std::string& text, const QColor& background,
                    const QColor& textColour);

struct ManualUpdateGeometry {
    std::vector<GeoPoint> points;  // a point with longitude or latitude 0 is skipped
    int selected = -1;             // index over the drawn points
    int kind = 0;                  // 0 points, 1 line, 2 or more closed outline
};
void DrawManualUpdateMetrics(OverlayCanvas& c, const ManualUpdateGeometry& g, int dx = 0, int dy = 0);

}  // namespace overlay
