#pragma once

// Draws the coverage of the selected cells: each cell's rectangle outlined
// and its name inside, through a projection from chart positions to the
// painter's pixels. Reads only the immutable snapshot it is given.

#include <QPainter>
#include <functional>

#include "manualupdate/chart_catalogue_model.h"

namespace manualupdate::ui {

using Project = std::function<QPointF(const GeoPoint&)>;

void PaintCoverage(QPainter& painter, const CoverageSnapshot& coverage, const Project& project);

}  // namespace manualupdate::ui
