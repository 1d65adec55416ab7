#pragma once

// Area patterns and the marks repeated along complex lines (S-52 area
// patterns and complex line styles, drawn in our own shapes).

#include <QBrush>
#include <QColor>
#include <QPointF>
#include <QPen>
#include <QRect>
#include <cstdint>
#include <vector>

#include "platform/chartkernel/render/display_items.h"

class QPainter;

namespace chartkernel {

// A brush of the pattern in a colour, its tile `pixelsPerMm` large; made
// once per thread and reused.
QBrush PatternBrush(AreaPattern pattern, const QColor& colour, float pixelsPerMm);

// The marks of a complex line along one part, a mark every few millimetres;
// with `rows` only the marks that can reach those rows (a strip paints them).
void PaintLineMarks(QPainter& painter, const QPointF* points, uint32_t count, LineMark mark, const QPen& pen,
                    float pixelsPerMm, const QRect* rows = nullptr);

// A line moved sideways by `offset` pixels to the left of its direction
// and by as many to the right (corners mitred within limits): the two
// share their turns, and the right one is the left one's moves taken back.
void OffsetPolylines(const QPointF* points, uint32_t count, double offset, std::vector<QPointF>* left,
                     std::vector<QPointF>* right);

}  // namespace chartkernel
