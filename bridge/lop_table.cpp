#include "bridge/lop_table.h"

#include <cmath>
#include <cstdio>

namespace bridge {

std::string DefaultLopLabel(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, i < kLopBearingSlots ? "Brg.%d" : "Rng.%d", i % kLopBearingSlots + 1);
    return buf;
}

std::string FormatLopAge(int32_t seconds) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

void AgeAndAdvanceLops(LopTable& table, float cogDeg, float sogKn, std::array<LopSlotView, kLopSlots>* views) {
    for (int i = 0; i < kLopSlots; ++i) {
        LopSlot& s = table.slot[i];
        if (s.anchor.lat == 0 || s.farPoint.lat == 0 || i == table.takingState - 7) continue;
        ++s.age;
        if (views) (*views)[i].age = FormatLopAge(s.age);
        const float run = sogKn * static_cast<float>(s.age) / 3600.0f;
        const float course = static_cast<float>(deg2rad(cogDeg));
        DirPosComputation_f(s.anchor, &s.advAnchor, course, run);
        DirPosComputation_f(s.farPoint, &s.advFarPoint, course, run);
        if (s.age > kLopMaxAgeSeconds) s.Free();
    }
}

int32_t LopAgeFromText(const std::string& text, int32_t secondOfDayNow) {
    auto digit = [&](std::size_t oneBased) {
        const char c = oneBased <= text.size() ? text[oneBased - 1] : '0';
        return c < '0' || c > '9' ? 0 : c - '0';
    };
    int32_t age = secondOfDayNow - (10 * digit(2) + digit(3)) * 3600 - (10 * digit(5) + digit(6)) * 60;
    if (age < 0) age = age >= -3600 ? 0 : age + 86400;
    return age;
}

bool IsCursorNearLine(int x1, int y1, int x2, int y2, int mx, int my) {
    if (x1 == x2 && y1 == y2) return false;
    if (mx == x2 && my == y2) return false;
    const double lineAngle = std::atan2(static_cast<double>(y1 - y2), static_cast<double>(x1 - x2));
    const double mouseAngle = std::atan2(static_cast<double>(my - y2), static_cast<double>(mx - x2));
    const double dist = std::hypot(static_cast<double>(mx - x2), static_cast<double>(my - y2));
    const int perpendicular = static_cast<int>(std::sin(mouseAngle - lineAngle) * dist);
    return std::abs(perpendicular) <= 10;
}

}  // namespace bridge
