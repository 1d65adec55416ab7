#pragma once

// The radar interface as the overlay sees it: a source (one radar) that is
// connected, turns its antenna and hands over one picture per turn, and
// calls back on connection changes, echoes, turns and commands. A picture
// is polar: spokes clockwise from the ship's heading, range bins out from
// the antenna, one echo level (0..255) per cell.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"

namespace radar {

// What a connection callback reports (the numbers the overlay's owner is told).
enum class Connection : int {
    kConnected = 0,
    kLost = 1,
    kError = 5,
    kCouldNotConnect = 6,
    kConnecting = 7,
    kStandby = 8,
};

struct Picture {
    GeoPoint antenna;
    double headingDeg = 0;  // the ship's heading the spokes start from
    double rangeNm = 0;     // the outer edge of the last bin
    int spokes = 0;
    int bins = 0;
    std::vector<uint8_t> levels;  // spokes x bins, spoke after spoke
    uint8_t At(int spoke, int bin) const { return levels[static_cast<size_t>(spoke) * bins + bin]; }
};

struct Callbacks {
    // value1 and value2 only for kError (stage and error number).
    std::function<void(Connection state, long value1, long value2, const std::string& text)> connection;
    std::function<void(const Picture& picture)> echo;
    std::function<void(uint32_t turn)> cycle;  // after each full antenna turn
    std::function<void(const std::string& command)> command;  // what the radar was told
};

class RadarSource {
public:
    virtual ~RadarSource() = default;
    // Starts the connection; the outcome comes through the connection callback.
    virtual void Connect(Callbacks callbacks) = 0;
    // One antenna turn: an echo and a cycle callback while connected.
    virtual void Turn() = 0;
    virtual void Disconnect() = 0;
    virtual bool Connected() const = 0;
    // The range the radar works on, in nautical miles (clamped to what it can).
    virtual void SetRange(double rangeNm) = 0;
    virtual double RangeNm() const = 0;
    virtual void SetStandby(bool standby) = 0;
    virtual std::string Name() const = 0;
};

// The source names by number: 1 "RADAR", 2..8 "RADAR1".."RADAR7"; empty outside 1..8.
std::string SourceName(int number);
constexpr int kFirstSource = 1;
constexpr int kLastSource = 8;

}  // namespace radar
