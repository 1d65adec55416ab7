#include "platform/radar/radar_source.h"

namespace radar {

std::string SourceName(int number) {
    if (number < kFirstSource || number > kLastSource) return {};
    if (number == kFirstSource) return "RADAR";
    return "RADAR" + std::to_string(number - 1);
}

}  // namespace radar
