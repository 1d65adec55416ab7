#include "userobjects/raster_lines.h"

#include <QPainter>
#include <QPen>
#include <QRect>

#include <cstdint>

namespace userobjects {

namespace {

// Laying down a picture three times costs about as much per pixel as the
// stroker spends per leg over some 60 pixels: a line whose bounds hold more
// pixels per point than this is stroked.
constexpr int64_t kScratchPixelsPerPoint = 64;

// Room around a line's points for the stroker's end pixels and the copies
// one pixel right and down.
constexpr int kScratchMargin = 2;

}  // namespace

bool PlainRaster(const QPainter& p) {
    if (p.testRenderHint(QPainter::Antialiasing) || p.pen().color().alpha() != 255 || p.opacity() != 1.0 ||
        p.transform().type() != QTransform::TxNone || p.hasClipping() ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || !p.device() ||
        p.device()->devType() != QInternal::Image)
        return false;
    const QImage::Format format = static_cast<const QImage*>(p.device())->format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

void WideLinePainter::Draw(QPainter& p, const QPolygon& line) {
    const QPen pen = p.pen();
    if (pen.width() <= 1) {
        p.drawPolyline(line);
        return;
    }
    QPen thin = pen;
    thin.setWidth(1);
    p.setPen(thin);
    if (!DrawFromScratch(p, line)) {
        QPolygon shifted = line;
        p.drawPolyline(shifted);
        shifted.translate(1, 0);
        p.drawPolyline(shifted);
        shifted.translate(-1, 1);
        p.drawPolyline(shifted);
    }
    p.setPen(pen);
}

// The stroker's pixels of a leg depend only on its ends, not on where it
// lies: a line stroked once into a transparent picture and laid down at the
// three places gives the three passes' pixels while the stroker cuts none
// of them at the canvas's edge.
bool WideLinePainter::DrawFromScratch(QPainter& p, const QPolygon& line) {
    if (line.size() < 2 || !PlainRaster(p)) return false;
    const QRect bounds =
        line.boundingRect().adjusted(-kScratchMargin, -kScratchMargin, kScratchMargin + 1, kScratchMargin + 1);
    const QImage& canvas = *static_cast<const QImage*>(p.device());
    if (!canvas.rect().contains(bounds)) return false;
    if (int64_t{bounds.width()} * bounds.height() > kScratchPixelsPerPoint * line.size()) return false;
    if (scratch_.width() < bounds.width() || scratch_.height() < bounds.height())
        scratch_ = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    const QRect area(QPoint(0, 0), bounds.size());
    {
        QPainter s(&scratch_);
        s.setCompositionMode(QPainter::CompositionMode_Source);
        s.fillRect(area, Qt::transparent);
        s.setCompositionMode(QPainter::CompositionMode_SourceOver);
        s.setRenderHints(p.renderHints());
        s.setPen(p.pen());
        s.drawPolyline(line.translated(-bounds.topLeft()));
    }
    for (const QPoint shift : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1)})
        p.drawImage(bounds.topLeft() + shift, scratch_, area);
    return true;
}

// On a plain raster the two outlines are a 7x7 ring two pixels thick, filled
// as four bands far faster than the outlines are stroked. The stroker cuts
// outlines at the canvas's edge in its own way, so squares near it are
// stroked.
void DrawWaypointSquares(QPainter& p, const QVector<QPoint>& centres) {
    const QRect inside =
        PlainRaster(p) ? static_cast<const QImage*>(p.device())->rect().adjusted(4, 4, -4, -4) : QRect();
    QVector<QRect> bands, outlines;
    bands.reserve(centres.size() * 4);
    for (const QPoint& c : centres) {
        const int x = c.x(), y = c.y();
        if (inside.contains(c)) {
            bands.push_back(QRect(x - 3, y - 3, 7, 2));
            bands.push_back(QRect(x - 3, y + 2, 7, 2));
            bands.push_back(QRect(x - 3, y - 1, 2, 3));
            bands.push_back(QRect(x + 2, y - 1, 2, 3));
        } else {
            outlines.push_back(QRect(x - 3, y - 3, 6, 6));
            outlines.push_back(QRect(x - 2, y - 2, 4, 4));
        }
    }
    if (!outlines.isEmpty()) p.drawRects(outlines);
    if (bands.isEmpty()) return;
    const QPen pen = p.pen();
    const QBrush brush = p.brush();
    p.setPen(Qt::NoPen);
    p.setBrush(pen.color());
    p.drawRects(bands);
    p.setPen(pen);
    p.setBrush(brush);
}

}  // namespace userobjects
