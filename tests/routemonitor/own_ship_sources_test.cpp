#include "routemonitor/own_ship_sources.h"

#include <gtest/gtest.h>

#include "platform/geodesy/geodesy.h"

using namespace routemonitor;

namespace {

shell::ChartPoint SourcesAt(double lat, double lon) { return shell::ChartPoint{deg2nrm(lon), deg2nrm(lat)}; }

void SourcesDistance(const shell::ChartPoint& a, const shell::ChartPoint& b, double* nm, double* deg) {
    double d = 0, r = 0;
    InvPosComputation(GeoPoint{a.lon, a.lat}, GeoPoint{b.lon, b.lat}, &d, &r);
    *nm = d;
    *deg = rad2deg(r < 0 ? r + 2 * 3.14159265358979 : r);
}

// Position 1 delivering at `where`, 90 degrees at 10 knots.
OwnShipSourcesInput Delivering1(const shell::ChartPoint& where, double hours) {
    OwnShipSourcesInput in;
    in.timeouts = {10, -1, 10, -1};
    in.sensors[0] = SensorFix{where, 1, 90, 10};
    in.hours = hours;
    return in;
}

}  // namespace

// The whole path a mariner relies on: the position sensor goes silent, the
// own ship goes on by dead reckoning from where it was, at its last course
// and speed, and the sensor takes over again when it returns.
TEST(OwnShipSourcesTest, SensorLossDeadReckonsByCourseAndSpeedUntilTheSensorReturns) {
    OwnShipSources sources;
    const shell::ChartPoint a = SourcesAt(54, 10);
    OwnShipSourcesResult r = sources.Step(Delivering1(a, 0));
    EXPECT_EQ(r.primary, 0);
    EXPECT_FALSE(r.deadReckoned);
    EXPECT_EQ(r.position, a);

    // Silent: no new fix, both countdowns of sensor 1 run out.
    OwnShipSourcesInput lost = Delivering1(a, 0.1);
    lost.timeouts = {0, -1, 0, -1};
    r = sources.Step(lost);
    EXPECT_EQ(r.primary, kDeadReckoningSource);
    EXPECT_EQ(r.coursePrimary, kDeadReckoningSource);
    EXPECT_TRUE(r.sourcesChanged);
    EXPECT_TRUE(r.deadReckoned);
    EXPECT_FLOAT_EQ(r.cog, 90);
    EXPECT_FLOAT_EQ(r.sog, 10);
    EXPECT_EQ(sources.own().fixMode, 11);
    double nm = 0, deg = 0;
    SourcesDistance(a, r.position, &nm, &deg);
    EXPECT_NEAR(nm, 1.0, 1e-3);  // six minutes at ten knots
    EXPECT_NEAR(deg, 90, 0.05);

    lost.hours = 0.25;
    r = sources.Step(lost);
    SourcesDistance(a, r.position, &nm, &deg);
    EXPECT_NEAR(nm, 2.5, 2e-3);
    EXPECT_FALSE(r.sourcesChanged);

    // The sensor is back with a fix of its own.
    const shell::ChartPoint b = SourcesAt(54.01, 10.07);
    r = sources.Step(Delivering1(b, 0.26));
    EXPECT_EQ(r.primary, 0);
    EXPECT_FALSE(r.deadReckoned);
    EXPECT_EQ(r.position, b);
    EXPECT_EQ(sources.own().drOrigin, b);  // the next loss starts from here
}

// A sensor that stops sending keeps its countdown for a while; its record
// goes on with the ship meanwhile, so dead reckoning starts where the ship is.
TEST(OwnShipSourcesTest, SilentSensorRecordAdvancesBeforeItTimesOut) {
    OwnShipSources sources;
    const shell::ChartPoint a = SourcesAt(54, 10);
    sources.Step(Delivering1(a, 0));
    sources.Step(Delivering1(a, 0.05));  // same fix again: no new fix, still counted valid
    OwnShipSourcesInput lost = Delivering1(a, 0.1);
    lost.timeouts = {0, -1, 0, -1};
    const OwnShipSourcesResult r = sources.Step(lost);
    double nm = 0, deg = 0;
    SourcesDistance(a, r.position, &nm, &deg);
    EXPECT_NEAR(nm, 1.0, 1e-3);
}

TEST(OwnShipSourcesTest, PositionSourceChoice) {
    struct Case {
        int preference;
        std::array<int32_t, 4> timeouts;
        int primary, secondary;
    };
    const Case cases[] = {
        {0, {10, 10, 10, 10}, 0, 1},
        {0, {0, 10, 10, 10}, 1, -1},  // sensor 1 lost: sensor 2 alone
        {0, {0, 0, 0, 0}, 2, -1},
        {1, {10, 10, 10, 10}, 1, 0},
        {1, {10, 0, 10, 10}, 0, -1},
        {2, {0, 10, 10, 10}, 2, 0},    // monitored (0 or above) is enough here
        {2, {-1, 10, 10, 10}, 2, 1},
        {2, {-1, -1, -1, -1}, 2, -1},
    };
    for (const Case& c : cases) {
        OwnShipSources sources;
        sources.SetOrigin(SourcesAt(54, 10), -1);
        OwnShipSourcesInput in = Delivering1(SourcesAt(54, 10), 0);
        in.sensors[1] = SensorFix{SourcesAt(54.001, 10), 1, 90, 10};
        in.preference = c.preference;
        in.timeouts = c.timeouts;
        const OwnShipSourcesResult r = sources.Step(in);
        EXPECT_EQ(r.primary, c.primary) << c.preference << " " << c.timeouts[0] << " " << c.timeouts[1];
        EXPECT_EQ(r.secondary, c.secondary) << c.preference << " " << c.timeouts[0] << " " << c.timeouts[1];
        EXPECT_EQ(r.deadReckoned, c.primary == kDeadReckoningSource);
    }
}

