#include <eccodes.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/weatherservice/conditions_interpreter.h"
#include "platform/weatherservice/grib_reader.h"
#include "platform/weatherservice/route_analyzer.h"
#include "platform/weatherservice/weather_classes.h"
#include "platform/weatherservice/weather_database.h"
#include "platform/win/ole_date.h"
#include "support/temp_dir.h"
#include "tools/gribgen/depression.h"
#include "tools/gribgen/grib_forecast.h"

namespace ws = weatherservice;
using testsupport::TempDir;

namespace {

constexpr double kHour = 1.0 / 24.0;

gribgen::ForecastPlan Plan(std::vector<gribgen::Field> fields) {
    gribgen::ForecastPlan plan;
    plan.north = 62.0;
    plan.south = 56.0;
    plan.west = 6.0;
    plan.east = 14.0;
    plan.resolution = 0.5;
    plan.periodHours = 12;
    plan.stepHours = 6;
    plan.fields = std::move(fields);
    return plan;
}

std::string Grib(const gribgen::ForecastPlan& plan) {
    std::string bytes, error;
    EXPECT_TRUE(gribgen::WriteForecast(plan, &bytes, &error)) << error;
    return bytes;
}

double Start() {
    double t = 0;
    win::EncodeDateTime(2024, 1, 1, 0, 0, 0, 0, &t);
    return t;
}

const std::vector<gribgen::Field> kAll = {gribgen::Field::Pressure,    gribgen::Field::WindU,
                                          gribgen::Field::WindV,       gribgen::Field::Temperature,
                                          gribgen::Field::WaveHeight,  gribgen::Field::CloudCover};

ws::WeatherDatabase Loaded(const std::string& path) {
    ws::WeatherDatabase db;
    EXPECT_EQ(db.Open(""), ws::S_OK);
    EXPECT_EQ(db.LoadForecast(path), ws::S_OK);
    return db;
}

}  // namespace

TEST(WeatherDatabase, ListsTheClassesAndTimesOfAGribForecast) {
    TempDir dir;
    const auto db = Loaded(dir.write("f.grb", Grib(Plan(kAll))).string());
    ASSERT_EQ(db.ParamCount(), 5);
    const int32_t expected[] = {ws::kClassPressure, ws::kClassTemperature, ws::kClassWind, ws::kClassTotalWaves,
                                ws::kClassCloudCover};
    for (int i = 0; i < 5; ++i) {
        int32_t c = 0;
        double first = 0, last = 0;
        ASSERT_EQ(db.GetParamClass(i, &c), ws::S_OK);
        EXPECT_EQ(c, expected[i]);
        ASSERT_EQ(db.GetParamTimes(i, &first, &last), ws::S_OK);
        EXPECT_NEAR(first, Start(), 1e-6);
        EXPECT_NEAR(last, Start() + 12 * kHour, 1e-6);
    }
    int32_t c = 0;
    EXPECT_EQ(db.GetParamClass(5, &c), ws::E_INVALIDARG);
}

