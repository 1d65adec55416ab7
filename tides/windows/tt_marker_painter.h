#pragma once

// The chart tide and stream markers as the overlay paints them: stream
// stations as an arrow in the set's direction with the rate, tide stations
// as a gauge with the present height, and the details box of the marker
// under the mouse.

class QPainter;

namespace tides {

class TTManager;

void PaintTideMarkers(QPainter& painter, const TTManager& manager);

}  // namespace tides
