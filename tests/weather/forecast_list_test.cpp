// The forecast-file page's rules: ages by start (or send) time, the
// details texts, and what an imported file starts.

#include <gtest/gtest.h>

#include "weather/forecast_list.h"

namespace {

using namespace weather;

weatherdl::WeatherFileInfo Forecast(double start, int days) {
    weatherdl::WeatherFileInfo f;
    f.startDate = start;
    f.period = days;
    f.timeStep = 3;
    return f;
}

TEST(ForecastList, AgesByStartOrSendTime) {
    const double now = 45000;
    EXPECT_EQ(AgeOf(Forecast(now - 1, 5), now), ForecastAge::Current);
    EXPECT_EQ(AgeOf(Forecast(now - 2.5, 5), now), ForecastAge::Current);  // half way is not yet older
    EXPECT_EQ(AgeOf(Forecast(now - 3, 5), now), ForecastAge::Older);
    EXPECT_EQ(AgeOf(Forecast(now - 6, 5), now), ForecastAge::Expired);
    weatherdl::WeatherFileInfo noStart = Forecast(weatherdl::kNoTime, 5);
    noStart.sendTime = now - 6;
    EXPECT_EQ(ForecastShownStart(noStart), now - 6);
    EXPECT_EQ(AgeOf(noStart, now), ForecastAge::Expired);
}

TEST(ForecastList, DetailsAndImports) {
    auto date = [](double t) { return std::to_string(static_cast<int>(t)); };
    weatherdl::WeatherFileInfo f = Forecast(45000, 5);
    f.name = "GFS";
    f.description = "Global model";
    f.north = 77;
    f.south = -10.5;
    f.west = -177;
    f.east = 9.999999;
    f.objects = {{.name = "Pressure", .description = {}}, {.name = "Wind", .description = {}}};
    weatherdl::WeatherFileInfo c = Forecast(45001, 2);
    c.timeStep = 1;

    // Only the cyclone file known: nothing but the notice.
    ForecastDetails none = DetailsFor(nullptr, &c, true, date);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.parameters, "No forecast is currently displayed.");
    EXPECT_FALSE(none.area);
    EXPECT_EQ(DetailsFor(nullptr, nullptr, false, date).parameters, "No forecast file was selected.");

    const ForecastDetails d = DetailsFor(&f, &c, true, date);
    EXPECT_EQ(d.caption, "Currently Displayed Forecast Details");
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"Cyclone Period:", "45001  to  45003   (Resolution: 1 hour)      (Global)"},
        {"Model:", "GFS"},
        {"Description:", "Global model"},
        {"Forecast Period:", "45000  to  45005   (Resolution: 3 hours)"},
        {"North:", "77 00.00N"},
        {"South:", "10 30.00S"},
        {"West:", "177 00.00W"},
        {"East:", " 10 00.00E"},
    };
    EXPECT_EQ(d.lines, lines);
    EXPECT_EQ(d.parameters, "Pressure, Wind");
    EXPECT_TRUE(d.area);

    EXPECT_EQ(ImportKindOf("/w/a.GRB"), ImportKind::Forecast);
    EXPECT_EQ(ImportKindOf("/w/a.grb"), ImportKind::Forecast);
    EXPECT_EQ(ImportKindOf("/w/c.Xml"), ImportKind::Cyclones);
    EXPECT_EQ(ImportKindOf("/w/a.txt"), ImportKind::Refused);
    EXPECT_EQ(ImportKindOf("/w/grb"), ImportKind::Refused);
}

}  // namespace

TEST(ForecastList, AgeColoursDimWithTheScheme) {
    // Each scheme tells the three ages apart, and night rows are darker than dusk rows, dusk than day.
    auto brightness = [](uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); };
    for (int scheme = 0; scheme < 3; ++scheme) {
        const auto a = AgeColoursFor(ForecastAge::Current, scheme), b = AgeColoursFor(ForecastAge::Older, scheme),
                   c = AgeColoursFor(ForecastAge::Expired, scheme);
        EXPECT_NE(a.background, b.background);
        EXPECT_NE(b.background, c.background);
        EXPECT_NE(a.background, a.text);
        if (scheme > 0) {
            for (ForecastAge age : {ForecastAge::Current, ForecastAge::Older, ForecastAge::Expired}) {
                EXPECT_LT(brightness(AgeColoursFor(age, scheme).background),
                          brightness(AgeColoursFor(age, scheme - 1).background));
            }
        }
    }
    EXPECT_EQ(AgeColoursFor(ForecastAge::Older, 7).background, AgeColoursFor(ForecastAge::Older, 0).background);
}
