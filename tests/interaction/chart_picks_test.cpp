// The default click's target and NAVTEX scans.

#include <gtest/gtest.h>

#include <vector>

#include "interaction/chart_picks.h"

namespace interaction {
namespace {

std::vector<shell::Arpa_typ> Table() {
    std::vector<shell::Arpa_typ> table(shell::kTargetSlots);
    for (shell::Arpa_typ& t : table) t.slotInUse = -1;
    return table;
}

void Place(std::vector<shell::Arpa_typ>& table, int slot, int32_t key, uint8_t kind, int x, int y) {
    shell::Arpa_typ& t = table[static_cast<std::size_t>(slot)];
    t.slotInUse = key;
    t.kind = kind;
    t.screenX = x;
    t.screenY = y;
}

TEST(TargetPick, TakesTargetsLessThanTwelvePixelsAwayByTheirDisplayButton) {
    auto table = Table();
    Place(table, 3, 1005, 0, 100, 100);       // radar 1
    Place(table, 4, 3007, 1, 300, 100);       // radar 2
    Place(table, 5, 257000001, 4, 500, 100);  // AIS
    Place(table, 6, 9001, 8, 700, 100);       // proprietary target sentence
    const struct {
        int x, y;
        TargetButtonsDown buttons;
        int expected;
    } cases[] = {
        {111, 89, {}, 3},                    // 11 pixels on both axes
        {112, 100, {}, -1},                  // 12 is too far
        {100, 100, {true, false, true}, -1}, // radar 1 hidden
        {300, 100, {true, true, false}, -1}, // radar 2 hidden
        {300, 100, {false, true, true}, 4},
        {500, 100, {false, true, true}, -1}, // AIS hidden
        {500, 100, {true, false, false}, 5},
        {700, 100, {false, false, false}, 6}, // always selectable
    };
    const auto all = [](int) { return true; };
    for (const auto& c : cases)
        EXPECT_EQ(PickTargetAt(table, c.x, c.y, c.buttons, all, -1), c.expected) << c.x << "," << c.y;
    // Without the display filter nothing is taken.
    EXPECT_EQ(PickTargetAt(table, 111, 89, {}, {}, -1), -1);
    // A target the display filter hides is not taken; the own ship's slot never.
    EXPECT_EQ(PickTargetAt(table, 100, 100, {}, [](int slot) { return slot != 3; }, -1), -1);
    Place(table, 2000, 1, 6, 900, 100);
    EXPECT_EQ(PickTargetAt(table, 900, 100, {}, all, -1), -1);
}

TEST(TargetPick, PrefersAnotherTargetToTheSelectedOneAndKeepsTheSelectedAlone) {
    auto table = Table();
    Place(table, 10, 257000001, 4, 100, 100);
    Place(table, 20, 257000002, 4, 104, 100);
    const auto all = [](int) { return true; };
    EXPECT_EQ(PickTargetAt(table, 102, 100, {}, all, 10), 20);
    EXPECT_EQ(PickTargetAt(table, 102, 100, {}, all, 20), 10);
    table[20].slotInUse = -1;
    EXPECT_EQ(PickTargetAt(table, 102, 100, {}, all, 10), 10);
}

TEST(NavtexPick, ScansFromAfterTheLastPickAndWrapsToIt) {
    std::vector<shell::navtexmsgtyp> ring(301);
    // Screen x = longitude, y = latitude.
    const ToScreenFn screen = [](int32_t lon, int32_t lat, int* x, int* y) {
        *x = lon;
        *y = lat;
        return true;
    };
    for (int slot : {5, 50, 299}) {
        ring[static_cast<std::size_t>(slot)].position[0] = 100;
        ring[static_cast<std::size_t>(slot)].position[1] = 100;
        ring[static_cast<std::size_t>(slot)].flag4 = 1;
    }
    EXPECT_EQ(PickNavtexAt(ring, -1, 110, 90, screen), 5);
    EXPECT_EQ(PickNavtexAt(ring, 5, 110, 90, screen), 50);
    EXPECT_EQ(PickNavtexAt(ring, 50, 110, 90, screen), 299);
    EXPECT_EQ(PickNavtexAt(ring, 299, 110, 90, screen), 5);
    EXPECT_EQ(PickNavtexAt(ring, 5, 111, 100, screen), -1);  // 11 pixels away
    // Without the show flag or a latitude the message is not on the chart.
    ring[50].flag4 = 0;
    ring[299].position[1] = 0;
    EXPECT_EQ(PickNavtexAt(ring, 5, 100, 100, screen), 5);
    // Listed positions stand for the message; its main position is not drawn then.
    ring[5].positions = {{400, 400}, {600, 600}};
    EXPECT_EQ(PickNavtexAt(ring, -1, 100, 100, screen), -1);
    EXPECT_EQ(PickNavtexAt(ring, -1, 605, 595, screen), 5);
    // A position off the screen is never hit.
    EXPECT_EQ(PickNavtexAt(ring, -1, 605, 595, [](int32_t, int32_t, int*, int*) { return false; }), -1);
}

}  // namespace
}  // namespace interaction
