#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "chart/view/view_fixture.h"
#include "platform/weatherservice/weather_classes.h"
#include "weather/ui/weather_chart_layer.h"
#include "weather/weather_manager2.h"
#include "../weather_fixtures.h"

namespace ws = weatherservice;

namespace {

// How many pixels two pictures of the same size differ in.
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

}  // namespace

TEST(WeatherChartLayer, DrawsTheForecastOverTheDemoChartInEachScheme) {
    viewtest::DemoDatabase demo;
    std::string why;
    if (!demo.Open(&why)) GTEST_SKIP() << why;
    testsupport::TempDir dir;
    weathertest::RecordingView recorder;
    weather::WeatherManager2 manager;
    manager.Init(&recorder);
    ASSERT_TRUE(manager.LoadWeatherFile(dir.write("f.grb", weathertest::FixtureForecast()).string()));
    manager.SetClassActive(ws::kClassPressure, 1);
    manager.SetClassMetrics(ws::kClassPressure, 2 | 4);
    manager.SetClassActive(ws::kClassWind, 1);
    manager.SetClassMetrics(ws::kClassWind, 1);
    manager.SetClassPointSymbol(ws::kClassWind, 2);
    auto& alarms = manager.GetAlarmCondition();
    weather::TWAlarmSet set(&alarms);
    set.enabled = true;
    weather::TWAlarmTerm low(&alarms);
    low.attribute = *alarms.FindAttribute(1, 5);
    low.comparison = 2;
    low.value = 1000;
    low.units = 1;
    set.terms.push_back(low);
    alarms.sets.push_back(set);
    alarms.ValidateAllSets();
    manager.SetClassActive(ws::kClassAlarmZone, 1);
    manager.SetClassMetrics(ws::kClassAlarmZone, 5);
    manager.UpdateAlarmExpression(false);
    manager.SetCurrentTime(weathertest::Start() + 0.75, false);

    viewtest::FakeWindow window(800, 600);
    chart::view::MapView view;
    ASSERT_EQ(view.Init(&window, chart::view::kMapViewMain), 1);
    auto layer = std::make_shared<weather::WeatherChartLayer>(manager);
    view.SetWeather(layer);
    viewtest::AttachView(view, demo.db.Get(), viewtest::DemoValues(3'000'000));
    ASSERT_TRUE(viewtest::WaitUntilSettled(view));
    const QImage plain = view.Renderer().FrontSceneImage();
    EXPECT_EQ(layer->Passes(), 0u);  // not shown yet

    manager.Show();
    const QDir out(PELVO_WEATHER_OUTPUT_DIR);
    QDir().mkpath(out.path());
    const ws::LayerScheme schemes[] = {ws::LayerScheme::Day, ws::LayerScheme::Dusk, ws::LayerScheme::Night};
    const char* names[] = {"day", "dusk", "night"};
    for (int i = 0; i < 3; ++i) {
        layer->SetScheme(schemes[i]);
        view.SetColourScheme(i);
        view.BeginUpdate();
        view.EndUpdate(false);
        ASSERT_TRUE(viewtest::WaitFor([&] { return layer->Passes() > static_cast<uint64_t>(i); }));
        ASSERT_TRUE(viewtest::WaitUntilSettled(view));
        const auto stats = layer->LastStats();
        EXPECT_GT(stats.filledCells, 1000) << names[i];
        EXPECT_GT(stats.lineSegments, 50) << names[i];
        EXPECT_GT(stats.arrows, 10) << names[i];
        EXPECT_GT(stats.alarmCells, 0) << names[i];
        const QImage picture = view.Renderer().FrontSceneImage();
        if (i == 0) {
            EXPECT_GT(Differing(plain, picture), 10000);
        }
        picture.save(out.filePath(QString("weather-layer-%1.png").arg(names[i])));
    }
    // Hidden again: the next pass draws no weather.
    const uint64_t passes = layer->Passes();
    manager.Hide();
    view.BeginUpdate();
    view.EndUpdate(false);
    ASSERT_TRUE(viewtest::WaitUntilSettled(view));
    EXPECT_EQ(layer->Passes(), passes);
    view.SetWeather(nullptr);
}
