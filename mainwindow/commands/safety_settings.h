#pragma once

// The safety settings of the main window's settings pages as plain values:
// the look-ahead, sector and own-ship vector tables, the safety contour
// against the ship's draught, the wheel-over text, the typed whole numbers,
// and standby (harbour) mode with what it replaces and restores.

#include <array>
#include <optional>
#include <string>

namespace mainwindow::safetysettings {

struct LookAhead {
    int seconds;
    int miniZoomStep;
};
constexpr std::array<LookAhead, 14> kLookAhead = {{{1, 3},    {10, 3},   {20, 4},   {30, 5},   {60, 6},
                                                    {120, 6},  {180, 7},  {240, 8},  {300, 8},  {360, 9},
                                                    {600, 10}, {900, 11}, {1200, 12}, {1800, 12}}};
// Sector half-widths in NM.
constexpr std::array<double, 12> kSectorNm = {1 / 1852.0, 5 / 1852.0,   10 / 1852.0, 20 / 1852.0,
                                              50 / 1852.0, 100 / 1852.0, 150 / 1852.0, 0.1,
                                              0.2,         0.3,          0.5,          1.0};
constexpr std::array<int, 13> kBoatVectorMinutes = {1, 2, 3, 4, 5, 6, 10, 12, 15, 18, 20, 24, 30};

LookAhead LookAheadAt(int index);
double SectorAt(int index);
int BoatVectorAt(int index);

constexpr int kMaxSafetyContour = 1000;

// The safety contour an entry gives: never shallower than the draught
// (whole metres up, the draught in decimetres) nor the minimum safety depth.
int SafetyContourFor(int entered, int draughtDm, int minimumSafetyDepth);

// " %d m"
std::string MetresText(int metres);
// "------" when off (-1), else "%.2f NM" of hundredths.
std::string WheelOverText(int hundredths);

// A typed whole number with a unit ("12 m", "12,7"): the whole part, 0 for
// negatives; nothing while incomplete or unreadable. Reads the same on every locale.
std::optional<int> ParseWholeNumber(const std::string& text, const std::string& unit);
// A typed wheel-over distance in hundredths of a NM ("0.25 m.", "0,25"):
// only dashes or nothing switches it off (-1); at most 100; nothing while
// incomplete or unreadable.
std::optional<int> ParseWheelOver(const std::string& text);
// The typed wheel-over distance lies above `maximum` hundredths: it is taken
// as the maximum, and the mariner is told.
bool WheelOverAboveMaximum(const std::string& text, int maximum);

// Standby mode: on it saves the look-ahead and sector choices and the two
// contour display switches and sets the harbour values; off it restores
// what it saved (-1 or -1.0: nothing saved, leave as is).
struct CheckSettings {
    int lookAheadIndex = 0;
    int sectorIndex = 0;
    bool allContours = false;
    bool fourShades = false;
    double contour25 = 0, contour26 = 0;  // the two contour depths of the display settings
};
struct StandbySaved {
    int lookAheadIndex = -1, sectorIndex = -1, allContours = -1, fourShades = -1;
    double contour25 = -1.0, contour26 = -1.0;
};
struct Standby {
    bool on = false;
    StandbySaved saved;
};
// False (and nothing changed) when a maximum speed is set and the ship is faster.
bool TurnStandbyOn(Standby& standby, CheckSettings& settings, int safetyContour, double maxSpeed, double speed);
void TurnStandbyOff(Standby& standby, CheckSettings& settings);

// The main cycle's standby limits: above the maximum speed (knots, 0 none)
// standby ends and its switch is disabled, at or below it the switch is
// enabled again; beyond the maximum time (minutes, below 1 none) since it
// began, standby ends.
struct StandbyLimitCheck {
    bool end = false;
    std::optional<bool> switchEnabled;
};
StandbyLimitCheck CheckStandbyLimits(bool on, double speedKn, double maxSpeedKn, int maxMinutes, double minutesOn);

}  // namespace mainwindow::safetysettings
