#include <gtest/gtest.h>

#include "platform/win/ini_file.h"
#include "support/temp_dir.h"
#include "weather/weather_manager2.h"
#include "weather_fixtures.h"

using testsupport::TempDir;

// A Weather.ini that is no settings file at all, or one with wrong values:
// the built-in defaults hold, the forecast still loads and shows, and the
// file is written whole again at the end.
TEST(WeatherSettings, ABrokenWeatherIniLeavesTheDefaults) {
    const std::string broken[] = {
        std::string("\x00\xff\xfe garbage \x01\x02\n[[[\n=\n", 21),
        "[Weather Params]\nWindInKnots=yes\nNumParams=abc\n[Alarm Conditions]\nNumSets=x\nSet0=1;4,15\n",
        "[Weather Params]\nNumParams=2\nClass0=99\nUnits0=1\nClass1=-1\n[Alarm Conditions]\nNumSets=1\nSet0=;;;\n",
        // Numbers past an int, or with more after them, read as missing.
        "[Weather Params]\nWindInKnots=99999999999\nNumParams=1\nClass0=1\nUnits0=2x\n",
    };
    for (const std::string& text : broken) {
        TempDir dir;
        const auto ini = dir.write("Weather.ini", text);
        {
            weathertest::RecordingView view;
            weather::WeatherManager2 m(ini);
            ASSERT_EQ(m.Init(&view), weather::S_OK);
            EXPECT_FALSE(m.GetWindInKnots());
            int32_t units = 0;
            m.GetClassUnits(1, &units);
            EXPECT_EQ(units, 1);
            EXPECT_TRUE(m.GetAlarmCondition().sets.empty());
            ASSERT_TRUE(m.LoadWeatherFile(dir.write("f.grb", weathertest::FixtureForecast()).string()));
            m.Show();
            EXPECT_TRUE(m.IsShown());
        }
        win::IniFile again(ini);
        EXPECT_EQ(again.ReadInteger("Weather Params", "NumParams", 0), 17);
        EXPECT_EQ(again.ReadInteger("Alarm Conditions", "NumSets", -1), 0);
    }
}

// A Weather.ini that is there but cannot be read is reported and never overwritten.
TEST(WeatherSettings, AnUnreadableWeatherIniIsReportedAndKept) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("Weather.ini"));
    weather::TWAlarmCondition alarms(dir.file("Weather.ini"));
    EXPECT_NE(alarms.Load(), 0);
    EXPECT_NE(alarms.Save(), 0);
    {
        weathertest::RecordingView view;
        weather::WeatherManager2 m(dir.file("Weather.ini"));
        ASSERT_EQ(m.Init(&view), weather::S_OK);
        EXPECT_EQ(m.ReadParamSettings(), weather::E_UNEXPECTED);
        EXPECT_EQ(m.WriteParamSettings(), weather::E_UNEXPECTED);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("Weather.ini")));
    EXPECT_EQ(weather::WeatherManager2::ClosingFailures().Total(), 0u);
}
