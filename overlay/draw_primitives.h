#pragma once

// The small drawing operations every overlay painter uses: framed text boxes
// in the overlay and in the small font, a line with a pen style and width,
// the pair of labels beside a leg, and a row of chevrons. Like the canvas
// calls they stand in for, they leave the pen, brush and font as they set
// them; callers that need other settings set them again.

#include <QColor>
#include <QPainter>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "overlay/overlay_canvas.h"

namespace overlay {

// Pen style codes of DrawStyledLine.
enum LineStyle : int { kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3, kDashDotDot = 4 };

// A background or none (clNone).
using Background = std::optional<QColor>;

// Text in "Arial Narrow" bold of the overlay size at (x, y) top-left, on a
// rounded box from (x, y + 2) when there is a background. Width of the text.
int DrawTextBox(QPainter& p, int x, int y, const Background& background, const QString& text, const QColor& colour,
                bool fullHeight, double textScale);
// The same in the small dialog font (8 points, regular, not scaled).
int DrawSmallTextBox(QPainter& p, int x, int y, const Background& background, const QString& text,
                     const QColor& colour);
// Width of a text in the small dialog font.
int SmallTextWidth(const QString& text);
// Width of a text in a font, measured once: the overlay writes the same
// few texts each cycle.
int TextAdvance(const QString& text, const QFont& font);

// A line with pen style code 0..4 (other codes keep the pen's style). A
// patterned line wider than 1 is laid as parallel one-pixel lines.
void DrawStyledLine(QPainter& p, const QColor& colour, int style, int x1, int y1, int x2, int y2, int width);

// Clips segment A-B to the map rectangle as the leg labels and arrows do;
// false when no part of it lies inside.
bool ClipToMapRect(const QRect& mapRect, QPoint a, QPoint b, QPoint* aOut, QPoint* bOut);

// Two texts beside the middle of the visible part of segment A-B. False when
// the segment is shorter than 200 pixels (unless `always`) or not visible.
bool DrawLegLabel(OverlayCanvas& c, const QString& first, const QString& second, bool record, bool always,
                  double course, QPoint a, QPoint b);

// `count` chevrons pointing along `direction` (radians clockwise from north)
// with the tip of the first at (x, y), each 8 pixels further back; count 9:
// one chevron whose direction is already a screen direction.
void DrawDirectionArrows(QPainter& p, int count, double direction, int x, int y, double chartRotation,
                         double textScale);

// The pen of that colour, width and style, set only when it differs from the
// painter's (every pen change costs the raster engine a set-up).
void SetPen(QPainter& p, const QColor& colour, int width = 1, Qt::PenStyle style = Qt::SolidLine);

// A polyline or circle of a width above 1 laid as parallel one-pixel copies
// (the offsets of DrawStyledLine's patterned lines) in the pen's colour and
// style: the raster engine's wide stroker costs several times as much. The
// pen is left one pixel wide.
void DrawWidePolyline(QPainter& p, const QPoint* points, int count, int width);
void DrawWideCircle(QPainter& p, QPoint centre, int radius, int width);

// The crossing point of segments p1-p2 and p3-p4 when they cross properly.
bool SegmentsCross(QPointF p1, QPointF p2, QPointF p3, QPointF p4, QPointF* at);

}  // namespace overlay
