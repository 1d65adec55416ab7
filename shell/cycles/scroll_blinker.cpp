#include "shell/cycles/scroll_blinker.h"

namespace cycles {

bool ScrollBlinker::SetLed(bool on) {
    if (port_.isOn && port_.isOn() == on) return true;
    return port_.toggle && port_.toggle();
}

void ScrollBlinker::Tick() {
    if (mode_ == kOff) {
        SetLed(false);
    } else if (mode_ == kSteady) {
        SetLed(true);
    } else {
        SetLed(pattern_[step_] == 1);
        if (++step_ >= 2) step_ = 0;
    }
}

}  // namespace cycles
