#include "bridge/chart_drawing.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

#include "platform/win/ole_date.h"

namespace bridge {
namespace {

void Arrow(QPainter& p, QPoint from, QPoint to) {
    const double a = std::atan2(double(to.y() - from.y()), double(to.x() - from.x()));
    const QPointF tip(to);
    const QPointF l(tip.x() - 12 * std::cos(a - 0.4), tip.y() - 12 * std::sin(a - 0.4));
    const QPointF r(tip.x() - 12 * std::cos(a + 0.4), tip.y() - 12 * std::sin(a + 0.4));
    p.drawLine(tip, l);
    p.drawLine(tip, r);
}

double Radius(QPoint a, QPoint b) { return std::hypot(double(a.x() - b.x()), double(a.y() - b.y())); }

// A circle as chords no further than half a pixel from it, drawn as
// separate lines: a wide or dashed pen then takes the rasteriser's quick
// path (the dashes run on from chord to chord) instead of the general
// stroker. Only the part of the circle near the canvas is drawn.
void StrokeCircle(QPainter& p, QPointF c, double r) {
    if (!(r > 0) || !std::isfinite(r)) return;
    if (r < 8) {
        p.drawEllipse(c, r, r);
        return;
    }
    // The angles to draw: the whole circle, or, when the canvas is known
    // and the centre lies outside it, only the angles under which the
    // canvas is seen from the centre.
    double first = 0, span = 2 * M_PI;
    if (p.device()) {
        const QRectF canvas = QRectF(0, 0, p.device()->width(), p.device()->height()).adjusted(-4, -4, 4, 4);
        if (!canvas.intersects(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r))) return;
        const QPointF corners[] = {canvas.topLeft(), canvas.topRight(), canvas.bottomLeft(), canvas.bottomRight()};
        double farthest = 0;
        for (const QPointF& k : corners) farthest = std::max(farthest, std::hypot(k.x() - c.x(), k.y() - c.y()));
        if (farthest < r - 2) return;  // the canvas lies wholly inside the circle
        if (!canvas.contains(c)) {
            // Angles (screen, y up) of the corners about the centre; the
            // canvas spans less than half a turn from outside it.
            const double base = std::atan2(-(canvas.center().y() - c.y()), canvas.center().x() - c.x());
            double low = 0, high = 0;
            for (const QPointF& k : corners) {
                const double a = std::remainder(std::atan2(-(k.y() - c.y()), k.x() - c.x()) - base, 2 * M_PI);
                low = std::min(low, a);
                high = std::max(high, a);
            }
            first = base + low;
            span = high - low;
        }
    }
    const double step = 2 * std::acos(1 - 0.5 / r);
    const int n = std::clamp(static_cast<int>(std::ceil(span / step)), 8, 8192);
    QVarLengthArray<QLineF, 256> chords;
    QPointF previous(c.x() + r * std::cos(first), c.y() - r * std::sin(first));
    for (int k = 1; k <= n; ++k) {
        const double a = first + span * k / n;
        const QPointF here(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
        chords.append(QLineF(previous, here));
        previous = here;
    }
    p.drawLines(chords.constData(), static_cast<int>(chords.size()));
}

// The line through a and b across the whole canvas (a and b themselves
// when the canvas is unknown or the points coincide).
QLineF AcrossCanvas(const QPainter& p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    if (!p.device() || (d.x() == 0 && d.y() == 0)) return QLineF(a, b);
    const double w = p.device()->width(), h = p.device()->height();
    double low = -1e300, high = 1e300;
    // Where the line enters and leaves each pair of canvas edges.
    auto clip = [&](double start, double step, double min, double max) {
        if (step == 0) {
            if (start < min || start > max) low = 1, high = 0;
            return;
        }
        double t1 = (min - start) / step, t2 = (max - start) / step;
        if (t1 > t2) std::swap(t1, t2);
        low = std::max(low, t1);
        high = std::min(high, t2);
    };
    clip(a.x(), d.x(), 0, w);
    clip(a.y(), d.y(), 0, h);
    if (low > high) return QLineF(a, b);  // the line misses the canvas: as taken
    return QLineF(a + d * low, a + d * high);
}

// The observation time (" hh:mm" shown as "hhmm") above and the value
// below the middle of the line, placed by its unextended ends.
void LopLabels(QPainter& p, const LopSlotView& view, QPoint a, QPoint f) {
    std::string time = view.time;
    time.erase(std::remove(time.begin(), time.end(), ':'), time.end());
    while (!time.empty() && time.front() == ' ') time.erase(time.begin());
    const QPoint middle = (a + f) / 2 + QPoint(6, 0);
    const QFontMetrics metrics = p.fontMetrics();
    if (!time.empty()) p.drawText(middle + QPoint(0, -metrics.descent() - 2), QString::fromLatin1(time.c_str()));
    if (!view.value.empty()) p.drawText(middle + QPoint(0, metrics.ascent() + 2), QString::fromLatin1(view.value.c_str()));
}

}  // namespace

void DrawLops(QPainter& p, const LopTable& table, const std::array<LopSlotView, kLopSlots>& views,
              const ToScreenFn& toScreen, const ChartColours& colours, bool extend) {
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < kLopSlots; ++i) {
        const LopSlot& s = table.slot[i];
        if (!s.InUse() || !views[i].shown) continue;
        const bool advanced = s.advAnchor.lat != 0;
        const QPoint a = toScreen(advanced ? s.advAnchor : s.anchor), f = toScreen(advanced ? s.advFarPoint : s.farPoint);
        p.setPen(QPen(colours.lop, 2, advanced && s.age > 0 ? Qt::DashLine : Qt::SolidLine));
        if (i < kLopBearingSlots) {
            p.drawLine(extend ? AcrossCanvas(p, a, f) : QLineF(a, f));
            if (s.anchorMark)
                p.drawEllipse(a, 4, 4);
            else
                Arrow(p, f, a);
        } else {
            StrokeCircle(p, QPointF(a), Radius(a, f));
        }
        LopLabels(p, views[i], a, f);
    }
    p.restore();
}

