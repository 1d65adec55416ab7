#include "chartinstall/import_log.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/win/ole_date.h"

namespace chartinstall {

namespace fs = std::filesystem;

std::string StampText(double localDateTime) {
    win::SystemTime t;
    if (!win::DecodeDateTime(localDateTime, &t)) return "00.00.00 00:00";
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d %02d:%02d", t.day, t.month, t.year % 100, t.hour, t.minute);
    return text;
}

std::string NowStampText() { return StampText(win::NowLocalDateTime()); }

std::string ImportLogPath(const std::string& programFolder, double localDate) {
    win::SystemTime t;
    if (!win::DecodeDateTime(localDate, &t)) t = win::SystemTime{2000, 1, 0, 1};
    char name[40];
    std::snprintf(name, sizeof name, "S63Import %02d%02d%02d.log", t.year % 100, t.month, t.day);
    return programFolder + "/Log/" + name;
}

std::string FormatLogLine(const std::string& text, bool timestamp, bool indent, double localDateTime) {
    if (timestamp) return StampText(localDateTime) + " " + text;
    if (indent) return std::string(StampText(localDateTime).size() + 1, ' ') + text;
    return text;
}

bool AppendLogLine(const std::string& path, const std::string& line) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file) return false;
    file << line << "\r\n";
    return static_cast<bool>(file);
}

bool ImportLogDate(const std::string& fileName, int* day) {
    if (fileName.size() < 20) return false;
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        const char c = fileName[10 + static_cast<size_t>(i)];
        if (c < '0' || c > '9') return false;
        digits[i] = c - '0';
    }
    double date = 0;
    if (!win::EncodeDateTime(2000 + digits[0] * 10 + digits[1], digits[2] * 10 + digits[3], digits[4] * 10 + digits[5],
                             0, 0, 0, 0, &date))
        return false;
    if (day) *day = static_cast<int>(std::floor(date));
    return true;
}

std::vector<ImportLogFile> ListImportLogs(const std::string& programFolder) {
    std::vector<ImportLogFile> files;
    std::error_code ec;
    const fs::path folder = fs::path(programFolder) / "Log";
    if (!fs::is_directory(folder, ec)) return files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("S63Import", 0) != 0 || name.size() < 4 || name.compare(name.size() - 4, 4, ".log") != 0)
            continue;
        std::error_code e;
        if (!it->is_regular_file(e) || fs::file_size(it->path(), e) == 0 || e) continue;
        ImportLogFile file;
        if (!ImportLogDate(name, &file.day)) continue;
        file.path = it->path().string();
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace chartinstall
