#include "platform/chartkernel/sun_position.h"

#include <cmath>

#include "platform/win/civil_date.h"

namespace chartkernel {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

struct SunState {
    double declination;     // radians
    double equationOfTime;  // minutes (apparent - mean solar time)
};

// The sun at a moment given in days from J2000.0 (2000-01-01 12:00 UTC).
SunState SunAt(double d) {
    double g = std::fmod(357.529 + 0.98560028 * d, 360.0) * kRad;           // mean anomaly
    double q = std::fmod(280.459 + 0.98564736 * d, 360.0);                  // mean longitude, degrees
    double l = (q + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kRad;  // ecliptic longitude
    double e = (23.439 - 0.00000036 * d) * kRad;                            // obliquity
    double ra = std::atan2(std::cos(e) * std::sin(l), std::cos(l)) / kRad;  // right ascension, degrees
    double eqt = q - ra;
    eqt = std::fmod(eqt + 540.0, 360.0) - 180.0;  // into -180..180
    return {std::asin(std::sin(e) * std::sin(l)), eqt * 4.0};
}

// Cosine of the hour angle at which the sun stands at the altitude.
double CosHourAngle(double latitude, double declination, double altitude) {
    double phi = latitude * kRad;
    return (std::sin(altitude * kRad) - std::sin(phi) * std::sin(declination)) /
           (std::cos(phi) * std::cos(declination));
}

}  // namespace

SunRiseSet ComputeSunRiseSet(int year, int month, int day, double latitude, double longitude, double altitude) {
    // Days from J2000.0 to 00:00 UTC of the date.
    double d0 = static_cast<double>(win::DaysFromCivil(year, month, day) - win::DaysFromCivil(2000, 1, 1)) - 0.5;
    double lat = std::fmax(-89.99, std::fmin(89.99, latitude));
    SunRiseSet out;
    // Local noon: where the day is decided.
    double noon = 720.0 - 4.0 * longitude;
    SunState s = SunAt(d0 + noon / 1440.0);
    noon = 720.0 - 4.0 * longitude - s.equationOfTime;
    s = SunAt(d0 + noon / 1440.0);
    double c = CosHourAngle(lat, s.declination, altitude);
    if (c > 1.0) {
        out.status = -1;
        return out;
    }
    if (c < -1.0) {
        out.status = 1;
        return out;
    }
    // Each event refined twice with the sun at the event's own time.
    auto refine = [&](double sign) {
        double t = noon + sign * 4.0 * std::acos(c) / kRad;
        for (int i = 0; i < 2; ++i) {
            SunState at = SunAt(d0 + t / 1440.0);
            double ci = std::fmax(-1.0, std::fmin(1.0, CosHourAngle(lat, at.declination, altitude)));
            double localNoon = 720.0 - 4.0 * longitude - at.equationOfTime;
            t = localNoon + sign * 4.0 * std::acos(ci) / kRad;
        }
        return t;
    };
    out.riseMinutes = refine(-1.0);
    out.setMinutes = refine(1.0);
    return out;
}

}  // namespace chartkernel
