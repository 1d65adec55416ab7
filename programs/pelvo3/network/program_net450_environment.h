#pragma once

// The IEC 61162-450 input's view of the program: the start-up gate, the
// network file's identity and adapter addresses, and the network part of
// the sensor-source table. The receiver writes each slot's queue index
// back here; the sensor input takes the indices from these slots.

#include <array>
#include <span>

#include "net450/network_input_controller.h"

namespace pelvo3 {

class ProgramNet450Environment : public net450::Net450Environment {
public:
    bool StartupComplete() const override { return startupComplete_; }
    net450::Net450NetworkSettings NetworkSettings() const override;
    std::span<net450::SensorNetSlot> SensorSlots() override { return slots_; }

    void SetStartupComplete(bool complete) { startupComplete_ = complete; }

    // Fills the slots from the settings block's sensor ports and the main
    // settings file's network ports and source identifiers. A function that
    // is not taken from the network gets port 0; queue indices start unset.
    void LoadSensorSlots();

private:
    bool startupComplete_ = false;
    std::array<net450::SensorNetSlot, net450::kSensorSlotCount> slots_{};
};

}  // namespace pelvo3
