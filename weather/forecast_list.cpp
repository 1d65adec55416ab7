#include "weather/forecast_list.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace weather {

double ForecastShownStart(const weatherdl::WeatherFileInfo& forecast) {
    return forecast.startDate == weatherdl::kNoTime ? forecast.sendTime : forecast.startDate;
}

ForecastAge AgeOf(const weatherdl::WeatherFileInfo& forecast, double now) {
    const double start = ForecastShownStart(forecast);
    const double days = forecast.period;
    if (start + days < now) return ForecastAge::Expired;
    if (start + days / 2 < now) return ForecastAge::Older;
    return ForecastAge::Current;
}

namespace {

std::string CoordinateText(double degrees, int width, char positive, char negative) {
    const double a = std::fabs(degrees);
    int whole = static_cast<int>(a);
    double minutes = std::round((a - whole) * 60.0 * 100.0) / 100.0;
    if (minutes >= 60.0) {
        ++whole;
        minutes = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%*d %05.2f%c", width, whole, minutes, degrees < 0 ? negative : positive);
    return text;
}

std::string PeriodText(const weatherdl::WeatherFileInfo& f, const std::function<std::string(double)>& shortDate) {
    const double start = ForecastShownStart(f);
    char text[160];
    std::snprintf(text, sizeof text, "%s  to  %s   (Resolution: %d %s)", shortDate(start).c_str(),
                  shortDate(start + f.period).c_str(), f.timeStep, f.timeStep == 1 ? "hour" : "hours");
    return text;
}

}  // namespace

std::string LatitudeText(double degrees) { return CoordinateText(degrees, 2, 'N', 'S'); }

std::string LongitudeText(double degrees) { return CoordinateText(degrees, 3, 'E', 'W'); }

ForecastDetails DetailsFor(const weatherdl::WeatherFileInfo* forecast, const weatherdl::WeatherFileInfo* cyclones,
                           bool current, const std::function<std::string(double)>& shortDate) {
    ForecastDetails d;
    d.caption = current ? "Currently Displayed Forecast Details" : "Details for Selected Forecast";
    d.parameters = current ? "No forecast is currently displayed." : "No forecast file was selected.";
    if (!forecast) return d;
    if (current && cyclones)
        d.lines.emplace_back("Cyclone Period:", PeriodText(*cyclones, shortDate) + "      (Global)");
    d.lines.emplace_back("Model:", forecast->name);
    d.lines.emplace_back("Description:", forecast->description);
    d.lines.emplace_back("Forecast Period:", PeriodText(*forecast, shortDate));
    std::string names;
    for (const weatherdl::WeatherSub_Object& o : forecast->objects) names += (names.empty() ? "" : ", ") + o.name;
    d.parameters = names;
    d.lines.emplace_back("North:", LatitudeText(forecast->north));
    d.lines.emplace_back("South:", LatitudeText(forecast->south));
    d.lines.emplace_back("West:", LongitudeText(forecast->west));
    d.lines.emplace_back("East:", LongitudeText(forecast->east));
    d.area = true;
    return d;
}

ImportKind ImportKindOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".GRB") return ImportKind::Forecast;
    if (ext == ".XML") return ImportKind::Cyclones;
    return ImportKind::Refused;
}

AgeColours AgeColoursFor(ForecastAge age, int scheme) {
    // Rows: current, older, expired; columns: day, dusk, night.
    static const AgeColours table[3][3] = {
        {{0xFFFFFF, 0x000000}, {0x3C3C46, 0xC8C8C8}, {0x101014, 0x8C6E3C}},
        {{0xFFF0BE, 0x000000}, {0x5A5028, 0xDCD2A0}, {0x282008, 0xA08C50}},
        {{0xFFC8C8, 0x000000}, {0x642828, 0xE6B4B4}, {0x300808, 0xB46450}},
    };
    const int a = static_cast<int>(age);
    const int s = scheme < 0 || scheme > 2 ? 0 : scheme;
    return table[a < 0 || a > 2 ? 0 : a][s];
}

}  // namespace weather
