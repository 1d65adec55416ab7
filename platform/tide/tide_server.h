#pragma once

// The tide server: station lists, station details and predictions of the
// stations of a harmonics file, asked and answered as XML texts (the
// TideStations, Stations and Predictions documents). Every operation
// returns a result code, negative on failure. Dates are OLE dates in UTC
// (days since 30 December 1899). One instance serves one thread: each
// keeps its own prediction cache; the harmonics file below is shared.

#include <cstdint>
#include <memory>
#include <string>

namespace tide {

class HarmonicsFile;

// Which stations a list or a search asks for.
enum StationKindFilter : int32_t { kTideStations = 0, kStreamStations = 1, kAllStations = 2 };

class TotalTideServer {
public:
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);
    static constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057u);

    virtual ~TotalTideServer() = default;

    // Stations whose name holds the text (case-insensitive): exact names
    // first, then those beginning with it, then the rest; a TideStations
    // document.
    virtual int32_t SearchStations(const std::string& text, int32_t kind, int32_t reserved, std::string* out) = 0;
    // Stations of the kind inside the box; west > east crosses 180 degrees.
    virtual int32_t StationsInArea(double north, double south, double east, double west, int32_t kind, int32_t reserved,
                                   std::string* out) = 0;
    // The details of every station a TideStations document lists, as a
    // Stations document; unknown numbers are left out.
    virtual int32_t StationDetails(const std::string& request, std::string* out) = 0;
    // Per listed station: samples every interval minutes from start to end
    // and the events in that period, as a Predictions document.
    virtual int32_t Predictions(const std::string& request, double start, double end, int32_t interval,
                                std::string* out) = 0;
    // What the server says about itself: texts 0..3, the data's date.
    virtual int32_t AppText(int index, std::string* out) = 0;
    virtual int32_t AppDate(double* out) = 0;
    virtual int32_t DaysToFullMoon(int16_t* out) = 0;
    // The time the following station details refer to (their days to
    // spring tide); 0 for now.
    virtual int32_t SetDetailsTime(double oleDate) = 0;
    // Must succeed before station lists are read.
    virtual int32_t Prepare(int32_t reserved) = 0;
};

// A server over the harmonics file at the path; null with the reason when
// the file cannot be read.
std::unique_ptr<TotalTideServer> CreateTotalTideServer(const std::string& harmonicsPath, std::string* error);
// A server over the installed file (DefaultHarmonicsPath).
std::unique_ptr<TotalTideServer> CreateTotalTideServer(std::string* error);

// Days from the OLE date to the next full moon and to the next new or full
// moon (spring tides follow them by about a day and a half).
double DaysToNextFullMoon(double oleDate);
double DaysToNextSyzygy(double oleDate);

}  // namespace tide
