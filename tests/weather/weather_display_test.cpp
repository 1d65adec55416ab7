#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/weatherservice/grib_reader.h"
#include "platform/weatherservice/weather_classes.h"
#include "support/temp_dir.h"
#include "tools/gribgen/depression.h"
#include "weather/weather_manager2.h"
#include "weather_fixtures.h"

using namespace weathertest;
using testsupport::TempDir;
using weather::WeatherManager2;
namespace ws = weatherservice;

namespace {

struct Loaded {
    TempDir dir;
    RecordingView view;
    std::unique_ptr<WeatherManager2> manager;
    explicit Loaded(const std::string& grib = FixtureForecast(), const std::string& ini = "") {
        if (!ini.empty()) dir.write("Weather.ini", ini);
        manager = std::make_unique<WeatherManager2>(dir.file("Weather.ini"));
        manager->Init(&view);
        if (!grib.empty()) manager->LoadWeatherFile(dir.write("f.grb", grib).string());
    }
};

std::vector<int32_t> Ids(const WeatherManager2& m) {
    std::vector<int32_t> ids;
    for (const auto& p : m.GetDrawParams()) ids.push_back(p.id * 100 + p.paramClass);
    return ids;
}

}  // namespace

TEST(WeatherDisplay, LoadTextsAndState) {
    TempDir dir;
    const std::string good = FixtureForecast({gribgen::Field::Pressure});
    std::vector<weatherservice::GribMessage> messages;
    std::string why;
    ASSERT_TRUE(weatherservice::FindGribMessages(good, &messages, &why)) << why;
    // A GRIB 2 message whose total length (bytes 8-15) is smaller than its
    // header: ecCodes wrote past its buffer on it.
    std::string shortLength = good;
    shortLength.replace(8, 8, std::string("\0\0\0\0\0\0\0\x06", 8));
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"truncated.grb", good.substr(0, good.size() - 40),
         "Corrupted or wrong format file. truncated.grb: message " + std::to_string(messages.size()) + " at byte " +
             std::to_string(messages.back().offset) + " gives a length of " +
             std::to_string(messages.back().length) + ", past the end of the file."},
        {"foreign.grb", "PK\x03\x04 a zip, not a forecast",
         "Corrupted or wrong format file. foreign.grb: no GRIB message in the file."},
        {"short.grb", shortLength,
         "Corrupted or wrong format file. short.grb: message 1 at byte 0 gives a length of 6, too short for its "
         "16-byte header and \"7777\"."},
    };
    RecordingView view;
    WeatherManager2 m;
    m.Init(&view);
    for (const Case& c : cases) {
        ASSERT_TRUE(m.LoadWeatherFile(dir.write("good.grb", good).string()));
        m.Show();
        EXPECT_FALSE(m.LoadWeatherFile(dir.write(c.name, c.bytes).string())) << c.name;
        EXPECT_EQ(m.GetWeatherLoadMessage(), c.message) << c.name;
        // Nothing of the load before stays standing.
        EXPECT_FALSE(m.IsDataLoaded());
        EXPECT_FALSE(m.IsShown());
        EXPECT_EQ(m.WeatherFileName(), "");
        EXPECT_TRUE(m.GetDrawParams().empty());
        EXPECT_EQ(m.LayerSnapshot(), nullptr);
    }
    EXPECT_FALSE(m.LoadWeatherFile((dir.path() / "none.grb").string()));
    EXPECT_EQ(m.GetWeatherLoadMessage(), "File is not found.");
    m.ClearLoadMessages();
    EXPECT_EQ(m.GetWeatherLoadMessage(), "");
    EXPECT_EQ(weather::LoadResultText(static_cast<int32_t>(0xE0000003)), "The file data cannot be accessed.");
    EXPECT_EQ(weather::LoadResultText(static_cast<int32_t>(0xE0000021)),
              "The internal component processing the weather data cannot be created.");
}

