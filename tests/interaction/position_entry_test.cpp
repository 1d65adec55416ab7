// The position entry's texts, its range checks and its OK steps.

#include <gtest/gtest.h>

#include "interaction/position_entry.h"
#include "interaction_fixture.h"

namespace interaction::test {
namespace {

std::string Deg(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '*') c = kDegreeSign;
    return out;
}
int32_t Lat(double deg, double min, double sec = 0) { return deg2nrm(deg + min / 60 + sec / 3600); }

TEST(PositionText, MinutesAndSecondsFormats) {
    EXPECT_EQ(LatitudeText(Lat(59, 54.123), false), Deg(" 59*54.123' N"));
    EXPECT_EQ(LatitudeText(-Lat(59, 54.123), false), Deg(" 59*54.123' S"));
    EXPECT_EQ(LongitudeText(-Lat(5, 7.5), false), Deg("005*07.500' W"));
    EXPECT_EQ(LatitudeText(Lat(59, 54.123), true), Deg(" 59*54'07\" N"));
    // 992 thousandths or more carry into the minutes: never 60 seconds.
    EXPECT_EQ(LatitudeText(Lat(59, 54.995), true), Deg(" 59*55'00\" N"));
    EXPECT_EQ(LatitudeText(Lat(59, 59.995), true), Deg(" 60*00'00\" N"));
}

TEST(PositionText, TypedPositionsAreReadAndRangeChecked) {
    struct Case {
        const char* lat;
        const char* lon;
        bool seconds, ok;
        double wantLat, wantLon;
    };
    const Case cases[] = {
        {" 59*54.500' N", "010*30.000' E", false, true, 59 + 54.5 / 60, 10.5},
        {" 59*54'30\" N", "010*30'00\" W", true, true, 59 + 54.5 / 60, -10.5},
        {" 90*00.000' S", "180*00.000' E", false, true, -90, -180},  // pole and antimeridian
        {" 90*00.001' N", "000*00.000' E", false, false, 0, 0},
        {" 95*00.000' N", "000*00.000' E", false, false, 0, 0},
        {" 10*75.000' N", "000*00.000' E", false, false, 0, 0},
        {" 10*00.000' N", "180*00.001' W", false, false, 0, 0},
        {" 10*00'60\" N", "000*00'00\" E", true, false, 0, 0},
        {" 1_*__.___' N", "__1*00.000' E", false, true, 1, 1},  // half-filled positions
    };
    for (const Case& c : cases) {
        const TypedPosition t = ReadTypedPosition(Deg(c.lat), Deg(c.lon), c.seconds);
        EXPECT_EQ(t.ok, c.ok) << +c.lat << " " << +c.lon;
        if (!c.ok) {
            EXPECT_FALSE(t.error.empty());
            continue;
        }
        EXPECT_NEAR(nrm2deg(+t.position.lat), c.wantLat, 1e-6) << +c.lat;
        EXPECT_NEAR(nrm2deg(+t.position.lon), c.wantLon, 1e-6) << +c.lon;
    }
}

class PositionEntryTest : public InteractionTest {};

TEST_F(PositionEntryTest, WaypointAfterWaypointByCoordinates) {
    PositionEntry entry;
    StartRouteDraw();
    host.SetShown("RouteBar", true);
    entry.Show(chart.Centre());
    EXPECT_EQ(entry.entryStep, 1);  // filling the fields changed them
    EXPECT_EQ(entry.okCaption, "Chart centre");
    const double lats[] = {60.01, 60.02};
    for (double lat : lats) {
        entry.SetFields(LatitudeText(deg2nrm(lat), false), LongitudeText(deg2nrm(10.01), false));
        ASSERT_TRUE(entry.Ok(s, chart, host, *clicks));
        EXPECT_EQ(entry.okCaption, "Save");
        ASSERT_TRUE(entry.Ok(s, chart, host, *clicks));
        EXPECT_EQ(entry.okCaption, "Lukk");
    }
    ASSERT_TRUE(entry.Ok(s, chart, host, *clicks));
    EXPECT_EQ(host.commands, std::vector<std::string>{"RtOkExecute"});
    EXPECT_EQ(entry.entryStep, 0);
    const auto points = Stored(route->routeId);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(+points[1].lat, userobjects::ToStoreUnits(deg2nrm(60.02)));
    EXPECT_EQ(+points[1].lon, userobjects::ToStoreUnits(deg2nrm(10.01)));
}

TEST_F(PositionEntryTest, ARefusedPositionReachesNoRoute) {
    PositionEntry entry;
    StartRouteDraw();
    entry.Show(chart.Centre());
    entry.SetFields(Deg(" 91*00.000' N"), Deg("010*00.000' E"));
    EXPECT_FALSE(entry.Ok(s, chart, host, *clicks));
    EXPECT_EQ(entry.entryStep, 1);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(chart.centred, 0);
    EXPECT_EQ(route->routeId, 0);
}

TEST_F(PositionEntryTest, WithoutADrawingOkOnlyCentres) {
    PositionEntry entry;
    entry.Show(chart.Centre());
    for (int i = 0; i < 3; ++i) entry.Ok(s, chart, host, *clicks);
    EXPECT_EQ(chart.centred, 3);
    EXPECT_EQ(entry.entryStep, 1);
    EXPECT_TRUE(host.commands.empty());
}

}  // namespace
}  // namespace interaction::test
