#pragma once

// The sun's rise and set through a given altitude on one UTC date: the
// low-precision solar position (declination and equation of time from the
// mean anomaly), refined at the rise and at the set, good to about a
// minute away from the polar circles.

namespace chartkernel {

// Altitudes (degrees) of the kernel's three light limits.
constexpr double kSunUpperLimbAltitude = -0.833;  // upper limb on the horizon, refraction included
constexpr double kCivilTwilightAltitude = -6.0;
constexpr double kNauticalTwilightAltitude = -12.0;

struct SunRiseSet {
    // -1: the sun stays below the altitude all day; 1: above all day;
    // 0: rise and set below are valid.
    int status = 0;
    // Minutes from 00:00 UTC of the date; may lie before or after the date.
    double riseMinutes = 0.0;
    double setMinutes = 0.0;
};

// latitude north positive, longitude east positive (degrees).
SunRiseSet ComputeSunRiseSet(int year, int month, int day, double latitude, double longitude, double altitude);

}  // namespace chartkernel
