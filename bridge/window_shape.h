#pragma once

// The outline of a frameless window from its mask bitmap: every run of
// pixels that is not the transparent colour (each channel within 10 of it)
// becomes a rectangle one pixel high.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <vector>

namespace bridge {

std::vector<QRect> MaskRuns(const QImage& mask, QColor transparent = Qt::white, int tolerance = 10);
// The region of the runs; an empty or missing mask gives an empty region
// (the window keeps its rectangle).
QRegion MaskRegion(const QImage& mask, QColor transparent = Qt::white, int tolerance = 10);

}  // namespace bridge
