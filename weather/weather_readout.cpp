#include "weather/weather_readout.h"

#include "platform/weatherservice/weather_classes.h"

namespace weather {

std::string CursorReadOut(const std::vector<TWValue>& values, int mode) {
    if (mode <= 0) return {};
    std::string cyclone, lines;
    for (const TWValue& v : values) {
        if (v.paramClass == weatherservice::kClassCyclone) {
            cyclone = v.displayText;
            continue;
        }
        if (mode < 2 || (mode == 2 && !v.active)) continue;
        const std::string& text = mode >= 4 ? v.displayText : v.valueText;
        if (text.empty()) continue;
        lines += (lines.empty() ? "" : "\n") + v.shortName + " " + text;
    }
    while (!cyclone.empty() && (cyclone.back() == '\n' || cyclone.back() == ' ')) cyclone.pop_back();
    if (cyclone.empty()) return lines;
    return lines.empty() ? cyclone : cyclone + "\n" + lines;
}

}  // namespace weather
