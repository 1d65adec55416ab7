// The active route drawn straight from the route record, and the labels of
// stored objects and route waypoints.

#include <QPainter>

#include <algorithm>
#include <cstdio>

#include "chart/view/chart_viewport.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/overlay_painters.h"
#include "userobjects/text_forms.h"

namespace userobjects {

namespace {

void WarningMarks(OverlayPainters& painters, QPainter& p, int x, int y, bool given) {
    const int style = given ? 3 : 1;
    painters.DrawMarkSymbol(p, 10, 1, x + 10, y - 10, style);
    painters.DrawMarkSymbol(p, 10, 1, x - 10, y - 10, style);
    painters.DrawMarkSymbol(p, 10, 1, x - 10, y + 10, style);
    painters.DrawMarkSymbol(p, 10, 1, x + 10, y + 10, style);
}

}  // namespace

std::string WaypointLabelText(const shell::R_typ* route, int number) {
    std::string label = "W " + std::to_string(number);
    if (route && number >= 1 && number <= route->count && !route->wp[number - 1].name.empty()) label += " (!)";
    return label;
}

void UserObjectPainter::DrawActiveRoute(QPainter* canvas) {
    shell::R_typ* route = env.active;
    if (!route) return;
    shell::R_typ& r = *route;
    const int count = std::clamp(r.count, 0, shell::kRouteMaxWaypoints);
    for (int i = 0; i < count; ++i) shell::geometry::ComputeWheelOver(&r, i, env.turn);
    shell::geometry::RouteFlagOpenWaypoint(&r);
    for (int i = 0; i < count; ++i) shell::geometry::ComputeLegLength(&r, i);
    if (env.waypointGridChanged) env.waypointGridChanged();
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        if (ToScreen(shell::ChartPoint{r.wp[i].lon, r.wp[i].lat}, &x, &y)) {
            r.wp[i].screenX = x;
            r.wp[i].screenY = y;
        }
    }
    if (!canvas) return;
    const bool primary = route == env.primary;
    const QColor colour = SlotColour(primary ? kSlotPrimaryRoute : kSlotSecondaryRoute);
    const RouteMarks& m = env.marks;
    for (int i = 0; i < count; ++i) {
        shell::WP_typ& wp = r.wp[i];
        bool leg = i < count - 1;
        if (r.mode == 2 && i >= m.placedWaypoints - 2) leg = false;
        if (r.mode == 3 && m.movedWaypoint >= 0 && i >= m.movedWaypoint - 3 && i <= m.movedWaypoint) leg = false;
        if (leg) {
            const bool declined =
                !(wp.legMode == 1 && (r.mode == 2 || r.mode == 3) && painters_.DrawGreatCircleLeg(*canvas, r, i));
            if (declined) painters_.DrawRouteLegs(*canvas, r, i, colour);
        }
        const int x = wp.screenX, y = wp.screenY;
        if (InMap(x, y) && i != m.movedWaypoint) {
            int label = i;
            if (primary && i == m.etaWaypoint) {
                label = i + 2000;
            } else if (primary && (i == m.etaList[0] || i == m.etaList[1])) {
                label = i + 1000;
            }
            store_.ObjectBuffer = ObjectRecord{};
            store_.ObjectBuffer.type = kRoute;
            store_.ObjectBuffer.id = r.routeId;
            DrawObjectLabel(canvas, x - 6, label + 1, y - 12);
            if (wp.warnMode != 0) {
                if (i < m.toWaypoint - 1) wp.criticalPoint = 1;
                const bool given = wp.criticalPoint != 0;
                if (!(given && i == m.warningWaypoint)) WarningMarks(painters_, *canvas, x, y, given);
            }
        }
    }
    if (r.mode != 1) return;
    for (int k = 0; k < r.criticalPointCount && shell::kFirstCriticalPointSlot + k < shell::kRouteSlots; ++k) {
        shell::WP_typ& cp = r.wp[shell::kFirstCriticalPointSlot + k];
        if (cp.warnMode == 0) continue;
        int x = 0, y = 0;
        if (!ToScreen(shell::ChartPoint{cp.lon, cp.lat}, &x, &y) || !InMap(x, y)) continue;
        cp.screenX = x;
        cp.screenY = y;
        painters_.DrawMarkSymbol(*canvas, 25, 1, x, y, 1);
        const int anchor = cp.index;
        const bool behind = r.wp[0].forward ? anchor <= m.toWaypoint : anchor < m.toWaypoint;
        if (behind && m.toWaypoint >= 0) cp.criticalPoint = 1;
        const bool given = cp.criticalPoint != 0;
        if (!(given && shell::kFirstCriticalPointSlot + k == m.warningWaypoint)) WarningMarks(painters_, *canvas, x, y, given);
    }
}

void UserObjectPainter::DrawObjectLabel(QPainter* canvas, int x, int n, int y) {
    if (!canvas) return;
    if (n < 0 && env.zoomLevel > 14) return;
    int width = env.mapRect.right(), height = env.mapRect.bottom();
    if (env.view) {
        const chart::view::ClientRect area = env.view->ScreenArea();
        width = area.Width();
        height = area.Height();
    }
    if (x < -50 || x > width || y < 0 || y > height) return;
    const ObjectRecord& o = store_.ObjectBuffer;
    std::string text;
    if (n < 0) {
        text = o.type == kTrack && !env.tracks.showNames ? std::string() : o.Name();
        const bool dated = (o.type == kTrack && env.tracks.showNames) || (o.type == kSymbol && env.objects.showTime);
        if (text.empty() && dated) {
            int year = 0, month = 0, day = 0;
            if (LocalParts(o.time, &year, &month, &day, nullptr, nullptr)) {
                char date[16];
                std::snprintf(date, sizeof date, "%02d/%02d-%02d", day, month, year % 100);
                text = date;
            } else {
                text = "---";
            }
        }
        if (o.type != kRoute && store_.HasInfo(o.id, 0)) text = text.empty() ? "(!)" : text + " (!)";
    } else {
        text = std::to_string(n);
    }
    if (text.empty()) return;
    canvas->save();
    if (o.type == kRoute) {
        if (n < 0) {
            canvas->restore();
            return;
        }
        const shell::R_typ* route = env.active;
        const bool primary = route && route == env.primary;
        if (n >= 2000) {
            painters_.DrawTextBox(*canvas, x, y, "ETA", SlotColour(primary ? kSlotPrimaryRoute : kSlotSecondaryRoute));
            canvas->restore();
            return;
        }
        const bool highlight = n >= 1000;
        const int number = highlight ? n - 1000 : n;
        const std::string label = WaypointLabelText(route, number);
        const QColor colour = SlotColour(primary ? kSlotPrimaryRoute : kSlotSecondaryRoute);
        canvas->setPen(QPen(highlight ? SlotColour(kSlotHighlight) : colour, 3));
        if (primary && env.marks.toWaypoint >= 0 && number == env.marks.toWaypoint + 1)
            canvas->drawEllipse(QRect(QPoint(x - 6, y), QPoint(x + 18, y + 24)));
        if (!(env.weatherWindowsVisible && env.zoomLevel >= 16)) {
            canvas->drawEllipse(QRect(QPoint(x - 2, y + 4), QPoint(x + 14, y + 20)));
            canvas->setPen(colour);
            canvas->drawText(x + 11, y - 15, QString::fromLatin1(label.c_str()));
        }
    } else {
        canvas->setPen(SlotColour(kSlotLabel));
        canvas->drawText(x, y - 5, QString::fromLatin1(text.c_str()));
    }
    canvas->restore();
}

}  // namespace userobjects
