#include "weather/ui/legend_pictures.h"

#include <QPainter>

#include "platform/weatherservice/weather_layer.h"
#include "weather/legend_files.h"

namespace weather {

namespace {

struct LegendSpec {
    const char* file;
    int32_t paramClass;
    int32_t units;
    const char* title;
    const char* unit;
};

constexpr LegendSpec kLegends[] = {
    {"pressure.png", 1, 1, "Pressure", "hPa"},
    {"temp.png", 3, 4, "Temperature", "\u00B0C"},
    {"wind_kn.png", 4, 32, "Wind speed", "kt"},
    {"wind_mph.png", 4, 64, "Wind speed", "mph"},
    {"wind_ms.png", 4, 128, "Wind speed", "m/s"},
    {"wind_bft.png", 4, 256, "Wind force", "Beaufort"},
    {"current.png", 5, 32, "Current speed", "kt"},
    {"rain.png", 6, 4096, "Rain/Snow", "mm"},
    {"ice.png", 7, 0, "Ice concentration", "%"},
    {"swell.png", 8, 1024, "Swell height", "m"},
    {"waves.png", 10, 1024, "Total wave height", "m"},
    {"clouds.png", 12, 0, "Cloud cover", "%"},
    {"seatemp.png", 13, 4, "Sea temperature", "\u00B0C"},
    {"waterlevel.png", 14, 1024, "Water level", "m"},
    {"cyclones.png", 17, 0, "Cyclones", ""},
};

}  // namespace

QImage LegendPicture(const std::string& file) {
    for (const LegendSpec& l : kLegends) {
        if (file != l.file) continue;
        QImage picture(440, 90, QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!weatherservice::DrawWeatherLegend(painter, picture.size(), l.paramClass, l.units, l.title, l.unit))
            return {};
        return picture;
    }
    return {};
}

int WriteLegendPictures(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int written = 0;
    for (const std::string& name : LegendFileNames()) {
        const QImage picture = LegendPicture(name);
        if (!picture.isNull() && picture.save(QString::fromStdString((folder / name).string()), "PNG")) ++written;
    }
    return written;
}

}  // namespace weather
