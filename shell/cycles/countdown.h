#pragma once

// A countdown of the main window's cycles: a number of ticks that the owning
// cycle decrements while it is above 0; its work runs when it passes from 1
// to 0. Negative (or 0) means idle.

#include <cstdint>

namespace cycles {

class Countdown {
public:
    void Start(int32_t ticks) { value_ = ticks; }
    void Stop() { value_ = -1; }
    int32_t Value() const { return value_; }
    bool Running() const { return value_ > 0; }

    // One tick; true on the tick that ends it.
    bool Tick() {
        if (value_ <= 0) return false;
        return --value_ == 0;
    }

private:
    int32_t value_ = -1;
};

}  // namespace cycles
