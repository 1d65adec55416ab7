#pragma once

// Symbols of targets that are not plain vessels or radar echoes: AIS aids to
// navigation with their state label and topmark, the search-and-rescue
// vessel and aircraft, and the navigation-light marks of a vessel at dusk
// and night. They draw with the pen the caller left unless stated.

#include <QColor>
#include <QPainter>
#include <QPoint>

#include <array>
#include <optional>

#include "overlay/overlay_canvas.h"

namespace overlay {

// AtoN state bits: 0 and 1 both set missing, 1 off position, 2 unlit, 3 racon error.
// The state label written for the bits, or empty.
const char* AtonStateLabel(int bits);
void DrawAtonSymbol(OverlayCanvas& c, int x, int y, bool highlighted, int bits, int type);
void DrawSarVesselSymbol(QPainter* p, QPoint centre, double size, double direction);
void DrawSarAircraftSymbol(QPainter* p, QPoint centre, double pixelsPerMetre, double direction);
// Lights at four places along the axis (direction in degrees on the
// screen); an empty colour is no light.
void DrawShipLights(OverlayCanvas& c, QPoint centre, double direction,
                    const std::array<std::optional<QColor>, 4>& colours);

}  // namespace overlay
