#pragma once

// Drawings of the chart layer that read their data directly: the target
// trails, the anchor watch with its symbol, and the INT 1 north arrow.

#include <QPoint>

#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "overlay/overlay_canvas.h"
#include "overlay/target_painter.h"
#include "shell/target_types.h"

namespace overlay {

// The anchor symbol centred on (x, y), sizes from the pixel density
// (pixels per metre); pen and brush restored afterwards.
void DrawAnchorSymbol(QPainter* p, QPoint centre, int32_t pixelsPerMetre);

// The north arrow at (50, 50), turned by the chart rotation (INT 1 only).
void DrawNorthArrow(OverlayCanvas& c);

// The cross at a position picked for the position entry or the calculator:
// lines of 20 pixels either way and a circle of 10 around it, DNGHL.
void DrawPickedPositionCross(OverlayCanvas& c, QPoint at);

// The depth unit box at the chart's lower right: "meter" in SNDG2 on the
// scheme's UIBCK, its right edge 11 pixels left of `right` and its text's
// bottom 6 pixels above `bottom`. The box's rectangle.
QRect DrawDepthUnitBox(OverlayCanvas& c, int right, int bottom);

struct TrailSettings {
    int dots = 0;  // history dots per target (the trail length setting); 0 or less: none
    bool arpa1 = true, arpa2 = true, ais = true;
    bool replay = false;
    bool int1 = false, trackLine = false;  // INT 1 presentation, ais_track_line
};

// The trails of the activated targets the display filter shows (its screen
// x left out): dots at history points n - 1 down to 1 (at most `dots`), in
// INT 1 in the target's own colour with the track line. Without a filter
// no trail is drawn: false.
bool DrawTargetTrails(OverlayCanvas& c, std::span<const shell::Arpa_typ> targets, const TrailSettings& s,
                      const TargetFilter& shown);

// The route generator's geometry: its area polygon (with its switch), and,
// while its window shows, the preview legs of the last generation, its
// passages (the selected one bold) and the restriction lines drawn.
struct RouteGenerationGeometry {
    bool result = false;
    bool areaOn = false;
    std::vector<GeoPoint> area;
    bool dialogVisible = false;
    std::vector<std::pair<GeoPoint, GeoPoint>> previewLegs;
    struct Passage {
        bool selected = false;
        std::vector<GeoPoint> points;
    };
    std::vector<Passage> passages;
    std::vector<std::pair<GeoPoint, GeoPoint>> restrictions;
};
void DrawRouteGeneration(OverlayCanvas& c, const RouteGenerationGeometry& g);

}  // namespace overlay