// A file read in part is shown, and the load's message says what was not read.
TEST(WeatherDisplay, AFileReadInPartIsShownWithWhatWasNotRead) {
    TempDir dir;
    RecordingView view;
    WeatherManager2 m;
    m.Init(&view);
    ASSERT_TRUE(m.LoadWeatherFile(dir.write("lone.grb", FixtureForecast({gribgen::Field::Pressure,
                                                                         gribgen::Field::WindU})).string()));
    EXPECT_EQ(m.GetWeatherLoadMessage(),
              "Part of lone.grb was not read: 5 of 10 messages (5 wind or current components without their other "
              "component).");
    EXPECT_EQ(m.WeatherFileName(), (dir.path() / "lone.grb").string());
    EXPECT_EQ(m.ParamCount(), 1);
    // A whole file clears it.
    ASSERT_TRUE(m.LoadWeatherFile(dir.write("whole.grb", FixtureForecast()).string()));
    EXPECT_EQ(m.GetWeatherLoadMessage(), "");
}

TEST(WeatherDisplay, TimeRangesOfForecastsAndCyclones) {
    Loaded l;
    WeatherManager2& m = *l.manager;
    double first = 0, last = 0, now = 0;
    ASSERT_EQ(m.GetFirstTime(&first), weather::S_OK);
    m.GetLastTime(&last);
    m.GetCurrentTime(&now);
    EXPECT_NEAR(first, Start(), 1e-9);
    EXPECT_NEAR(last, Start() + 1, 1e-9);
    EXPECT_NEAR(now, Start(), 1e-9);  // moved from "not set" to the start
    EXPECT_EQ(m.SetCurrentTime(last + 1.0 / 86400, false), weather::E_INVALIDARG);
    EXPECT_EQ(m.SetCurrentTime(last, false), weather::S_OK);
    // Cyclones overlapping the forecast widen the range to their union.
    const auto overlap = l.dir.write(
        "c.xml", "<Cyclones><Cyclone name=\"A\"><Point time=\"2024-01-01T12:00:00Z\" lat=\"57\" lon=\"5\"/>"
                 "<Point time=\"2024-01-03T00:00:00Z\" lat=\"58\" lon=\"8\"/></Cyclone></Cyclones>");
    ASSERT_EQ(m.LoadCycloneFile(overlap.string()), weather::S_OK);
    m.GetLastTime(&last);
    EXPECT_NEAR(last, Start() + 2, 1e-9);
    // Cyclones long gone are left out of the range.
    const auto old = l.dir.write(
        "old.xml", "<Cyclones><Cyclone name=\"A\"><Point time=\"2023-12-01T00:00:00Z\" lat=\"57\" lon=\"5\"/>"
                   "</Cyclone></Cyclones>");
    m.LoadCycloneFile(old.string());
    m.GetFirstTime(&first);
    m.GetLastTime(&last);
    EXPECT_NEAR(first, Start(), 1e-9);
    EXPECT_NEAR(last, Start() + 1, 1e-9);
    // A file saying no cyclones are in effect raises the flag once.
    m.LoadCycloneFile(l.dir.write("none.xml", "<Cyclones/>").string());
    EXPECT_TRUE(m.TakeNoCyclonesFlag());
    EXPECT_FALSE(m.TakeNoCyclonesFlag());
    m.LoadCycloneFile(l.dir.write("bad.xml", "<Storm/>").string());
    EXPECT_EQ(m.GetCycloneLoadMessage(), "Wrong format of cyclones data.");
    // The time offset shifts the range and the moment shown.
    m.SetCurrentTime(Start() + 0.5, false);
    ASSERT_EQ(m.SetTimeOffset(-0.125, false), weather::S_OK);
    m.GetFirstTime(&first);
    EXPECT_NEAR(first, Start() - 0.125, 1e-9);
    EXPECT_NEAR(m.GetCurrentTimeValue(), Start() + 0.375, 1e-9);
}