const QStaticText& LabelCache::Get(const QString& text) {
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        // Labels of entries gone from the list are dropped now and then.
        if (texts_.size() > kMaxLabels) texts_.clear();
        QStaticText label(text);
        label.setTextFormat(Qt::PlainText);
        it = texts_.insert(text, label);
    }
    return *it;
}

void DrawBearings(QPainter& p, const BearingList& list, const ToScreenFn& toScreen, const ChartColours& colours,
                  LabelCache* labels) {
    p.save();
    p.setBrush(Qt::NoBrush);
    // A line wholly off the canvas is not drawn; the margin keeps its label and arrow.
    const QRect canvas =
        p.device() ? QRect(0, 0, p.device()->width(), p.device()->height()).adjusted(-200, -40, 200, 40) : QRect();
    const int ascent = labels ? p.fontMetrics().ascent() : 0;
    QPen pen(colours.bearing, 2);
    for (const TBearings& b : list.entries) {
        const QPoint from = toScreen(b.from), to = toScreen(b.to);
        if (!canvas.isEmpty() && !canvas.intersects(QRect(from, to).normalized().adjusted(0, 0, 1, 1))) continue;
        const int width = b.selected ? 4 : 2;
        if (pen.width() != width) pen.setWidth(width);
        p.setPen(pen);
        if (b.lop)
            p.drawEllipse(to, 4, 4);
        else
            Arrow(p, from, to);
        p.drawLine(from, to);
        win::SystemTime st;
        win::DecodeDateTime(b.time, &st);
        char label[48];
        std::snprintf(label, sizeof label, "%02d%02d %s", st.hour, st.minute,
                      b.kind == kBearingAndRange ? "" : b.note.c_str());
        const QPoint at = (from + to) / 2 + QPoint(4, -4);
        if (labels)
            p.drawStaticText(QPointF(at.x(), at.y() - ascent), labels->Get(QString::fromLatin1(label)));
        else
            p.drawText(at, QString::fromLatin1(label));
    }
    p.restore();
}

void DrawLopDrag(QPainter& p, const LopTable& table, int picked, QPoint cursor, const ToScreenFn& toScreen,
                 const ChartColours& colours, bool extend) {
    if (picked < 0 || picked >= kLopSlots || !table.slot[picked].InUse()) return;
    const LopSlot& s = table.slot[picked];
    const QPoint a = toScreen(s.anchor), f = toScreen(s.farPoint);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colours.lop, 2, Qt::DotLine));
    const QPoint moved = f + (cursor - a);  // the line translated so its anchor lies at the cursor
    if (picked < kLopBearingSlots)
        p.drawLine(extend ? AcrossCanvas(p, cursor, moved) : QLineF(cursor, moved));
    else
        StrokeCircle(p, QPointF(cursor), static_cast<int>(Radius(a, f)));
    p.setPen(QPen(colours.lop, 2));
    p.drawEllipse(QPointF(cursor), 4, 4);
    p.restore();
}

void DrawMovingBearing(QPainter& p, const BearingList& list, QPoint cursor, const GeoPoint& cursorGeo,
                       const ToScreenFn& toScreen, const ChartColours& colours) {
    if (list.picked < 0 || list.picked >= static_cast<int>(list.entries.size())) return;
    const TBearings& b = list.entries[static_cast<std::size_t>(list.picked)];
    const QPoint start = toScreen(list.WouldBeStart(b, cursorGeo));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colours.bearing, 2));
    p.drawEllipse(QPointF(cursor), 4, 4);
    p.setPen(QPen(colours.bearing, b.selected ? 4 : 2, Qt::DotLine));
    p.drawLine(cursor, start);
    win::SystemTime st;
    win::DecodeDateTime(b.time, &st);
    char label[48];
    std::snprintf(label, sizeof label, "%02d%02d %s", st.hour, st.minute,
                  b.kind == kBearingAndRange ? "" : b.note.c_str());
    p.drawText((cursor + start) / 2 + QPoint(4, -4), QString::fromLatin1(label));
    p.restore();
}

bool DrawAnchorWatch(QPainter& p, const AnchorWatch& watch, const ToScreenFn& toScreen, const ChartColours& colours) {
    if (watch.mode == 0 || watch.watchRadius <= 0) return false;
    p.save();
    const QPoint c = toScreen(watch.anchor);
    GeoPoint edge = watch.anchor;
    DirPosComputation(watch.anchor, &edge, 0, watch.watchRadius, 0);
    const double r = Radius(c, toScreen(edge));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(watch.alertActive ? colours.alert : colours.anchor, 2, Qt::DashLine));
    StrokeCircle(p, QPointF(c), r);
    p.restore();
    return true;
}

}  // namespace bridge
