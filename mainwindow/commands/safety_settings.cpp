#include "mainwindow/commands/safety_settings.h"
#include "mainwindow/commands/typed_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace mainwindow::safetysettings {

namespace {

template <class Table>
std::size_t Clamped(const Table& table, int index) {
    if (index < 0) return 0;
    return std::min(static_cast<std::size_t>(index), table.size() - 1);
}

}  // namespace

LookAhead LookAheadAt(int index) { return kLookAhead[Clamped(kLookAhead, index)]; }
double SectorAt(int index) { return kSectorNm[Clamped(kSectorNm, index)]; }
int BoatVectorAt(int index) { return kBoatVectorMinutes[Clamped(kBoatVectorMinutes, index)]; }

int SafetyContourFor(int entered, int draughtDm, int minimumSafetyDepth) {
    const int draughtMetres = static_cast<int>(std::ceil(draughtDm / 10.0));
    if (entered <= draughtMetres || entered < minimumSafetyDepth) return std::max(draughtMetres, minimumSafetyDepth);
    return std::min(entered, kMaxSafetyContour);
}

std::string MetresText(int metres) {
    char text[24];
    std::snprintf(text, sizeof text, " %d m", metres);
    return text;
}

std::string WheelOverText(int hundredths) {
    if (hundredths == -1) return "------";
    char text[24];
    std::snprintf(text, sizeof text, "%.2f NM", hundredths / 100.0);
    return text;
}

std::optional<int> ParseWholeNumber(const std::string& typed, const std::string& unit) {
    const auto value = commands::ReadTypedNumber(typed, {unit});
    if (!value) return std::nullopt;
    if (*value < 0) return 0;
    if (*value > 1e9) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<int> ParseWheelOver(const std::string& typed) {
    std::string rest;
    for (char c : typed)
        if (c != '-' && c != ' ') rest += c;
    if (rest.empty()) return -1;
    const auto value = commands::ReadTypedNumber(typed, {"m."});
    if (!value || *value > 1e6) return std::nullopt;
    return std::clamp(static_cast<int>(std::floor(*value * 100.0 + 1e-9)), -1, 100);
}

bool WheelOverAboveMaximum(const std::string& typed, int maximum) {
    const auto value = commands::ReadTypedNumber(typed, {"m."});
    return value && *value * 100.0 > maximum + 1e-6;
}

bool TurnStandbyOn(Standby& standby, CheckSettings& s, int safetyContour, double maxSpeed, double speed) {
    if (maxSpeed > 0 && maxSpeed < speed) return false;
    if (standby.on) return true;
    standby.on = true;
    standby.saved.lookAheadIndex = s.lookAheadIndex;
    s.lookAheadIndex = 0;
    standby.saved.sectorIndex = s.sectorIndex;
    s.sectorIndex = 0;
    standby.saved.allContours = s.allContours ? 1 : 0;
    s.allContours = true;
    standby.saved.fourShades = s.fourShades ? 1 : 0;
    s.fourShades = true;
    standby.saved.contour25 = s.contour25;
    standby.saved.contour26 = s.contour26;
    s.contour25 = s.contour26 = safetyContour;
    return true;
}

void TurnStandbyOff(Standby& standby, CheckSettings& s) {
    if (!standby.on) return;
    standby.on = false;
    StandbySaved& saved = standby.saved;
    if (s.lookAheadIndex == 0 && saved.lookAheadIndex >= 0) s.lookAheadIndex = saved.lookAheadIndex;
    if (s.sectorIndex == 0 && saved.sectorIndex >= 0) s.sectorIndex = saved.sectorIndex;
    if (saved.allContours >= 0) s.allContours = saved.allContours != 0;
    if (saved.fourShades >= 0) s.fourShades = saved.fourShades != 0;
    if (saved.contour25 != -1.0) s.contour25 = saved.contour25;
    if (saved.contour26 != -1.0) s.contour26 = saved.contour26;
    saved = StandbySaved{};
}

StandbyLimitCheck CheckStandbyLimits(bool on, double speedKn, double maxSpeedKn, int maxMinutes, double minutesOn) {
    StandbyLimitCheck check;
    if (maxSpeedKn > 0) {
        const bool tooFast = speedKn > maxSpeedKn;
        check.switchEnabled = !tooFast;
        if (tooFast && on) check.end = true;
    }
    if (maxMinutes >= 1 && on && minutesOn > maxMinutes) check.end = true;
    return check;
}

}  // namespace mainwindow::safetysettings
