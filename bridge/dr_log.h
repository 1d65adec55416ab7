#pragma once

// The day's DR log: "Log/DRyymmdd.txt" in the program folder, appended to,
// one entry per estimated-position or dead-reckoning event, each closed by
// a checksum line and an empty line. The checksum is a CRC-32 (reflected
// IEEE step, fixed start value, no final inversion) over the header line,
// every position text of the entry, and the course and speed over ground in
// full precision, so that a changed position or time shows; value and age
// texts are not covered.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"

namespace bridge {

constexpr uint32_t kDrLogChecksumStart = 0xFFFFFFFFu;

enum DrEvent : int {
    kDrManualEp = 1,    // "Manual positioned EP symbol"
    kDrEpSelected = 2,  // "EP symbol selected DR start"
    kDrAutoFromLops = 3,
    kDrCancelled = 4,
};

// A line of position as an entry lists it.
struct DrLogLop {
    std::string name;  // "EBL 1" .. "VRM 3"
    GeoPoint point;
    std::string value, age;
};

uint32_t DrLogChecksum(const std::string& text, uint32_t start = kDrLogChecksumStart);

// The latitude / longitude text of a position (FormatLatLon of degrees x 600000).
std::string DrLatText(const GeoPoint& p);
std::string DrLonText(const GeoPoint& p);
// Course or speed as the checksum text takes it: general form, 15 digits.
std::string DrGeneral(float v);

// "DRyymmdd.txt" of a local date-time, or of a calendar day.
std::string DrLogFileName(double localDateTime);
std::string DrLogFileName(int year, int month, int day);

class DrLog {
public:
    explicit DrLog(std::filesystem::path logFolder) : folder_(std::move(logFolder)) {}

    // The event log's put-message function; may be empty.
    std::function<void(const std::string&)> putMessage;

    // One entry of the calculator (events 1 to 4). lops: the ticked slots
    // in slot order (events 1 and 3); gps: position 1 or 2 when valid (event 4).
    bool WriteEvent(int event, const GeoPoint& position, double now, float cog, float sog,
                    const std::vector<DrLogLop>& lops, const std::optional<GeoPoint>& gps);

    // The bearing list's entry: EP at time t and the far ends of the used
    // bearings with their bearings; one bearing adds its range line.
    struct EpBearing {
        GeoPoint farEnd;
        double bearing = 0, distance = 0;
    };
    bool WriteEp(double t, const GeoPoint& ep, double now, float cog, float sog, const std::vector<EpBearing>& used);

    std::filesystem::path FileFor(double now) const { return folder_ / DrLogFileName(now); }

private:
    bool Append(double now, const std::string& text);
    std::filesystem::path folder_;
};

}  // namespace bridge
