#include <gtest/gtest.h>

#include "weather/window_messages.h"

using weather::RefreshFacts;
using weather::RefreshMessage;

TEST(WindowMessages, RefreshTexts) {
    const struct {
        RefreshFacts facts;
        std::optional<std::string> text;
    } cases[] = {
        {{}, std::nullopt},
        {{false, "Corrupted or wrong format file.", "", "", false, true},
         "No weather data has been loaded.\n\nWeather Data error: Corrupted or wrong format file.\n"},
        {{false, "", "", "", true, true}, std::nullopt},
        {{false, "A", "B", "", true, true}, "No weather data has been loaded.\n\nWeather Data error: A\nCyclone Data error: B\n"},
        {{false, "A", "", "", true, true},
         "No weather data has been loaded.\n\nWeather Data error: A\nNo cyclones in effect at last download.\n"},
        {{true, "", "", "", false, true}, std::nullopt},
        {{true, "", "", "", true, false},
         "No cyclones in effect at last download.\nCurrent weather data lacks parameters set in active alarm "
         "conditions. Review alarm settings.\n"},
        {{true, "", "B", "", false, true}, "Cyclone Data Error: B\n"},
        {{true, "", "", "No answer", false, true}, "Weather Download component error:No answer\n"},
        // A load problem replaces the download's text.
        {{true, "A", "", "No answer", false, true}, "Weather Data Error: A\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(RefreshMessage(c.facts), c.text) << c.facts.weatherMessage << c.facts.downloadError;
}
