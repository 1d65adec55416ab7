#include "mainwindow/brilliance_panel.h"

#include "mainwindow/controls.h"

namespace mainwindow::brilliancepanel {

bool BrilliancePanel::DropDown(int monitorType, bool monitorPortOpen) {
    if (monitorType != kSteeredMonitorType || !monitorPortOpen) return false;
    Open();
    return true;
}

void BrilliancePanel::Open() {
    c_.SetVisible(kPanel, true);
    countdown_ = kShowSeconds;
}

void BrilliancePanel::Position(int storedBrightness) {
    c_.SetValue(kSlider, displaycommands::SliderPositionFor(storedBrightness));
}

displaycommands::SliderMove BrilliancePanel::Moved(int storedBrightness) {
    countdown_ = kShowSeconds;
    return displaycommands::SliderMoved(c_.Value(kSlider), storedBrightness);
}

void BrilliancePanel::Calibrate(int storedBrightness) {
    Position(storedBrightness);
    countdown_ = kShowSeconds;
}

void BrilliancePanel::Second() {
    if (countdown_ <= 0) return;
    if (--countdown_ == 0) c_.SetVisible(kPanel, false);
}

int StoredBrightness(int scheme, int day, int dusk, int night) {
    return displaycommands::MonitorBrightnessFor(scheme, {day, dusk, night});
}

}  // namespace mainwindow::brilliancepanel
