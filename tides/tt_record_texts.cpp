// The texts the records show: times in the chosen time base, zones,
// heights, rates, directions, and the chart marker's hover lines.

#include <cmath>
#include <cstdio>

#include "tides/tt_records.h"

namespace tides {

namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Half the window around the chart data's time in which an event is "now".
constexpr double kEventNow = 1.0 / 96.0;

}  // namespace

std::string TTGetTimeZoneText(const TTTimeBase& base, const TTStation* station, bool force) {
    if (base.timeBase == TTTimeBase::kLocal || force) {
        if (!station) return "+????";
        double z = station->timeZone;
        double a = std::fabs(z);
        std::string text = z >= 0 ? "+" : "-";
        if (a < 10) text += "0";
        text += std::to_string(static_cast<long long>(std::floor(a)));
        text += a == std::floor(a) ? "00" : "30";
        return text;
    }
    return base.timeBase == TTTimeBase::kUtc ? "UTC" : "";
}

std::string TTGetTimeText(const TTTimeBase& base, TDateTime time, const TTStation* station, bool mark, bool withZone) {
    if (time == 0) return {};
    TDateTime t = base.ToDisplayTime(time, station);
    // Minutes of the day, seconds dropped; the fraction counts forwards
    // from midnight also before 1900.
    double fraction = t - std::floor(t);
    long long minutes = static_cast<long long>(std::floor(fraction * 1440.0 + 1e-7));
    if (minutes >= 1440) minutes = 1439;
    if (minutes < 0) minutes = 0;
    char text[8] = {static_cast<char>('0' + minutes / 600),     static_cast<char>('0' + minutes / 60 % 10), ':',
                    static_cast<char>('0' + minutes % 60 / 10), static_cast<char>('0' + minutes % 10),      0};
    std::string out = text;
    if (mark) out += "*";
    if (withZone && station) out += " " + TTGetTimeZoneText(base, station, false);
    return out;
}

std::string TTGetHeightText(double height, bool mark) { return Fixed(height, 1) + "m" + (mark ? "*" : ""); }

std::string TTGetRateText(double rate) { return Fixed(rate, 1) + " kn"; }

std::string TTGetDirectionText(double direction) { return Fixed(direction, 0) + "\xB0"; }

std::string TTStation::GetDisplayZoneText(const TTTimeBase& base) const { return TTGetTimeZoneText(base, this, false); }

std::string TTStation::GetZoneText(const TTTimeBase& base) const { return TTGetTimeZoneText(base, this, true); }

std::string TTTideEvent::GetTimeText(const TTTimeBase& base) const {
    return timeValidity > 0 ? TTGetTimeText(base, time, owner, timeValidity == 2, false) : std::string();
}

std::string TTTideEvent::GetHeightText() const {
    return heightValidity > 0 ? TTGetHeightText(height, heightValidity == 2) : std::string();
}

std::string TTTideEvent::GetText(const TTTimeBase& base) const {
    if (type == 0) return {};
    const bool high = type == 1;
    std::string text;
    if (std::fabs(time - base.mapTime) > kEventNow) {
        text = high ? "Rising" : "Falling";
        if (timeValidity > 0 || heightValidity > 0) text += high ? ", HW" : ", LW";
    } else {
        text = high ? "HW" : "LW";
    }
    if (heightValidity > 0) text += " " + TTGetHeightText(height, heightValidity == 2);
    if (timeValidity > 0) text += " " + TTGetTimeText(base, time, owner, timeValidity == 2, true);
    return text;
}

std::string TTHeightData::GetHeightText() const { return TTGetHeightText(height, false); }

std::string TTHeightData::GetTimeText(const TTTimeBase& base, const TTStation* station, bool withZone) const {
    return TTGetTimeText(base, time, station, false, withZone);
}

std::string TTRateData::GetRateText() const { return TTGetRateText(rate); }

std::string TTRateData::GetDirectionText() const { return TTGetDirectionText(direction); }

std::string TTRateData::GetTimeText(const TTTimeBase& base, const TTStation* station, bool withZone) const {
    return TTGetTimeText(base, time, station, false, withZone);
}

std::string TTMapTideData::GetText(const TTTimeBase& base) const {
    if (!heightPresent) return {};
    return TTGetHeightText(current.height, nextEvent.heightValidity == 2) + ", " +
           TTGetTimeText(base, current.time, owner, false, true);
}

std::string TTMapStreamData::GetText(const TTTimeBase& base) const {
    if (current.rate == 0.0 && current.direction == 0.0) return {};
    return current.GetRateText() + ", " + current.GetDirectionText() + ", " +
           TTGetTimeText(base, current.time, owner, false, true);
}

}  // namespace tides
