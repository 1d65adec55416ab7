#pragma once

// The mariner's two-point objects on a chart canvas (circle, area, bearing
// line, dashed line, route-linked line, plain line) with their fill,
// handles, end squares and labels, and the painters the user-object store
// draws every stored object, symbol and track time label through.

#include <QImage>
#include <QString>

#include <functional>

#include "overlay/marks.h"
#include "overlay/overlay_canvas.h"
#include "userobjects/overlay_painters.h"

namespace overlay {

// Object type codes: 6 circle (first point the centre), 66 circle with edge
// handles, 7 area (opposite corners), 8 bearing line, 9 dashed line,
// 10 route-linked line, 11 and above plain line.
struct UserObjectShape {
    GeoPoint first, second;
    int colour = 1;  // 1..20 filled, 21.. outline only (less 20); 100 and more less 100
    int type = 11;
    int dx = 0, dy = 0;  // a drag offset added on the screen
    // Route-linked lines: drawn only for a route shown (primary or
    // secondary); thinner on the secondary route; labels given.
    bool shownRoute = true, secondaryRoute = false;
    QString distanceText, courseText;
    bool routeIndexDown = false;  // end squares while the index tool is on
    bool chartLayer = true;       // bearing labels go on the chart layer only
};

// Draws the object; false when nothing was drawn (same screen point twice,
// a route-linked line of another route, an area wholly off the chart).
bool DrawUserObject(OverlayCanvas& c, const UserObjectShape& s, const QImage* sheet = nullptr);

// A handle (symbol 10) or edge handle (12): from the symbol sheet when there
// is one, else a small square (filled for 12) in the colour.
void DrawHandle(OverlayCanvas& c, int symbol, int colourCode, int x, int y, const QImage* sheet);

// The store's drawing over a chart canvas: marks, two-point objects and
// track time labels drawn as above. Point the canvas at the pass that draws
// (null between passes: other canvases get the plain shapes then).
class ChartObjectPainters : public userobjects::OverlayPainters {
public:
    OverlayCanvas* canvas = nullptr;
    const QImage* sheet = nullptr;
    TimeMarks* timeMarks = nullptr;
    // The time stamp of the record being drawn (event marks show it).
    std::function<int32_t()> recordTime;
    // For route-linked lines: the shown routes and the index tool.
    const shell::R_typ* primary = nullptr;
    const shell::R_typ* secondary = nullptr;
    bool routeIndexDown = false;

    void DrawMarkSymbol(QPainter& p, int symbol, int colourCode, int x, int y, int style = 1) override;
    void DrawUserObject(QPainter& p, const userobjects::ObjectRecord& object, int x1, int y1, int x2,
                        int y2) override;
    void DrawTimeMark(QPainter& p, int x, int y, int32_t time, float course, int colour) override;
};

}  // namespace overlay