TEST(WeatherDisplay, DrawParameterLists) {
    Loaded l;
    WeatherManager2& m = *l.manager;
    EXPECT_TRUE(m.GetDrawParams().empty());  // nothing active, no alarms
    m.SetClassActive(ws::kClassPressure, 1);
    m.SetClassMetrics(ws::kClassPressure, 2 | 4);
    m.SetClassActive(ws::kClassWind, 1);
    m.SetClassMetrics(ws::kClassWind, 1);
    m.SetClassActive(ws::kClassCurrent, 1);  // not in the forecast
    m.SetClassMetrics(ws::kClassCurrent, 7);
    m.BuildDrawParams();
    EXPECT_EQ(Ids(m), (std::vector<int32_t>{100, 10101, 10201, 10004}));
    int n = 0;
    m.CountDrawParams(&n);
    EXPECT_EQ(n, 3);
    // Alarm sets: the expression comes last; zone entries only when active.
    auto& alarms = m.GetAlarmCondition();
    weather::TWAlarmSet set(&alarms);
    set.enabled = true;
    weather::TWAlarmTerm term(&alarms);
    term.attribute = *alarms.FindAttribute(4, 15);
    term.value = 20;
    term.units = 32;
    set.terms.push_back(term);
    alarms.sets.push_back(set);
    alarms.ValidateAllSets();
    m.UpdateAlarmExpression(false);
    EXPECT_EQ(m.GetAlarmExpression(), "4,15,>,10.295798");
    EXPECT_EQ(Ids(m), (std::vector<int32_t>{100, 10101, 10201, 10004, 600}));
    m.SetClassActive(ws::kClassAlarmZone, 1);
    m.SetClassMetrics(ws::kClassAlarmZone, 5);
    m.BuildDrawParams();
    EXPECT_EQ(Ids(m), (std::vector<int32_t>{100, 10101, 10201, 10004, 10015, 10215, 600}));
    EXPECT_EQ(m.GetDrawParams().front().time, m.GetCurrentTimeValue());
}

TEST(WeatherDisplay, TheLoadingThreadHandsItsStateOverOnTheMainThread) {
    Loaded l(FixtureForecast({gribgen::Field::Pressure}));
    WeatherManager2& m = *l.manager;
    m.SetClassActive(1, 1);
    m.SetClassMetrics(1, 4);
    m.Show();
    m.BuildDrawParams();
    ASSERT_NE(m.LayerSnapshot(), nullptr);
    const auto other = l.dir.write("g.grb", FixtureForecast());
    std::atomic<bool> ended{false};
    ASSERT_TRUE(m.StartLoad(other.string(), [&] { ended = true; }));
    EXPECT_FALSE(m.StartLoad(other.string()));  // one load at a time
    EXPECT_TRUE(m.IsLayerDisabled());
    EXPECT_EQ(m.LayerSnapshot(), nullptr);
    while (!ended) std::this_thread::yield();
    // Until the main thread takes it over, readers see the load before.
    EXPECT_EQ(m.ParamCount(), 1);
    EXPECT_EQ(m.WeatherFileName(), (l.dir.path() / "f.grb").string());
    ASSERT_EQ(m.TakeOverLoad(), weather::S_OK);
    EXPECT_FALSE(m.IsLayerDisabled());
    EXPECT_EQ(m.ParamCount(), 5);
    EXPECT_EQ(m.WeatherFileName(), other.string());
    EXPECT_EQ(m.LoadedDataPath(), other.string());
    EXPECT_NE(m.LayerSnapshot(), nullptr);
    EXPECT_EQ(m.TakeOverLoad(), weather::S_FALSE);
}

TEST(WeatherDisplay, CursorValuesAndTheCycloneUnderIt) {
    Loaded l;
    WeatherManager2& m = *l.manager;
    m.SetClassUnits(ws::kClassWind, 32);
    std::vector<weather::TWValue> values;
    ASSERT_EQ(m.GetPointValues(nullptr, &values), weather::E_INVALIDARG);
    const GeoPoint here = At(59, 12);
    ASSERT_EQ(m.GetPointValues(&here, &values), weather::S_OK);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0].name, "Pressure");
    EXPECT_NEAR(values[0].value, gribgen::PressurePa(59, 12, 0) / 100, 0.05);
    EXPECT_EQ(values[2].name, "Wind");  // one record with direction and speed
    EXPECT_NE(values[2].valueText.find(" kn"), std::string::npos);
    EXPECT_NE(values[2].displayText.find("°"), std::string::npos);
    const GeoPoint outside = At(80, 12);
    EXPECT_EQ(m.GetPointValues(&outside, &values), weather::S_OK);
    EXPECT_TRUE(values.empty());

    ASSERT_EQ(m.LoadCycloneFile(l.dir.write("c.xml", Cyclones()).string()), weather::S_OK);
    m.SetClassUnits(ws::kClassCyclone, 32);
    const GeoPoint eye = At(57, 5);
    ASSERT_EQ(m.GetPointValues(&eye, &values), weather::S_OK);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].paramClass, ws::kClassCyclone);
    EXPECT_EQ(values[0].displayText,
              "Hurricane ALPHA\nObserved Date: 2024-01-01\nObserved Time: 00:00:00\nWMO Header: WTNT31 KNHC\n"
              "Course: 270°\nSpeed: 9.7 kn\n");
    EXPECT_EQ(values[0].value, 6);
}

