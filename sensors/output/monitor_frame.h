#pragma once

// The display monitor's command frame: marker 0x07, address 0xFF, a
// three-letter group, the data length N, a header check (NOT of the 8-bit
// sum of bytes 0..5), N data bytes and, when N > 0, a data check (NOT of
// the 8-bit sum of the data). The monitor answers 0x06 or 0x15 in the same
// layout. Also the monitor's settings and what the program learns of it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sensors::output {

constexpr int kMonitorFrameMax = 20;  // the output queues take 1..20 bytes
constexpr uint8_t kMonitorCommand = 0x07;
constexpr uint8_t kMonitorAck = 0x06;
constexpr uint8_t kMonitorNak = 0x15;

// NOT of the 8-bit sum.
uint8_t MonitorCheck(const uint8_t* bytes, std::size_t count);

// Builds a command frame; returns its length (7 without data, N + 8 with),
// 0 when it would not fit in `capacity`.
int BuildMonitorFrame(const char group[3], const uint8_t* data, int count, uint8_t* out, int capacity);

// The monitor file values and the main window's picture and sound choices.
struct MonitorSettings {
    int32_t monitorPort = 0;  // sensor_port_30, 1-based
    int32_t screentype = 0;
    uint8_t backDay = 255, backDusk = 240, backNight = 85;
    uint8_t brightness = 128, contrast = 82, coltemp = 1;
    uint8_t redLevel = 128, greenLevel = 128, blueLevel = 128;
    int32_t backMin = 0;
    uint8_t brilliance = 0;   // the brilliance slider
    int32_t displayMode = 0;  // 0 day, 1 dusk, 2 night
    int32_t ecdisVideoSource = 4;
    int32_t otherVideoSource[4] = {-1, -1, -1, -1};
    int32_t videoChannel = 0;  // 0..3
    bool videoAltProtocol = false;
};

// What the program knows of the monitor (main thread).
struct MonitorState {
    std::string model;  // learnt from the first acknowledged model reply
    bool isHD24 = false;
    bool isHD27 = false;
    uint8_t brightness = 0;  // last backlight sent or reported
    bool briActive = false;  // the minimum backlight is in force
};

// The frame of command n (after the family mapping of the caller), or 0
// when n has no frame or nothing is to be sent. Updates the state where the
// command says so (brightness, minimum-backlight flag, BackMin limited).
int MonitorCommandFrame(int n, MonitorSettings& settings, MonitorState& state, uint8_t* out, int capacity);

}  // namespace sensors::output
