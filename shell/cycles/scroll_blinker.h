#pragma once

// The keyboard's Scroll Lock lamp as the alarm lamp of the console: off,
// steady on or blinking. The lamp is reached through a small port so that
// the platform decides what a key press is (on this system the request is
// recorded) and a test watches the lamp.

#include <functional>

namespace cycles {

struct LedPort {
    // Whether the lamp is lit now.
    std::function<bool()> isOn;
    // Presses and releases the key once; false when nothing was accepted.
    std::function<bool()> toggle;
};

class ScrollBlinker {
public:
    enum Mode { kOff = 0, kSteady = 1, kBlinking = 2 };

    explicit ScrollBlinker(LedPort port) : port_(std::move(port)) {}
    // The lamp goes out with the program.
    ~ScrollBlinker() { SetLed(false); }
    ScrollBlinker(const ScrollBlinker&) = delete;
    ScrollBlinker& operator=(const ScrollBlinker&) = delete;

    // Brings the lamp to `on`; true when it already was or the press was accepted.
    bool SetLed(bool on);
    // Takes effect at the next Tick; a blink goes on where it stopped.
    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }
    int Step() const { return step_; }
    void Tick();

private:
    LedPort port_;
    int pattern_[2] = {1, 0};
    int step_ = 0;
    int mode_ = kOff;
};

}  // namespace cycles
