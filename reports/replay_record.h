#pragma once

// The replay day file: one file per day in the folder "Replay", no header,
// a plain run of 20-byte little-endian records appended in the order
// written. Each minute holds the own ship, the chart view, the manual
// position offset while its panel is shown, and every tracked target.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace reports {

constexpr std::size_t kReplayRecordBytes = 20;

// Tags of the three situation records; any other tag is a target: radar
// targets below kReplayAisTagFrom, AIS targets (their MMSI) from it on.
constexpr uint32_t kReplayOwnShipTag = 27071947;
constexpr uint32_t kReplayChartViewTag = 27071948;
constexpr uint32_t kReplayOffsetTag = 27071949;
constexpr uint32_t kReplayAisTagFrom = 99999999;

// Heading codes of a target record beside whole degrees.
constexpr uint16_t kReplaySarAircraftHeading = 510;
constexpr uint16_t kReplayNoHeading = 511;
// The AIS navigational status the decoder gives a search-and-rescue aircraft.
constexpr uint8_t kNavStatusSarAircraft = 109;

// Display flags of the chart-view record.
enum ReplayDisplayFlag : uint16_t {
    kReplayOffsetShown = 1,    // a position-offset record follows
    kReplayAutoFollow = 2,     // automatic chart following on
    kReplayS52Symbols = 4,     // S-52 rather than INT 1 symbols
    kReplayEncAtCentre = 8,    // an ENC at the centre of the main view
    kReplaySensorPosition = 16,  // the position comes from a position sensor
    kReplayPrimarySource = 32,   // "Position 1" in use
};

struct ReplayRecord {
    uint16_t minute = 0;  // of the day, hour * 60 + minute
    uint32_t tag = 0;
    int32_t a = 0;  // longitude, chart units
    int32_t b = 0;  // latitude, chart units
    uint16_t c = 0;
    uint16_t d = 0;
    uint16_t e = 0;
    friend bool operator==(const ReplayRecord&, const ReplayRecord&) = default;
};

using ReplayBytes = std::array<uint8_t, kReplayRecordBytes>;

void EncodeReplayRecord(const ReplayRecord& record, uint8_t* out);
ReplayRecord DecodeReplayRecord(const uint8_t* in);

enum class ReplayRecordKind { OwnShip, ChartView, Offset, RadarTarget, AisTarget };
ReplayRecordKind KindOfTag(uint32_t tag);

// A value times ten, truncated toward zero, as the record stores it
// (negative values and values past the field give 0 and 65535).
uint16_t Tenths(double value);

// "yymmdd.rpl" of a day (year with century).
std::string ReplayDayFileName(int year, int month, int day);
// The day file in the program folder.
std::filesystem::path ReplayDayFile(const std::filesystem::path& programFolder, int year, int month, int day);

}  // namespace reports
