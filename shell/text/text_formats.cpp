#include "shell/text/text_formats.h"

#include "platform/geodesy/geodesy.h"
#include "shell/text/shared_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace shell::text {

namespace {

constexpr char kDegreeSign = '\xB0';

// Whole degrees and minutes of |degrees| as the NMEA field prints them,
// minutes of 59.9995 and more carried into the degrees.
void SplitDegrees(double degrees, int& whole, double& minutes) {
    degrees = std::fabs(degrees);
    const double floorDegrees = std::floor(degrees);
    whole = static_cast<int>(floorDegrees);
    minutes = (degrees - floorDegrees) * 60.0;
    char check[32];
    std::snprintf(check, sizeof check, "%06.3f", minutes);
    if (std::strcmp(check, "60.000") == 0) {
        ++whole;
        minutes = 0.0;
    }
}

// Hours, minutes, seconds and days of a time to go, as both forms show them.
struct TimeToGoParts {
    bool known = false;
    float hoursTotal = 0.0f;  // distance / speed
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// Above this many hours (about 114 years) the time is shown as unknown: the
// parts would not fit the integers they are printed from.
constexpr float kLongestTimeToGoHours = 1.0e6f;

TimeToGoParts SplitTimeToGo(float distance, float speed) {
    TimeToGoParts parts;
    if (!(speed > 0.0f)) return parts;
    const float t = distance / speed;
    if (!std::isfinite(t) || std::fabs(t) > kLongestTimeToGoHours) return parts;
    parts.known = true;
    parts.hoursTotal = t;
    int hours = static_cast<int>(t);
    const int totalMinutes = static_cast<int>(t * 60.0f);
    parts.minutes = totalMinutes - hours * 60;
    int days = 0;
    if (hours > 24) {
        // Up to 24 hours stay hours; beyond, whole days come out, so that
        // 48 hours are two days and no hours, not one day and 24 hours.
        days = hours / 24;
        hours -= days * 24;
    }
    parts.days = days;
    parts.hours = hours;
    parts.seconds = static_cast<int>(t * 3600.0f - float(hours) * 3600.0f - float(parts.minutes) * 60.0f);
    return parts;
}

void WriteUnknown(char* out, std::size_t size) { std::snprintf(out, size, "%s", kUnknownTimeToGo); }

}  // namespace

int FormatLatLon(int32_t value, char* out, std::size_t size, bool isLongitude) {
    int64_t units = value;
    char hemisphere = isLongitude ? 'E' : 'N';
    if (units < 0) {
        hemisphere = isLongitude ? 'W' : 'S';
        units = -units;
    }
    const int64_t degrees = units / 600000;
    const int64_t minutes = (units % 600000) / 10000;
    const int64_t thousandths = ((units % 600000) % 10000) / 10;
    const char* format = isLongitude ? "%03d%c %02d.%03d' %c" : " %02d%c %02d.%03d' %c";
    return std::snprintf(out, size, format, int(degrees), kDegreeSign, int(minutes), int(thousandths), hemisphere);
}

std::string FormatLatLon(int32_t value, bool isLongitude) {
    char text[32];
    FormatLatLon(value, text, sizeof text, isLongitude);
    return text;
}

int FormatNmeaLatLon(int32_t lon, int32_t lat, char* out, std::size_t size) {
    int latDegrees = 0, lonDegrees = 0;
    double latMinutes = 0.0, lonMinutes = 0.0;
    SplitDegrees(nrm2deg(lat), latDegrees, latMinutes);
    SplitDegrees(nrm2deg(lon), lonDegrees, lonMinutes);
    return std::snprintf(out, size, "%02d%06.3f,%c,%03d%06.3f,%c", latDegrees, latMinutes, lat >= 0 ? 'N' : 'S',
                         lonDegrees, lonMinutes, lon >= 0 ? 'E' : 'W');
}

std::string FormatNmeaLatLon(int32_t lon, int32_t lat) {
    char text[48];
    FormatNmeaLatLon(lon, lat, text, sizeof text);
    return text;
}

void FormatTimeToGo(float distance, float speed, char* out, std::size_t size, bool shortDays) {
    const TimeToGoParts p = SplitTimeToGo(distance, speed);
    if (!p.known) {
        WriteUnknown(out, size);
    } else if (p.hoursTotal <= 1.0f) {
        // Exactly one hour is the one time this form shows with a whole hour in it.
        std::snprintf(out, size, "%d min %02d s", p.hours * 60 + p.minutes, p.seconds);
    } else if (p.days == 0) {
        std::snprintf(out, size, "%d hr %02d min", p.hours, p.minutes);
    } else if (!shortDays) {
        std::snprintf(out, size, "%d d %d hr %02d mi", p.days, p.hours, p.minutes);
    } else {
        std::snprintf(out, size, "%d d %d hr", p.days, p.hours);
    }
}

std::string FormatTimeToGo(float distance, float speed, bool shortDays) {
    char text[64];
    FormatTimeToGo(distance, speed, text, sizeof text, shortDays);
    return text;
}

void FormatTimeToGoClock(float distance, float speed, char* out, std::size_t size) {
    const TimeToGoParts p = SplitTimeToGo(distance, speed);
    if (!p.known) {
        WriteUnknown(out, size);
    } else if (p.days == 0) {
        std::snprintf(out, size, "%02d:%02d:%02d ", p.hours, p.minutes, p.seconds);
    } else {
        std::snprintf(out, size, "%dd %02d:%02d ", p.days, p.hours, p.minutes);
    }
}

std::string FormatTimeToGoClock(float distance, float speed) {
    char text[64];
    FormatTimeToGoClock(distance, speed, text, sizeof text);
    return text;
}

bool FormatRange(bool forceMetric, bool* km, double range) {
    char* out = sharedTextBuffer;
    const std::size_t size = kSharedTextBufferSize;
    if (!forceMetric && range >= 0.1) {
        if (range > 240.0)
            std::snprintf(out, size, "%0.f", range);
        else if (range > 24.0)
            std::snprintf(out, size, "%0.1f", range);
        else
            std::snprintf(out, size, "%0.2f", range);
        return false;
    }
    const double metres = range * 1852.0;
    bool kilometres = true;
    if (metres > 240000.0) {
        std::snprintf(out, size, "%.f", metres * 0.001);
    } else if (metres > 24000.0) {
        std::snprintf(out, size, "%.1f", metres * 0.001);
    } else if (metres > 2400.0) {
        std::snprintf(out, size, "%.2f", metres * 0.001);
    } else {
        std::snprintf(out, size, "%.f", metres);
        kilometres = false;
    }
    if (km) *km = kilometres;
    return true;
}

std::string StripBracketSuffix(const std::string& text) {
    const std::size_t bracket = text.find('[');
    // 1-based position p = bracket + 1 must be above 2; keep p - 2 characters.
    if (bracket != std::string::npos && bracket + 1 > 2) return text.substr(0, bracket - 1);
    return text;
}

}  // namespace shell::text
