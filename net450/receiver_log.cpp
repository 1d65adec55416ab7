#include "net450/receiver_log.h"

#include <filesystem>
#include <fstream>

namespace net450 {

std::string LogTimestamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%y %H:%M", &local);
    return text;
}

void AppendLogEntry(const std::string& path, const std::string& text, std::time_t when) {
    std::ofstream out;
    out.exceptions(std::ios::failbit | std::ios::badbit);
    out.open(path, std::ios::app | std::ios::binary);
    out << LogTimestamp(when) << ' ' << text << '\n';
}

bool ReadLogLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    if (!std::filesystem::exists(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::ios_base::failure("cannot open " + path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (in.bad()) throw std::ios_base::failure("cannot read " + path);
    return true;
}

void WriteLogLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out;
    out.exceptions(std::ios::failbit | std::ios::badbit);
    out.open(path, std::ios::trunc | std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
}

}  // namespace net450
