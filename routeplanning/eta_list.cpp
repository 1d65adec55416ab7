#include "routeplanning/eta_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace routeplanning {

namespace {

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string HoursMinutes(double hours) {
    if (!std::isfinite(hours) || hours < 0) return "--:--";
    const long minutes = std::lround(hours * 60.0);
    char text[24];
    std::snprintf(text, sizeof text, "%ld:%02ld", std::min(minutes / 60, 99999L), minutes % 60);
    return text;
}

std::string Clock(std::time_t at) {
    std::tm t{};
    gmtime_r(&at, &t);
    char text[24];
    std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_hour, t.tm_min);
    return text;
}

}  // namespace

std::time_t EtaList::Shift(int32_t timeZone, int32_t etaTimeZone) const {
    if (timeMode == 1) return static_cast<std::time_t>(timeZone) * 360;
    if (timeMode == 2) return static_cast<std::time_t>(timeZone) * 360 - static_cast<std::time_t>(etaTimeZone) * 3600;
    return 0;
}

void EtaList::Update(const EtaListInput& in) {
    rows_.clear();
    planned_ = in.plannedSpeed;
    const shell::R_typ* route = in.route;
    const int n = route ? std::clamp(route->count, 0, shell::kRouteMaxWaypoints) : 0;
    if (n < 1 || !in.ownValid) return;
    const int first = in.toWaypoint >= 0 && in.toWaypoint < n ? in.toWaypoint : 0;
    const std::time_t shift = Shift(in.timeZone, in.etaTimeZone);
    const auto mark = [&in](int32_t point) { return point != -1 && (point == in.from || point == in.to); };

    EtaRow own;
    own.point = kEtaOwnShip;
    own.cells[kEtaWp] = "Own";
    own.cells[kEtaName] = "Own ship";
    own.cells[kEtaDistance] = "0.00";
    own.cells[kEtaTtg] = HoursMinutes(0);
    own.cells[kEtaTime] = Clock(in.now + shift);
    own.cells[kEtaSpeed] = Format("%.1f", in.sog);
    own.marked = mark(kEtaOwnShip);
    rows_.push_back(own);

    double distance = 0, hours = 0;
    bool timed = true;
    GeoPoint at = in.own;
    for (int i = first; i < n; ++i) {
        const shell::WP_typ& wp = route->wp[i];
        const GeoPoint p{wp.lon, wp.lat};
        double leg = 0;
        RL_InvPosComputation(at, p, &leg, nullptr);
        // The leg into waypoint i is sailed at the speed of the waypoint before it.
        double speed = in.sog;
        if (in.plannedSpeed) {
            const int tenths = i > 0 && route->wp[i - 1].speed ? route->wp[i - 1].speed : route->defaultSpeed;
            speed = tenths / 10.0;
        }
        if (i > first && route->wp[i - 1].delay > 0) hours += route->wp[i - 1].delay / 60.0;
        distance += leg;
        if (speed > 0.05 && std::isfinite(speed))
            hours += leg / speed;
        else
            timed = false;
        EtaRow row;
        row.point = i;
        row.cells[kEtaWp] = std::to_string(i + 1);
        row.cells[kEtaName] = wp.name.substr(0, wp.name.find('\n'));
        row.cells[kEtaDistance] = Format("%.2f", distance);
        row.cells[kEtaTtg] = timed ? HoursMinutes(hours) : "--:--";
        row.cells[kEtaTime] = timed ? Clock(in.now + shift + static_cast<std::time_t>(std::lround(hours * 3600.0)))
                                    : "--/-- --:--";
        row.cells[kEtaSpeed] = speed > 0 ? Format("%.1f", speed) : "-";
        row.marked = mark(i);
        rows_.push_back(std::move(row));
        at = p;
    }
}

}  // namespace routeplanning
