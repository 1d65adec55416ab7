#pragma once

// Tide and tidal stream prediction from harmonic constants (the stations
// and constituents of an XTide harmonics file, read with libtcd).
//
// A value at a moment is the station's datum plus the sum of its
// constituents, each amplitude times the year's node factor times the
// cosine of (speed * hours since the start of the year in UTC + the year's
// equilibrium argument - the station's phase). Heights come out in metres,
// stream rates in knots (positive flood, negative ebb).

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tide {

// Seconds since 1970-01-01 00:00 UTC.
using UtcSeconds = double;

UtcSeconds UtcFromDate(int year, int month, int day, double hours);
// Calendar date and hours of day of a moment.
void DateFromUtc(UtcSeconds t, int* year, int* month, int* day, double* hours);

enum class StationKind : uint8_t { Height, Stream };

struct StationSummary {
    int32_t record = -1;  // record number in the file
    std::string name;
    double latitude = 0.0;
    double longitude = 0.0;
    StationKind kind = StationKind::Height;
    bool reference = true;  // false: a subordinate station (offsets on a reference)
    std::string country;    // empty when the file names none
    std::string notes;
};

// The constituent tables of a file: speeds (degrees per hour), equilibrium
// arguments (degrees) and node factors for each year the file covers.
struct ConstituentTables {
    int32_t startYear = 0;
    int32_t years = 0;
    std::vector<double> speed;       // by constituent
    std::vector<float> equilibrium;  // [constituent * years + year]
    std::vector<float> nodeFactor;
    bool Covers(int year) const { return year >= startYear && year < startYear + years; }
};

struct HighLow {
    UtcSeconds time = 0.0;
    double value = 0.0;  // metres (height) or knots (stream)
    bool high = false;   // high water / maximum flood
};

// One station ready to predict; immutable and safe to share between threads.
class StationPredictor {
public:
    const StationSummary& summary() const { return summary_; }
    // Ebb and flood directions, degrees true; negative when the file has none.
    double ebbDirection() const { return ebbDir_; }
    double floodDirection() const { return floodDir_; }

    // Height (metres above the station datum) or stream rate (knots, flood
    // positive) at the moment. False when the moment lies outside the years
    // the file covers.
    bool ValueAt(UtcSeconds t, double* value) const;
    // Highs and lows (of a stream: the strongest flood and ebb) within
    // [from, to), in time order. False outside the file's years.
    bool Extremes(UtcSeconds from, UtcSeconds to, std::vector<HighLow>* out) const;

private:
    friend class HarmonicsFile;
    struct Term {
        int32_t constituent;
        double amplitude;  // file units
        double phase;      // degrees, for UTC
    };
    bool RawAt(UtcSeconds t, double* value, double* slope) const;
    double ToOutput(double raw) const;

    StationSummary summary_;
    std::shared_ptr<const ConstituentTables> tables_;
    std::vector<Term> terms_;
    double datum_ = 0.0;
    double unitScale_ = 1.0;  // file units -> metres or knots
    bool squared_ = false;    // "knots^2": the sum is the signed square of the rate
    // Subordinate stations: offsets applied to the reference curve.
    bool subordinate_ = false;
    double timeShift_ = 0.0;  // seconds, mean of the high and low offsets
    double lowMultiply_ = 1.0, highMultiply_ = 1.0;
    double lowAdd_ = 0.0, highAdd_ = 0.0;  // output units
    double amplitudeSum_ = 0.0;            // file units, to place a value between low and high
    double ebbDir_ = -1.0, floodDir_ = -1.0;
};

// An opened harmonics file. libtcd keeps one open file per process, so every
// call into it runs under one process-wide lock; the station list and the
// constituent tables are copied out once at opening.
class HarmonicsFile {
public:
    // Null with the reason in *error when the file cannot be read. A file
    // libtcd does not hold open yet is first read to its end by the
    // program's executable started again as its reader (libtcd would stop
    // the program on a damaged record); any thread may be running meanwhile.
    static std::shared_ptr<HarmonicsFile> Open(const std::string& path, std::string* error);

    const std::string& path() const { return path_; }
    const std::vector<StationSummary>& stations() const { return stations_; }

    // Record of the station with exactly this name (case-insensitive), or of
    // the first whose name starts with it followed by ","; -1 when none.
    int32_t FindByName(const std::string& name, StationKind kind) const;
    // Nearest station of the kind within maxNm nautical miles; -1 when none.
    int32_t FindNearest(double latitude, double longitude, StationKind kind, double maxNm) const;

    // Null with the reason when the record cannot be read.
    std::shared_ptr<const StationPredictor> Load(int32_t record, std::string* error) const;

private:
    HarmonicsFile() = default;
    bool ReadStation(int32_t record, StationPredictor* p, std::string* error) const;

    std::string path_;
    std::vector<StationSummary> stations_;  // by record number
    std::shared_ptr<const ConstituentTables> tables_;
};

// The harmonics file to use: PELVO_TIDE_FILE when set, else the newest
// /usr/share/xtide/harmonics-*.tcd; empty when there is none.
std::string DefaultHarmonicsPath();

// The file at DefaultHarmonicsPath(), opened once per process and shared;
// null with the reason when absent or unreadable.
std::shared_ptr<HarmonicsFile> SharedHarmonicsFile(std::string* error);

}  // namespace tide
