// The waypoint tide-window panel as values: when it shows for the selected
// safe window, its texts in ship time, the speeds to arrive, and where the
// ETA box stands and how it is coloured. Also where the tide window shows
// and which of its parts fit a size.

#include <gtest/gtest.h>

#include "tides/tide_test_support.h"

#include "tides/tt_data.h"
#include "tides/tt_window_model.h"
#include "tides/tt_wp_tide_panel.h"

namespace tides {
namespace {

using testing::At;
using Box = TTWpTidePanel::Box;
using Colours = TTWpTidePanel::EtaColours;

// A window from 14:00 to 18:00 UTC selected for waypoint index 2; the
// ship's zone -12 steps (ship time = UTC + 2 h).
TTSafeInterval Selected() {
    TTSafeInterval w;
    w.start = At(2026, 3, 5, 14);
    w.end = At(2026, 3, 5, 18);
    w.waypointIndex = 2;
    w.selected = true;
    return w;
}

TTWpTideRoute Route() {
    TTWpTideRoute r;
    r.inUse = true;
    r.operationState = 1;
    r.waypointCount = 4;
    return r;
}

constexpr int kZone = -12;

TEST(WpTidePanel, ShowsOnlyForASelectionOnTheRouteInUse) {
    const TDateTime now = At(2026, 3, 5, 12);
    struct Case {
        const char* what;
        bool selected;
        int waypoint, state, count;
        bool inUse, shownBefore;
        bool shown, drop;
    } cases[] = {
        {"shown", true, 2, 1, 4, true, false, true, false},
        {"nothing selected", false, 2, 1, 4, true, true, false, false},
        {"no waypoint", true, -1, 1, 4, true, true, false, false},
        {"route being drawn", true, 2, 2, 4, true, true, false, true},
        {"waypoint beyond the route", true, 4, 1, 4, true, true, false, true},
        {"route given up", true, 2, 1, 4, false, true, false, true},
        {"hidden stays hidden, selection kept", true, 2, 1, 4, false, false, false, false},
    };
    for (const Case& c : cases) {
        TTSafeInterval w = Selected();
        w.selected = c.selected;
        w.waypointIndex = c.waypoint;
        TTWpTideRoute r = Route();
        r.operationState = c.state;
        r.waypointCount = c.count;
        r.inUse = c.inUse;
        const TTWpTidePanel p = ComputeWpTidePanel(w, r, kZone, now, c.shownBefore);
        EXPECT_EQ(p.shown, c.shown) << c.what;
        EXPECT_EQ(p.dropSelection, c.drop) << c.what;
    }
}

TEST(WpTidePanel, TextsAreInShipTimeWithTheSpeedsToArrive) {
    // 28 NM to go from 12:00 ship time with no planned legs, 10 kn planned.
    TTWpTideRoute r = Route();
    r.distance = 28;
    r.etaSpeed = 10;
    const TTWpTidePanel p = ComputeWpTidePanel(Selected(), r, kZone, At(2026, 3, 5, 12), true);
    ASSERT_TRUE(p.shown);
    EXPECT_EQ(p.caption, "WP 3 Tide window");
    EXPECT_EQ(p.startDate, "05.03");
    EXPECT_EQ(p.startTime, "16:00");
    EXPECT_EQ(p.endTime, "20:00");
    EXPECT_EQ(p.startSpeed, "7.0 kn");   // 28 NM in 4 h
    EXPECT_EQ(p.endSpeed, "3.5 kn");     // 28 NM in 8 h
    EXPECT_EQ(p.etaTime, "14:48");       // 2.8 h at 10 kn
    EXPECT_NEAR(p.etaUtc, At(2026, 3, 5, 12, 48), 1e-6);
    EXPECT_EQ(p.order, (std::array{Box::kEta, Box::kStart, Box::kEnd}));
    EXPECT_EQ(p.etaColours, Colours::kOutside);

    // Without a speed there is no ETA and no marker.
    r.etaSpeed = 0;
    const TTWpTidePanel none = ComputeWpTidePanel(Selected(), r, kZone, At(2026, 3, 5, 12), true);
    EXPECT_EQ(none.etaDate, "--.--");
    EXPECT_EQ(none.etaTime, "--:--");
    EXPECT_EQ(none.etaUtc, 0);
    EXPECT_EQ(none.order, (std::array{Box::kStart, Box::kEta, Box::kEnd}));
    EXPECT_EQ(none.etaColours, Colours::kWindow);
}

TEST(WpTidePanel, SpeedTexts) {
    const TDateTime base = At(2026, 3, 5, 12);
    EXPECT_EQ(WpTideSpeedText(0, base, base + 1.0 / 24), "--.- kn");             // no distance
    EXPECT_EQ(WpTideSpeedText(10, base, base - 1.0 / 24), "--.- kn");            // window already begun
    EXPECT_EQ(WpTideSpeedText(10, base, base), "--.- kn");                       // no time left
    EXPECT_EQ(WpTideSpeedText(100, base, base + 1.0 / 24), "> 99 kn");
    EXPECT_EQ(WpTideSpeedText(98, base, base + 1.0 / 24), "98.0 kn");
    EXPECT_EQ(WpTideSpeedText(12, base, base + 2.0 / 24), "6.0 kn");
}

TEST(WpTidePanel, EtaBoxStandsWhereTheEtaFalls) {
    // The window runs 16:00 to 20:00 ship time; ETAs hours after its start.
    const TDateTime shipStart = Selected().start - kZone * 10.0 / 1440.0;
    const TDateTime shipEnd = Selected().end - kZone * 10.0 / 1440.0;
    struct Case {
        const char* what;
        TDateTime eta;
        std::array<Box, 3> order;
        Colours colours;
    } cases[] = {
        {"before", shipStart - 1.0 / 24, {Box::kEta, Box::kStart, Box::kEnd}, Colours::kOutside},
        {"at the start", shipStart, {Box::kStart, Box::kEta, Box::kEnd}, Colours::kNearStart},
        {"early inside", shipStart + 1.0 / 24, {Box::kStart, Box::kEta, Box::kEnd}, Colours::kNearStart},
        {"late inside", shipStart + 3.0 / 24, {Box::kStart, Box::kEta, Box::kEnd}, Colours::kWindow},
        {"at the end", shipEnd, {Box::kStart, Box::kEta, Box::kEnd}, Colours::kWindow},
        {"after", shipEnd + 0.5 / 24, {Box::kStart, Box::kEnd, Box::kEta}, Colours::kOutside},
    };
    const TDateTime now = At(2026, 3, 5, 12);
    for (const Case& c : cases) {
        // Planned legs bring the ship there: time only, no distance.
        TTWpTideRoute r = Route();
        r.etaSpeed = 10;
        r.timeDays = c.eta - now;
        const TTWpTidePanel p = ComputeWpTidePanel(Selected(), r, kZone, now, true);
        EXPECT_EQ(p.order, c.order) << c.what;
        EXPECT_EQ(p.etaColours, c.colours) << c.what;
    }
}

TEST(TideWindowPlace, ShowsAtTheFootOfTheScreenClearOfTheSidePanels) {
    TTShowPlace place;
    place.screenHeight = 1080;
    place.windowWidth = 640;
    place.windowHeight = 324;
    TTPoint at = TTWindowShowPosition(place);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 756);
    place.waypointEditorHeight = 200;  // above the waypoint editor
    EXPECT_EQ(TTWindowShowPosition(place).y, 556);
    place.sideToolbar = true;
    place.sideToolbarWidth = 60;
    place.mainPanelLeft = 1650;
    EXPECT_EQ(TTWindowShowPosition(place).x, 60);
    place.mainPanelLeft = 600;  // the panel would cover it: left of the panel
    EXPECT_EQ(TTWindowShowPosition(place).x, 0);
    place.mainPanelLeft = 650;
    EXPECT_EQ(TTWindowShowPosition(place).x, 10);
    place.hideChecked = true;
    EXPECT_EQ(TTWindowShowPosition(place).x, 0);
}

TEST(TideWindowPlace, PartsThatFitASize) {
    const TTWindowParts full = TTWindowPartsAt(640, 324);
    EXPECT_TRUE(full.controls && full.minSafeBox && full.days && full.timeZone && full.graphs && full.viewGroup &&
                full.datePanel && full.safeRight);
    const TTWindowParts narrow = TTWindowPartsAt(621, 294);
    EXPECT_FALSE(narrow.minSafeBox);
    EXPECT_FALSE(narrow.safeRight);
    EXPECT_TRUE(narrow.days);
    EXPECT_FALSE(narrow.timeZone);
    EXPECT_TRUE(narrow.viewGroup);
    const TTWindowParts small = TTWindowPartsAt(366, 179);
    EXPECT_FALSE(small.controls);
    EXPECT_FALSE(small.days);
    EXPECT_FALSE(small.graphs);
    EXPECT_FALSE(small.viewGroup);
    EXPECT_TRUE(small.datePanel);
    EXPECT_FALSE(TTWindowPartsAt(640, 87).datePanel);
    EXPECT_FALSE(TTWindowPartsAt(640, 87).controls);
}

}  // namespace
}  // namespace tides
