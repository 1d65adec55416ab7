#include "tides/tt_wp_tide_panel.h"

#include <cmath>
#include <cstdio>

#include "platform/win/ole_date.h"
#include "tides/tt_data.h"

namespace tides {

namespace {

constexpr double kMinutesPerDay = 1440.0;

void DateAndTime(TDateTime t, std::string* date, std::string* time) {
    win::SystemTime st;
    if (!win::DecodeDateTime(t, &st)) {
        *date = "--.--";
        *time = "--:--";
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d", st.day % 100, st.month % 100);
    *date = text;
    std::snprintf(text, sizeof text, "%02d:%02d", st.hour % 100, st.minute % 100);
    *time = text;
}

}  // namespace

std::string WpTideSpeedText(double distance, TDateTime base, TDateTime target) {
    if (!(distance > 0) || base > target) return "--.- kn";
    const double hours = (target - base) * 24.0;
    const double speed = hours > 0 ? distance / hours : 0;
    if (speed > 99) return "> 99 kn";
    if (speed == 0) return "--.- kn";
    char text[24];
    std::snprintf(text, sizeof text, "%.1f kn", speed);
    return text;
}

TTWpTidePanel ComputeWpTidePanel(const TTSafeInterval& selected, const TTWpTideRoute& route, int shipZone,
                                 TDateTime now, bool panelShown) {
    TTWpTidePanel panel;
    const int w = selected.waypointIndex;
    const bool onRoute = route.inUse && route.operationState < 2 && w < route.waypointCount;
    if (!(selected.selected && w >= 0)) return panel;
    if (!onRoute) {
        panel.dropSelection = panelShown;
        return panel;
    }
    panel.shown = true;
    panel.caption = "WP " + std::to_string(w + 1) + " Tide window";

    // The window in ship time, the clock's time.
    const double zone = shipZone * 10.0 / kMinutesPerDay;
    const TDateTime start = selected.start - zone, end = selected.end - zone;
    DateAndTime(start, &panel.startDate, &panel.startTime);
    DateAndTime(end, &panel.endDate, &panel.endTime);

    const TDateTime base = now + route.timeDays;
    panel.startSpeed = WpTideSpeedText(route.distance, base, start);
    panel.endSpeed = WpTideSpeedText(route.distance, base, end);

    if (!(route.etaSpeed > 0)) return panel;
    const TDateTime eta = base + route.distance / route.etaSpeed / 24.0;
    DateAndTime(eta, &panel.etaDate, &panel.etaTime);
    panel.etaUtc = eta + zone;
    using Box = TTWpTidePanel::Box;
    if (eta < start)
        panel.order = {Box::kEta, Box::kStart, Box::kEnd};
    else if (eta > end)
        panel.order = {Box::kStart, Box::kEnd, Box::kEta};
    if (eta < start || eta > end)
        panel.etaColours = TTWpTidePanel::EtaColours::kOutside;
    else if (std::fabs(eta - start) < std::fabs(eta - end))
        panel.etaColours = TTWpTidePanel::EtaColours::kNearStart;
    return panel;
}

}  // namespace tides
