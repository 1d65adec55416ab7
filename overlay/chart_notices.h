#pragma once

// Chart-layer drawings of other windows' data: the search-and-rescue
// dialog's search grids and the NAVTEX messages' position markers.

#include <span>

#include "overlay/overlay_canvas.h"
#include "shell/navtex_types.h"

namespace overlay {

struct SearchGridSet {
    GeoPoint origin;
    int spacingTenths = 0;  // track spacing, 0.1 NM
    double direction = 0;   // degrees
};

// 16 rows along the direction by 11 columns across it, cells numbered 1 to 176.
void DrawSearchGrid(OverlayCanvas& c, const SearchGridSet& set);

// The "MSI" box centred on (x, y) in the colour; filled with the window
// colour when highlighted.
void DrawMsiBox(OverlayCanvas& c, int x, int y, bool highlight, const QColor& colour);
// One message's markers (its listed positions, or its main position); the
// listed positions' screen points are kept in the message. The message's
// show flag is `flag4`.
void DrawNavtexMessage(OverlayCanvas& c, shell::navtexmsgtyp& message, bool highlight);
// Whether the NAVTEX positions are on the chart: the setting show_navtex on,
// the NAVTEX button down, and the zoom step below 18 or the NAVTEX window
// hidden (the window shows its own message at close range).
bool NavtexMarkersShown(bool setting, bool buttonDown, int zoomLevel, bool windowVisible);
// All markers: read messages first in grey, then unread and kept ones in
// colour, the one selected in the NAVTEX window (-1 none) last, highlighted.
void DrawNavtexMarkers(OverlayCanvas& c, std::span<shell::navtexmsgtyp> store, int selected);

}  // namespace overlay
