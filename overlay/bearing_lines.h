#pragma once

// Lines that measure from the own ship or a chosen point: the bearing
// received from a sensor, the two electronic bearing lines and the two
// variable range markers of the function keyboard, and the bearing tool's
// line and range ring.

#include <QPoint>

#include <string>

#include "overlay/overlay_canvas.h"

namespace overlay {

struct BearingLine {
    bool shown = false;
    float bearing = 0;    // degrees
    bool offset = false;  // drawn from its own origin instead of the own ship
    QPoint origin;
};

struct RangeMarker {
    bool shown = false;
    float radius = 0;   // NM
    float bearing = 0;  // reference bearing, degrees
    bool offset = false;
    QPoint origin;    // the offset dot
    GeoPoint centre;  // the offset centre
};

struct BearingLineInputs {
    QPoint ownScreen;
    GeoPoint ownGeo;
    // A received bearing, drawn from the own ship (or turned by 180
    // degrees from the anchor while a line of position is being taken).
    bool receivedValid = false;
    float receivedBearing = 0;
    bool receivedFromAnchor = false;
    QPoint anchorScreen;
    BearingLine ebl[2];
    RangeMarker vrm[2];
};

// The end of a line of length L from (x, y) along the screen angle a (degrees).
QPoint LineEnd(QPoint from, double screenAngle, int length);

void DrawReceivedBearing(OverlayCanvas& c, const BearingLineInputs& in);
void DrawElectronicBearingLines(OverlayCanvas& c, const BearingLineInputs& in);
// Only while the zoom level is below 18.
void DrawVariableRangeMarkers(OverlayCanvas& c, const BearingLineInputs& in);

// Where the bearing tool's line runs and its ring lies in this pass.
struct BearingToolInputs {
    bool originSet = false;  // the origin was set by a click (else the own ship)
    bool endFixed = false;   // the end was fixed by a click
    GeoPoint anchorGeo, ownGeo, cursorGeo, secondGeo;
    QPoint ownScreen, cursorScreen;
    // The bearing panel's typed bearing (degrees, relative to the heading
    // when `eblRelative`) and range (NM).
    bool panel = false;
    double panelEbl = 0, panelVrm = 0;
    bool eblRelative = false;
    double heading = 0;
    // The cross-bearing panel's entry (its first three characters count);
    // with the calculator taking a line through a distance the entry is
    // that distance in NM instead.
    bool crossPanel = false;
    std::string crossText;
    bool crossIsDistance = false;
};
struct BearingToolGeometry {
    QPoint origin, end;
    GeoPoint secondGeo;        // the end's position, when this pass set it
    bool secondSet = false;
    bool clearCrossText = false;  // a cross bearing of 361 or more: the entry is emptied
    GeoPoint centre;           // of the range ring
    double radiusNm = 0, bearing = 0;
};
BearingToolGeometry BearingToolEnds(chart::view::ChartViewport& view, const BearingToolInputs& in);

// The bearing tool from O to E (dash-dot) with its ring of radius and
// bearing around the centre; a dot at O when the origin was set by a click.
void DrawBearingTool(OverlayCanvas& c, QPoint origin, QPoint end, bool originSet, const GeoPoint& centre,
                     double radiusNm, double bearing);

}  // namespace overlay
