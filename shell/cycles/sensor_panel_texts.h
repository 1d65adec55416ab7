#pragma once

// The texts of the own-ship sensor panel: position, fix kind, satellites,
// course and speed over ground with their sources, heading, speed through
// the water and depth. Plain values in, 8-bit texts out (the degree sign is
// the code-page byte 0xB0); the window puts them into its labels.

#include <cstdint>
#include <string>

namespace cycles {

struct SensorPanelInput {
    bool positionReceived = false;  // a position sentence arrived in the last second
    int32_t fixQuality = 0;         // 0 invalid, 1 GPS, 2 DGPS, 3 PPS, 4 RTK, 5 float RTK, 9 AIS
    int32_t satellites = 0;
    int32_t positionType = 0;        // 0 none, 1 GNSS receiver, ... 11 dead reckoning (see the table)
    bool position1Monitored = true;  // time-out slot 0 is 0 or above
    int32_t lat = 0, lon = 0;        // chart units
    // Course/speed 1 or 2 is valid, or a replay gives them: otherwise "---",
    // never a figure the ship has not reported.
    bool cogSogValid = false;
    float cog = 0, sog = 0;
    char cogReference = 'P', sogReference = 'P';
    bool cogFromSecond = false;  // COG/SOG 1 not monitored, 2 is
    bool headingValid = false;
    float heading = 0;
    bool stwValid = false;
    float stw = 0;
    bool depthValid = false;
    float depth = 0;
};

struct SensorPanelTexts {
    std::string sats, gps, lat, lon, cog, sog, cogSource, sogSource, hdt, stw, depth;
    bool continuousSource = true;
    bool noValidFix = false;  // status bit 0x800
};

SensorPanelTexts MakeSensorPanelTexts(const SensorPanelInput& in);

// "%.0f" from 100 m, "%.1f" below, "---" when not valid.
std::string DepthText(bool valid, float depth);

}  // namespace cycles
