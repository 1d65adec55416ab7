#pragma once

// The display commands of the main window as plain values: the brilliance
// slider against the stored monitor brightness, the monitor command of a
// palette, the function keyboard's brightness, the orientation offset, when
// the compact cursor panel may replace the right-hand panel, the weather
// overlay's time offset, the display state byte and the symbol magnification.

#include <array>
#include <cstdint>
#include <optional>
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

// The symbol set and magnification (the display state byte: bits 0-1 the
// user setting 1..3, bit 2 INT 1 symbols, bit 4 standard display).
// The symbol set chosen: INT 1 or S-52. Only a click changes the state byte.
int SymbolSetStateByte(bool int1, bool clicked, int stateByte);
// "x1.2" for position 12.
std::string MagnificationText(int position);

// Symbol magnification: the up-down's positions are tenths, x0.5 to x1.5.
constexpr int kMagnificationLow = 5;
constexpr int kMagnificationHigh = 15;
constexpr int kMagnificationPlain = 10;
// A stored position outside the up-down's range is x1.0.
int ValidMagnification(int position);
// The display metric the chart manager reloads its presentations with, for a
// position and the monitor's symbol scale in percent ([Monitor] ResFact):
// x1.0 at 100 % is 4900, the manager's own.
int32_t MagnificationMetric(int position, double symbolScalePercent);

// The magnification kept for each symbol set, and the one the chart has.
// A change shown in the up-down reaches the chart two seconds later, so
// that stepping through several positions reloads the presentations once.
class SymbolMagnification {
public:
    // At start: the stored position belongs to the set in use, the other set
    // starts at x1.0, and the chart takes the position when the countdown
    // ends (its presentations were made with the view's own metrics, which
    // no position stands for). Returns the position to show.
    int Restore(int stored, bool int1);
    // The position kept for a set (shown when the mariner switches to it).
    int Kept(bool int1) const { return int1 ? int1_ : s52_; }
    // The position shown changed: the countdown starts again.
    void Changed() { countdown_ = 2; }
    // The mariner stepped the up-down: the set in use keeps the position at once.
    void Stepped(int position, bool int1) {
        (int1 ? int1_ : s52_) = ValidMagnification(position);
        Changed();
    }

    struct Tick {
        bool ended = false;         // the countdown ended on this tick
        std::optional<int> apply;   // the position the chart takes now
    };
    // Once a second, with the position shown and the set in use: at the end
    // of the countdown the set keeps the position, and the chart takes it
    // when it has another.
    Tick Second(int shown, bool int1);

    // The chart could not take it (no view yet): tried again after the countdown.
    void NotApplied() {
        applied_ = 0;
        countdown_ = 2;
    }
    int Applied() const { return applied_; }

private:
    int s52_ = kMagnificationPlain;
    int int1_ = kMagnificationPlain;
    int applied_ = 0;  // none yet
    int countdown_ = 0;
};

}  // namespace mainwindow::displaycommands
