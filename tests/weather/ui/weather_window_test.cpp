#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <chrono>
#include <thread>

#include "platform/weatherservice/weather_classes.h"
#include "support/temp_dir.h"
#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"
#include "../weather_fixtures.h"

using testsupport::TempDir;
namespace ws = weatherservice;

namespace {

bool WaitForLoadEnd(weather::WeatherManager2& m) {
    for (int i = 0; i < 2000 && m.IsLayerDisabled(); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QCoreApplication::processEvents();
    return !m.IsLayerDisabled();
}

}  // namespace

TEST(WeatherWindow, LoadsAForecastOffTheMainThreadAndStepsThroughIt) {
    TempDir dir;
    const auto good = dir.write("Weather/good.grb", weathertest::FixtureForecast());
    const auto bad = dir.write("Weather/bad.grb", "GRIB and then nothing");
    weathertest::RecordingView view;
    weather::WeatherManager2 manager;
    manager.Init(&view);
    weather::WeatherWindow::Hooks hooks;
    hooks.forecasts = [&] {
        weatherdl::WeatherFileInfo a, b;
        a.fileName = good.string();
        a.name = "Fine model";
        b.fileName = bad.string();
        b.name = "Broken";
        return std::vector<weatherdl::WeatherFileInfo>{a, b};
    };
    hooks.centre = [](double* lat, double* lon) {
        *lat = 59;
        *lon = 10;
        return true;
    };
    weather::WeatherWindow window(manager, hooks);
    window.show();
    ASSERT_EQ(window.forecastList()->count(), 2);
    EXPECT_FALSE(window.timeLine()->isEnabled());

    ASSERT_TRUE(window.Load(bad.string()));
    EXPECT_EQ(window.StatusText(), "\n\n\nLoading weather data file...");
    ASSERT_TRUE(WaitForLoadEnd(manager));
    EXPECT_EQ(window.StatusText(), "Corrupted or wrong format file.");
    EXPECT_FALSE(manager.IsDataLoaded());

    ASSERT_TRUE(window.Load(good.string()));
    ASSERT_TRUE(WaitForLoadEnd(manager));
    EXPECT_EQ(window.StatusText(), "");
    EXPECT_TRUE(manager.IsShown());
    EXPECT_EQ(window.timeLine()->maximum(), 24);
    window.timeLine()->setValue(6);
    EXPECT_NEAR(manager.GetCurrentTimeValue(), weathertest::Start() + 6 * weathertest::kHour, 1e-9);
    EXPECT_EQ(window.timeLabel()->text(), "01/01/2024 06:00 UTC");
    window.choice(0)->setChecked(true);
    window.choice(1)->setChecked(true);
    ASSERT_FALSE(manager.GetDrawParams().empty());
    EXPECT_NE(manager.LayerSnapshot(), nullptr);
    const QDir out(PELVO_WEATHER_OUTPUT_DIR);
    QDir().mkpath(out.path());
    window.grab().save(out.filePath("weather-window.png"));
    window.hide();
    EXPECT_FALSE(manager.IsShown());
}
