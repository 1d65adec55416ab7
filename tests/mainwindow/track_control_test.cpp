// The autopilot panel: the readiness of track control, the commands of the
// track request in their order, and the heading request.

#include "mainwindow/commands/track_control.h"

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::trackcontrol;

Settings Extended() {
    Settings s;
    s.apType = 2;
    s.courseDelta = 20;
    s.laneDelta = 0;
    s.speedMin = 3;
    s.turnStd = 5;
    return s;
}

// All sensors valid, on the leg, in the lane, fast enough.
Situation Good() {
    Situation s;
    s.position1 = s.position2 = s.heading1 = s.heading2 = s.waterSpeed = 10;
    s.speedOverGround = 12;
    s.courseDeviation = 2;
    s.bearingFromLegStart = 45;
    s.legCourse = 40;
    s.laneLimit = 10;
    s.crossTrack = 0.05;
    return s;
}

TEST(TrackControl, LaneFactors) {
    const int expected[] = {100, 66, 50, 33, 25, 20, 100};
    for (int choice = 0; choice <= 6; ++choice) EXPECT_EQ(LaneFactor(choice), expected[choice]) << choice;
}

TEST(TrackControl, ReadinessTable) {
    struct Case {
        const char* what;
        void (*change)(Settings&, Situation&);
        std::vector<int> texts;
    } cases[] = {
        {"all good", [](Settings&, Situation&) {}, {}},
        {"heading 2 lost, class AW off", [](Settings& c, Situation& s) { c.classAW = false, s.heading2 = -1; }, {}},
        {"heading 2 lost, class AW on", [](Settings&, Situation& s) { s.heading2 = -1; }, {kSensorsLost}},
        {"position 1 lost", [](Settings&, Situation& s) { s.position1 = -5; }, {kSensorsLost}},
        {"water speed lost beats the rest", [](Settings&, Situation& s) { s.waterSpeed = -1, s.speedOverGround = 0; },
         {kSensorsLost}},
        {"slow", [](Settings&, Situation& s) { s.speedOverGround = -2.5; }, {kSpeedTooLow, kRefused}},
        {"course off", [](Settings&, Situation& s) { s.courseDeviation = -25; }, {kCourseOff, kRefused}},
        {"behind the leg start", [](Settings&, Situation& s) { s.bearingFromLegStart = 225; }, {kOutsideLane, kRefused}},
        {"across north", [](Settings&, Situation& s) { s.bearingFromLegStart = 350, s.legCourse = 15; }, {}},
        {"all three, in order",
         [](Settings&, Situation& s) { s.speedOverGround = 1, s.courseDeviation = 90, s.crossTrack = 1; },
         {kSpeedTooLow, kCourseOff, kOutsideLane, kRefused}},
        {"open waypoint", [](Settings&, Situation& s) { s.openWaypoint = true; }, {kRefused}},
        // Factor 100 with a lane of 0.10 NM: up to 0.10 NM off track; factor 50 up to 0.20 NM.
        {"factor 100 at the limit", [](Settings&, Situation& s) { s.crossTrack = -0.10; }, {}},
        {"factor 100 past the limit", [](Settings&, Situation& s) { s.crossTrack = 0.11; }, {kOutsideLane, kRefused}},
        {"factor 50 at 0.20", [](Settings& c, Situation& s) { c.laneDelta = 2, s.crossTrack = 0.20; }, {}},
        {"factor 50 at 0.21", [](Settings& c, Situation& s) { c.laneDelta = 2, s.crossTrack = 0.21; },
         {kOutsideLane, kRefused}},
    };
    for (const Case& c : cases) {
        Settings settings = Extended();
        Situation situation = Good();
        c.change(settings, situation);
        const Readiness r = CheckReadiness(settings, situation);
        EXPECT_EQ(r.texts, c.texts) << c.what;
        EXPECT_EQ(r.Ready(), c.texts.empty()) << c.what;
    }
}

