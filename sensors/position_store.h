#pragma once

// Checking and storing a received position: which position source it feeds,
// whether it is the own fix, keeping the computer's clock in step, received
// waypoint positions, and the conversion between true and relative wind.

#include <cstddef>
#include <cstdint>

namespace sensors {

// The parse fields of the position in hand.
struct CurrentFix {
    long latDegrees = 0;
    float latMinutes = 0.0f;
    long lonDegrees = 0;
    float lonMinutes = 0.0f;
    char northSouth = ' ';
    char eastWest = ' ';
    int hours = 0;
    int minutes = 0;
    float seconds = 0.0f;
    int wholeSeconds = 0;
};

// Entry 0 is the fix in hand, 1..9 further sources (reference positions).
struct SourcePosition {
    long latDegrees = 0;
    double latMinutes = 0.0;
    long lonDegrees = 0;
    double lonMinutes = 0.0;
    char south = ' ';
    char west = ' ';
    int32_t lon = 0;  // chart units, entries 1..9
    int32_t lat = 0;
};

constexpr int kSourcePositions = 10;

extern CurrentFix currentFix;
extern SourcePosition sourcePositions[kSourcePositions];

bool IsAngleOutOfRange(float value);
// Minutes must lie in 0 up to (not including) 60.
bool IsMinutesOutOfRange(double minutes);

// Validates source i (0..9); for i above 0 stores it in chart units.
bool CheckSourcePosition(int i, double* lonDeg, double* latDeg);

// The mariner's navigation position offset (degrees, north and east
// positive), added to each fix of the own position; zero while the offset
// panel is hidden. Main thread.
struct NavPositionOffset {
    double latitude = 0.0;
    double longitude = 0.0;
};
extern NavPositionOffset navPositionOffset;

// Stores the current fix for the source it belongs to. Returns 1 for the own
// fix, 0 when stored for a source that is not selected (or not used), -2 for
// an invalid position (nothing stored).
int StoreOwnshipPosition(int slot, int kind, double dayFraction, int quality, int queueIndex);

// The fix as the output sentences carry it: "ddmm.mmm,N,dddmm.mmm,E" with
// the minutes rounded to three places (printf's "%02ld%06.3f,%c,%03ld%06.3f,%c").
void FormatPositionText(const CurrentFix& fix, char* out, std::size_t size);

// Derives true from relative wind or relative from true.
void ConvertWind(bool inputRelative);

// Day fraction of a time of day, with hours clamped to 0..23, minutes to
// 0..59 and seconds to 0..59.
double ClampedDayFraction(CurrentFix& fix);

}  // namespace sensors
