#pragma once

// The tide window's data: the selected station, its seven days of
// predictions, the graph series with its ranges, values and directions at
// any point of the curve, the day rows of high and low waters or of slack
// waters and maximum streams, the safe tidal windows and the one selected
// for a route waypoint, and a log of error texts. Main thread only.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tides/tt_records.h"

namespace tides {

class TTManager;

struct TTGraphData {
    double x = 0.0;  // days since the origin
    double y = 0.0;  // height (m) or rate (kn)
    double z = 0.0;  // stream direction, degrees; 0 for tide points
    bool operator==(const TTGraphData& o) const { return x == o.x && y == o.y && z == o.z; }
};

// One day of high and low waters; empty columns hold "".
struct TTHWLWStrings {
    std::string date;
    std::string hw1Time, hw1Height, hw2Time, hw2Height;
    std::string lw1Time, lw1Height, lw2Time, lw2Height;
};

// One day of slack waters and maximum streams.
struct TTEbbFloodStrings {
    std::string date;
    std::vector<std::string> slackTimes;
    std::vector<std::string> maxTimes, maxRates, maxDirections;  // in parallel
};

// A change of the tide's safety at a time of the graph series.
struct TTSafeData {
    static constexpr int32_t kSafe = 1, kUnsafe = 2;
    double time = 0.0;   // days since the origin
    double level = 0.0;  // metres
    int32_t kind = 0;
    bool operator==(const TTSafeData& o) const { return time == o.time && level == o.level && kind == o.kind; }
};

// A safe tidal window.
struct TTSafeInterval {
    TDateTime start = 0;
    TDateTime end = 0;
    const TTStation* station = nullptr;  // not owned
    double minimumSafeHeight = 0.0;
    double maximumHeight = 0.0;
    int32_t waypointIndex = -1;
    bool selected = false;
    int32_t state = 0;  // relation to the ETA at the waypoint, set by the window

    // "dd.mm  hh:nn" texts of the start and end in the chosen time base ("..."
    // where the window runs beyond the period given) and the duration "h:mm".
    void GetStrings(const TTTimeBase& base, std::string* from, std::string* to, std::string* duration,
                    TDateTime periodStart, double periodDays) const;
};

class TTData {
public:
    static constexpr double kPeriodDays = 7.0;
    static constexpr int kIntervalMinutes = 5;
    static constexpr size_t kMaxErrors = 200;

    explicit TTData(TTManager& manager) : manager_(manager) {}

    bool SelectStation(const std::string& number, TDateTime time);
    bool UpdateStationData(TDateTime start);
    void UpdateGraphData();
    // The graph series with points added where the curve crosses the limits,
    // up to `days` (0: all).
    void GetGraphDataWithLimits(std::vector<TTGraphData>* out, double days) const;
    bool GetValueAt(double x, double* value) const;
    bool GetDirectionAt(double x, double* direction) const;
    bool GetHWLWStrings(std::vector<TTHWLWStrings>* out) const;
    bool GetEbbFloodStrings(std::vector<TTEbbFloodStrings>* out) const;
    void AddError(const std::string& message);
    void Clear();

    // Safe tidal windows: limits in metres, 0 = not set.
    bool UpdateTideSafe(double minimumSafeHeight, double maximumHeight);
    void UpdateSafeIntervals();
    size_t GetSafeIntervalCount() const { return safeIntervals.size(); }
    bool GetSafeIntervalStrings(size_t index, std::string* from, std::string* to, std::string* duration) const;

    std::string stationNumber;
    bool tideStation = false;
    TTStation station;
    TTStationTide tideDetails;
    TTPredictionTide tidePrediction;
    TTStationStream streamDetails;
    TTPredictionStream streamPrediction;
    std::vector<TTGraphData> graph;
    TDateTime origin = 0;
    double maxY = 10.0;
    double minY = 0.0;
    double xExtent = 0.0;
    double minimumSafeHeight = 0.0;
    double maximumHeight = 0.0;
    std::vector<TTSafeData> safeData;
    std::vector<TTSafeInterval> safeIntervals;
    TTSafeInterval selectedInterval;
    std::deque<std::string> errors;  // oldest first

private:
    // The day number of a stored time in the chosen time base.
    double DayOf(TDateTime t, const TTStation* s) const;

    TTManager& manager_;
};

// "dd.mm.yyyy" of a date-time.
std::string TTFormatDate(TDateTime t);

}  // namespace tides
