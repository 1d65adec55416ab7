#include "bridge/chart_drawing.h"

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

}  // namespace

void DrawLops(QPainter& p, const LopTable& table, const std::array<LopSlotView, kLopSlots>& views,
              const ToScreenFn& toScreen, const ChartColours& colours) {
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < kLopSlots; ++i) {
        const LopSlot& s = table.slot[i];
        if (!s.InUse() || !views[i].shown) continue;
        const bool advanced = s.advAnchor.lat != 0;
        const QPoint a = toScreen(advanced ? s.advAnchor : s.anchor), f = toScreen(advanced ? s.advFarPoint : s.farPoint);
        p.setPen(QPen(colours.lop, 2, advanced && s.age > 0 ? Qt::DashLine : Qt::SolidLine));
        if (i < kLopBearingSlots) {
            p.drawLine(a, f);
            if (s.anchorMark)
                p.drawEllipse(a, 4, 4);
            else
                Arrow(p, f, a);
        } else {
            const double r = Radius(a, f);
            p.drawEllipse(QPointF(a), r, r);
        }
    }
    p.restore();
}

void DrawBearings(QPainter& p, const BearingList& list, const ToScreenFn& toScreen, const ChartColours& colours) {
    p.save();
    p.setBrush(Qt::NoBrush);
    for (const TBearings& b : list.entries) {
        const QPoint from = toScreen(b.from), to = toScreen(b.to);
        p.setPen(QPen(colours.bearing, b.selected ? 4 : 2));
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
        p.drawText((from + to) / 2 + QPoint(4, -4), QString::fromLatin1(label));
    }
    p.restore();
}

void DrawAnchorWatch(QPainter& p, const AnchorWatch& watch, const ToScreenFn& toScreen, const ChartColours& colours) {
    if (watch.mode == 0 || watch.watchRadius <= 0) return;
    p.save();
    const QPoint c = toScreen(watch.anchor);
    GeoPoint edge = watch.anchor;
    DirPosComputation(watch.anchor, &edge, 0, watch.watchRadius, 0);
    const double r = Radius(c, toScreen(edge));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(watch.alertActive ? colours.alert : colours.anchor, 2, Qt::DashLine));
    p.drawEllipse(QPointF(c), r, r);
    p.setPen(QPen(watch.alertActive ? colours.alert : colours.anchor, 2));
    p.drawLine(c + QPoint(0, -8), c + QPoint(0, 8));
    p.drawLine(c + QPoint(-6, -4), c + QPoint(6, -4));
    p.drawArc(QRect(c.x() - 7, c.y() - 2, 14, 12), 180 * 16, 180 * 16);
    p.restore();
}

}  // namespace bridge