TEST(WeatherDatabase, ValuesAreBilinearInSpaceAndLinearInTime) {
    TempDir dir;
    auto db = Loaded(dir.write("f.grb", Grib(Plan(kAll))).string());
    const double t0 = Start() + 6 * kHour;
    // On a grid point the file's value, within the packing's precision.
    EXPECT_NEAR(db.Value(ws::kClassPressure, ws::kMetricPressure, t0, 59.0, 10.0), gribgen::PressurePa(59.0, 10.0, 6),
                2.0);
    // Midway between grid points and between time steps: the means.
    const double corners = (db.Value(1, 5, t0, 59.0, 10.0) + db.Value(1, 5, t0, 59.0, 10.5) +
                            db.Value(1, 5, t0, 59.5, 10.0) + db.Value(1, 5, t0, 59.5, 10.5)) /
                           4.0;
    EXPECT_NEAR(db.Value(1, 5, t0, 59.25, 10.25), corners, 1e-6);
    const double steps = (db.Value(1, 5, t0, 59.0, 10.0) + db.Value(1, 5, t0 + 6 * kHour, 59.0, 10.0)) / 2.0;
    EXPECT_NEAR(db.Value(1, 5, t0 + 3 * kHour, 59.0, 10.0), steps, 1e-6);
    // Wind from the components: speed and the direction it comes from.
    double u = 0, v = 0;
    gribgen::WindMs(58.0, 8.0, 6, &u, &v);
    EXPECT_NEAR(db.Value(ws::kClassWind, ws::kMetricSpeed, t0, 58.0, 8.0), std::hypot(u, v), 0.01);
    double from = std::atan2(-u, -v) * 180.0 / M_PI;
    if (from < 0) from += 360;
    EXPECT_NEAR(db.Value(ws::kClassWind, ws::kMetricDirection, t0, 58.0, 8.0), from, 0.1);
    // Outside the area or the time range, or a metric the class lacks: none.
    EXPECT_EQ(db.Value(1, 5, t0, 70.0, 10.0), ws::kNoValue);
    EXPECT_EQ(db.Value(1, 5, t0, 59.0, 20.0), ws::kNoValue);
    EXPECT_EQ(db.Value(1, 5, Start() - kHour, 59.0, 10.0), ws::kNoValue);
    EXPECT_EQ(db.Value(1, 11, t0, 59.0, 10.0), ws::kNoValue);
    // The time offset shifts what is reported and asked.
    db.SetTimeOffset(2 * kHour);
    double first = 0, last = 0;
    db.GetParamTimes(0, &first, &last);
    EXPECT_NEAR(first, Start() + 2 * kHour, 1e-9);
    EXPECT_NEAR(db.Value(1, 5, t0 + 2 * kHour, 59.0, 10.0), gribgen::PressurePa(59.0, 10.0, 6), 2.0);
}

TEST(WeatherDatabase, LoadResultsOfBadInput) {
    TempDir dir;
    const std::string good = Grib(Plan({gribgen::Field::Pressure}));
    struct Case {
        const char* what;
        std::string bytes;
        ws::HRESULT expected;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), ws::kLoadWrongFormat},
        {"foreign", "<html>not a forecast</html>", ws::kLoadWrongFormat},
        {"empty", "", ws::kLoadWrongFormat},
        {"a good one and the start of another", good + good.substr(0, 100), ws::kLoadWrongFormat},
    };
    for (const Case& c : cases) {
        ws::WeatherDatabase db;
        db.Open("");
        EXPECT_EQ(db.LoadForecast(dir.write(std::string(c.what) + ".grb", c.bytes).string()), c.expected) << c.what;
        EXPECT_EQ(db.ParamCount(), 0) << c.what;
    }
    ws::WeatherDatabase db;
    EXPECT_EQ(db.LoadForecast(dir.write("g.grb", good).string()), ws::E_ABORT);  // not opened
    db.Open("");
    EXPECT_EQ(db.LoadForecast((dir.path() / "missing.grb").string()), ws::kLoadFileNotFound);
}

