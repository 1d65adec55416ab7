#pragma once

// The ENC update status report's input: the vessel, the chart database and
// the preferences, for an S-63 product database its ENC root and serial,
// and for a report along the route the route's title, ends, widest lane and
// points. Written as "config.chd" and "route.chd" for the charts generator,
// which reads them back with the readers here.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "reports/report_manager.h"

namespace shell {
struct R_typ;
}  // namespace shell

namespace reports {

struct TReportChartsData {
    bool includeNonOfficial = false;
    bool alongRoute = false;
    std::string vesselName;
    std::string vesselMmsi;
    std::string chartDatabase;
    std::string encRoot;
    std::string serial;
    bool allScales = false;
    std::string routeTitle;
    std::string departure;
    std::string destination;
    double widestLane = 1.0;
    struct Point {
        int32_t lon = 0, lat = 0;
    };
    std::vector<Point> routePoints;

    // Fills the data; the route part only from a stored route of two or
    // more waypoints. False only when collecting failed.
    bool Collect(const std::filesystem::path& programFolder, const std::string& shipName, int32_t mmsi,
                 const shell::R_typ& route, const ChartsReportPreferences& preferences);
    // True when the ENC root is empty or holds a usable S-63 product.
    bool CheckEncRoot(std::string& reason) const;

    bool WriteConfig(const std::filesystem::path& file) const;
    // With points the file is written; without, an old one is removed.
    bool WriteRoute(const std::filesystem::path& file) const;
};

// The charts manager's input files, as PrepareData writes them into the
// input folder; false with the reason.
bool WriteChartsReportFiles(const std::filesystem::path& inputFolder, const std::filesystem::path& programFolder,
                            const std::string& shipName, int32_t mmsi, const shell::R_typ& route,
                            const ChartsReportPreferences& preferences, std::string& error);

// A remark shortened for the departure and destination: up to its first
// line feed, else at most 40 characters.
std::string ShortRemark(const std::string& remark);

// The generator's side: the two files read back. False when "config.chd"
// cannot be read or has fewer than seven lines; a missing "route.chd"
// leaves the route part empty.
bool ReadChartsReportFiles(const std::filesystem::path& inputFolder, TReportChartsData& data);

}  // namespace reports
