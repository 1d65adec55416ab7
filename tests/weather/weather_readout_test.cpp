#include <gtest/gtest.h>

#include "weather/weather_readout.h"

using weather::TWValue;

TEST(CursorReadOut, FollowsTheCursorInfoChoice) {
    std::vector<TWValue> values(3);
    values[0].paramClass = 1;
    values[0].shortName = "Pres";
    values[0].valueText = "1013 hPa";
    values[0].displayText = "1013 hPa";
    values[0].active = true;
    values[1].paramClass = 4;
    values[1].shortName = "Wind";
    values[1].valueText = "12 kt";
    values[1].displayText = "12 kt 270°";
    values[2].paramClass = 17;
    values[2].displayText = "Cyclone ALPHA 65 kt\n";
    const struct {
        int mode;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, "Cyclone ALPHA 65 kt"},
        {2, "Cyclone ALPHA 65 kt\nPres 1013 hPa"},
        {3, "Cyclone ALPHA 65 kt\nPres 1013 hPa\nWind 12 kt"},
        {4, "Cyclone ALPHA 65 kt\nPres 1013 hPa\nWind 12 kt 270°"},
    };
    for (const auto& c : cases) EXPECT_EQ(weather::CursorReadOut(values, c.mode), c.text) << c.mode;
    values.pop_back();
    EXPECT_EQ(weather::CursorReadOut(values, 1), "");
    EXPECT_EQ(weather::CursorReadOut(values, 2), "Pres 1013 hPa");
}