// Damaged messages are refused before ecCodes sees them: a GRIB 2 length
// below its header made ecCodes write past a heap buffer (a crash), so did
// the bare 16-byte header.
TEST(WeatherDatabase, DamagedMessagesAreRefusedWithTheFileAndWhy) {
    TempDir dir;
    // One message of a forecast (a time step of one parameter).
    const std::string forecast = Grib(Plan({gribgen::Field::Pressure}));
    std::vector<ws::GribMessage> framed;
    std::string framing;
    ASSERT_TRUE(ws::FindGribMessages(forecast, &framed, &framing)) << framing;
    ASSERT_EQ(framed.size(), 3u);  // 0, 6 and 12 hours
    const std::string good = forecast.substr(0, framed[0].length);
    ASSERT_EQ(good.substr(0, 4), "GRIB");
    ASSERT_EQ(good[7], 2);
    const auto withLength = [&](uint64_t length) {
        std::string bytes = good;
        for (int i = 0; i < 8; ++i) bytes[15 - i] = static_cast<char>(length >> (8 * i));
        return bytes;
    };
    std::string noEnd = good;
    noEnd.back() = 'x';
    std::string badSection = good;
    badSection[16] = '\x7f';  // section 1 stating a length of gigabytes
    std::string edition3 = good;
    edition3[7] = 3;
    const std::string sizeText = std::to_string(good.size());
    // A field stating 25 million points, as one value packed in no bits can
    // in a few bytes, is refused before ecCodes unpacks it.
    std::string huge;
    {
        codes_handle* h = codes_handle_new_from_message_copy(nullptr, good.data(), good.size());
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(codes_set_long(h, "Ni", 5000), 0);
        ASSERT_EQ(codes_set_long(h, "Nj", 5000), 0);
        const void* message = nullptr;
        size_t size = 0;
        ASSERT_EQ(codes_get_message(h, &message, &size), 0);
        huge.assign(static_cast<const char*>(message), size);
        codes_handle_delete(h);
    }
    struct Case {
        const char* name;
        std::string bytes;
        std::string why;
    } cases[] = {
        {"length6.grb", withLength(6), "gives a length of 6, too short for its 16-byte header and \"7777\""},
        {"header16.grb", withLength(6).substr(0, 16), "gives a length of 6, too short for its 16-byte header and \"7777\""},
        {"length16.grb", withLength(16), "gives a length of 16, too short for its 16-byte header and \"7777\""},
        {"past.grb", withLength(good.size() + 1), "past the end of the file"},
        {"huge.grb", withLength(~0ull), "past the end of the file"},
        {"noend.grb", noEnd, "does not end in \"7777\""},
        {"section.grb", badSection, "section 1 gives a length of"},
        {"edition3.grb", edition3, "is of GRIB edition 3, not 1 or 2"},
        {"cut.grb", good.substr(0, 12), "is cut off in its header"},
        {"edition1.grb", std::string("GRIB\0\0\x05\x01", 8) + "7777", "gives a length of 5, too short for its 8-byte header and \"7777\""},
        {"second.grb", good + withLength(6), "message 2 at byte " + sizeText + " gives a length of 6"},
        {"points.grb", huge, "message 1 at byte 0 holds more grid points than the display reads"},
    };
    for (const Case& c : cases) {
        ws::WeatherDatabase db;
        db.Open("");
        std::string why;
        EXPECT_EQ(db.LoadForecast(dir.write(c.name, c.bytes).string(), &why), ws::kLoadWrongFormat) << c.name;
        EXPECT_EQ(why.rfind(std::string(c.name) + ": ", 0), 0u) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(db.ParamCount(), 0) << c.name;
    }
    // Bytes around the messages without the marker are passed over, as
    // bulletin headers and padding are.
    std::vector<ws::GribMessage> messages;
    std::string why;
    const std::string padding(2, '\0');
    ASSERT_TRUE(ws::FindGribMessages("header\r\n" + good + padding + good + padding, &messages, &why)) << why;
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].offset, 8u);
    EXPECT_EQ(messages[1].offset, 10 + good.size());
    EXPECT_EQ(messages[1].length, good.size());
    ws::WeatherDatabase db;
    db.Open("");
    EXPECT_EQ(db.LoadForecast(dir.write("framed.grb", "header\r\n" + good + padding).string()), ws::S_OK);
    EXPECT_EQ(db.ParamCount(), 1);
}

TEST(WeatherDatabase, AFolderOfFilesMakesOneForecast) {
    TempDir dir;
    dir.write("db/a.grb", Grib(Plan({gribgen::Field::Pressure})));
    dir.write("db/b.GRB", Grib(Plan({gribgen::Field::WindU, gribgen::Field::WindV})));
    dir.write("db/readme.txt", "not GRIB");
    const auto db = Loaded((dir.path() / "db").string());
    EXPECT_EQ(db.ParamCount(), 2);
}

