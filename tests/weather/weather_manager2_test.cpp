#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/temp_dir.h"
#include "tools/gribgen/grib_forecast.h"
#include "weather/weather_manager2.h"

using testsupport::TempDir;

namespace {

std::string Forecast() {
    gribgen::ForecastPlan plan;
    plan.north = 60.0;
    plan.south = 58.0;
    plan.west = 9.0;
    plan.east = 12.0;
    plan.periodHours = 12;
    plan.fields = {gribgen::Field::Pressure};
    std::string bytes, error;
    EXPECT_TRUE(gribgen::WriteForecast(plan, &bytes, &error)) << error;
    return bytes;
}

}  // namespace

TEST(WeatherManager2, PublishesThePathOfWhatItLoaded) {
    TempDir dir;
    const auto grib = dir.write("2024-05-01_12-00-00_GFS.prognosis.grb", Forecast());
    const auto folder = dir.path() / "WeatherGeoDBs" / "id";
    dir.write("WeatherGeoDBs/id/GFS.grb", Forecast());
    const auto junk = dir.write("junk.grb", "GRIB but not really");
    weather::WeatherManager2 display;
    EXPECT_EQ(display.LoadedDataPath(), "");
    EXPECT_TRUE(display.LoadWeatherFile(grib.string()));
    EXPECT_EQ(display.LoadedDataPath(), grib.string());
    EXPECT_TRUE(display.LoadWeatherFile(folder.string()));
    EXPECT_EQ(display.LoadedDataPath(), folder.string());
    EXPECT_FALSE(display.LoadWeatherFile(junk.string()));
    EXPECT_EQ(display.LoadedDataPath(), "");
    EXPECT_EQ(display.LastLoadError(), "The weather data " + junk.string() + " cannot be loaded.");
}

TEST(WeatherManager2, TheLoadedPathIsReadWhileTheLoadingThreadWritesIt) {
    TempDir dir;
    const auto a = dir.write("a.grb", Forecast());
    const auto b = dir.write("b.grb", Forecast());
    weather::WeatherManager2 display;
    std::atomic<bool> done{false};
    int seen = 0;
    std::thread reader([&] {
        while (!done) {
            const std::string path = display.LoadedDataPath();
            EXPECT_TRUE(path.empty() || path == a.string() || path == b.string()) << path;
            ++seen;
        }
    });
    for (int i = 0; i < 20; ++i) {
        display.StartLoad((i % 2 ? a : b).string());
        display.WaitForLoad();
    }
    done = true;
    reader.join();
    EXPECT_GT(seen, 0);
    EXPECT_EQ(display.LoadedDataPath(), a.string());
}
