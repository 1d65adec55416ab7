#include "mainwindow/commands/eta_panel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "shell/text/text_formats.h"
#include "mainwindow/commands/typed_number.h"

namespace mainwindow::etapanel {

namespace {

constexpr double kMinute = 1.0 / 1440.0;
constexpr double kQuarter = 1.0 / 96.0;

double LegsBetween(const RouteView& r, int from, int to) {
    double sum = 0;
    for (int i = std::max(from, 0); i < to && i < static_cast<int>(r.legs.size()); ++i)
        sum += r.legs[static_cast<std::size_t>(i)];
    return sum;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

}  // namespace

std::optional<double> Distance(const RouteView& r, int from, int to) {
    if (from < 0 || to < 0) return std::nullopt;
    if (from == kShip && to == kShip) return std::nullopt;
    if (from == kShip) {
        if (to < r.current) return std::nullopt;
        return kDistanceAllowance + r.distanceToCurrent + LegsBetween(r, r.current, to);
    }
    if (to == kShip) {
        // From a waypoint behind the ship: the legs up to the current
        // waypoint less what is still to go to it.
        if (from >= r.current) return std::nullopt;
        return kDistanceAllowance + LegsBetween(r, from, r.current) - r.distanceToCurrent;
    }
    return kDistanceAllowance + LegsBetween(r, from, to);
}

std::string PointName(int point) {
    if (point == kShip) return "Ship";
    if (point < 0) return "---";
    return "WP" + std::to_string(point + 1);
}

double SpeedOfPosition(int tenths) { return tenths <= 0 ? kLeastSpeed : tenths * 0.1; }

std::optional<double> EtaAt(const RouteView& r, int point, double speed, double now, int timeBase,
                            int timeZoneSteps, int etaZoneHours) {
    if (!r.monitoring || point == kShip || point < r.current) return std::nullopt;
    const int start = r.waypointSwitched ? r.current - 1 : r.current;
    const double distance = r.distanceToCurrent + LegsBetween(r, start, point);
    double eta = now + distance / std::max(speed, kLeastSpeed) / 24.0;
    if (timeBase == 1 || timeBase == 2) eta += timeZoneSteps * 10.0 / 1440.0;
    if (timeBase == 2) eta -= etaZoneHours / 24.0;
    return eta;
}

std::string SpeedToGoText(std::optional<double> distance, double etd, double eta) {
    const double hours = (eta - etd) * 24.0;
    if (!distance || etd <= 0 || eta <= 0 || hours < 1.0 / 60.0) return "---";
    const double speed = *distance / hours;
    if (speed > 50.0) return "> 50.0 kn";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f kn", speed);
    return text;
}

StgTtg SpeedToGoTimeToGo(std::optional<double> distance, double etd, double eta, double sog, double stg) {
    StgTtg r;
    if (sog > stg)
        r.label = "Min STG";
    else if (std::fabs(sog - stg) >= 0.1 - 1e-9)
        r.label = "Max STG";
    else
        r.label = "STG";
    r.keep = "---";
    const double hours = (eta - etd) * 24.0;
    if (etd <= 0 || eta <= 0 || hours < 1.0 / 60.0 || !distance || std::fabs(sog - stg) < 0.1 - 1e-9) return r;
    const double keep = (*distance - stg * hours) / (sog - stg);
    if (keep < 1.0 / 60.0) return r;
    if (keep >= 2400.0) {
        r.keep = "> 100 days";
        return r;
    }
    r.keep = Trimmed(shell::text::FormatTimeToGo(static_cast<float>(keep), 1.0f, true));
    return r;
}

double QuarterHourForward(double t, double now) {
    if (t <= 0) t = now;
    return std::floor(t * 96.0 + 1e-9) / 96.0 + kQuarter;
}

double QuarterHourBack(double t, double now) {
    if (t <= 0) t = now;
    return std::ceil(t * 96.0 - 1e-9) / 96.0 - kQuarter;
}

std::optional<int> ParseSpeedEdit(const std::string& typed) {
    const auto value = commands::ReadTypedNumber(typed, {"kn"});
    if (!value) return std::nullopt;
    return static_cast<int>(std::floor(10.0 * *value + 1e-9));
}

int PageHeight(Page page) {
    switch (page) {
        case Page::kEta: return 85;
        case Page::kSpeedToGo: return 107;
        case Page::kEntry: return 106;
        case Page::kStgTtg: return 108;
    }
    return 85;
}

bool StgTtgAllowed(const RouteView& r, int from, int to) {
    return r.monitoring && from == kShip && to >= r.current;
}

Page NextPage(Page shown, const RouteView& r, int from, int to) {
    switch (shown) {
        case Page::kEta: return Page::kSpeedToGo;
        case Page::kSpeedToGo: return StgTtgAllowed(r, from, to) ? Page::kStgTtg : Page::kEta;
        case Page::kStgTtg: return Page::kEta;
        case Page::kEntry: return Page::kEntry;
    }
    return Page::kEta;
}

std::string EtaBaseLabel(int timeBase, int etaZoneHours) {
    if (timeBase == 1) return "ETA (UTC):";
    if (timeBase == 2) {
        char text[24];
        std::snprintf(text, sizeof text, etaZoneHours < 0 ? "ETA (%d):" : "ETA (+%d):", etaZoneHours);
        return text;
    }
    return "ETA:";
}

}  // namespace mainwindow::etapanel
