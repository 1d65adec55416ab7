#include "reports/charts_report_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/win/file_replace.h"
#include "reports/log_texts.h"
#include "shell/route_types.h"

namespace reports {

namespace {

std::vector<std::string> TextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

bool IsS63Product(const std::string& database) { return database.size() == 8 && database.compare(0, 4, "(S63") == 0; }

std::filesystem::path BaseOf(const std::string& encRoot) {
    std::string base = encRoot;
    for (std::size_t at; (at = base.find("/ENC_ROOT")) != std::string::npos;) base.erase(at, 9);
    return base;
}

std::string FixedText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

std::string ShortRemark(const std::string& remark) {
    const std::size_t lf = remark.find('\n');
    if (lf != std::string::npos) return remark.substr(0, lf);
    return remark.size() < 41 ? remark : remark.substr(0, 40);
}

bool TReportChartsData::CheckEncRoot(std::string& reason) const {
    if (encRoot.empty()) return true;
    std::error_code error;
    if (!std::filesystem::is_directory(encRoot, error)) {
        reason = "Folder '" + encRoot + "' does not exist.";
        return false;
    }
    const std::filesystem::path base = BaseOf(encRoot);
    const std::filesystem::path serialFile = base / "SERIAL.ENC";
    if (!std::filesystem::exists(serialFile, error)) {
        reason = "File '" + serialFile.string() + "' does not exist.";
        return false;
    }
    const std::filesystem::path products = base / "INFO" / "PRODUCTS.TXT";
    if (!std::filesystem::exists(products, error)) {
        reason = "File '" + products.string() + "' does not exist.";
        return false;
    }
    std::string bytes;
    if (!win::ReadFileBytes(serialFile, &bytes)) {
        reason = "Exception when validating ENC root directory.";
        return false;
    }
    const std::vector<std::string> lines = TextLines(bytes);
    if (lines.empty()) {
        reason = "Serial.enc file has too few lines";
        return false;
    }
    if (lines[0].size() <= 34) {
        reason = "Serial.enc file content is too short";
        return false;
    }
    return true;
}

bool TReportChartsData::Collect(const std::filesystem::path& programFolder, const std::string& shipName, int32_t mmsi,
                                const shell::R_typ& route, const ChartsReportPreferences& p) {
    *this = TReportChartsData{};
    chartDatabase = p.database;
    alongRoute = p.alongRoute;
    includeNonOfficial = !p.officialOnly;
    allScales = p.allScales;
    vesselName = shipName;
    vesselMmsi = Format("MMSI %d", mmsi);
    if (IsS63Product(chartDatabase)) {
        encRoot = (programFolder / "S63SYS" / "Products" / chartDatabase.substr(5, 2) / "ENC_ROOT").string();
        std::string reason;
        if (CheckEncRoot(reason)) {
            std::string bytes;
            if (win::ReadFileBytes(BaseOf(encRoot) / "SERIAL.ENC", &bytes)) {
                const std::vector<std::string> lines = TextLines(bytes);
                if (!lines.empty() && lines[0].size() > 34) serial = lines[0].substr(2, 10);
            }
        } else {
            encRoot.clear();
        }
    }
    if (route.routeId != 0 && route.mode == 1 && route.count > 1) {
        const std::string name = FixedText(route.name, sizeof route.name);
        const std::string second = FixedText(route.comment, sizeof route.comment);
        if (!name.empty() || !second.empty()) {
            routeTitle = name;
            if (!second.empty()) routeTitle += " /--/ " + second;
        }
        const int count = std::min(route.count, shell::kRouteSlots);
        departure = !route.from.empty() ? route.from : ShortRemark(route.wp[0].name);
        destination = !route.to.empty() ? route.to : ShortRemark(route.wp[count - 1].name);
        widestLane = route.defaultLane * 0.01;
        for (int i = 0; i < count; ++i) {
            widestLane = std::max(widestLane, route.wp[i].lane * 0.01);
            routePoints.push_back({route.wp[i].lon, route.wp[i].lat});
        }
    }
    return true;
}

bool TReportChartsData::WriteConfig(const std::filesystem::path& file) const {
    const std::string text = vesselName + "\n" + vesselMmsi + "\n" + chartDatabase + "\n" + encRoot + "\n" +
                             (encRoot.empty() ? std::string() : serial) + "\n" +
                             (includeNonOfficial ? "all" : "official") + "\n" + (allScales ? "pyramid" : "coverage") +
                             "\n";
    return WriteLogText(file, text);
}

bool TReportChartsData::WriteRoute(const std::filesystem::path& file) const {
    std::error_code error;
    if (routePoints.empty()) {
        std::filesystem::remove(file, error);
        return !error;
    }
    std::string lane = Format("%.2f", widestLane);
    std::replace(lane.begin(), lane.end(), '.', ',');
    std::string text = routeTitle + "\n" + departure + "\n" + destination + "\n" + lane + "\n";
    for (const Point& p : routePoints) text += Format("%d|%d|\n", p.lat, p.lon);
    return WriteLogText(file, text);
}

bool WriteChartsReportFiles(const std::filesystem::path& inputFolder, const std::filesystem::path& programFolder,
                            const std::string& shipName, int32_t mmsi, const shell::R_typ& route,
                            const ChartsReportPreferences& preferences, std::string& error) {
    TReportChartsData data;
    if (!data.Collect(programFolder, shipName, mmsi, route, preferences)) {
        error = "Failed to collect data for charts report";
        return false;
    }
    const std::filesystem::path config = inputFolder / "config.chd";
    const std::filesystem::path routeFile = inputFolder / "route.chd";
    if (!data.WriteConfig(config)) {
        error = "Failed to save charts report config file '" + config.string() + "'";
        return false;
    }
    if (preferences.alongRoute) {
        if (!data.WriteRoute(routeFile)) {
            error = "Failed to save charts report route file '" + routeFile.string() + "'";
            return false;
        }
    } else {
        std::error_code fault;
        std::filesystem::remove(routeFile, fault);
        if (fault) {
            error = "Failed to remove charts report route file '" + routeFile.string() + "'";
            return false;
        }
    }
    return true;
}

bool ReadChartsReportFiles(const std::filesystem::path& inputFolder, TReportChartsData& data) {
    data = TReportChartsData{};
    std::string bytes;
    if (!win::ReadFileBytes(inputFolder / "config.chd", &bytes)) return false;
    const std::vector<std::string> config = TextLines(bytes);
    if (config.size() < 7) return false;
    data.vesselName = config[0];
    data.vesselMmsi = config[1];
    data.chartDatabase = config[2];
    data.encRoot = config[3];
    data.serial = config[4];
    data.includeNonOfficial = config[5] == "all";
    data.allScales = config[6] == "pyramid";
    if (!win::ReadFileBytes(inputFolder / "route.chd", &bytes)) return true;
    const std::vector<std::string> route = TextLines(bytes);
    if (route.size() < 4) return true;
    data.alongRoute = true;
    data.routeTitle = route[0];
    data.departure = route[1];
    data.destination = route[2];
    std::string lane = route[3];
    std::replace(lane.begin(), lane.end(), ',', '.');
    data.widestLane = std::atof(lane.c_str());
    for (std::size_t i = 4; i < route.size(); ++i) {
        int lat = 0, lon = 0;
        if (std::sscanf(route[i].c_str(), "%d|%d|", &lat, &lon) == 2) data.routePoints.push_back({lon, lat});
    }
    return true;
}

}  // namespace reports
