// The targets' past tracks: when a target's track takes a point, what the
// point holds, the 119-point track, and the minute's step over the table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "targets/target_connector.h"
#include "targets/target_history.h"

namespace targets {
namespace {

// The local time h:m:s of one day (so the minute of the hour is the clock's
// wherever the test runs).
std::time_t At(int h, int m, int s = 0) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 29;
    local.tm_hour = h;
    local.tm_min = m;
    local.tm_sec = s;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

shell::Arpa_typ Ship(int32_t key) {
    shell::Arpa_typ t;
    t.slotInUse = key;
    t.kind = 4;
    t.lon = 100000;
    t.lat = 200000;
    t.speed = 12.34f;
    t.course = 45.06f;
    t.screenX = 400;
    t.screenY = 300;
    t.range = 1.0f;
    t.active = 1;
    return t;
}

// A track whose last point was taken at `last`.
shell::Arpa_typ WithPointAt(std::time_t last) {
    shell::Arpa_typ t = Ship(257000001);
    TargetHistory::AddPoint(t, last);
    return t;
}

TEST(TargetHistory, ATrackTakesAPointWhenEmptyInANewHourOrOnceItsMinutesHavePassed) {
    const struct {
        std::string what;
        bool empty;
        std::time_t last, now;
        int minutesBetween;
        bool takes;
    } cases[] = {
        {"an empty track", true, 0, At(10, 0), 1, true},
        {"the same minute", false, At(10, 0, 1), At(10, 0, 40), 1, false},
        {"the next minute", false, At(10, 0, 1), At(10, 1, 0), 1, true},
        {"the next minute, its tick a second late", false, At(10, 0, 2), At(10, 1, 0), 1, true},
        {"5 of 6 minutes", false, At(10, 10), At(10, 15), 6, false},
        {"6 of 6 minutes", false, At(10, 10), At(10, 16), 6, true},
        {"12 of 12 minutes across the hour", false, At(10, 55), At(11, 7), 12, true},
        {"a new hour before the 6 minutes", false, At(10, 58), At(11, 0), 6, true},
        {"an hour later, its minute not below", false, At(10, 20), At(11, 22), 6, true},
        {"the clock set back an hour", false, At(11, 10), At(10, 12), 6, true},
        {"no minutes set: one", false, At(10, 0), At(10, 1), 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const shell::Arpa_typ t = c.empty ? Ship(257000001) : WithPointAt(c.last);
        EXPECT_EQ(TargetHistory::TakesPoint(t, c.now, c.minutesBetween), c.takes);
    }
}

TEST(TargetHistory, APointHoldsThePositionTenthsOfSpeedAndCourseAndTheTime) {
    const struct {
        float speed, course;
        int16_t speedX10, courseX10;
    } cases[] = {
        {12.34f, 45.06f, 123, 451},
        {0.0f, 359.9f, 0, 3599},
        {1022.9f, 1023.0f, 10229, 0},
        {1023.0f, 2000.0f, 0, 0},
    };
    for (const auto& c : cases) {
        shell::Arpa_typ t = Ship(257000001);
        t.speed = c.speed;
        t.course = c.course;
        TargetHistory::AddPoint(t, At(10, 0));
        TargetHistory::AddPoint(t, At(10, 1));
        ASSERT_EQ(t.historyCount, 2);
        EXPECT_EQ(t.storedTrackCount, 2);
        EXPECT_EQ(t.history[1][0], 100000);
        EXPECT_EQ(t.history[1][1], 200000);
        EXPECT_EQ(t.storedTrack[1].a, c.speedX10) << c.speed;
        EXPECT_EQ(t.storedTrack[1].b, c.courseX10) << c.course;
        EXPECT_EQ(t.storedTrack[1].time, static_cast<int32_t>(At(10, 1)));
    }
}

TEST(TargetHistory, ATrackHoldsAtMost119PointsTheOldestGoing) {
    shell::Arpa_typ t = Ship(257000001);
    for (int k = 0; k < 119; ++k) {
        t.lon = k;
        TargetHistory::AddPoint(t, At(0, 0) + 60 * k);
    }
    ASSERT_EQ(t.historyCount, 119);
    EXPECT_EQ(t.history[0][0], 0);
    EXPECT_EQ(t.history[118][0], 118);
    t.lon = 119;
    TargetHistory::AddPoint(t, At(0, 0) + 60 * 119);
    EXPECT_EQ(t.historyCount, 119);
    EXPECT_EQ(t.history[0][0], 1);
    EXPECT_EQ(t.storedTrack[0].time, static_cast<int32_t>(At(0, 1)));
    EXPECT_EQ(t.history[118][0], 119);
    EXPECT_EQ(t.storedTrack[118].time, static_cast<int32_t>(At(0, 0) + 60 * 119));
    // A count beyond the track (a slot filled elsewhere) comes back to 119 too.
    t.historyCount = 120;
    TargetHistory::AddPoint(t, At(2, 0));
    EXPECT_EQ(t.historyCount, 119);
    EXPECT_EQ(t.storedTrack[118].time, static_cast<int32_t>(At(2, 0)));
}

TEST(TargetHistory, TheMinuteTakesEveryTargetInUseAndCountsTheDotsTheChartShows) {
    std::vector<shell::Arpa_typ> table(6, Ship(0));
    table[0] = Ship(257000001);  // active, shown
    table[1] = Ship(257000002);
    table[1].active = 0;  // sleeping: no trail
    table[2].slotInUse = -1;  // free
    table[3] = Ship(992570001);
    table[3].kind = 7;  // an aid to navigation, switched off
    table[4] = WithPointAt(At(10, 0, 30));  // took its point this minute
    table[5] = Ship(257000005);
    table[5].screenX = 9000;  // far off the screen
    DisplayFilterSettings filter;
    filter.showAidsToNavigation = false;
    const TargetConnector links;
    int placed = 0;
    const auto place = [&placed](shell::Arpa_typ&) { ++placed; };
    const TargetHistory history;

    HistoryMinute minute;
    minute.now = At(10, 0, 50);
    minute.trailLength = 6;
    HistoryMinuteResult r = history.Minute(table, minute, filter, links, place);
    EXPECT_EQ(placed, 5);
    EXPECT_EQ(r.pointsTaken, 4);
    EXPECT_EQ(r.dotsShown, 1);
    for (int slot : {0, 1, 3, 5}) EXPECT_EQ(table[static_cast<std::size_t>(slot)].historyCount, 1) << slot;
    EXPECT_EQ(table[2].historyCount, 0);
    EXPECT_EQ(table[4].historyCount, 1);

    // Past tracks off: the points are taken all the same, no dot shows.
    minute.now = At(10, 1, 0);
    minute.trailLength = 0;
    r = history.Minute(table, minute, filter, links, nullptr);
    EXPECT_EQ(r.pointsTaken, 5);
    EXPECT_EQ(r.dotsShown, 0);
    EXPECT_EQ(table[0].historyCount, 2);
}

TEST(TargetHistory, TheMinutesRefreshLinksARadarTargetToItsAisPartnerAndLetsALostOneGo) {
    std::vector<shell::Arpa_typ> table(3);
    for (shell::Arpa_typ& t : table) t.slotInUse = -1;
    table[0].slotInUse = 1005;
    table[0].kind = 0;
    table[0].ais.stat.mmsi = 257000111;
    table[2].slotInUse = 257000111;
    table[2].kind = 4;
    table[2].ais.stat.mmsi = 257000111;
    TargetConnector links;
    links.Refresh(table);
    EXPECT_EQ(links.Partner(0), 2);
    EXPECT_EQ(table[2].association, 1);
    table[2].status = 'X';
    links.Refresh(table);
    EXPECT_EQ(links.Partner(0), -1);
    EXPECT_EQ(table[0].association, 0);
}

}  // namespace
}  // namespace targets
