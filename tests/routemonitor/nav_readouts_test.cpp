// Navigation sources, dead reckoning, and the cursor, bearing and range readouts.

#include <gtest/gtest.h>

#include "route_fixture.h"
#include "routemonitor/nav_sources.h"
#include "routemonitor/readouts.h"

namespace routemonitor {
namespace {

using testing::At;
using testing::Offset;

TEST(NavigationSourcesTest, CourseAndSpeedOutsideTheirRangesAreIgnored) {
    NavigationSources sources;
    NavOwnShip own;
    own.cog = 45;
    own.sog = 7;
    sources.table[0].course = 360;     // none
    sources.table[0].speed = 102.3f;   // none
    sources.SelectCourseSpeedSources(0, -1, {}, own);
    EXPECT_FLOAT_EQ(own.cog, 45);
    EXPECT_FLOAT_EQ(own.sog, 7);
    sources.table[0].course = 123.5f;
    sources.table[0].courseStatus = 'A';
    sources.table[0].speed = 11;
    sources.SelectCourseSpeedSources(0, -1, {}, own);
    EXPECT_FLOAT_EQ(own.cog, 123.5f);
    EXPECT_EQ(own.cogStatus, 'A');
    EXPECT_FLOAT_EQ(own.sog, 11);
    own.cog = -5;  // a stored course outside 0..360
    sources.table[0].course = 400;
    sources.SelectCourseSpeedSources(0, -1, {}, own);
    EXPECT_FLOAT_EQ(own.cog, 0);
    // The heading steers when dead reckoning runs on the heading.
    own.heading = 77;
    NavSettings heading;
    heading.drCourseSource = 1;
    sources.SelectCourseSpeedSources(0, -1, heading, own);
    EXPECT_FLOAT_EQ(own.steeringCourse, 77);
}

TEST(NavigationSourcesTest, PositionSourceNoneZeroesThePosition) {
    NavigationSources sources;
    NavOwnShip own;
    sources.table[1].position = At(59.5, 10.25);
    sources.table[1].fixQuality = 2;
    sources.table[1].status = 'A';
    sources.SelectPositionSources(1, 0, own);
    EXPECT_NEAR(own.primaryLat, 59.5, 1e-6);
    EXPECT_EQ(own.fixQuality, 2);
    sources.SelectPositionSources(-1, -1, own);
    EXPECT_EQ(own.primaryLat, 0);
    EXPECT_EQ(own.status, ' ');
    EXPECT_EQ(own.fixQuality, 0);
}

TEST(NavigationSourcesTest, DeadReckoningStartsFromItsOrigin) {
    NavigationSources sources;
    NavOwnShip own;
    own.cog = 90;
    own.sog = 10;
    own.heading = 95;
    own.waterSpeed = 9;
    NavSettings settings;
    settings.drCourseSource = 1;
    const shell::ChartPoint origin = At(60, 5);
    sources.SetDeadReckoningOrigin(origin, 0, settings, own);
    EXPECT_FALSE(own.drOriginSame);
    EXPECT_FLOAT_EQ(own.drCourse, 95);
    EXPECT_EQ(own.drCourseSource, 'D');
    EXPECT_FLOAT_EQ(own.drSpeed, 10);
    EXPECT_EQ(own.drSpeedSource, 'X');
    sources.SetDeadReckoningOrigin(origin, 0, settings, own);
    EXPECT_TRUE(own.drOriginSame);
    const DeadReckoningPanel panel = StartDeadReckoning(settings, true, 0, false, own);
    EXPECT_EQ(panel.courseLabel, "HDT");
    EXPECT_EQ(panel.courseEdit, "+0.0");
    EXPECT_EQ(panel.speedLabel, "SOG");
    EXPECT_EQ(own.fixMode, 11);
    EXPECT_TRUE(panel.resendRouteSentences);
    sources.Clear(own);
    EXPECT_EQ(own.drOriginSource, -1);
}

TEST(ReadoutsTest, BearingRangeAndTimeTexts) {
    const shell::ChartPoint from = At(60, 5);
    const BearingRangeText t = FormatBearingAndRange(from, Offset(from, 45, 3), false, 0);
    EXPECT_EQ(t.bearing, "045.0\xB0");
    EXPECT_EQ(t.range, "3.00");
    EXPECT_EQ(t.unit, "NM");
    EXPECT_EQ(FormatBearingAndRange(from, Offset(from, 45, 3), true, 90).bearing, "315.0\xB0");
    EXPECT_EQ(FormatBearingAndRange(from, Offset(from, 0, 0.05), false, 0).unit, "m");

    EXPECT_FALSE(CursorEtaText(10, 0.9, false, 0).has_value());
    EXPECT_EQ(*CursorEtaText(10, 10, false, 3600 * 5), "ETA: 06:00");
    EXPECT_EQ(*CursorEtaText(15, 10, true, 0), "1.5  h.");
    EXPECT_EQ(*CursorEtaText(5, 10, true, 0), "30 min.");

    EXPECT_EQ(FormatTcpa(-40000), "<-500 h.");
    EXPECT_EQ(FormatTcpa(40000), ">500 h.");
    EXPECT_EQ(FormatTcpa(90), "90.0 min");
    EXPECT_EQ(FormatTcpa(600), "10.0 h.");
    EXPECT_EQ(FormatCpa(0), "-.-- NM");
    EXPECT_EQ(FormatCpa(1200), ">1000 NM");
    EXPECT_EQ(FormatCpa(1.234), "1.23 NM");
    EXPECT_FALSE(CursorCpaTexts(from, 0, 0.5f, Offset(from, 0, 2)).has_value());

    const CrossBearing c = ReadCrossBearing("400");
    EXPECT_TRUE(c.clearBox);
    EXPECT_EQ(c.bearing, 0);
}

TEST(ReadoutsTest, PanelTextsFromTheOwnShipAndFromTheBearingToolsOrigin) {
    ReadoutInputs in;
    in.cursor = Offset(At(60, 5), 90, 6);
    in.now = 3600 * 10;
    ReadoutTexts t = CursorReadoutTexts(in);
    EXPECT_EQ(t.latitude.substr(0, 4), " 60\xB0");
    EXPECT_EQ(t.longitude.substr(0, 5), "005\xB0 ");
    EXPECT_TRUE(t.bearing.empty());  // no own position: no bearing, range or times
    EXPECT_FALSE(t.bearingTool);

    in.ownKnown = true;
    in.own = At(60, 5);
    in.cog = 90;
    in.sog = 11.9f;  // about 30.25 minutes to the cursor
    t = CursorReadoutTexts(in);
    EXPECT_EQ(t.bearing, "090.0\xB0");
    EXPECT_EQ(t.range, "6.00");
    EXPECT_EQ(t.unit, "NM");
    EXPECT_EQ(t.eta, "ETA: 10:30");
    EXPECT_EQ(t.cpa.substr(0, 3), "0.0");  // the cursor lies ahead on the course line

    // The bearing tool from a fixed origin 3 NM south of the cursor; the ETA
    // then counts the time to go from now.
    in.bearingTool = true;
    in.originFixed = true;
    in.anchor = Offset(in.cursor, 180, 3);
    t = CursorReadoutTexts(in);
    EXPECT_TRUE(t.bearingTool);
    EXPECT_EQ(t.eblBearing, "000.0\xB0");
    EXPECT_EQ(t.vrmRange, "3.00");
    EXPECT_EQ(t.eta, "30 min.");
    in.sog = 0.5f;
    t = CursorReadoutTexts(in);
    EXPECT_TRUE(t.eta.empty());
    EXPECT_TRUE(t.cpa.empty());
}

TEST(ReadoutsTest, LongitudeLabelShiftsOnceEachWay) {
    CursorLongitudeShift shift;
    EXPECT_EQ(shift.Update(At(60, 5).lon), 0);
    EXPECT_EQ(shift.Update(At(60, -1).lon), 7);
    EXPECT_EQ(shift.Update(At(60, -2).lon), 0);
    EXPECT_EQ(shift.Update(At(60, 3).lon), -7);
    EXPECT_EQ(shift.Update(At(60, 4).lon), 0);
}

}  // namespace
}  // namespace routemonitor
