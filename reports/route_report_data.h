#pragma once

// The route report generator's input: the active route's title, totals and
// waypoint table as ready-made texts, and the file "route.rpd" that carries
// them, one line per waypoint with its fields ended by "|".

#include <filesystem>
#include <string>
#include <vector>

namespace shell {
struct R_typ;
}  // namespace shell

namespace reports {

struct TReportRouteWP {
    std::string number;
    std::string latitude;
    std::string longitude;
    std::string distance;
    std::string course;
    std::string speed;
    std::string lane;
    std::string turnRadius;
    std::string delay;
    std::string legTime;
    std::string remark;  // may hold line feeds
};

struct TReportRouteData {
    std::string title;
    std::string created;
    std::string totalDistance;
    std::string totalTime;
    std::vector<TReportRouteWP> waypoints;
};

// A number of hours as the reports show a duration: the long time-to-go
// text, with "min" where the day form ends in "mi".
std::string ReportDuration(double hours);

// The date and time of now as "dddddd  t".
std::string ReportNowText();

// Fills the data from the route when it is stored (state 1); otherwise the
// data stay empty. The route is read only: its missing defaults (8.0 kn,
// 0.10 NM lane and turn radius) are the report's own.
void FillRouteReportData(TReportRouteData& data, const shell::R_typ& route, const std::string& created);

// The file's text (lines end in "\n"; the writer makes them CR LF).
std::string RouteReportDataText(const TReportRouteData& data);
// False when the file could not be written.
bool WriteRouteReportData(const TReportRouteData& data, const std::filesystem::path& file);

// The route generator's side: reads "route.rpd" back (the remark's "\n"
// and "\sep" undone). False when the file cannot be read.
bool ReadRouteReportData(const std::filesystem::path& file, TReportRouteData& data);

}  // namespace reports
