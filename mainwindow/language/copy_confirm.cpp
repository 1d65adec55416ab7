#include "mainwindow/language/copy_confirm.h"

#include <cstdio>
#include <ctime>

namespace language {

std::string ReplaceCaption(int objectType, uint32_t objectNumber) {
    const char* kind = "object ";
    switch (objectType) {
        case 1: kind = "track "; break;
        case 2: kind = "route "; break;
        case 3: kind = "line "; break;
        case 5: kind = "symbol "; break;
        case 6:
        case 7: kind = "area "; break;
        default: break;
    }
    return std::string("Replace ") + kind + std::to_string(objectNumber);
}

std::string ReplaceTime(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};  // beyond the calendar: no time to show
    // Two year digits also before 2000, where "year minus 2000" goes negative.
    const int year = ((local.tm_year + 1900) % 100 + 100) % 100;
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d-%02d %02d:%02d", local.tm_mday, local.tm_mon + 1, year, local.tm_hour,
                  local.tm_min);
    return text;
}

}  // namespace language
