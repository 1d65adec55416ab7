#include <cmath>
#include <cstdio>
#include <random>

#include "platform/geodesy/geodesy.h"
#include "sensors/input_fixture.h"
#include "sensors/position_store.h"

namespace sensortest {
namespace {

using namespace sensors;

constexpr const char* kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";

using OwnShipTest = InputTest;

TEST_F(OwnShipTest, GgaFeedsPositionOneWithQualityAndCountdown) {
    Source(kFnPosition1, 0, 1);
    const unsigned flags = Feed(0, Frame(kGga));
    EXPECT_EQ(flags & kResultPosition, kResultPosition);
    const PositionSource& p = ownShip.positionSource[0];
    EXPECT_EQ(p.quality, 1);
    EXPECT_EQ(p.satellites, 8);
    EXPECT_DOUBLE_EQ(p.hdop, static_cast<double>(0.9f));
    EXPECT_EQ(p.talkerIndex, 1);
    EXPECT_EQ(p.navStatus, ' ');
    EXPECT_EQ(shell::sensorTimeouts[0], 10);
    EXPECT_TRUE(ownShip.ownPositionValid);
    EXPECT_EQ(ownShip.ownPosition.lat, deg2nrm(48.0 + 7.038 / 60.0));
    EXPECT_EQ(ownShip.ownPosition.lon, deg2nrm(11.0 + 31.0 / 60.0));
    EXPECT_STREQ(ownShip.positionText, "4807.038,N,01131.000,E");
    ASSERT_FALSE(statusCalls.empty());
    EXPECT_EQ(statusCalls[0].key, 0) << "a restarted countdown reports the sensor present";
    EXPECT_EQ(statusCalls[0].code, 1);
}

// The mariner's position offset moves the own position of every fix, and
// only that: the sensor's own record keeps what it reported.
TEST_F(OwnShipTest, PositionOffsetMovesTheOwnFix) {
    Source(kFnPosition1, 0, 1);
    navPositionOffset.latitude = -0.01 / 60.0;  // 0.010' S
    navPositionOffset.longitude = 0.5 / 60.0;   // 0.500' E
    Feed(0, Frame(kGga));
    EXPECT_NEAR(ownShip.ownPosition.lat, deg2nrm(48.0 + (7.038 - 0.01) / 60.0), 1);
    EXPECT_NEAR(ownShip.ownPosition.lon, deg2nrm(11.0 + 31.5 / 60.0), 1);
    EXPECT_EQ(ownShip.positionSource[0].position.lat, deg2nrm(48.0 + 7.038 / 60.0));
    navPositionOffset = {};
    Feed(0, Frame(kGga));
    EXPECT_EQ(ownShip.ownPosition.lat, deg2nrm(48.0 + 7.038 / 60.0));
}

TEST_F(OwnShipTest, PositionChecks) {
    struct Case {
        const char* body;
        bool taken;
        const char* why;
    } cases[] = {
        {"$GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,", false, "quality 0"},
        {"$GPGGA,123519,4807.038,N,01131.000,E,6,08,0.9,545.4,M,46.9,M,,", false, "quality 6"},
        {"$GPGGA,123519,4800.000,N,01100.000,E,1,08,0.9,545.4,M,46.9,M,,", false, "both minutes 0"},
        {"$GPGGA,123519,4800.000,N,01100.500,E,1,08,0.9,545.4,M,46.9,M,,", true, "one minute value set"},
        {"$GPGGA,123519,4860.500,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false, "latitude minutes 60.5"},
        {"$GPGGA,123519,4807.038,N,01199.000,E,1,08,0.9,545.4,M,46.9,M,,", false, "longitude minutes 99"},
        {"$GPGGA,123519,8500.001,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false, "beyond 85 degrees"},
        {"$GPGGA,123519,8500.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", true, "85 degrees exactly"},
        {"$GPGGA,123519,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false, "bad hemisphere"},
        {"$GPGGA,123519,4807.038,N,18100.100,E,1,08,0.9,545.4,M,46.9,M,,", false, "beyond 180 degrees"},
        {"$GPGGA,123519,nan,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false, "not a number"},
    };
    for (const Case& c : cases) {
        SetUp();
        Source(kFnPosition1, 0, 1);
        const unsigned flags = Feed(0, Frame(c.body));
        EXPECT_EQ((flags & kResultPosition) != 0, c.taken) << c.why;
        EXPECT_EQ(shell::sensorTimeouts[0] == 10, c.taken) << c.why;
        EXPECT_EQ(ownShip.ownPositionValid, c.taken) << c.why;
        if (!c.taken) { EXPECT_EQ(SlotCounters(0).rejectedValues, 1u) << c.why; }
    }
}

// The text the output sentences carry: exactly what printf writes, the
// minutes rounded to three places, for every minute value a fix can hold.
TEST(PositionText, WrittenAsPrintfWritesIt) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> minutes(0.0f, 60.0f);
    for (int n = 0; n < 200000; ++n) {
        CurrentFix f;
        f.latDegrees = static_cast<long>(random() % 91);
        f.lonDegrees = static_cast<long>(random() % 181);
        // Exact thousandths and their halves as well as arbitrary values.
        f.latMinutes = n % 3 == 0 ? static_cast<float>(random() % 60000) / 1000.0f : minutes(random);
        f.lonMinutes = n % 5 == 0 ? (static_cast<float>(random() % 120000) + 0.5f) / 2000.0f : minutes(random);
        f.northSouth = n % 2 ? 'N' : 'S';
        f.eastWest = n % 7 ? 'E' : 'W';
        if (n == 1) f.latMinutes = -0.0f;
        if (n == 2) f.lonMinutes = 59.9999f;
        char ours[32], theirs[32];
        FormatPositionText(f, ours, sizeof ours);
        std::snprintf(theirs, sizeof theirs, "%02ld%06.3f,%c,%03ld%06.3f,%c", f.latDegrees,
                      static_cast<double>(f.latMinutes), f.northSouth, f.lonDegrees, static_cast<double>(f.lonMinutes),
                      f.eastWest);
        ASSERT_STREQ(ours, theirs) << f.latMinutes << " " << f.lonMinutes;
    }
}

TEST_F(OwnShipTest, SourceSelectionByInputAndKind) {
    Source(kFnPosition1, 0, 1);
    Source(kFnPosition2, 1, 1);
    EXPECT_EQ(Feed(2, Frame(kGga)), 0u) << "no function on this input";
    EXPECT_EQ(Feed(0, Frame("$GPGLL,4916.45,N,12311.12,W,225444,A,A")), 0u) << "position 1 takes GGA only";
    EXPECT_EQ(shell::sensorTimeouts[0], -1);
    // Position 2 is stored but is not the own fix while position 1 is selected.
    EXPECT_EQ(Feed(1, Frame(kGga)), 0u);
    EXPECT_EQ(shell::sensorTimeouts[1], 10);
    EXPECT_EQ(ownShip.positionSource[1].position.lat, deg2nrm(48.0 + 7.038 / 60.0));
    EXPECT_FALSE(ownShip.ownPositionValid);
    ownShip.primaryPositionSource = 1;
    EXPECT_EQ(Feed(1, Frame(kGga)), kResultPosition);
    EXPECT_TRUE(ownShip.positionSource[1].unchanged);
}

TEST_F(OwnShipTest, GllAndGnsQualities) {
    Source(kFnPosition1, 0, 2);
    Feed(0, Frame("$GPGLL,4916.45,N,12311.12,W,225444,V,A"));
    EXPECT_EQ(shell::sensorTimeouts[0], -1) << "status V stores nothing";
    EXPECT_EQ(Feed(0, Frame("$GPGLL,4916.45,N,12311.12,W,225444,A,D")), kResultPosition);
    EXPECT_EQ(ownShip.positionSource[0].quality, 2);
    EXPECT_LT(nrm2deg(ownShip.ownPosition.lon), 0.0);

    SetUp();
    Source(kFnPosition1, 0, 0);
    Feed(0, Frame("$GPGNS,122310.2,3722.425671,N,12258.856215,W,NN,12,0.9,1005.543,6.5,,,S"));
    EXPECT_EQ(shell::sensorTimeouts[0], -1) << "mode NN: quality 0";
    EXPECT_EQ(Feed(0, Frame("$GPGNS,122310.2,3722.425671,N,12258.856215,W,ND,12,0.9,1005.543,6.5,,,S")),
              kResultPosition);
    EXPECT_EQ(ownShip.positionSource[0].quality, 2);
    EXPECT_EQ(ownShip.positionSource[0].satellites, 12);
    EXPECT_EQ(ownShip.positionSource[0].navStatus, 'S');
}

TEST_F(OwnShipTest, RmcPositionCourseSpeedAndDate) {
    Source(kFnPosition1, 0, 3);
    Source(kFnCogSog1, 0, 11);
    EXPECT_EQ(Feed(0, Frame("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,231226,003.1,W,A,S")), kResultPosition);
    const PositionSource& p = ownShip.positionSource[0];
    EXPECT_FLOAT_EQ(p.cog, 84.4f);
    EXPECT_FLOAT_EQ(p.sog, 22.4f);
    EXPECT_EQ(p.cogSogFlag1, 'P');
    EXPECT_EQ(p.navStatus, 'S');
    EXPECT_EQ(shell::sensorTimeouts[2], 10);
    EXPECT_EQ(ownShip.utcTime.day, 23);
    EXPECT_EQ(ownShip.utcTime.month, 12);
    EXPECT_EQ(ownShip.utcTime.year, 2026);
}

TEST_F(OwnShipTest, OnlyTheSourceInUseSetsTheOwnCourseAndSpeed) {
    struct Case {
        int primary;
        bool taken;
        const char* why;
    } cases[] = {{0, true, "position 1 in use"}, {1, false, "position 2 in use"}, {2, false, "dead reckoning"}};
    for (const Case& c : cases) {
        SetUp();
        Source(kFnPosition1, 0, 3);
        Source(kFnCogSog1, 0, 11);
        ownShip.primaryPositionSource = c.primary;
        ownShip.cog = 200.0f;
        ownShip.sog = 5.0f;
        Feed(0, Frame("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,231226,003.1,W,A,S"));
        EXPECT_FLOAT_EQ(ownShip.positionSource[0].cog, 84.4f) << c.why;
        EXPECT_FLOAT_EQ(ownShip.cog, c.taken ? 84.4f : 200.0f) << c.why;
        EXPECT_FLOAT_EQ(ownShip.sog, c.taken ? 22.4f : 5.0f) << c.why;
    }
}

TEST_F(OwnShipTest, RejectedRmcSetsNothingNotEvenTheDate) {
    Source(kFnPosition1, 0, 3);
    Source(kFnCogSog1, 0, 11);
    Feed(0, Frame("$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,231226,003.1,W,A"));
    Feed(0, Frame("$GPRMC,123519,A,4807.038,Q,01131.000,E,022.4,084.4,231226,003.1,W,A"));
    Feed(0, Frame("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,400.0,231226,003.1,W,A"));
    EXPECT_EQ(ownShip.utcTime.day, 0);
    EXPECT_EQ(shell::sensorTimeouts[0], -1);
    EXPECT_EQ(shell::sensorTimeouts[2], -1);
    EXPECT_FLOAT_EQ(ownShip.positionSource[0].cog, 0.0f);
    EXPECT_TRUE(clock.sets.empty());
}

TEST_F(OwnShipTest, RmcForPositionTwoOfKindFiveAndCourseNeedsAFix) {
    Source(kFnPosition2, 1, 5);
    Feed(1, Frame("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,231226,003.1,W,D"));
    EXPECT_EQ(ownShip.positionSource[1].quality, 2);
    EXPECT_EQ(shell::sensorTimeouts[1], 10);
    // Course and speed only while the matching position source has a fix.
    Source(kFnCogSog1, 2, 11);
    Feed(2, Frame("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,231226,003.1,W,A"));
    EXPECT_EQ(shell::sensorTimeouts[2], -1);
    ownShip.positionSource[0].quality = 1;
    Feed(2, Frame("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,231226,003.1,W,A"));
    EXPECT_EQ(shell::sensorTimeouts[2], 10);
}

TEST_F(OwnShipTest, ZdaFromPositionTwoOnlyAfterPositionOneIsLost) {
    Source(kFnPosition1, 0, 1);
    Source(kFnPosition2, 1, 1);
    shell::sensorTimeouts[0] = 5;
    Feed(1, Frame("$GPZDA,160012.71,11,03,2024,-1,00"));
    EXPECT_EQ(shell::sensorTimeouts[15], -1);
    shell::sensorTimeouts[0] = -1;
    Feed(1, Frame("$GPZDA,160012.71,11,03,2024,-1,00"));
    EXPECT_EQ(shell::sensorTimeouts[15], 10);
    EXPECT_EQ(ownShip.utcTime.hours, 16);
    EXPECT_EQ(ownShip.utcTime.seconds, 12);
    EXPECT_EQ(ownShip.utcTime.year, 2024);
    // An impossible date is refused whole.
    Feed(0, Frame("$GPZDA,170000.00,11,13,2024,-1,00"));
    EXPECT_EQ(ownShip.utcTime.hours, 16);
    EXPECT_EQ(SlotCounters(0).rejectedValues, 1u);
}

TEST_F(OwnShipTest, DatumAlertRaisedOnceAndClearedByWgs84) {
    Source(kFnPosition1, 0, 1);
    shell::sensorTimeouts[0] = 10;
    Feed(0, Frame("$GPDTM,W72,,0.0,N,0.0,E,0.0,W84") + Frame("$GPDTM,W72,,0.0,N,0.0,E,0.0,W84"));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].key, 1265);
    EXPECT_EQ(raised[0].code, 265);
    Feed(0, Frame("$GPDTM,W84,,0.0,N,0.0,E,0.0,W84"));
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].key, 1265);
}

TEST_F(OwnShipTest, HeadingTalkersRangesAndReversedGyro) {
    Source(kFnHeading1, 2, 20);
    shell::SettingsBlock.tcApType = 0;
    EXPECT_EQ(Feed(2, Frame("$GPHDT,123.4,T") + Frame("$INHDT,123.4,T")), 0u) << "track control takes HE only";
    EXPECT_EQ(Feed(2, Frame("$HEHDT,123.4,T")), kResultHeading);
    EXPECT_FLOAT_EQ(ownShip.heading, 123.4f);
    EXPECT_FLOAT_EQ(ownShip.compassHeading, 123.4f);
    EXPECT_EQ(ownShip.headingAge, 10);
    EXPECT_EQ(shell::sensorTimeouts[4], 10);
    shell::SettingsBlock.tcApType = 3;
    EXPECT_EQ(Feed(2, Frame("$HCHDT,200.0,T")), 0u) << "a magnetic compass talker is never taken";
    EXPECT_EQ(Feed(2, Frame("$GPHDT,200.0,T")), kResultHeading);
    EXPECT_EQ(Feed(2, Frame("$GPHDT,,T") + Frame("$GPHDT,400.0,T") + Frame("$GPHDT,-1.0,T") + Frame("$GPHDT,inf,T")),
              0u);
    EXPECT_FLOAT_EQ(ownShip.heading, 200.0f);
    EXPECT_EQ(SlotCounters(2).rejectedValues, 3u);
    shell::SettingsBlock.backward = 1;
    Feed(2, Frame("$GPHDT,350.0,T"));
    EXPECT_FLOAT_EQ(ownShip.heading, 170.0f);
    Feed(2, Frame("$GPHDT,10.0,T"));
    EXPECT_FLOAT_EQ(ownShip.heading, 190.0f);
}

TEST_F(OwnShipTest, SecondHeadingOnlyWhileTheFirstIsLive) {
    shell::SettingsBlock.tcApType = 3;
    Source(kFnHeading1, 2, 20);
    Source(kFnHeading2, 3, 24);
    Feed(2, Frame("$HEHDT,100.0,T"));
    Feed(3, Frame("$HETHS,105.0,A"));
    EXPECT_FLOAT_EQ(ownShip.heading, 100.0f);
    EXPECT_FLOAT_EQ(ownShip.heading2, 105.0f);
    EXPECT_EQ(shell::sensorTimeouts[5], 10);
    shell::sensorTimeouts[4] = -1;
    Feed(3, Frame("$HETHS,106.0,A"));
    EXPECT_FLOAT_EQ(ownShip.heading, 106.0f);
}

TEST_F(OwnShipTest, RateOfTurnFromTheTrackPilotOnlyWhenNotZero) {
    Source(kFnTrackControl, 4, 0);
    Feed(4, Frame("$HEROT,0.0,A"));
    EXPECT_EQ(ownShip.rateOfTurnAge, 0);
    Feed(5, Frame("$HEROT,0.0,A"));
    EXPECT_EQ(ownShip.rateOfTurnAge, 20);
    Feed(4, Frame("$HEROT,-3.5,A"));
    EXPECT_FLOAT_EQ(ownShip.rateOfTurn, -3.5f);
    Feed(4, Frame("$HEROT,-9.0,V"));
    EXPECT_FLOAT_EQ(ownShip.rateOfTurn, -3.5f);
}

TEST_F(OwnShipTest, CourseSpeedAndLogSentences) {
    Source(kFnCogSog1, 0, 10);
    ownShip.positionSource[0].quality = 1;
    Feed(0, Frame("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A"));
    EXPECT_FLOAT_EQ(ownShip.positionSource[0].cog, 54.7f);
    EXPECT_FLOAT_EQ(ownShip.positionSource[0].sog, 5.5f);
    EXPECT_EQ(shell::sensorTimeouts[2], 10);
    Feed(0, Frame("$GPVTG,154.7,T,034.4,M,005.5,N,010.2,K,N"));
    EXPECT_FLOAT_EQ(ownShip.positionSource[0].cog, 54.7f) << "mode N is no data";

    Source(kFnSpeedLog, 1, 42);
    Feed(1, Frame("$VDVBW,12.0,0.5,A,11.0,0.0,A,0.1,A,0.0,A"));
    EXPECT_FLOAT_EQ(ownShip.waterSpeed, 12.0f);
    EXPECT_EQ(shell::sensorTimeouts[6], 10);
    EXPECT_EQ(ownShip.groundSpeedLongAge, 0) << "armed by the first non-zero value";
    EXPECT_EQ(ownShip.groundSpeedTransAge, -1) << "still waiting for a non-zero value";
    Feed(1, Frame("$VDVBW,12.0,0.5,A,11.5,0.0,A,0.1,A,0.0,A"));
    EXPECT_FLOAT_EQ(ownShip.groundSpeedLong, 11.5f);
    EXPECT_EQ(ownShip.groundSpeedLongAge, 10);
}

TEST_F(OwnShipTest, DepthWithTransducerAndDraught) {
    Source(kFnDepth, 0, 30);
    shell::SettingsBlock.boatTransducer = 15;
    shell::SettingsBlock.draught = 50;
    Feed(0, Frame("$SDDPT,10.0,-1.2"));
    EXPECT_NEAR(ownShip.depth, 10.0 - 1.2 + 5.0, 1e-4);
    EXPECT_EQ(shell::sensorTimeouts[12], 30);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].key, 1552);
    EXPECT_EQ(raised[0].text, "Sounder position mismatch in Setup/Sounder");

    SetUp();
    Source(kFnDepth, 0, 31);
    Feed(0, Frame("$SDDBT,10.0,f,0.0,M,0.0,F"));
    EXPECT_NEAR(ownShip.depth, 3.048, 1e-4);
    Feed(0, Frame("$SDDBT,-5.0,f,-1.0,M,0.0,F"));
    EXPECT_NEAR(ownShip.depth, 3.048, 1e-4) << "a negative depth is refused";
    EXPECT_EQ(SlotCounters(0).rejectedValues, 1u);

    Feed(0, Frame("$YXMTW,17.5,C"));
    EXPECT_FLOAT_EQ(ownShip.waterTemperature, 17.5f);
}