// What is shown is loaded; what was passed over is counted and told, so the
// mariner does not take the part for the whole file.
TEST(WeatherDatabase, MessagesPassedOverAreTold) {
    TempDir dir;
    const std::string pressure = Grib(Plan({gribgen::Field::Pressure}));  // 3 messages
    // The first message changed by `change`.
    const auto changed = [&](const std::function<int(codes_handle*)>& change) {
        std::string bytes;
        codes_handle* h = codes_handle_new_from_message_copy(nullptr, pressure.data(), pressure.size());
        EXPECT_NE(h, nullptr);
        if (!h) return bytes;
        EXPECT_EQ(change(h), 0);
        const void* message = nullptr;
        size_t size = 0;
        EXPECT_EQ(codes_get_message(h, &message, &size), 0);
        bytes.assign(static_cast<const char*>(message), size);
        codes_handle_delete(h);
        return bytes;
    };
    // A parameter the display does not show: surface pressure.
    const std::string unknown = changed([](codes_handle* h) {
        size_t length = 2;
        return codes_set_string(h, "shortName", "sp", &length);
    });
    // Points in columns, which the display does not place.
    const std::string columns = changed([](codes_handle* h) { return codes_set_long(h, "jPointsAreConsecutive", 1); });
    // Corners some 10^12 degrees out, as a damaged file gave (its longitude
    // span took 10^10 turns to bring round).
    const std::string offEarth = changed([](codes_handle* h) {
        return codes_set_long(h, "basicAngleOfTheInitialProductionDomain", 1000000) ||
               codes_set_long(h, "subdivisionsOfBasicAngle", 1);
    });
    struct Case {
        const char* name;
        std::string bytes;
        ws::HRESULT expected;
        int params;
        std::string why;
    } cases[] = {
        {"whole.grb", pressure, ws::S_OK, 1, ""},
        // A wind without its second component is no wind.
        {"u.grb", Grib(Plan({gribgen::Field::Pressure, gribgen::Field::WindU})), ws::S_FALSE, 1,
         "Part of u.grb was not read: 3 of 6 messages (3 wind or current components without their other "
         "component)."},
        {"sp.grb", pressure + unknown, ws::S_FALSE, 1,
         "Part of sp.grb was not read: 1 of 4 messages (1 of parameters the display does not show)."},
        {"columns.grb", pressure + columns, ws::S_FALSE, 1,
         "Part of columns.grb was not read: 1 of 4 messages (1 on a grid the display cannot place)."},
        {"corners.grb", pressure + offEarth, ws::S_FALSE, 1,
         "Part of corners.grb was not read: 1 of 4 messages (1 with grid corners off the earth)."},
        {"both.grb", unknown + Grib(Plan({gribgen::Field::Temperature, gribgen::Field::WindV})), ws::S_FALSE, 1,
         "Part of both.grb was not read: 4 of 7 messages (1 of parameters the display does not show, 3 wind or "
         "current components without their other component)."},
    };
    for (const Case& c : cases) {
        ws::WeatherDatabase db;
        db.Open("");
        std::string why;
        EXPECT_EQ(db.LoadForecast(dir.write(c.name, c.bytes).string(), &why), c.expected) << c.name;
        EXPECT_EQ(db.ParamCount(), c.params) << c.name;
        EXPECT_EQ(why, c.why);
    }
    // Nothing the display shows is still no forecast.
    ws::WeatherDatabase db;
    db.Open("");
    std::string why;
    EXPECT_EQ(db.LoadForecast(dir.write("none.grb", unknown).string(), &why), ws::kLoadWrongFormat);
    EXPECT_EQ(why, "none.grb: no forecast the weather display shows.");
}

