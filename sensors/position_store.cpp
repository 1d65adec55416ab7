#include "sensors/position_store.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <ctime>

#include "platform/geodesy/geodesy.h"
#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "sensors/sensor_sources.h"
#include "sensors/system_clock.h"
#include "shell/common/math_errors.h"
#include "shell/globals.h"

namespace sensors {

CurrentFix currentFix;
SourcePosition sourcePositions[kSourcePositions];

bool IsAngleOutOfRange(float value) { return !(value >= 0.0f && value < 360.0f); }

bool IsMinutesOutOfRange(double minutes) { return !(minutes >= 0.0 && minutes < 60.0); }

bool CheckSourcePosition(int i, double* lonDeg, double* latDeg) {
    if (i < 0 || i >= kSourcePositions) return false;
    SourcePosition& p = sourcePositions[i];
    // Minutes of 60 or more are no position, whatever the degrees say.
    if (IsMinutesOutOfRange(p.lonMinutes) || IsMinutesOutOfRange(p.latMinutes)) return false;
    if (p.lonDegrees < 0 || p.latDegrees < 0) return false;
    double lon = static_cast<double>(p.lonDegrees) + p.lonMinutes / 60.0;
    double lat = static_cast<double>(p.latDegrees) + p.latMinutes / 60.0;
    if (std::trunc(lon) > 180.0 || std::trunc(lat) > 90.0) return false;
    if (lon > 180.0) return false;
    if (lon == 0.0 && lat == 0.0) return false;
    if (lat > 85.0) return false;
    if (p.west == 'W') lon = -lon;
    if (p.south == 'S') lat = -lat;
    if (lonDeg) *lonDeg = lon;
    if (latDeg) *latDeg = lat;
    if (i > 0) {
        p.lon = deg2nrm(lon);
        p.lat = deg2nrm(lat);
    }
    return true;
}

double ClampedDayFraction(CurrentFix& fix) {
    if (fix.hours < 0) fix.hours = 0;
    if (fix.hours > 23) fix.hours = 23;
    if (fix.minutes < 0) fix.minutes = 0;
    if (fix.minutes > 59) fix.minutes = 59;
    if (!(fix.seconds >= 0.0f)) fix.seconds = 0.0f;
    if (fix.seconds >= 60.0f) fix.seconds = 59.0f;
    fix.wholeSeconds = static_cast<int>(fix.seconds);
    return fix.hours / 24.0 + fix.minutes / 1440.0 + fix.seconds / 86400.0;
}

namespace {

bool ValidDate(int year, int month, int day) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return year >= 2001 && year <= 2037 && month >= 1 && month <= 12 && day >= 1 && day <= days[month - 1];
}

// Keeps the computer's clock in step with a valid own fix.
void KeepClock(const CurrentFix& fix) {
    SensorUtcTime& utc = ownShip.utcTime;
    if (shell::sensorTimeouts[shell::kTimeoutTimeDate] < 0) {
        utc.hours = fix.hours;
        utc.minutes = fix.minutes;
        utc.seconds = fix.wholeSeconds;
    }
    if (fix.hours > 1 && fix.hours < 23 && fix.minutes == 0 && fix.wholeSeconds == 0)
        inputFlags.clockCheckRequested = true;
    const bool dateWaiting = utc.day != 0 && !inputFlags.dateApplied;
    if (!inputFlags.clockCheckRequested && !dateWaiting) return;

    SystemClock& clock = InputClock();
    ClockTime now = clock.Now();
    bool dateTaken = false;
    if (dateWaiting) {
        const int year = utc.year < 70 ? utc.year + 2000 : utc.year;
        if (ValidDate(year, utc.month, utc.day)) {
            now.year = year;
            now.month = utc.month;
            now.day = utc.day;
            dateTaken = true;
            inputFlags.dateApplied = true;
        }
    } else {
        inputFlags.clockCheckRequested = false;
    }
    const bool off = now.hour != utc.hours || now.minute != utc.minutes || std::abs(now.second - utc.seconds) > 5;
    if (!off) return;
    if (dateTaken) {
        now.hour = utc.hours;
        now.minute = utc.minutes;
        now.second = utc.seconds;
        clock.Set(now);
        return;
    }
    // Without a date only the time of day is corrected, by the shorter way
    // round: a clock a few seconds behind at midnight must not lose a day.
    const time_t current = UnixSecondsOf(now);
    if (current == static_cast<time_t>(-1)) return;
    const long currentOfDay = now.hour * 3600L + now.minute * 60L + now.second;
    long delta = utc.hours * 3600L + utc.minutes * 60L + utc.seconds - currentOfDay;
    if (delta > 43200) delta -= 86400;
    if (delta < -43200) delta += 86400;
    clock.Set(ClockTimeOf(current + static_cast<time_t>(delta)));
}

}  // namespace

