#include "weather/legend_files.h"

namespace weather {

std::string LegendFile(int32_t paramClass, int32_t units, bool windInKnots) {
    switch (paramClass) {
        case 1:
        case 2: return "pressure.png";
        case 3: return "temp.png";
        case 4:
            if (windInKnots) return "wind_kn.png";
            switch (units) {
                case 0:
                case 32: return "wind_kn.png";
                case 64: return "wind_mph.png";
                case 128: return "wind_ms.png";
                case 256: return "wind_bft.png";
                default: return "";
            }
        case 5: return "current.png";
        case 6: return "rain.png";
        case 7: return "ice.png";
        case 8: return "swell.png";
        case 10: return "waves.png";
        case 12: return "clouds.png";
        case 13: return "seatemp.png";
        case 14: return "waterlevel.png";
        case 16:
        case 17: return "cyclones.png";
        default: return "";
    }
}

std::vector<std::pair<std::string, int32_t>> LegendChoices(const std::vector<TWParam>& params, bool loaded) {
    std::vector<std::pair<std::string, int32_t>> choices;
    if (loaded && !params.empty()) {
        for (const TWParam& p : params) {
            const int32_t c = p.paramClass;
            if (p.valid && c != 2 && c != 9 && c != 11 && c != 15 && c != 16) choices.emplace_back(p.name, c);
        }
        return choices;
    }
    return {{"Pressure", 1},    {"Temperature", 3}, {"Wind", 4},         {"Current", 5},
            {"Rain/Snow", 6},   {"Ice Consentr.", 7}, {"Swell Waves", 8}, {"Total Waves", 10},
            {"Cloud Cover", 12}, {"Sea Temp.", 13},  {"Water Level", 14}, {"Cyclones", 17}};
}

const std::vector<std::string>& LegendFileNames() {
    static const std::vector<std::string> names = {
        "pressure.png", "temp.png",   "wind_kn.png", "wind_mph.png", "wind_ms.png",  "wind_bft.png",   "current.png",
        "rain.png",     "ice.png",    "swell.png",   "waves.png",    "clouds.png",   "seatemp.png",    "waterlevel.png",
        "cyclones.png"};
    return names;
}

}  // namespace weather