TEST(TrackControl, CommandOrderOfTheTrackRequest) {
    const Settings s = Extended();
    // Current waypoint 3 of 10, warning 240 s: the full set, "D" after the request.
    std::vector<Command> expected = {{7, 'V', 0}, {5, ' ', 0},  {9, ' ', 400},  {8, ' ', 0.5f},
                                     {11, 'A', 2}, {11, 'B', 3}, {11, 'C', 4}, {1, 'T', 0}, {11, 'D', 5}};
    EXPECT_EQ(TrackRequestCommands(s, 3, 10, 240), expected);
    // One before the last: "C" but no "D"; the last: neither.
    std::vector<Command> beforeLast = TrackRequestCommands(s, 8, 10, 60);
    EXPECT_EQ(beforeLast.back(), (Command{1, 'T', 0}));
    EXPECT_EQ(beforeLast[beforeLast.size() - 2], (Command{11, 'C', 9}));
    std::vector<Command> last = TrackRequestCommands(s, 9, 10, 60);
    EXPECT_EQ(last[last.size() - 2], (Command{11, 'B', 9}));
    EXPECT_EQ(last.back(), (Command{1, 'T', 0}));
    // Other autopilots get the request alone.
    Settings plain = s;
    plain.apType = 0;
    EXPECT_EQ(TrackRequestCommands(plain, 3, 10, 240), (std::vector<Command>{{1, 'T', 0}}));
}

TEST(TrackControl, ModeRequestCountdowns) {
    ModeCountdowns c;
    StartTrackRequest(c);
    EXPECT_EQ(c.trackRequest, 30);
    EXPECT_EQ(HeadingRequest(c, false), (Command{1, 'C', 0}));
    EXPECT_EQ(c.trackRequest, 0);
    EXPECT_EQ(c.headingRequest, 20);
    EXPECT_EQ(c.headingHold, 0);
    HeadingRequest(c, true);
    EXPECT_EQ(c.headingHold, 5);
}

}  // namespace

namespace {

using namespace mainwindow::trackcontrol::panelgroup;

TEST(TimeZone, TextOfEachPosition) {
    struct Case {
        int steps;
        const char* text;
    } cases[] = {{0, "+00:00"}, {33, "+05:30"}, {71, "+11:50"}, {-3, " -00:30"}, {-5, " -00:50"},
                 {-6, " -01:00"}, {-33, " -05:30"}, {-71, " -11:50"}};
    for (const Case& c : cases) EXPECT_EQ(TimeZoneText(c.steps), c.text) << c.steps;
}

TEST(TimeZone, ARefusedChangeLeavesEverythingAsBefore) {
    TimeZoneState state;
    int tideZone = 0, minuteRedone = 0, askedBias = 0;
    bool systemAccepts = false;
    TimeZoneLinks links;
    links.setSystemBias = [&](int minutes) {
        askedBias = minutes;
        return systemAccepts;
    };
    links.setTideZone = [&](int steps) { tideZone = steps; };
    links.redoMinuteWork = [&] { ++minuteRedone; };
    EXPECT_FALSE(ChangeTimeZone(state, 33, links));
    EXPECT_EQ(askedBias, 330);
    EXPECT_EQ(state.steps, 0);
    EXPECT_EQ(state.text, " 00:00");
    EXPECT_EQ(tideZone, 0);
    EXPECT_EQ(minuteRedone, 0);
    systemAccepts = true;
    EXPECT_TRUE(ChangeTimeZone(state, 33, links));
    EXPECT_EQ(state.steps, 33);
    EXPECT_EQ(state.text, "+05:30");
    EXPECT_EQ(tideZone, 33);
    EXPECT_EQ(minuteRedone, 1);
    // The up-down stops at eleven hours fifty.
    EXPECT_TRUE(ChangeTimeZone(state, -90, links));
    EXPECT_EQ(state.steps, -71);
}

TEST(RadarSliders, Echoes) {
    // "10" gives 1.0 with "Hi" and 0.6 otherwise; "Rd" is red only with a presentation mode.
    EXPECT_DOUBLE_EQ(RadarEchoFromSliders(2, 6, 1).strength, 1.0);
    EXPECT_DOUBLE_EQ(RadarEchoFromSliders(1, 6, 1).strength, 0.6);
    EXPECT_DOUBLE_EQ(RadarEchoFromSliders(1, 0, 1).strength, 0.3);
    EXPECT_TRUE(RadarEchoFromSliders(0, 0, 1).redEchoes);
    EXPECT_FALSE(RadarEchoFromSliders(0, 0, 0).redEchoes);
    EXPECT_EQ(RadarEchoFromSliders(1, 3, 1).strengthStep, 9);
}

}  // namespace
