#include <gtest/gtest.h>

#include <QChart>
#include <QImage>
#include <QPainter>

#include "support/temp_dir.h"
#include "weather/ui/graph_control.h"
#include "weather/weather_manager2.h"
#include "../weather_fixtures.h"

using testsupport::TempDir;
using weathertest::FixtureForecast;
using weathertest::kHour;
using weathertest::Start;
namespace ws = weatherservice;

TEST(GraphUnits, ConverterByMetricAndName) {
    weather::UnitConverter units;
    struct Case {
        int32_t metric;
        const char* name;
        double base;
        double shown;
        const char* label;
    } cases[] = {
        {5, "hPa", 101300, 1013, "hPa"},   {5, "mmHg", 100000, 750.062, "mmHg"}, {11, "celsius", 300, 26.85, "°C"},
        {11, "fahrenheit", 300, 80.33, "°F"}, {11, "kelvin", 300, 300, "°K"},   {15, "kt", 10, 19.4254, "kn"},
        {15, "mph", 10, 22.3694, "mph"},   {15, "m_s", 10, 10, "m/s"},           {15, "beaufort", 10.75, 6, "bft"},
        {18, "inch", 25.4, 1, "in"},       {25, "ft", 1, 3.28084, "ft"},         {35, "m", 2, 2, "m"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(units.SetUnit(c.metric, c.name)) << c.name;
        EXPECT_NEAR(units.Convert(c.metric, c.base), c.shown, 1e-3) << c.name;
        EXPECT_EQ(units.UnitLabel(c.metric), c.label);
    }
    EXPECT_FALSE(units.SetUnit(15, "furlongs"));
    EXPECT_EQ(units.UnitName(15), "beaufort");
    EXPECT_EQ(units.Convert(15, weather::kWeatherNoValue), weather::kWeatherNoValue);
}

TEST(WeatherGraph, CurvesFromAFixedPointInTheirUnits) {
    TempDir dir;
    weather::WeatherManager2 m;
    ASSERT_TRUE(m.LoadWeatherFile(dir.write("f.grb", FixtureForecast()).string()));
    auto provider = std::make_shared<weather::TimeSeriesProviderFixedPoint>();
    EXPECT_EQ(m.GetWeatherInterface(), nullptr);  // not initialised: no database given out
    weathertest::RecordingView view;
    m.Init(&view);
    provider->SetPosition(*m.GetWeatherInterface(), 59, 10);
    provider->SetConditions("1,5,<,100000.000000");
    ASSERT_EQ(provider->Keys().size(), 9u);  // eight quantities and the alarm
    EXPECT_EQ(provider->Keys().back(), (weather::SeriesKey{15, 38}));
    EXPECT_EQ(provider->Series(1, 5).size(), 5u);

    weather::WeatherGraph graph;
    graph.resize(600, 300);
    auto units = std::make_shared<weather::UnitConverter>();
    units->SetUnit(5, "hPa");
    graph.SetUnitConverter(units);
    EXPECT_FALSE(graph.SetDataProvider(std::make_shared<weather::TimeSeriesProviderArray>()));
    ASSERT_TRUE(graph.SetDataProvider(provider));
    graph.SetTimeSeriesEnabled(1, 5, true);
    graph.SetTimeSeriesEnabled(4, 15, true);
    EXPECT_EQ(graph.VisibleCurveCount(), 2);
    graph.SetTimeSeriesProperty(4, 15, 0, false);
    EXPECT_EQ(graph.VisibleCurveCount(), 1);
    double v = 0;
    EXPECT_FALSE(graph.GetValueUnderCursor(1, 5, &v));  // no cursor yet
    EXPECT_GE(v, 1e10);
    graph.SetCursorTime(Start() + 3 * kHour);
    ASSERT_TRUE(graph.GetValueUnderCursor(1, 5, &v));
    // The read-out is in the unit the label names, between the two steps.
    const auto p = provider->Series(1, 5);
    EXPECT_NEAR(v, (p[0].value + p[1].value) / 2 / 100, 1e-6);
    EXPECT_EQ(graph.GetTimeSeriesProperty(1, 5, 1).toString(), "%.1f");
    graph.SetCurrentTime(Start() + 6 * kHour);
    graph.show();
    QImage picture = graph.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    picture.save((dir.path() / "graph.png").string().c_str());
    QImage legend(40, 12, QImage::Format_ARGB32);
    legend.fill(Qt::white);
    QPainter painter(&legend);
    graph.DrawLegend(1, 5, QRect(0, 0, 40, 12), painter);
    painter.end();
    EXPECT_NE(legend.pixelColor(20, 5), QColor(Qt::white));
}
