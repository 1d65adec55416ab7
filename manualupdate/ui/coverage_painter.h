#pragma once

// Draws the coverage of the selected cells: each cell's rectangle outlined,
// projected and clipped to the view like any object's lines, and its label
// written inside the outline when the outline stayed one piece wide enough
// to hold it. Reads only the immutable snapshot it is given.

#include <QColor>
#include <QPainter>
#include <QRect>

#include "manualupdate/chart_catalogue_model.h"
#include "manualupdate/geometry_assembly.h"

namespace manualupdate::ui {

struct CoverageStyle {
    QColor outline{200, 0, 200};
    QColor text{0, 0, 0};
    bool showNames = true;
};

// What one pass drew: the outlines (cells with a visible part) and the labels.
struct CoverageDrawn {
    int outlines = 0;
    int labels = 0;
};

// `view` the painter's pixels of the chart; `area` the chart's geographic
// rectangle there (cells outside it are not projected at all).
CoverageDrawn PaintCoverage(QPainter& painter, const CoverageSnapshot& coverage, const ScreenProject& project,
                            const QRect& view, const GeoRect& area, const CoverageStyle& style = {});

}  // namespace manualupdate::ui
