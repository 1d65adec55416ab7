#include "overlay/lines_of_position.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

#include "overlay/draw_primitives.h"

namespace overlay {

namespace {

// The line through a and b on the screen cut at the rectangle's edges; false when it misses.
bool AcrossRect(const QRect& r, QPoint a, QPoint b, QPoint* outA, QPoint* outB) {
    const QPointF d = b - a;
    if (d.x() == 0 && d.y() == 0) return false;
    double t0 = -1e9, t1 = 1e9;
    const double pp[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double qq[4] = {a.x() - r.left() * 1.0, r.x() + r.width() - a.x() * 1.0, a.y() - r.top() * 1.0,
                          r.y() + r.height() - a.y() * 1.0};
    for (int n = 0; n < 4; ++n) {
        if (pp[n] == 0) {
            if (qq[n] < 0) return false;
            continue;
        }
        const double t = qq[n] / pp[n];
        if (pp[n] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 >= t1) return false;
    *outA = (QPointF(a) + t0 * d).toPoint();
    *outB = (QPointF(a) + t1 * d).toPoint();
    return true;
}

}  // namespace

void DrawLinesOfPosition(OverlayCanvas& c, LinesOfPosition& lines, int k, int dy, int dx) {
    QPainter& p = c.p;
    const QColor ninfo = c.colours.Of(Token::NINFO);
    const int width = k == 0 ? 2 : 3;
    p.setPen(QPen(ninfo, width));
    p.setBrush(Qt::NoBrush);
    const QPoint offset(dx, dy);
    for (int i = 0; i < 6; ++i) {
        const LopSlot& slot = lines.slot[static_cast<std::size_t>(i + k)];
        if (slot.start.lat == 0 || slot.end.lat == 0 || !lines.shown[static_cast<std::size_t>(i)]) continue;
        const QString value = QString::fromLatin1(lines.values[static_cast<std::size_t>(i)].c_str());
        QString time;
        if (k == 0) {
            std::string t = lines.times[static_cast<std::size_t>(i)];
            if (t.size() >= 4) t.erase(3, 1);  // " hh:mm" becomes " hhmm"
            time = QString::fromLatin1(t.c_str());
        }
        QPoint a = c.ToScreen(slot.start) + offset, b = c.ToScreen(slot.end) + offset;
        double angle = 0;
        if (a != b) angle = std::atan2(b.x() - a.x(), b.y() - a.y()) * 180 / M_PI;
        DrawLegLabel(c, time, value, false, false, angle, b, a);
        p.setPen(QPen(ninfo, width));
        if (i < 3) {
            if (lines.extend) AcrossRect(c.measures.mapRect, a, b, &a, &b);
            DrawStyledLine(p, ninfo, kSolid, b.x(), b.y(), a.x(), a.y(), width);
            if (slot.circleMark) {
                p.drawEllipse(QRect(QPoint(a.x() - 4, a.y() - 4), QPoint(a.x() + 3, a.y() + 3)));
            } else {
                DrawDirectionArrows(p, 1, deg2rad(slot.bearing), a.x(), a.y(), c.measures.chartRotation,
                                    c.measures.textScale);
            }
            if (k == 6) {
                c.dirty.Add(a.x() - 6, a.y() - 20, a.x() + 20, a.y() + 6);
                c.dirty.Add(b.x() - 2, b.y() - 20, b.x() + 20, b.y() + 2);
                if (!value.isEmpty())
                    c.dirty.Add(std::max(a.x() - 6, b.x() - 2), a.y() - 20,
                                QFontMetrics(p.font()).horizontalAdvance(value) + std::max(a.x() + 20, b.x() + 20),
                                a.y() + 6);
            }
        } else {
            const int r = static_cast<int>(std::hypot(b.x() - a.x(), b.y() - a.y()));
            p.drawEllipse(a, r, r);
            if (k == 6) c.dirty.Add(a.x() - r, a.y() - r, a.x() + r, a.y() + r);
        }
        lines.screenStart[static_cast<std::size_t>(i + k)] = a - offset;
        lines.screenEnd[static_cast<std::size_t>(i + k)] = b - offset;
    }
}

}  // namespace overlay
