#include "mainwindow/commands/curved_ebl.h"
#include "mainwindow/commands/typed_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace mainwindow::curvedebl {

namespace {

std::optional<int> Parse(std::string text, const char* unit, double scale) {
    const auto v = commands::ReadTypedNumber(std::move(text), {unit ? unit : "", "\xC2\xB0", "\xB0"});
    if (!v || std::fabs(*v) > 1e6) return std::nullopt;
    return static_cast<int>(std::floor(scale * *v + 1e-9));
}

}  // namespace

int NextMode(int mode, bool autopilotSourceUsable) {
    int m = (mode + 1) % 3;
    if (m == kAutopilot && !autopilotSourceUsable) m = kManual;
    return m;
}

std::string Title(int mode) {
    if (mode == kAutopilot) return "Curved EBL - AP";
    if (mode == kManual) return "Curved EBL - Manual";
    return "Curved EBL - Off";
}

bool CourseAndTurnEditable(int mode) { return mode != kAutopilot; }

int CoursePosition(int p) {
    if (p < 0) return 3590;
    if (p >= 3600) return 0;
    return p;
}
int TurnPosition(int p) { return std::clamp(p, 0, 1000); }
int DistancePosition(int p) { return std::clamp(p, 0, 100); }

std::string CourseText(int position) {
    char text[24];
    std::snprintf(text, sizeof text, "%03.1f\xB0", position * 0.1);
    return text;
}
std::string TurnText(int position) {
    char text[24];
    std::snprintf(text, sizeof text, "%01.2f NM", position * 0.01);
    return text;
}
std::string DistanceText(int position) {
    char text[24];
    std::snprintf(text, sizeof text, "%2.1f NM", position * 0.1);
    return text;
}

std::optional<int> ParseCourse(const std::string& text) { return Parse(text, nullptr, 10); }
std::optional<int> ParseTurn(const std::string& text) { return Parse(text, "NM", 100); }
std::optional<int> ParseDistance(const std::string& text) { return Parse(text, "NM", 10); }

}  // namespace mainwindow::curvedebl
