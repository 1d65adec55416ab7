#pragma once

// What the main window does with the chart tide and stream markers, over
// its chart through the overlay's viewport interface: after a redraw it
// asks the tide manager for the stations in view; on the manager's notice
// it applies the fetched data and places the markers; it tells which
// marker lies under the mouse (tide markers first) and the lines of its
// details box. The program draws them over the chart. Main
// thread only.

#include <string>
#include <vector>

#include "chart/view/chart_viewport.h"
#include "tides/tt_manager.h"

namespace tides {

// A marker counts as under the mouse less than this many pixels away, across and down.
constexpr int kMarkerHitPixels = 20;

// After a completed redraw of the main view.
bool UpdateMarkersAfterRedraw(TTManager& manager, chart::view::ChartViewport& view, TDateTime now);
// On the manager's notice (kWmTTMapData): apply, place, repaint.
void ApplyMarkerData(TTManager& manager, chart::view::ChartViewport& view);
// Hover: sets or clears the manager's hovered records; true when that changed.
bool HoverMarkers(TTManager& manager, int x, int y);
// The station of the marker at the pixel (tide markers first); empty when none.
std::string MarkerStationAt(const TTManager& manager, int x, int y);
// The lines of the hovered marker's details box; empty when none.
std::vector<std::string> HoverBoxLines(const TTManager& manager);

}  // namespace tides