TEST(CycloneData, ReadsTracksAndFindsTheCycloneNearAPosition) {
    const std::string xml =
        "<Cyclones><Cyclone name=\"ALPHA\" category=\"3\" wmoHeader=\"WTNT31 KNHC\">"
        "<Point time=\"2024-01-01T00:00:00Z\" kind=\"3\" lat=\"14\" lon=\"-45\" course=\"270\" speed=\"5\" "
        "maxWind=\"40\" maxGust=\"50\"/>"
        "<Point time=\"2024-01-01T12:00:00Z\" kind=\"2\" lat=\"15\" lon=\"-47\"/>"
        "</Cyclone></Cyclones>";
    std::shared_ptr<const ws::CycloneData> data;
    ASSERT_EQ(ws::ParseCyclones(xml, &data), ws::S_OK);
    const double mid = Start() + 6 * kHour;
    EXPECT_EQ(data->ValueAt(ws::kMetricName, mid, 14.5, -46.0, 0.7).text, "ALPHA");
    EXPECT_EQ(data->ValueAt(ws::kMetricPointKind, mid, 14.5, -46.0, 0.7).integer, 4);  // interpolated
    EXPECT_EQ(data->ValueAt(ws::kMetricPointKind, Start(), 14.0, -45.0, 0.7).integer, 3);
    EXPECT_EQ(data->ValueAt(ws::kMetricMaxWind, Start(), 14.0, -45.0, 0.7).number, 40.0);
    EXPECT_TRUE(data->ValueAt(ws::kMetricName, mid, 16.0, -46.0, 0.7).empty());
    EXPECT_TRUE(data->ValueAt(ws::kMetricName, Start() + 1, 15.0, -47.0, 0.7).empty());

    struct Case {
        const char* text;
        ws::HRESULT expected;
    } cases[] = {
        {"<Cyclones/>", ws::S_FALSE},
        {"<Storms/>", ws::kLoadWrongCyclones},
        {"not xml at all", ws::kLoadWrongCyclones},
        {"<Cyclones><Cyclone name=\"A\"><Point time=\"2024-01-01T00:00:00Z\" lat=\"95\" lon=\"0\"/></Cyclone></Cyclones>",
         ws::kLoadBadCyclonePoints},
        {"<Cyclones><Cyclone name=\"A\"><Point time=\"yesterday\" lat=\"5\" lon=\"0\"/></Cyclone></Cyclones>",
         ws::kLoadBadCyclonePoints},
        {"<Cyclones><Cyclone name=\"A\"><Point time=\"2024-01-01T00:00:00Z\" lat=\"5\"", ws::kLoadWrongCyclones},
    };
    for (const Case& c : cases) EXPECT_EQ(ws::ParseCyclones(c.text, &data), c.expected) << c.text;
}

TEST(WeatherDatabase, CyclonesFollowTheForecastAsClasses16And17) {
    TempDir dir;
    auto db = Loaded(dir.write("f.grb", Grib(Plan({gribgen::Field::Pressure}))).string());
    const auto file = dir.write("c.xml",
                                "<Cyclones><Cyclone name=\"B\"><Point time=\"2024-01-05T00:00:00Z\" lat=\"5\" "
                                "lon=\"60\"/></Cyclone></Cyclones>");
    EXPECT_EQ(db.LoadCyclones(file.string()), ws::S_OK);
    ASSERT_EQ(db.ParamCount(), 3);
    int32_t c = 0;
    db.GetParamClass(1, &c);
    EXPECT_EQ(c, ws::kClassCycloneTrack);
    db.GetParamClass(2, &c);
    EXPECT_EQ(c, ws::kClassCyclone);
    // A wrong file keeps the cyclones; one saying none are in effect drops them.
    EXPECT_EQ(db.LoadCyclones(dir.write("bad.xml", "<x/>").string()), ws::kLoadWrongCyclones);
    EXPECT_EQ(db.ParamCount(), 3);
    EXPECT_EQ(db.LoadCyclones(dir.write("none.xml", "<Cyclones/>").string()), ws::S_FALSE);
    EXPECT_EQ(db.ParamCount(), 1);
}

