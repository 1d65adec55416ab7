#include "mainwindow/commands/ebl_vrm.h"
#include "mainwindow/commands/typed_number.h"
#include "mainwindow/controls.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace mainwindow::eblvrm {

namespace {

// The numeric edit rule: empty, a leading separator or a trailing comma is
// not complete yet; the unit goes; either separator is the decimal point.
std::optional<double> ReadNumber(std::string text, const std::string& unit) {
    return commands::ReadTypedNumber(std::move(text), {unit});
}

// The degree sign as the program's 8-bit text and as UTF-8.
std::string WithoutDegrees(std::string text) {
    for (const char* sign : {"\xC2\xB0", "\xB0"})
        for (std::size_t at = text.find(sign); at != std::string::npos; at = text.find(sign)) text.erase(at, std::strlen(sign));
    return text;
}

}  // namespace

double EblFromUpDown(int tenths) {
    const double ebl = tenths / 10.0;
    if (ebl > 359.95) return 359.9;
    if (ebl < 0) return 0;
    return ebl;
}

int UpDownFromKnob(double knob) { return static_cast<int>((knob + 0.05) * 10.0); }

std::optional<double> ParseEblEdit(const std::string& text) {
    const auto value = ReadNumber(WithoutDegrees(text), "");
    if (!value) return std::nullopt;
    const double rounded = std::floor(*value * 10.0 + 0.5) / 10.0;
    return rounded < 0 ? 0.0 : rounded;
}

double VrmStep(double vrm, int direction, bool metres) {
    const double size = std::fabs(vrm);
    double step;
    if (metres)
        step = size < 0.1 ? 1 * kNmPerMetre : size < 1.0 ? 10 * kNmPerMetre : 100 * kNmPerMetre;
    else
        step = size < 24.0 ? 0.01 : size < 240.0 ? 0.1 : 1.0;
    return vrm + (direction >= 0 ? step : -step);
}

std::optional<double> ParseVrmEdit(const std::string& text, bool metres, bool kilometresShown) {
    auto value = ReadNumber(WithoutDegrees(text), "");
    if (!value) return std::nullopt;
    const double v = std::max(*value, 0.0);
    if (!metres) return v;
    return kilometresShown ? v * kNmPerKilometre : v * kNmPerMetre;
}

bool ToggleRelative(bool relative, int headingValidSeconds) { return !relative && headingValidSeconds > 0; }

const UnitToggleCommand kUnitToggleCommands[6] = {
    {UnitToggle::kBearingDistance, "btnBrgNmXClick", {"btnBrgNm", "btnBrgNmB", "btnBrgNmX", "btnBrgNmY", "btnBearNm2"}},
    {UnitToggle::kEblDistance, "btnEblNmXClick", {"btnEblNm", "btnEblNmX", "btnEblNmY"}},
    {UnitToggle::kRouteDistance, "btnRouteNmClick", {"btnRouteNm"}},
    {UnitToggle::kBearingReference, "btnBearTRClick", {"btnBrgTrue", "btnBrgTrueX", "btnBrgTrueY"}},
    {UnitToggle::kEblReference, "btnEblTrueXClick", {"btnEblTrue", "btnEblTrueX", "btnEblTrueY"}},
    {UnitToggle::kWindSpeed, "btnWindKnotClick", {"btnWindKnot"}},
};

namespace {

struct UnitRow {
    bool ReadoutUnits::*flag;
    bool heading;  // a true/relative switch: relative needs a valid heading
    const char *on, *off;
    int hintOn, hintOff;
    const char* readouts[4];
};

UnitRow RowOf(UnitToggle toggle) {
    switch (toggle) {
        case UnitToggle::kBearingDistance:
            return {&ReadoutUnits::bearingMetres, false, "m", "NM", 1, 2, {"txCursDst", "txCursDstB", "txCursDstX", "txCursDstY"}};
        case UnitToggle::kEblDistance:
            return {&ReadoutUnits::eblMetres, false, "m", "NM", 1, 2, {"txVrm", "txVrmX"}};
        case UnitToggle::kRouteDistance:
            return {&ReadoutUnits::routeMetres, false, "m", "NM", 1, 2, {"txRouteDst"}};
        case UnitToggle::kBearingReference:
            return {&ReadoutUnits::bearingRelative, true, "R", "T", 34, 35, {"txCursBrg", "txCursBrgB", "txCursBrgX", "txCursBrgY"}};
        case UnitToggle::kEblReference:
            return {&ReadoutUnits::eblRelative, true, "R", "T", 34, 35, {"txEbl", "txEblX"}};
        case UnitToggle::kWindSpeed:
            return {&ReadoutUnits::windKnots, false, "kn", "m/s", 38, 37, {"txWndSpd"}};
    }
    return {};
}

}  // namespace

void ToggleUnit(UnitToggle toggle, ReadoutUnits& units, int headingValidSeconds, Controls& controls,
                const std::function<void(const char* button, int auxText)>& hint) {
    const UnitRow row = RowOf(toggle);
    bool& flag = units.*row.flag;
    flag = row.heading ? ToggleRelative(flag, headingValidSeconds) : !flag;
    for (const UnitToggleCommand& c : kUnitToggleCommands) {
        if (c.toggle != toggle) continue;
        for (const char* button : c.buttons) {
            if (!button || !controls.Has(button)) continue;
            controls.SetText(button, flag ? row.on : row.off);
            if (hint) hint(button, flag ? row.hintOn : row.hintOff);
        }
    }
    for (const char* readout : row.readouts)
        if (readout && controls.Has(readout)) controls.SetText(readout, "---");
}

std::string VrmEditText(double vrmNm, bool metres) {
    char text[32];
    if (metres)
        std::snprintf(text, sizeof text, "%.0f", vrmNm * 1852.0);
    else
        std::snprintf(text, sizeof text, "%.2f", vrmNm);
    return text;
}

EventMark ToggleEventMark(int key, bool positionValid, const EventMarkState& state, int selectedMarkType,
                          bool keepSymbolFilter) {
    EventMark m;
    if (!positionValid) return m;
    if (key == 121) {
        if (state.active && state.countdown > 0) {
            m.action = MarkAction::kDeleteMark;
            return m;
        }
        m.action = MarkAction::kMarkWithBearing;
        m.symbolType = 50;
        m.flag = 1;
        m.pressSymbolFilter = true;
        return m;
    }
    m.action = MarkAction::kMarkOnly;
    m.symbolType = key == 122 ? 51 : key == 123 ? 50 : selectedMarkType;
    m.flag = 4;
    m.pressSymbolFilter = !keepSymbolFilter;
    return m;
}

}  // namespace mainwindow::eblvrm
