#include "platform/win/switch_off.h"

#include <ctime>
#include <fstream>
#include <string>

namespace win {

bool RecordSwitchOffRequest(const std::filesystem::path& programFolder, std::string_view why) {
    if (programFolder.empty()) return false;
    std::error_code ec;
    const std::filesystem::path folder = programFolder / "Log";
    std::filesystem::create_directories(folder, ec);
    std::ofstream log(folder / "switch_off.log", std::ios::app);
    if (!log) return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    log << stamp << " switch-off requested: " << why << '\n';
    return static_cast<bool>(log.flush());
}

}  // namespace win
