#pragma once

// Standby (harbour) mode as the other parts read and switch it: the alert
// manager, the Safety page and the main cycle's limits. The context holds
// it once its switch is connected.

namespace pelvo3 {

class StandbyMode {
public:
    virtual bool On() const = 0;
    // What the switch asks for; refused above the maximum speed.
    virtual void Set(bool on) = 0;
    // The main cycle's step: standby ends above the maximum speed or time.
    virtual void LimitsStep() = 0;

protected:
    virtual ~StandbyMode() = default;
};

}  // namespace pelvo3
