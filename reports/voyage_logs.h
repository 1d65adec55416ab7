#pragma once

// The bridge's paper records as text files: the route printout with its
// waypoint table and totals, and the three logs drawn from the replay day
// files: the 20-minute log, the noon report and the Ecdis log of one hour.
// Each builder writes its whole text to the output file and returns whether
// it did; a missing source leaves the output file as it was.

#include <cstdint>
#include <filesystem>
#include <string>

namespace shell {
struct R_typ;
}  // namespace shell

namespace reports {

struct VoyageLogSource {
    std::filesystem::path programFolder;  // the day files are in its "Replay"
    int year = 2000, month = 1, day = 1;  // the log date
    std::string shipName;                 // code page text
    int32_t mmsi = 0;
    int hour = 0;  // the Ecdis log's hour, 0..23
};

bool Format20MinLog(const VoyageLogSource& source, const std::filesystem::path& output);
bool FormatNoonReport(const VoyageLogSource& source, const std::filesystem::path& output);
bool FormatDetailLog(const VoyageLogSource& source, const std::filesystem::path& output);

// The texts themselves (empty when the source is missing).
std::string Text20MinLog(const VoyageLogSource& source);
std::string TextNoonReport(const VoyageLogSource& source);
std::string TextDetailLog(const VoyageLogSource& source);

// The active route's printout; nothing unless the route is stored (state
// 1). `now` is the printed date and time. The route is not changed: its
// missing defaults (8.0 kn, 0.10 NM lane and turn radius) are the printout's.
bool FormatRouteListReport(const shell::R_typ& route, const std::string& now, const std::filesystem::path& output);
std::string TextRouteListReport(const shell::R_typ& route, const std::string& now);

// The remark of a waypoint as the printout's lines (at most 11).
std::string RemarkLines(const std::string& remark);

// The Ecdis log's 10-character scale column of a zoom level 0..20.
std::string ScaleColumn(int zoomLevel);

}  // namespace reports