namespace {

// Writes degrees zero-padded to `digits` and minutes as "%06.3f" at out;
// false for values the short form does not cover.
bool PutDegreesMinutes(char*& out, long degrees, int digits, float minutes) {
    if (degrees < 0 || degrees > 999 || !(minutes >= 0.0f && minutes < 99.0f) || std::signbit(minutes)) return false;
    // A float times 1000 is exact in a double; rounding it to a whole number
    // in the current mode is what printf does with the exact value.
    const long long thousandths = std::llrint(static_cast<double>(minutes) * 1000.0);
    char digitsOut[16];
    int n = 0;
    for (long d = degrees; n == 0 || d > 0; d /= 10) digitsOut[n++] = static_cast<char>('0' + d % 10);
    while (n < digits) digitsOut[n++] = '0';
    while (n > 0) *out++ = digitsOut[--n];
    const long long whole = thousandths / 1000;
    if (whole >= 100) *out++ = static_cast<char>('0' + whole / 100);
    *out++ = static_cast<char>('0' + whole / 10 % 10);
    *out++ = static_cast<char>('0' + whole % 10);
    *out++ = '.';
    const long long part = thousandths % 1000;
    *out++ = static_cast<char>('0' + part / 100);
    *out++ = static_cast<char>('0' + part / 10 % 10);
    *out++ = static_cast<char>('0' + part % 10);
    return true;
}

}  // namespace

void FormatPositionText(const CurrentFix& fix, char* out, std::size_t size) {
    char text[40];
    char* p = text;
    bool shortForm = PutDegreesMinutes(p, fix.latDegrees, 2, fix.latMinutes);
    if (shortForm) {
        *p++ = ',';
        *p++ = fix.northSouth;
        *p++ = ',';
        shortForm = PutDegreesMinutes(p, fix.lonDegrees, 3, fix.lonMinutes);
    }
    if (shortForm && size > 0) {
        *p++ = ',';
        *p++ = fix.eastWest;
        const std::size_t n = std::min(static_cast<std::size_t>(p - text), size - 1);
        std::memcpy(out, text, n);
        out[n] = '\0';
        return;
    }
    std::snprintf(out, size, "%02ld%06.3f,%c,%03ld%06.3f,%c", fix.latDegrees, static_cast<double>(fix.latMinutes),
                  fix.northSouth, fix.lonDegrees, static_cast<double>(fix.lonMinutes), fix.eastWest);
}

NavPositionOffset navPositionOffset;

