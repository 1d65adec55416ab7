// What the own-ship update hands on: ship points, the views' own ship, targets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shell/cycles/own_ship_handover.h"

namespace {

double MilesBetween(const GeoPoint& a, const GeoPoint& b, double* bearing = nullptr) {
    double d = 0, brg = 0;
    InvPosComputation(a, b, &d, &brg);
    if (bearing) *bearing = brg;
    return d;
}

TEST(ShipPoints, EachPointLiesAtItsOffsetFromTheHeading) {
    const GeoPoint antenna{deg2nrm(10.0), deg2nrm(0.0)};  // on the equator
    // The radar 20 m ahead, the anchor 30 m to starboard, the sounder where the antenna is.
    const std::array<cycles::PolarOffset, 4> offsets{
        cycles::PolarOffset{0, 0}, {20 / 1852.0, 0}, {0, 0}, {30 / 1852.0, M_PI / 2}};
    const auto points = cycles::ShipPoints(antenna, 90.0, offsets);
    EXPECT_EQ(points[0], antenna);
    EXPECT_EQ(points[2], antenna);
    double bearing = 0;
    EXPECT_NEAR(MilesBetween(antenna, points[1], &bearing) * 1852, 20.0, 0.01);
    EXPECT_NEAR(bearing, M_PI / 2, 1e-3) << "ahead on a heading of 090 is east";
    EXPECT_NEAR(MilesBetween(antenna, points[3], &bearing) * 1852, 30.0, 0.01);
    EXPECT_NEAR(bearing, M_PI, 1e-3) << "starboard on a heading of 090 is south";
}

TEST(OwnShipForViews, CourseTurnAndClearing) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        bool curved;
        float cog, heading, rot;
        int lookAhead;
        double course, turn;
    };
    const Case cases[] = {
        {"straight vector: course over ground, no turn", false, 45, 50, 100, 30, 45, 0},
        {"curved: heading and rot x t / 120", true, 45, 50, 100, 30, 50, 25},
        {"look-ahead above a minute counts as one, turn limited", true, 45, 50, 100, 600, 50, 45},
        {"turning to port", true, 45, 50, -100, 600, 50, -45},
        {"rate of turn not a number: no turn", true, 45, 50, kNaN, 30, 50, 0},
        {"course not a number", false, kNaN, 50, 0, 30, 0, 0},
        {"course out of range", false, 400, 50, 0, 30, 0, 0},
    };
    for (const Case& c : cases) {
        cycles::ViewOwnShipInput in;
        in.positionKnown = true;
        in.reference = GeoPoint{1, 0};
        in.cog = c.cog;
        in.sog = 12;
        in.displayHeading = c.heading;
        in.rateOfTurn = c.rot;
        in.curvedVector = c.curved;
        in.lookAheadSeconds = c.lookAhead;
        in.autoDown = true;
        const cycles::ViewOwnShip v = cycles::OwnShipForViews(in);
        EXPECT_TRUE(v.show) << c.what;
        EXPECT_EQ(v.at, in.reference) << c.what;
        EXPECT_DOUBLE_EQ(v.course, c.course) << c.what;
        EXPECT_DOUBLE_EQ(v.turn, c.turn) << c.what;
        EXPECT_DOUBLE_EQ(v.speed, 12) << c.what;
        EXPECT_TRUE(v.picksChart) << c.what;
    }
    cycles::ViewOwnShipInput none;
    none.reference = GeoPoint{5, 5};
    EXPECT_FALSE(cycles::OwnShipForViews(none).show) << "no fix: the views clear their own ship";
}