TEST(WeatherDisplay, ValueTexts) {
    Loaded l(FixtureForecast({gribgen::Field::Pressure}));
    WeatherManager2& m = *l.manager;
    struct Case {
        int32_t cls, metric, units;
        double value;
        const char* text;
        double stored;
    } cases[] = {
        {4, 15, 128, 5, "5.0 m/s", 5},           {4, 15, 32, 5, "9.7 kn", 5},
        {4, 15, 64, 5, "11.2 mph", 5},           {4, 15, 256, 5, " 3 Bft (Gentle Breeze)", 5},
        {4, 15, 256, 10.75, " 6 Bft (Strong Breeze)", 10.75}, {4, 15, 256, 10.7499, " 5 Bft (Fresh Breeze)", 10.7499},
        {1, 5, 1, 100000, "1000.0 hPa", 1000},   {1, 5, 2, 100000, "750.1 mmHg", 1000},
        {3, 11, 4, 300, "26.9 °C", 26.85},       {3, 11, 8, 300, "80.3 °F", 26.85},
        {3, 11, 16, 300, "300.0 °K", 26.85},     {5, 15, 128, 1, "1.0 m/s", 1.94254},
        {10, 25, 2048, 2, "6.6 ft", 2},          {12, 32, 16384, 40, "40.0 %", 40},
    };
    for (const Case& c : cases) {
        weather::TWValue r;
        r.paramClass = c.cls;
        r.units = c.units;
        ASSERT_EQ(m.FormatValue(c.metric, ws::WeatherValue::Real(c.value), &r), weather::S_OK);
        EXPECT_EQ(r.valueText, c.text);
        EXPECT_NEAR(r.value, c.stored, 1e-9) << c.text;
    }
    weather::TWValue r;
    r.paramClass = 8;
    m.FormatValue(24, ws::WeatherValue::Real(90), &r);
    m.FormatValue(25, ws::WeatherValue::Real(2.5), &r);
    m.FormatValue(28, ws::WeatherValue::Real(8), &r);
    EXPECT_EQ(r.displayText, "2.5 m  90° 8.0s");
    weather::TWValue names;
    names.paramClass = 13;
    m.FormatValue(11, ws::WeatherValue::Int32(3), &names);
    EXPECT_EQ(names.name, "Sea Surface Temp.");
    EXPECT_EQ(names.valueText, "");
}