TEST(ConditionsInterpreter, AnySetWhoseTermsAllHold) {
    ws::ConditionsInterpreter in;
    ASSERT_EQ(in.SetConditions("4,15,>,10.295798&10,25,>,4.000000|1,5,<,98000.000000"), ws::S_OK);
    int32_t state = -1;
    in.Evaluate(4, 15, 12.0, &state);
    EXPECT_EQ(state, ws::kAlarmNone);  // the waves are not known yet
    in.Evaluate(10, 25, 4.5, &state);
    EXPECT_EQ(state, ws::kAlarmRaised);
    in.ResetEvaluation();
    in.Evaluate(1, 5, 97000.0, &state);
    EXPECT_EQ(state, ws::kAlarmRaised);
    // A text that does not read keeps the conditions.
    for (const char* bad : {"4,15,>>,1", "4,15,>", "x,15,>,1", "4,15,>,1&", "4,15,>,abc"})
        EXPECT_EQ(in.SetConditions(bad), ws::E_INVALIDARG) << bad;
    EXPECT_EQ(in.sets().size(), 2u);
    EXPECT_EQ(in.SetConditions(""), ws::S_OK);
    in.Evaluate(1, 5, 90000.0, &state);
    EXPECT_EQ(state, ws::kAlarmNone);
}

TEST(RouteAnalyzer, AlarmStatesAlongTheRoute) {
    TempDir dir;
    const auto db = Loaded(dir.write("f.grb", Grib(Plan(kAll))).string());
    ws::ConditionsInterpreter in;
    // Pressure below 1000 hPa: near the depression's centre only.
    ASSERT_EQ(in.SetConditions("1,5,<,100000.000000"), ws::S_OK);
    const auto centre = gribgen::DepressionAt(12);
    std::vector<ws::RouteQuery> route = {
        {Start() + 12 * kHour, centre.latitude, centre.longitude, 10, 90, -1},
        {Start() + 6 * kHour, 61.5, 6.5, 10, 90, -1},
        {Start() + 6 * kHour, 80.0, 6.5, 10, 90, -1},  // off the forecast
    };
    ws::RouteAnalyzer analyzer;
    EXPECT_EQ(analyzer.Analyze(route), ws::E_ABORT);
    analyzer.SetInterpreter(&in);
    analyzer.SetDatabase(&db);
    ASSERT_EQ(analyzer.Analyze(route), ws::S_OK);
    EXPECT_EQ(route[0].alarmState, ws::kAlarmRaised);
    EXPECT_EQ(route[1].alarmState, ws::kAlarmNone);
    EXPECT_EQ(route[2].alarmState, ws::kAlarmNone);
}

TEST(WeatherDatabase, AGlobalGridJoinsAcrossTheMeridianItEnds) {
    TempDir dir;
    gribgen::ForecastPlan plan = Plan({gribgen::Field::Temperature});
    plan.north = 10;
    plan.south = 0;
    plan.west = 0;
    plan.east = 359.5;
    plan.periodHours = 0;
    const auto db = Loaded(dir.write("global.grb", Grib(plan)).string());
    const double t = Start();
    const double a = db.Value(ws::kClassTemperature, ws::kMetricTemperature, t, 5, 359.5);
    const double b = db.Value(ws::kClassTemperature, ws::kMetricTemperature, t, 5, 0);
    ASSERT_NE(a, ws::kNoValue);
    EXPECT_NEAR(db.Value(ws::kClassTemperature, ws::kMetricTemperature, t, 5, 359.75), (a + b) / 2, 1e-6);
    EXPECT_NEAR(db.Value(ws::kClassTemperature, ws::kMetricTemperature, t, 5, -0.25), (a + b) / 2, 1e-6);
    EXPECT_NEAR(db.Value(ws::kClassTemperature, ws::kMetricTemperature, t, 5, 360.0), b, 1e-6);
}