// Between reports a target stands at its report moved by its age; from 13
// seconds on it keeps where it got to; without speed or course it stays.
TEST(ExtrapolateTargets, MovesRecentTargetsFromTheirReport) {
    std::vector<shell::Arpa_typ> targets(5);
    const GeoPoint report{deg2nrm(10.0), deg2nrm(54.0)};
    for (shell::Arpa_typ& t : targets) {
        t.slotInUse = 1;
        t.refLon = t.lon = report.lon;
        t.refLat = t.lat = report.lat;
        t.speed = 36;  // 0.01 NM a second
        t.course = 0;
    }
    targets[0].ageSeconds = 12;
    targets[1].ageSeconds = 13;
    targets[2].ageSeconds = 5;
    targets[2].speed = 1023;
    targets[3].ageSeconds = 5;
    targets[3].slotInUse = -1;
    targets[4].ageSeconds = 0;
    EXPECT_EQ(cycles::ExtrapolateTargets(targets, false, 0), 2);
    EXPECT_NEAR(MilesBetween(report, GeoPoint{targets[0].lon, targets[0].lat}), 0.12, 1e-4);
    EXPECT_GT(targets[0].lat, report.lat);
    for (int i : {1, 2, 3, 4}) EXPECT_EQ((GeoPoint{targets[i].lon, targets[i].lat}), report) << i;

    // Run twice: the position comes from the report, it does not run on.
    cycles::ExtrapolateTargets(targets, false, 0);
    EXPECT_NEAR(MilesBetween(report, GeoPoint{targets[0].lon, targets[0].lat}), 0.12, 1e-4);

    // A replay moves every target on from where it is, by the replay step.
    cycles::ExtrapolateTargets(targets, true, 10);
    EXPECT_NEAR(MilesBetween(report, GeoPoint{targets[1].lon, targets[1].lat}), 0.1, 1e-4);
    EXPECT_NEAR(MilesBetween(report, GeoPoint{targets[0].lon, targets[0].lat}), 0.22, 1e-4);
    EXPECT_EQ((GeoPoint{targets[2].lon, targets[2].lat}), report);
}

}  // namespace

// The chart keeps the ship ahead at once for display mode 2, and for the
// later modes only while the input reports head-up.
TEST(FollowLookAhead, ByDisplayModeAndTheReportedLetter) {
    struct Case {
        int item;
        char letter;
        bool lookAhead;
    } cases[] = {{0, 'H', false}, {1, 'H', false}, {2, ' ', true}, {2, 'N', true},
                 {3, 'H', true},  {3, 'N', false}, {4, 'H', true}, {4, ' ', false}};
    for (const Case& c : cases)
        EXPECT_EQ(cycles::FollowLookAhead(c.item, c.letter), c.lookAhead) << c.item << " " << c.letter;
}

// A replay dead-reckons its own ship only while it plays with "Use DR",
// records remain and no own-ship data came this second.
TEST(ReplayStepSeconds, OnlyBetweenRecordsOfAPlayingReplay) {
    const cycles::ReplayDeadReckoning playing{true, true, true, 3};
    EXPECT_EQ(cycles::ReplayStepSeconds(playing, false), 3);
    EXPECT_EQ(cycles::ReplayStepSeconds(playing, true), 0) << "the record's own position this second";
    cycles::ReplayDeadReckoning r = playing;
    r.playing = false;
    EXPECT_EQ(cycles::ReplayStepSeconds(r, false), 0);
    r = playing;
    r.useDr = false;
    EXPECT_EQ(cycles::ReplayStepSeconds(r, false), 0);
    r = playing;
    r.moreRecords = false;
    EXPECT_EQ(cycles::ReplayStepSeconds(r, false), 0) << "the last record stays where it was";
    r = playing;
    r.speedSeconds = -1;
    EXPECT_EQ(cycles::ReplayStepSeconds(r, false), 0);
}

TEST(AdvanceAlongCourse, MovesBySpeedAndTimeAndKeepsAPositionWithoutMotion) {
    const GeoPoint at{deg2nrm(10.0), deg2nrm(54.0)};
    double bearing = 0;
    const GeoPoint east = cycles::AdvanceAlongCourse(at, 90.0f, 36.0f, 10);  // 0.01 NM a second
    EXPECT_NEAR(MilesBetween(at, east, &bearing), 0.1, 1e-4);
    EXPECT_NEAR(bearing, M_PI / 2, 1e-3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const GeoPoint& kept : {cycles::AdvanceAlongCourse(at, 90.0f, 0.0f, 10),
                                 cycles::AdvanceAlongCourse(at, 90.0f, -3.0f, 10),
                                 cycles::AdvanceAlongCourse(at, nan, 10.0f, 10),
                                 cycles::AdvanceAlongCourse(at, 90.0f, nan, 10),
                                 cycles::AdvanceAlongCourse(at, 90.0f, 10.0f, 0)})
        EXPECT_EQ(kept, at);
}