TEST(WeatherDisplay, RouteSeriesAndAlarmStates) {
    Loaded l;
    WeatherManager2& m = *l.manager;
    const auto centre = gribgen::DepressionAt(12);
    std::vector<weather::TWRoutePoint> route = {
        {Start() + 0.5, At(centre.latitude, centre.longitude), 12, 350, 9},
        {Start() + 0.5, At(61, 15), 12, 10, 9},
        {Start() + 3, At(61, 15), 12, 10, 9},  // after the forecast
    };
    std::vector<weather::TWAttribute> attributes;
    std::vector<std::vector<weather::s_TimeSeriesPoint>> series;
    ASSERT_EQ(m.GetRouteTimeSeries(&route, &attributes, &series, false), weather::S_OK);
    ASSERT_EQ(attributes.size(), 8u);  // 1/5, 3/11, 4/14, 4/15, 10/24, 10/25, 10/28, 12/32
    EXPECT_EQ(attributes[2].metric, 14);
    std::vector<std::vector<weather::s_TimeSeriesPoint>> relative;
    m.GetRouteTimeSeries(&route, &attributes, &relative, true);
    for (size_t i = 0; i < 2; ++i) {
        double expected = std::fmod(series[2][i].value - route[i].course + 720.0, 360.0);
        EXPECT_NEAR(relative[2][i].value, expected, 1e-9);
        EXPECT_EQ(relative[3][i].value, series[3][i].value);  // speeds unchanged
    }
    EXPECT_EQ(series[0][2].value, weather::kWeatherNoValue);
    EXPECT_EQ(series[0][2].time, route[2].time);
    std::vector<weather::TWRoutePoint> empty;
    EXPECT_EQ(m.GetRouteTimeSeries(&empty, &attributes, &series, false), weather::E_INVALIDARG);
    EXPECT_EQ(m.CheckRouteAlarms(&empty), weather::S_OK);

    auto& alarms = m.GetAlarmCondition();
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
    m.UpdateAlarmExpression(false);
    ASSERT_EQ(m.CheckRouteAlarms(&route), weather::S_OK);
    EXPECT_EQ(route[0].alarmState, 1);
    EXPECT_EQ(route[1].alarmState, 0);
    EXPECT_EQ(route[2].alarmState, 0);
}

TEST(WeatherDisplay, ParamsAndWeatherIniRoundTrip) {
    TempDir dir;
    const auto file = dir.write(
        "Weather.ini",
        "[Weather Params]\nWindInKnots=1\nNumParams=3\nClass0=4\nMetrics0=1\nPointSymbol0=2\nUnits0=128\nActive0=1\n"
        "Class1=3\nUnits1=3\nActive1=1\nClass2=1\nMetrics2=6\nActive2=1\nOther=keep me\n"
        "[Alarm Conditions]\nNumSets=1\nSet0=1;4,15,1,20.000000,32;\n");
    const auto grib = dir.write("f.grb", FixtureForecast());
    {
        RecordingView view;
        WeatherManager2 m(file);
        m.Init(&view);
        ASSERT_TRUE(m.LoadWeatherFile(grib.string()));
        EXPECT_TRUE(m.GetWindInKnots());
        EXPECT_EQ(view.properties[1000], 1);   // wind as symbols
        EXPECT_EQ(view.properties[1020], 0);   // wind in knots: 32 is first of its list
        EXPECT_EQ(view.properties[1021], -1);  // 3 is no temperature unit
        int32_t metrics = 0;
        m.GetClassMetrics(1, &metrics);
        EXPECT_EQ(metrics, 6);
        std::vector<weather::TWParam> params;
        ASSERT_EQ(m.GetParams(&params), weather::S_OK);
        ASSERT_EQ(params.size(), 5u);
        EXPECT_EQ(params[0].name, "Pressure");
        EXPECT_TRUE(params[0].showLines);
        EXPECT_FALSE(params[0].showValues);
        params[2].valuesAsNumbers = true;  // wind
        params[2].units = 64;
        ASSERT_EQ(m.SetParams(&params, true), weather::S_OK);
        int32_t symbol = 0;
        m.GetClassPointSymbol(4, &symbol);
        EXPECT_EQ(symbol, 1);
        EXPECT_EQ(m.GetAlarmExpression(), "4,15,>,10.295798");
    }
    // Written back when the manager ends, keeping what the file held besides.
    const std::string text = TempDir::read(file);
    EXPECT_NE(text.find("Other=keep me"), std::string::npos);
    EXPECT_NE(text.find("NumParams=17"), std::string::npos);
    EXPECT_NE(text.find("Set0=1;4,15,1,20.000000,32;"), std::string::npos);
    RecordingView view;
    WeatherManager2 again(file);
    again.Init(&view);
    int32_t units = 0, symbol = 0;
    again.GetClassUnits(4, &units);
    again.GetClassPointSymbol(4, &symbol);
    EXPECT_EQ(units, 64);
    EXPECT_EQ(symbol, 1);
    EXPECT_EQ(again.GetClassActive(3), 1);
}
