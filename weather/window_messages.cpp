#include "weather/window_messages.h"

namespace weather {

std::optional<std::string> RefreshMessage(const RefreshFacts& f) {
    std::optional<std::string> shown;
    if (!f.downloadError.empty()) {
        shown = "Weather Download component error:" + f.downloadError + "\n";
    } else if (!f.dataLoaded) {
        if (f.weatherMessage.empty() && f.cycloneMessage.empty()) return std::nullopt;
        std::string text = "No weather data has been loaded.\n\n";
        if (!f.weatherMessage.empty()) text += "Weather Data error: " + f.weatherMessage + "\n";
        if (!f.cycloneMessage.empty()) text += "Cyclone Data error: " + f.cycloneMessage + "\n";
        else if (f.noCyclones) text += "No cyclones in effect at last download.\n";
        return text;
    }
    if (f.noCyclones || !f.alarmSetsOk || !f.weatherMessage.empty() || !f.cycloneMessage.empty()) {
        std::string text;
        if (f.noCyclones) text += "No cyclones in effect at last download.\n";
        if (!f.alarmSetsOk) text += "Current weather data lacks parameters set in active alarm conditions. Review alarm settings.\n";
        if (!f.weatherMessage.empty()) text += "Weather Data Error: " + f.weatherMessage + "\n";
        if (!f.cycloneMessage.empty()) text += "Cyclone Data Error: " + f.cycloneMessage + "\n";
        shown = text;
    }
    return shown;
}

}  // namespace weather