TEST(OwnShipSourcesTest, CourseSourceChoice) {
    struct Case {
        int preference;
        int32_t t2, t3;
        int primary, secondary;
    };
    const Case cases[] = {
        {0, 10, 10, 0, 1}, {0, 0, 10, 1, -1}, {0, 0, 0, 2, -1},  {1, 10, 10, 1, 0},
        {1, 10, 0, 0, -1}, {2, 0, 10, 2, 0},  {2, -1, 5, 2, 1}, {2, -1, -1, 2, -1},
    };
    for (const Case& c : cases) {
        OwnShipSources sources;
        OwnShipSourcesInput in = Delivering1(SourcesAt(54, 10), 0);
        in.preference = c.preference;
        in.timeouts[2] = c.t2;
        in.timeouts[3] = c.t3;
        const OwnShipSourcesResult r = sources.Step(in);
        EXPECT_EQ(r.coursePrimary, c.primary) << c.preference << " " << c.t2 << " " << c.t3;
        EXPECT_EQ(r.courseSecondary, c.secondary) << c.preference << " " << c.t2 << " " << c.t3;
    }
}

// Dead reckoning started at an EP: the ship goes on from the EP, not from
// the sensor, and the DR panel's corrections and heading source apply.
TEST(OwnShipSourcesTest, DeadReckoningFromAChosenPoint) {
    OwnShipSources sources;
    sources.Step(Delivering1(SourcesAt(54, 10), 0));
    const shell::ChartPoint ep = SourcesAt(54.02, 10.03);
    sources.SetOrigin(ep, -1);
    const DeadReckoningPanel panel = sources.Start(false, 0, false);
    EXPECT_EQ(panel.courseLabel, "COG");
    EXPECT_EQ(panel.speedLabel, "SOG");
    OwnShipSourcesInput in = Delivering1(SourcesAt(54, 10), 0.1);  // the sensor still delivers
    in.preference = kDeadReckoningSource;
    in.timeouts = {10, -1, -1, -1};
    OwnShipSourcesResult r = sources.Step(in);
    EXPECT_EQ(r.primary, kDeadReckoningSource);
    EXPECT_EQ(r.secondary, 0);
    double nm = 0, deg = 0;
    SourcesDistance(ep, r.position, &nm, &deg);
    EXPECT_NEAR(nm, 1.0, 1e-3);
    EXPECT_NEAR(deg, 90, 0.05);

    // Two knots more and ten degrees to starboard, typed into the DR panel.
    sources.SetCorrections(10, 2);
    in.hours = 0.2;
    r = sources.Step(in);
    EXPECT_FLOAT_EQ(r.cog, 100);
    EXPECT_FLOAT_EQ(r.sog, 12);
    const shell::ChartPoint from = r.position;
    EXPECT_EQ(sources.Step(in).position, from);  // no time passed: no run
    in.hours = 0.3;
    r = sources.Step(in);
    SourcesDistance(from, r.position, &nm, &deg);
    EXPECT_NEAR(nm, 1.2, 2e-3);
    EXPECT_NEAR(deg, 100, 0.05);

    // By heading: the DR course follows the heading sensor.
    sources.settings.drCourseSource = 1;
    sources.SetCorrections(0, 0);
    in.heading = 180;
    in.headingValid = true;
    in.hours = 0.4;
    sources.Step(in);  // course taken now, run at the course before
    in.hours = 0.5;
    const shell::ChartPoint before = sources.record(kDeadReckoningSource).position;
    r = sources.Step(in);
    SourcesDistance(before, r.position, &nm, &deg);
    EXPECT_NEAR(deg, 180, 0.05);
}

TEST(OwnShipSourcesTest, NothingToReckonFromAndReplayAndEmergency) {
    // No sensor ever delivered and no origin: dead reckoning has no position.
    OwnShipSources none;
    OwnShipSourcesInput silent;
    silent.timeouts = {-1, -1, -1, -1};
    OwnShipSourcesResult r = none.Step(silent);
    EXPECT_EQ(r.primary, kDeadReckoningSource);
    EXPECT_FALSE(r.deadReckoned);

    // Replay: position 1, and nothing advances.
    OwnShipSources replay;
    OwnShipSourcesInput in = Delivering1(SourcesAt(54, 10), 0);
    in.replay = true;
    in.timeouts = {0, 0, 0, 0};
    r = replay.Step(in);
    EXPECT_EQ(r.primary, 0);
    EXPECT_EQ(r.secondary, -1);
    EXPECT_FALSE(r.deadReckoned);

    // The integrity monitor's emergency position, dead-reckoned in its turn.
    OwnShipSources emergency;
    in = Delivering1(SourcesAt(54, 10), 0);
    in.emergency = true;
    in.emergencyPosition = SourcesAt(54.1, 10.1);
    r = emergency.Step(in);
    EXPECT_EQ(r.primary, kIntegrityMonitorSource);
    EXPECT_EQ(r.secondary, 0);
    EXPECT_TRUE(r.deadReckoned);
    EXPECT_EQ(emergency.own().drOrigin, r.position);
    in.hours = 0.1;
    r = emergency.Step(in);
    double nm = 0, deg = 0;
    SourcesDistance(SourcesAt(54.1, 10.1), r.position, &nm, &deg);
    EXPECT_NEAR(nm, 1.0, 1e-3);
}