int StoreOwnshipPosition(int slot, int kind, double dayFraction, int quality, int queueIndex) {
    SourcePosition& p = sourcePositions[0];
    p.latDegrees = currentFix.latDegrees;
    p.latMinutes = currentFix.latMinutes;
    p.lonDegrees = currentFix.lonDegrees;
    p.lonMinutes = currentFix.lonMinutes;
    p.south = currentFix.northSouth == 'S' ? 'S' : ' ';
    p.west = currentFix.eastWest == 'W' ? 'W' : ' ';
    double lon = 0.0, lat = 0.0;
    if (!CheckSourcePosition(0, &lon, &lat)) return -2;
    const ChartPosition fix{deg2nrm(lon), deg2nrm(lat)};

    bool own = false;
    bool integrity = false;
    if (AcceptedFor(kFnIntegrityMonitor, slot, queueIndex, '6')) {
        IntegrityMonitorRecord& m = ownShip.integrityMonitor;
        m.unchanged = m.previousPosition == fix;
        m.previousPosition = m.position;
        m.position = fix;
        if (Hooks().emergencyPosition) Hooks().emergencyPosition(lon, lat);
        own = m.enabled && m.ready;
        integrity = true;
    } else {
        for (int src = 0; src < 2; ++src) {
            if (!AcceptedFor(src, slot, queueIndex, kind) || quality <= 0) continue;
            PositionSource& ps = ownShip.positionSource[src];
            ps.unchanged = ps.position == fix;
            ps.previousPosition = ps.position;
            ps.position = fix;
            if (ownShip.primaryPositionSource == src) own = true;
        }
    }
    if (!own) return 0;

    ownShip.timeOfFix = dayFraction;
    ownShip.ownPosition =
        ChartPosition{deg2nrm(lon + navPositionOffset.longitude), deg2nrm(lat + navPositionOffset.latitude)};
    ownShip.ownPositionValid = true;
    ownShip.fixQuality = static_cast<int16_t>(quality);
    FormatPositionText(currentFix, ownShip.positionText, sizeof ownShip.positionText);
    if (!integrity) KeepClock(currentFix);
    return 1;
}

namespace {

double Normalise360(double a) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360.0;
    return a;
}

}  // namespace

void ConvertWind(bool inputRelative) {
    OwnShipState& s = ownShip;
    const int src = s.primaryPositionSource == 1 ? 1 : 0;
    const double v = s.positionSource[src].sog * 0.5144;
    const double w = s.windSpeedMs;
    const double a = s.windAngleRaw;
    const double h = s.compassHeading;
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    if (!inputRelative) {
        s.trueWindDirection = static_cast<float>(a);
        s.trueWindSpeed = static_cast<float>(w);
        const double r = shell::common::Sqrt(v * v + w * w + 2.0 * w * v * std::cos((a - h) * kRad));
        s.relativeWindSpeed = static_cast<float>(r);
        const double diff = Normalise360(a - h);
        if (v == 0.0 || r == 0.0) {
            s.relativeWindAngle = static_cast<float>(diff);
        } else {
            double c = (v * v + r * r - w * w) / (2.0 * r * v);
            c = std::clamp(c, -1.0, 1.0);
            double ang = std::acos(c) / kRad;
            if (diff > 180.0) ang = 360.0 - ang;
            s.relativeWindAngle = static_cast<float>(ang);
        }
        s.windInputRelative = false;
    } else {
        s.relativeWindSpeed = static_cast<float>(w);
        s.relativeWindAngle = static_cast<float>(a);
        double raw = h + a;
        if (raw > 360.0) raw -= 360.0;
        s.windAngleRaw = static_cast<float>(raw);
        s.trueWindDirection = static_cast<float>(raw - 180.0);
        // Wind vector (direction the wind comes from) minus own motion.
        const double wx = w * std::sin(raw * kRad), wy = w * std::cos(raw * kRad);
        const double ox = v * std::sin(h * kRad), oy = v * std::cos(h * kRad);
        const double dx = wx - ox, dy = wy - oy;
        s.trueWindSpeed = static_cast<float>(std::sqrt(dx * dx + dy * dy));
        if (dx != 0.0 || dy != 0.0) s.trueWindDirection = static_cast<float>(std::atan2(dx, dy) / kRad);
        s.windInputRelative = true;
    }
    if (s.trueWindDirection < 0.0f) s.trueWindDirection += 360.0f;
}

}  // namespace sensors
