#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alerts/alarm_manager.h"

namespace alerttest {

// A manager on a simulated ship clock that starts at 12:00:00.000.
struct AlertFixture : ::testing::Test {
    double clock = 46000.5;
    int warningSoundRestarts = 0;
    std::vector<int> monitorCommands;
    std::vector<std::pair<int, int>> sensorTimeouts;
    bool soundAlarms = false, soundWarnings = false;
    int wakes[4] = {0, 0, 0, 0};
    alerts::AlertSettings settings;

    alerts::AlertHooks Hooks() {
        alerts::AlertHooks h;
        h.now = [this] { return clock; };
        h.restartWarningSoundTimer = [this] { ++warningSoundRestarts; };
        h.monitorCommand = [this](int c) { monitorCommands.push_back(c); };
        h.setSensorTimeout = [this](int id, int s) { sensorTimeouts.emplace_back(id, s); };
        h.setAlarmSoundState = [this](bool a, bool w) {
            soundAlarms = a;
            soundWarnings = w;
        };
        return h;
    }
    std::unique_ptr<alerts::AlarmManager> Make(bool legacy = true, int mode = 0) {
        auto m = std::make_unique<alerts::AlarmManager>(legacy, Hooks(), settings);
        m->AlarmPortQueue().wake = [this] { ++wakes[0]; };
        m->CommandQueue().wake = [this] { ++wakes[1]; };
        m->VdrQueue().wake = [this] { ++wakes[2]; };
        m->InsQueue().wake = [this] { ++wakes[3]; };
        m->SetOutputMode(mode);
        return m;
    }
    void Advance(double seconds) { clock += seconds / 86400.0; }
    static std::vector<std::string> Take(alerts::AlertQueue& q) {
        std::vector<std::string> out;
        q.TakeAll(&out);
        return out;
    }
    // Reference checksum, written independently of the production code.
    static std::string Framed(const std::string& body) {
        unsigned x = 0;
        for (std::size_t i = 1; i < body.size(); ++i) x ^= static_cast<unsigned char>(body[i]);
        static const char* hex = "0123456789ABCDEF";
        return body + "*" + hex[(x >> 4) & 15] + hex[x & 15] + "\r\n";
    }
    static const alerts::TAlarm* Find(const alerts::AlarmManager& m, int code) {
        for (const auto& a : m.Alerts())
            if (a.code == code) return &a;
        return nullptr;
    }
};

}  // namespace alerttest
