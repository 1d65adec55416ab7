#pragma once

// The forecast-file page's rules apart from its window: the time a
// forecast is shown and aged by, its age, the details of a forecast (and of
// the cyclone file beside it), and what a file chosen by "Import" starts.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "weather/download/weather_file_info.h"

namespace weather {

// 0 current; 1 older: half of its days are past; 2 expired: all are past.
enum class ForecastAge { Current = 0, Older = 1, Expired = 2 };

// A row's colours (0xRRGGBB) by age in the day (0), dusk (1) and night (2)
// schemes: dark and dim at night, so the list does not dazzle on the bridge.
struct AgeColours {
    uint32_t background = 0xFFFFFF;
    uint32_t text = 0x000000;
};
AgeColours AgeColoursFor(ForecastAge age, int scheme);

// The forecast's start, or the send time of its request when it gave none.
double ForecastShownStart(const weatherdl::WeatherFileInfo& forecast);
ForecastAge AgeOf(const weatherdl::WeatherFileInfo& forecast, double now);

// "77 00.00N", "177 00.00W".
std::string LatitudeText(double degrees);
std::string LongitudeText(double degrees);

// The details page: its caption, the shown (caption, text) lines in order,
// and the parameter line, which is always shown.
struct ForecastDetails {
    std::string caption;
    std::vector<std::pair<std::string, std::string>> lines;
    std::string parameters;
    bool area = false;  // the forecast's limits go to the chart
};
// `current`: the loaded forecast and cyclone entries (either may be null);
// otherwise the selected entry. `shortDate` writes a date-time.
ForecastDetails DetailsFor(const weatherdl::WeatherFileInfo* forecast, const weatherdl::WeatherFileInfo* cyclones,
                           bool current, const std::function<std::string(double)>& shortDate);

enum class ImportKind { Forecast, Cyclones, Refused };
// By the extension in any letter case: ".grb" a forecast, ".xml" cyclones.
ImportKind ImportKindOf(const std::string& path);

}  // namespace weather
