#pragma once

// The display commands of the main window as plain values: the brilliance
// slider against the stored monitor brightness, the monitor command of a
// palette, the function keyboard's brightness, the orientation offset, when
// the compact cursor panel may replace the right-hand panel, and the weather
// overlay's time offset.

#include <array>
#include <string>

namespace mainwindow::displaycommands {

// Brightness thresholds of the eleven slider positions (a twelfth closes the table).
constexpr std::array<int, 12> kBrillianceThresholds = {7, 10, 15, 25, 40, 59, 82, 115, 149, 196, 255, 255};

// The slider position that shows a stored brightness.
int SliderPositionFor(int brightness);

// The mariner moved the slider: the pointer is green and the stored
// brightness stays when it lies within the step, else red with the step's threshold.
struct SliderMove {
    bool green = false;
    int sliderBrightness = 0;
};
SliderMove SliderMoved(int position, int storedBrightness);

// The stored brightness of a palette (0 day, 1 dusk, 2 night); 255 for any other.
struct SchemeBrightness {
    int day = 255, dusk = 255, night = 255;
};
int MonitorBrightnessFor(int scheme, const SchemeBrightness& stored);
// The monitor command that switches the monitor to a palette: 2 day, 3 dusk, 4 night.
int MonitorCommandFor(int scheme);
// The function keyboard's backlight text: "A01,100" at night, "A01,200" otherwise.
std::string FunctionKeyboardText(int scheme);

// The chart's rotation for an orientation item: 0 north up; 1 and 2 the own
// ship's reference angle; 3 and 4 by the radar's orientation letter.
double OrientationOffset(int item, double referenceAngle, char radarLetter, double courseAngle);

// The compact cursor panel replaces the right-hand panel only while it is
// hidden, no alert is indicated and route monitoring is off.
bool CompactPanelShown(bool rightPanelHidden, bool alertIndicated, bool routeMonitoring);

// The weather overlay's time offset (days) for the ship's time zone in 10-minute steps.
double WeatherTimeOffset(int timeZoneSteps);

// Display detail, symbol set and magnification (the display state byte:
// bits 0-1 the user setting 1..3, bit 2 INT 1 symbols, bit 4 standard display).
enum class Detail { kBase, kStandard, kUser };
struct DetailChoice {
    int category = 0;       // the view's display category: 0 base, 1 standard, 2 user
    int settingsIndex = 0;  // 0 base, 1 standard, 2..4 user 1..3
    int stateByte = 0;
};
// userLevel: the checked user button 1..3 (0 when none is checked: 1 is taken).
DetailChoice ChooseDetail(Detail detail, int userLevel, int stateByte);
// The symbol set chosen: INT 1 or S-52. Only a click changes the state byte.
int SymbolSetStateByte(bool int1, bool clicked, int stateByte);
// "x1.2" for position 12.
std::string MagnificationText(int position);

}  // namespace mainwindow::displaycommands
