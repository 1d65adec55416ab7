#pragma once

// The brilliance panel over the chart: the slider of eleven monitor
// brightness steps and the "Cal" button that returns the monitor to the
// colour scheme's calibrated level. It opens from the palette list's
// drop-down on a monitor the program steers, stays ten seconds after the
// last touch and hides. Driven through the window's controls by name; the
// caller sends the monitor its commands.

#include "mainwindow/commands/display_commands.h"

namespace mainwindow {
class Controls;
}

namespace mainwindow::brilliancepanel {

inline constexpr const char* kPanel = "pnBrill";
inline constexpr const char* kSlider = "sBrillVal";  // positions 0 to 10
inline constexpr int kShowSeconds = 10;
inline constexpr int kSteeredMonitorType = 1;
inline constexpr int kSliderBrightnessCommand = 5;  // the monitor takes the slider's brightness

class BrilliancePanel {
public:
    explicit BrilliancePanel(Controls& controls) : c_(controls) {}

    // The palette list drops down: the panel opens on a steered monitor
    // whose port is open. True when it opened.
    bool DropDown(int monitorType, bool monitorPortOpen);
    // Opens it (a knob of the console turned), for ten seconds.
    void Open();
    // The slider shows the stored brightness of the scheme (the palette
    // changed, or "Cal").
    void Position(int storedBrightness);
    // The mariner moved the slider: green with the stored brightness when
    // it lies within the step, else red with the step's threshold; the
    // panel stays another ten seconds.
    displaycommands::SliderMove Moved(int storedBrightness);
    // "Cal": the slider back to the stored brightness, ten seconds more
    // (the caller resends the scheme's monitor command).
    void Calibrate(int storedBrightness);
    // Every second: the panel hides when its time is up.
    void Second();
    int countdown() const { return countdown_; }

private:
    Controls& c_;
    int countdown_ = 0;
};

// The stored brightness of a scheme (0 day, 1 dusk, 2 night): the monitor's
// calibrated back levels; 255 for any other scheme.
int StoredBrightness(int scheme, int day, int dusk, int night);

}  // namespace mainwindow::brilliancepanel