TEST_F(OwnShipTest, WindTrueAndRelative) {
    Source(kFnWind, 0, 0);
    Feed(0, Frame("$WIMWV,045.0,R,10.0,M,V"));
    EXPECT_FLOAT_EQ(ownShip.windAngleRaw, 45.0f);
    EXPECT_EQ(shell::sensorTimeouts[13], -1) << "status V keeps only the raw angle";
    Feed(0, Frame("$WIMWV,090.0,T,10.0,N,A"));
    EXPECT_FLOAT_EQ(ownShip.trueWindDirection, 90.0f);
    EXPECT_NEAR(ownShip.windSpeedMs, 5.144, 1e-4);
    EXPECT_EQ(shell::sensorTimeouts[13], 30);
    // Relative wind on a ship lying still: true = heading + relative.
    ownShip.compassHeading = 100.0f;
    Feed(0, Frame("$WIMWV,030.0,R,10.0,M,A"));
    EXPECT_TRUE(ownShip.windInputRelative);
    EXPECT_NEAR(ownShip.trueWindDirection, 130.0, 1e-3);
    EXPECT_NEAR(ownShip.trueWindSpeed, 10.0, 1e-3);
}

TEST_F(OwnShipTest, ClockIsSetOnlyWhenOffByMoreThanFiveSeconds) {
    Source(kFnPosition1, 0, 1);
    clock.now = ClockTime{2026, 12, 12, 14, 0, 4};
    Feed(0, Frame("$GPGGA,140000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_TRUE(clock.sets.empty()) << "4 s off: left alone";
    clock.now = ClockTime{2026, 12, 12, 14, 0, 6};
    Feed(0, Frame("$GPGGA,140000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    ASSERT_EQ(clock.sets.size(), 1u);
    EXPECT_EQ(clock.sets[0].hour, 14);
    EXPECT_EQ(clock.sets[0].second, 0);
}

TEST_F(OwnShipTest, FirstDatedFixWithinFiveSecondsMarksTheDateWithoutWriting) {
    Source(kFnPosition1, 0, 3);
    clock.now = ClockTime{2026, 12, 12, 12, 35, 17};
    Feed(0, Frame("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,121226,003.1,W,A"));
    EXPECT_TRUE(inputFlags.dateApplied);
    EXPECT_TRUE(clock.sets.empty());
}

TEST_F(OwnShipTest, IntegrityVetoOnTheNavigationSystemInput) {
    Source(kFnPosition1, 0, 1);
    shell::SettingsBlock.tcApType = 2;
    navigationStatusReport.validity = 5;
    navigationStatusReport.position = 'F';
    EXPECT_EQ(Feed(0, Frame(kGga)), 0u);
    navigationStatusReport.position = 'A';
    EXPECT_EQ(Feed(0, Frame(kGga)), kResultPosition);
}

TEST(PositionStore, AngleAndMinuteRanges) {
    EXPECT_TRUE(IsAngleOutOfRange(-0.1f));
    EXPECT_TRUE(IsAngleOutOfRange(360.0f));
    EXPECT_FALSE(IsAngleOutOfRange(0.0f));
    EXPECT_TRUE(IsMinutesOutOfRange(60.0));
    EXPECT_FALSE(IsMinutesOutOfRange(59.999));
}

}  // namespace
}  // namespace sensortest

namespace sensortest {
namespace {

using namespace sensors;
using ClockTest = InputTest;

TEST_F(ClockTest, AClockJustBehindMidnightIsNotPutBackADay) {
    Source(kFnPosition1, 0, 1);
    inputFlags.dateApplied = true;
    inputFlags.clockCheckRequested = true;
    clock.now = ClockTime{2026, 12, 12, 23, 59, 50};
    Feed(0, Frame("$GPGGA,000002,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    ASSERT_EQ(clock.sets.size(), 1u);
    EXPECT_EQ(clock.sets[0].day, 13);
    EXPECT_EQ(clock.sets[0].hour, 0);
    EXPECT_EQ(clock.sets[0].second, 2);
}

TEST_F(ClockTest, ADateOutsideTheClocksRangeIsNotApplied) {
    Source(kFnPosition1, 0, 1);
    shell::sensorTimeouts[15] = 10;  // ZDA is being received
    ownShip.utcTime = SensorUtcTime{10, 0, 0, 1, 1, 2050};
    clock.now = ClockTime{2026, 12, 12, 10, 0, 0};
    Feed(0, Frame("$GPGGA,100000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_FALSE(inputFlags.dateApplied);
    EXPECT_TRUE(clock.sets.empty());
}

}  // namespace
}  // namespace sensortest

namespace sensortest {
namespace {

TEST(PosixClock, NeverSetWithoutTheSetting) {
    sensors::PosixSystemClock clock;
    const sensors::ClockTime now = clock.Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_FALSE(clock.Set(now));
    EXPECT_EQ(clock.lastOutcome, 2);
    EXPECT_EQ(clock.refusedCount, 1u);
}

}  // namespace
}  // namespace sensortest

namespace sensortest {
namespace {

using namespace sensors;
using MoreSentencesTest = InputTest;

TEST_F(MoreSentencesTest, OsdVhwAndTheLostWaterSpeedAlerts) {
    shell::SettingsBlock.tcApType = 3;
    Source(kFnCogSog1, 0, 12);
    Source(kFnHeading1, 0, 21);
    Source(kFnSpeedLog, 0, 41);
    ownShip.positionSource[0].quality = 1;
    EXPECT_EQ(Feed(0, Frame("$RAOSD,35.1,A,36.0,B,10.2,W,0.0,0.0,N")), kResultHeading);
    EXPECT_FLOAT_EQ(ownShip.heading, 35.1f);
    EXPECT_FLOAT_EQ(ownShip.positionSource[0].cog, 36.0f);
    EXPECT_EQ(ownShip.positionSource[0].cogSogFlag1, 'B');
    EXPECT_FLOAT_EQ(ownShip.waterSpeed, 10.2f);
    ASSERT_EQ(cleared.size(), 2u) << "water speed back: both lost-water-speed alerts cleared";
    EXPECT_EQ(cleared[0].key, 1276);
    EXPECT_EQ(cleared[1].key, 1529);

    SetUp();
    shell::SettingsBlock.tcApType = 3;
    Source(kFnHeading1, 1, 22);
    Source(kFnSpeedLog, 1, 40);
    Feed(1, Frame("$VWVHW,,T,,M,10.2,N,18.9,K"));
    EXPECT_EQ(ownShip.headingAge, 0) << "an empty heading field is no heading";
    EXPECT_FLOAT_EQ(ownShip.waterSpeed, 10.2f);
    EXPECT_EQ(Feed(1, Frame("$VWVHW,045.0,T,,M,10.4,N,18.9,K")), kResultHeading);
    EXPECT_FLOAT_EQ(ownShip.heading, 45.0f);
}

TEST_F(MoreSentencesTest, CurrentRudderAndBearings) {
    Feed(0, Frame("$IIVDR,10.1,T,12.3,M,1.2,N"));
    EXPECT_DOUBLE_EQ(ownShip.currentSet, static_cast<double>(10.1f));
    EXPECT_EQ(shell::sensorTimeouts[22], 10);
    Feed(0, Frame("$IIVDR,10.1,M,12.3,M,1.2,N"));
    Feed(0, Frame("$AGRSA,5.0,A,-4.0,V"));
    EXPECT_FLOAT_EQ(ownShip.rudderAngle1, 5.0f);
    EXPECT_EQ(ownShip.rudderAge, 10);
    EXPECT_FLOAT_EQ(ownShip.rudderAngle2, 0.0f);
    ownShip.compassHeading = 350.0f;
    Feed(0, Frame("$DFBRG,X,Y,Z,20,R"));
    EXPECT_FLOAT_EQ(ownShip.dfBearing, 10.0f) << "relative bearings are turned by the heading";
    EXPECT_EQ(ownShip.dfBearingInt, 10);
    Feed(0, Frame("$POBLN,E,A,1.0,x,123.4,x,0.0"));
    EXPECT_FLOAT_EQ(ownShip.dfBearing, 123.4f);
    Feed(0, Frame("$POBLN,E,V,1.0,x,123.4,x,0.0"));
    EXPECT_EQ(ownShip.dfBearingAge, 255);
}

TEST_F(MoreSentencesTest, CombinedDataSentenceFeedsLogDepthAndWind) {
    Source(kFnSpeedLog, 2, 43);
    Source(kFnDepth, 2, 32);
    Source(kFnWind, 2, 0);
    Feed(2, Frame("$PODNC,1,2,9.5,33.0,0.0,270.0,12.0"));
    EXPECT_FLOAT_EQ(ownShip.waterSpeed, 9.5f);
    EXPECT_FLOAT_EQ(ownShip.depth, 33.0f);
    EXPECT_FLOAT_EQ(ownShip.trueWindDirection, 270.0f);
    EXPECT_FLOAT_EQ(ownShip.trueWindSpeed, 12.0f);
    EXPECT_EQ(shell::sensorTimeouts[6], 10);
    EXPECT_EQ(shell::sensorTimeouts[12], 30);
    EXPECT_EQ(shell::sensorTimeouts[13], 30);
}

TEST_F(MoreSentencesTest, TrueWindGivesTheRelativeWind) {
    Source(kFnWind, 0, 0);
    ownShip.compassHeading = 0.0f;
    ownShip.positionSource[0].sog = 10.0f / 0.5144f;  // 10 m/s ahead
    Feed(0, Frame("$WIMWV,180.0,T,10.0,M,A"));        // true wind from astern at 10 m/s
    EXPECT_NEAR(ownShip.relativeWindSpeed, 0.0, 1e-3) << "running with the wind";
    Feed(0, Frame("$WIMWV,000.0,T,10.0,M,A"));
    EXPECT_NEAR(ownShip.relativeWindSpeed, 20.0, 1e-3);
    EXPECT_NEAR(ownShip.relativeWindAngle, 0.0, 1e-2);
}

}  // namespace
}  // namespace sensortest
