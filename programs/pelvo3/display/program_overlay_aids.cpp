// The overlay's measuring aids and weather drawings in the running program:
// the direction-finder bearing, the parallel index line while it is placed,
// the weather-coloured legs of the weather window and of the weather-routing
// results, and the INT 1 north arrow.

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <utility>

#include "mainwindow/main_window.h"
#include "overlay/bearing_lines.h"
#include "overlay/draw_primitives.h"
#include "overlay/chart_layer_drawings.h"
#include "overlay/index_line.h"
#include "overlay/weather_drawings.h"
#include "interaction/ui/position_dialog.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/context/program_routing_results.h"
#include "sensors/own_ship.h"
#include "userobjects/store_geo.h"
#include "weather/ui/weather_window.h"
#include "weatherrouting/sw_routing_manager.h"
#include "weatherrouting/ui/sw_routing_window.h"

namespace pelvo3 {

void ProgramOverlay::DrawReceivedBearing(overlay::OverlayCanvas& c) {
    const sensors::OwnShipState& own = context_.records.ownShip;
    // The age counts down from 10 each second; 255 marks no bearing.
    if (own.dfBearingAge == 255 || own.dfBearingAge < 1) return;
    overlay::BearingLineInputs in;
    in.ownScreen = ship_.screen;
    in.receivedValid = true;
    in.receivedBearing = own.dfBearing;
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    if (interaction) {
        const interaction::InteractionState& s = interaction->State();
        // While the calculator takes a bearing line through a point, the
        // bearing is drawn from that point, turned round.
        in.receivedFromAnchor = s.lopPointStep >= 7 && s.lopPointStep <= 9;
        in.anchorScreen = c.ToScreen(s.anchorGeo);
    }
    if (!in.receivedFromAnchor && !ship_.known) return;
    overlay::DrawReceivedBearing(c, in);
}

void ProgramOverlay::DrawIndexLine(overlay::OverlayCanvas& c) {
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    if (!interaction) return;
    interaction::InteractionState& s = interaction->State();
    const int mode = s.indexLineMode;
    const int lastMode = std::exchange(indexLineMode_, mode);
    if (mode != 1 && mode != 2) return;
    overlay::IndexLineInputs in;
    in.mode = mode;
    in.cursorGeo = s.cursorGeo;
    in.thinLine = interaction->ButtonDown("btnR2");
    if (mode == 1) {
        const shell::R_typ* route = s.editedRoute;
        if (!route || s.insertLeg < 0 || s.insertLeg >= std::min(route->count, shell::kRouteMaxWaypoints)) return;
        in.course = s.pickedLegCourse;
        // The waypoint lies on its own leg: the distance off the leg is measured from it.
        const shell::WP_typ& wp = route->wp[s.insertLeg];
        in.legReference = GeoPoint{wp.lon, wp.lat};
    } else {
        const userobjects::ObjectRecord& line = s.picked;
        in.first = GeoPoint{userobjects::FromStoreUnits(line.lon1), userobjects::FromStoreUnits(line.lat1)};
        in.second = GeoPoint{userobjects::FromStoreUnits(line.lon2), userobjects::FromStoreUnits(line.lat2)};
        const shell::R_typ* route = nullptr;
        const shell::R_typ* candidates[] = {s.editedRoute, &context_.records.primaryRoute, &context_.records.secondaryRoute};
        for (const shell::R_typ* r : candidates)
            if (r && r->routeId != 0 && r->routeId == line.time) {
                route = r;
                break;
            }
        if (route) in.course = overlay::IndexLineCourse(*route, line.style, s.routeForward);
        // The end nearer the pick follows the cursor from then on.
        if (lastMode != 2) {
            const QPoint a = c.ToScreen(in.first), b = c.ToScreen(in.second);
            const QPoint at(s.cursorPoint.x, s.cursorPoint.y);
            indexEndSelector_ = (a - at).manhattanLength() <= (b - at).manhattanLength() ? 1 : 2;
        }
        in.endSelector = indexEndSelector_;
    }
    const overlay::IndexLineEnds ends = overlay::IndexLineGeometry(in, c.measures.pixelsPerNm);
    QPoint anchorScreen, secondScreen;
    overlay::DrawIndexLine(c, in, ends, &anchorScreen, &secondScreen);
    // The click that completes the line stores these ends.
    s.anchorGeo = ends.anchor;
    s.secondGeo = ends.second;
    s.anchorScreen = interaction::ScreenPoint{anchorScreen.x(), anchorScreen.y()};
}

void ProgramOverlay::DrawWeatherLegs(overlay::OverlayCanvas& c) {
    std::vector<overlay::WeatherLegPoint>& points = weatherLegPoints_;
    const auto draw = [&](const std::vector<weather::TWRoutePoint>& from) {
        if (from.size() < 2) return;
        points.clear();
        for (const weather::TWRoutePoint& p : from) points.push_back({p.position, p.alarmState});
        overlay::DrawWeatherLegs(c, points);
    };
    // The secondary route first, as the chart layer draws its routes.
    for (int route : {2, 1}) {
        const shell::R_typ& r = route == 1 ? context_.records.primaryRoute : context_.records.secondaryRoute;
        if (r.routeId == 0) continue;
        // The weather found along the route by the weather window.
        if (window_) {
            if (!weatherWindow_) weatherWindow_ = window_->findChild<weather::WeatherWindow*>();
            if (weatherWindow_ && weatherWindow_->isVisible()) draw(weatherWindow_->routePoints(route));
        }
        // A weather-routing result for this route slot.
        RoutingResults* routing = context_.weatherRouting;
        SWRouting::ui::SWRoutingWindow* dialog = routing ? routing->window() : nullptr;
        SWRouting::SWRoutingManager* manager = routing ? routing->manager() : nullptr;
        if (dialog && manager && dialog->IsEnabled() && dialog->isVisible()) {
            if (const auto* result = manager->GetRoutePoints(route)) draw(*result);
        }
    }
}

void ProgramOverlay::DrawNorthArrow(overlay::OverlayCanvas& c) {
    if (context_.records.settings.presMode != 1) return;
    c.p.save();
    c.p.setPen(c.colours.Of(overlay::Token::NINFO));
    overlay::DrawNorthArrow(c);
    c.p.restore();
    c.dirty.Add(0, 0, 100, 100);
}

void ProgramOverlay::DrawHoveredLabel(overlay::OverlayCanvas& c) {
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    if (!interaction) return;
    const int index = interaction->State().hoveredInfoLabel;
    if (index < 0 || index >= static_cast<int>(infoLabels_.size())) return;
    const overlay::InfoLabel& label = infoLabels_[static_cast<std::size_t>(index)];
    const QString text = QString::fromLatin1(label.text.data(), static_cast<qsizetype>(label.text.size()));
    c.p.save();
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPointSize(std::max(1, c.measures.OverlayPointSize()));
    font.setBold(true);
    c.p.setFont(font);
    const QFontMetrics metrics(font);
    const int hw = metrics.horizontalAdvance(text) / 2, hh = metrics.height() / 2;
    overlay::DrawTextBox(c.p, label.x - hw - 2, label.y - hh, QColor(Qt::white), text,
                         c.colours.Of(overlay::Token::NINFO), false, c.measures.textScale);
    c.p.restore();
    c.dirty.Add(label.x - hw - 9, label.y - hh - 5, label.x + hw + 1, label.y + hh + 5);
}

void ProgramOverlay::DrawPickedPosition(overlay::OverlayCanvas& c) {
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    if (!interaction) return;
    const auto shown = [](const QWidget* w) { return w && w->isVisible(); };
    const bool calculator = context_.windows && context_.windows->IsRegistered(bridgewindow::kCalculator) &&
                            shown(context_.windows->Find(bridgewindow::kCalculator));
    if (!shown(interaction->PositionDialog()) && !calculator) return;
    const GeoPoint& at = interaction->Position().pickedPosition;
    if (at.lat == 0 && at.lon == 0) return;
    overlay::DrawPickedPositionCross(c, c.ToScreen(at));
}

}  // namespace pelvo3
