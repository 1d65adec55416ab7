#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "weather/units_page.h"
#include "weather_fixtures.h"

using testsupport::TempDir;

TEST(UnitsPage, ChoicesReachEveryClassOfTheirRow) {
    TempDir dir;
    weathertest::RecordingView view;
    weather::WeatherManager2 m;
    m.Init(&view);
    ASSERT_TRUE(m.LoadWeatherFile(dir.write("f.grb", weathertest::FixtureForecast()).string()));
    EXPECT_EQ(weather::UnitsRowSelection(m, 0), 0);  // hPa
    EXPECT_EQ(weather::UnitsRowSelection(m, 2), 2);  // m/s
    m.SetClassActive(10, 1);
    const int redraws = view.redraws;
    m.Show();
    ASSERT_TRUE(weather::ApplyUnitsChoice(m, 5, 1));  // heights in feet
    for (int32_t c : {10, 8, 9}) {
        int32_t units = 0;
        m.GetClassUnits(c, &units);
        EXPECT_EQ(units, 2048) << c;
    }
    EXPECT_GT(view.redraws, redraws);  // total waves are drawn
    EXPECT_EQ(view.properties[1024], 1);
    ASSERT_TRUE(weather::ApplyUnitsChoice(m, 1, -1));  // no choice: Celsius
    int32_t units = 0;
    m.GetClassUnits(13, &units);
    EXPECT_EQ(units, 4);
    ASSERT_TRUE(weather::ApplyWindInKnots(m, true));
    EXPECT_TRUE(m.GetWindInKnots());
    weather::WeatherManager2 idle;
    EXPECT_FALSE(weather::ApplyUnitsChoice(idle, 0, 0));
}
