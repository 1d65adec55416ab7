#pragma once

// Common set-up of the sensor input tests: empty own-ship state, sensor
// table and counters, the own-ship handlers installed, the alert manager's
// calls recorded, and a helper that frames a sentence with its checksum.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sensors/input_hooks.h"
#include "sensors/integrity_veto.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "sensors/system_clock.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

namespace sensortest {

inline std::string Frame(const std::string& body) {
    std::string s = body;
    sensors::AppendNmeaChecksum(s);
    return s;
}

// A clock that records every attempt to set it.
class RecordingClock : public sensors::SystemClock {
public:
    sensors::ClockTime now{2026, 12, 12, 14, 0, 0};
    std::vector<sensors::ClockTime> sets;
    sensors::ClockTime Now() const override { return now; }
    bool Set(const sensors::ClockTime& utc) override {
        sets.push_back(utc);
        now = utc;
        return true;
    }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        sensors::ResetOwnShipState();
        sensors::ResetSensorSources();
        // The handlers read the settings in place: each test starts from the defaults.
        shell::SettingsBlock = shell::SettingsRecord{};
        settingsfile::settingsFileValues = settingsfile::SettingsFileValues{};
        shell::SettingsBlock.portAlarm = 255;  // no alert-system port
        sensors::ResetAssemblers();
        sensors::ResetInputCounters();
        for (int32_t& t : shell::sensorTimeouts) t = -1;
        sensors::navigationStatusReport = sensors::NavigationStatusReport{};
        sensors::ResetSentenceHandlers();
        sensors::InstallOwnShipHandlers();
        sensors::Hooks() = sensors::InputHooks{};
        sensors::Hooks().raiseAlert = [this](int key, int code, const std::string& text) {
            raised.push_back({key, code, text});
        };
        sensors::Hooks().clearAlert = [this](int key, int code) {
            cleared.push_back({key, code, ""});
            return true;
        };
        sensors::Hooks().setSensorStatus = [this](int id, int present) { statusCalls.push_back({id, present, ""}); };
        sensors::SetInputClock(&clock);
    }
    void TearDown() override {
        sensors::SetInputClock(nullptr);
        sensors::Hooks() = sensors::InputHooks{};
    }

    // Configures sensor function k on an input slot with a kind.
    static void Source(int function, int slot, int kind, int queueIndex = -1) {
        sensors::sensorSources[function].port = static_cast<uint8_t>(slot + 1);
        sensors::sensorSources[function].kind = static_cast<uint8_t>(kind);
        sensors::sensorSources[function].queueIndex = queueIndex;
    }

    static unsigned Feed(int slot, const std::string& bytes, int queueIndex = -1) {
        unsigned flags = 0;
        for (std::size_t i = 0; i < bytes.size(); i += sensors::kMaxReadBytes) {
            const std::size_t n = std::min<std::size_t>(sensors::kMaxReadBytes, bytes.size() - i);
            flags |= sensors::ParseInputBytes(slot, queueIndex, bytes.data() + i, static_cast<int>(n));
        }
        return flags;
    }

    struct AlertCall {
        int key;
        int code;
        std::string text;
    };
    std::vector<AlertCall> raised, cleared, statusCalls;
    RecordingClock clock;
};

}  // namespace sensortest
