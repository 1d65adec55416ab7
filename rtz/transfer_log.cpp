#include "rtz/transfer_log.h"

#include <cstdio>
#include <fstream>

#include "rtz/rtz_manager.h"

namespace rtz {

std::string TransferLogLine(std::time_t when, const std::string& text) {
    std::tm t{};
    localtime_r(&when, &t);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d.%02d.%02d %02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year % 100, t.tm_hour,
                  t.tm_min);
    return std::string(stamp) + " " + text;
}

bool AppendTransferLog(const std::filesystem::path& file, const std::string& line, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (out) out << line << "\r\n";
    out.close();
    if (out) return true;
    error = "cannot write " + file.string();
    return false;
}

std::vector<std::string> ReadTransferLog(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int TrimTransferLog(const std::filesystem::path& file, int maxLines, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return 0;
    std::ifstream probe(file, std::ios::binary);
    if (!probe) {
        error = "cannot read " + file.string();
        return -1;
    }
    probe.close();
    const std::vector<std::string> lines = ReadTransferLog(file);
    if (static_cast<int>(lines.size()) < maxLines) return 0;
    const int keep = maxLines / 2;
    std::string text;
    for (size_t i = lines.size() - static_cast<size_t>(keep); i < lines.size(); ++i) text += lines[i] + "\r\n";
    if (!WriteTextFile(file, text)) {
        error = "cannot write " + file.string();
        return -1;
    }
    return keep;
}

}  // namespace rtz
