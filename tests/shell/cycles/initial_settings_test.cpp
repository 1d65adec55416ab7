// The settings the start brings into range: ship dimensions, stored dates,
// waypoint standards and the routes' defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include "shell/cycles/initial_settings.h"
#include "shell/text/ship_time.h"

namespace {

shell::SettingsRecord Settings() {
    shell::SettingsRecord s{};
    return s;
}

TEST(StartShipDimensions, AShipNeverMeasuredIsTwentyByFiveAndItsAntennaStaysOnBoard) {
    const struct {
        int16_t length, width, connBow, gpsBow1, gpsStbd1;
        int16_t wantLength, wantWidth, wantConnBow, wantGpsBow1, wantGpsStbd1;
    } cases[] = {
        {0, 0, 35, 10, 3, 20, 5, 20, 10, 3},           // never set; the conning position beyond the stern
        {-40, -3, 12, 25, 9, 20, 5, 12, 20, 5},        // not a length: as never set
        {120, 25, 130, 121, 26, 120, 25, 120, 120, 25},  // beyond the hull: cut to it
        {120, 25, 120, 120, 25, 120, 25, 120, 120, 25},  // at the hull's ends: kept
        {120, 25, -5, -2, -12, 120, 25, -5, -2, -12},  // ahead of the bow, to port: kept
        {1, 1, 0, 0, 0, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        shell::SettingsRecord s = Settings();
        s.boatLength = c.length;
        s.boatWidth = c.width;
        s.connBow = c.connBow;
        s.gpsBow1 = c.gpsBow1;
        s.gpsStbd1 = c.gpsStbd1;
        s.connStbd = 77;  // not touched
        cycles::StartShipDimensions(s);
        SCOPED_TRACE(testing::Message() << c.length << " x " << c.width);
        EXPECT_EQ(+s.boatLength, c.wantLength);
        EXPECT_EQ(+s.boatWidth, c.wantWidth);
        EXPECT_EQ(+s.connBow, c.wantConnBow);
        EXPECT_EQ(+s.gpsBow1, c.wantGpsBow1);
        EXPECT_EQ(+s.gpsStbd1, c.wantGpsStbd1);
        EXPECT_EQ(+s.connStbd, 77);
    }
}

TEST(StartDate, ADateOutside1980To2042BecomesTheFirstOf1980) {
    const struct {
        double stored, started;
    } cases[] = {
        {0, 29221},     {-1, 29221},        {29220, 29221},      {29220.99, 29221},
        {29221, 29221}, {45000.5, 45000.5}, {52000, 52000},      {52000.01, 29221},
        {52001, 29221}, {1e300, 29221},     {-1e300, 29221},
    };
    for (const auto& c : cases) EXPECT_EQ(cycles::StartDate(c.stored), c.started) << c.stored;
    EXPECT_EQ(cycles::StartDate(std::numeric_limits<double>::quiet_NaN()), 29221);
    EXPECT_EQ(cycles::StartDate(std::numeric_limits<double>::infinity()), 29221);
}

TEST(StartSelectionDates, EachDateIsBroughtIntoRangeAndKeptWithItsTime) {
    shell::SettingsRecord s = Settings();
    s.trkSelFrom = 0;
    s.trkSelTo = 45000;
    s.trkSelAfter = 52001;
    s.objSelFrom = 29220;
    s.objSelTo = 52000;
    s.objSelAfter = std::numeric_limits<double>::quiet_NaN();
    const cycles::SelectionTimes t = cycles::StartSelectionDates(s);
    EXPECT_EQ(+s.trkSelFrom, 29221);
    EXPECT_EQ(+s.trkSelTo, 45000);
    EXPECT_EQ(+s.trkSelAfter, 29221);
    EXPECT_EQ(+s.objSelFrom, 29221);
    EXPECT_EQ(+s.objSelTo, 52000);
    EXPECT_EQ(+s.objSelAfter, 29221);
    const auto timeOf = [](double day) { return shell::text::DateToTimeT(day); };
    EXPECT_EQ(t.trackFrom, timeOf(29221));
    EXPECT_EQ(t.trackTo, timeOf(45000));
    EXPECT_EQ(t.trackAfter, timeOf(29221));
    EXPECT_EQ(t.trackStart, t.trackAfter);
    EXPECT_EQ(t.objectFrom, timeOf(29221));
    EXPECT_EQ(t.objectTo, timeOf(52000));
    EXPECT_EQ(t.objectAfter, timeOf(29221));
    // One second after the local midnight of each day.
    EXPECT_EQ(t.trackTo - t.trackFrom, (45000 - 29221) * 86400LL);
}

TEST(WaypointStandards, TrackControlSetsThemAndTheStartRaisesEachBelowOne) {
    const struct {
        bool autopilot;
        int16_t speed, lane, turn;
        uint8_t tcSpeed, tcIndex, tcTurn;
        int16_t wantSpeed, wantLane, wantTurn;
        uint8_t wantInfo;
    } cases[] = {
        {false, 0, 0, 0, 12, 30, 3, 100, 10, 20, 0},       // never set
        {false, -5, -1, -20, 12, 30, 3, 100, 10, 20, 0},   // negatives
        {false, 1, 1, 1, 12, 30, 3, 1, 1, 1, 0},           // at the floor: kept
        {false, 145, 25, 40, 12, 30, 3, 145, 25, 40, 0},   // the mariner's own
        {true, 145, 25, 40, 12, 30, 3, 120, 30, 30, 1},    // track control's, x 10 for speed and turn
        {true, 145, 25, 40, 5, 0, 0, 50, 10, 20, 1},       // track control's 0 raised as well
    };
    for (const auto& c : cases) {
        shell::SettingsRecord s = Settings();
        s.wpSpdStd = c.speed;
        s.wpIndexStd = c.lane;
        s.wpTurnStd = c.turn;
        s.tcSpdStd = c.tcSpeed;
        s.tcIndexStd = c.tcIndex;
        s.tcTurnStd = c.tcTurn;
        if (c.autopilot) cycles::TakeTrackControlStandards(s);
        cycles::RaiseWaypointStandards(s);
        SCOPED_TRACE(testing::Message() << "autopilot " << c.autopilot << ", " << c.speed << " " << c.lane << " "
                                        << c.turn);
        EXPECT_EQ(+s.wpSpdStd, c.wantSpeed);
        EXPECT_EQ(+s.wpIndexStd, c.wantLane);
        EXPECT_EQ(+s.wpTurnStd, c.wantTurn);
        EXPECT_EQ(+s.infoLane, c.wantInfo);
    }
}

TEST(GiveRouteStandards, AnEmptyOrPendingRouteTakesThemALoadedRouteKeepsItsOwn) {
    shell::SettingsRecord s = Settings();
    s.wpSpdStd = 120;
    s.wpIndexStd = 25;
    s.wpTurnStd = 40;
    const auto route = [](int32_t id, bool pending) {
        auto r = std::make_unique<shell::R_typ>();
        r->routeId = id;
        r->loadPending = pending ? 1 : 0;
        r->defaultSpeed = 80;
        r->defaultLane = 15;
        r->defaultTurnRadius = 30;
        r->routeZoomStep = 12;
        return r;
    };
    for (const auto& [id, pending, takes] : {std::tuple{0, false, true}, std::tuple{7, true, true}, std::tuple{7, false, false}}) {
        const auto r = route(id, pending);
        cycles::GiveRouteStandards(*r, s);
        SCOPED_TRACE(testing::Message() << "route " << id << (pending ? " pending" : ""));
        EXPECT_EQ(r->defaultSpeed, takes ? 120 : 80);
        EXPECT_EQ(r->defaultLane, takes ? 25 : 15);
        EXPECT_EQ(r->defaultTurnRadius, takes ? 40 : 30);
        EXPECT_EQ(r->routeZoomStep, takes ? 6 : 12);
    }
}

}  // namespace

namespace {

// The track's end is warned of by tc_warning and the autopilot type.
TEST(EndOfTrackWarningTimes, ByWarningSettingAndAutopilotType) {
    struct Case {
        int warning, apType, first, final;
    };
    const Case cases[] = {
        {1, 0, 120, 30}, {2, 1, 180, 40}, {3, 0, 240, 50}, {4, 0, 300, 60}, {7, 0, 60, 30}, {0, 1, 60, 30},
        {1, 2, 240, 30}, {2, 2, 300, 30}, {3, 3, 360, 30}, {4, 2, 180, 30}, {7, 2, 180, 30},
    };
    for (const Case& c : cases) {
        const cycles::EndOfTrackWarnings w = cycles::EndOfTrackWarningTimes(c.warning, c.apType);
        EXPECT_EQ(w.firstSeconds, c.first) << c.warning << " type " << c.apType;
        EXPECT_EQ(w.finalSeconds, c.final) << c.warning << " type " << c.apType;
    }
}

// The stored zone gives way to the computer's bias; one that agrees stays.
TEST(StartTimeZone, TheComputersBiasDecides) {
    EXPECT_EQ(cycles::StartTimeZone(0, -60), -6);
    EXPECT_EQ(cycles::StartTimeZone(-6, -60), -6);
    EXPECT_EQ(cycles::StartTimeZone(3, 0), 0);
    EXPECT_EQ(cycles::StartTimeZone(0, 330), 33);   // 5 h 30 west
    EXPECT_EQ(cycles::StartTimeZone(0, -345), -34);  // 5 h 45 east, truncated toward 0
}

}  // namespace
