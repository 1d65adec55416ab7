#pragma once

// The latitude/longitude graticule over the main chart and the scale bar.
// Angles are counted in fifths of an arc-second (18,000 per degree).

#include <QPainter>
#include <cstddef>
#include <cstdint>

#include "chart/view/map_view.h"

namespace chart::view {

// What the main window hands the graticule at each paint.
struct MapGridInputs {
    bool gridLines = false;            // the lat/long grid setting
    bool baseDisplaySelected = false;  // the graticule is off over the base display
    int32_t displayMode = 0;           // drawn only at the first entry
    ClientRect chartArea;              // canvas coordinates of the chart panel
    GeoRect chartAreaGeo{};            // the same area on the chart
    // grid; bar segment and frame below 1:80,000; bar segment from 1:80,000; label.
    uint32_t gridColour = 0;
    uint32_t smallSegment = 0;
    uint32_t largeSegment = 0;
    uint32_t smallFrame = 0;
    uint32_t labelColour = 0;
    QColor windowColour = QColor(255, 255, 255);
};

// Label text of an angle: format 0 degrees and minutes with a decimal, 1
// degrees and whole minutes, 2 degrees only; empty for another format or
// beyond 81 degrees. No hemisphere letter.
void FormatGridAngle(int32_t angle, char* out, size_t outSize, int32_t formatIndex);

// Spacing-table index and label format of a span (fifths of an arc-second).
int32_t GridSpacingIndex(double targetUnits, int32_t lastIndex);
int32_t GridSpacingUnits(int32_t index);
int32_t GridLabelFormat(int32_t index);

// Draws the graticule (when switched on), then the main view's scale bar.
void DrawMapGrid(const MapGridInputs& inputs, MapView* mainView, QPainter& canvas);

}  // namespace chart::view
