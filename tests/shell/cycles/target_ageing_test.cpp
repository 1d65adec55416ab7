// Target ageing: the lost-soon and lost ages by kind, the letter that is
// only ever raised, removal of lost targets that cannot be drawn, and the
// dead-reckoned targets that move on and go after two days.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "shell/cycles/target_ageing.h"

namespace {

shell::Arpa_typ Target(uint8_t kind, uint8_t navStatus, float speed, int32_t age) {
    shell::Arpa_typ t;
    t.slotInUse = 1000;
    t.kind = kind;
    t.navStatus = navStatus;
    t.speed = speed;
    t.ageSeconds = age;
    t.range = 2.0f;
    t.association = 0;
    return t;
}

TEST(TargetAgeing, LostAgesByKind) {
    struct Case {
        const char* what;
        uint8_t kind, navStatus;
        float speed;
        int32_t lostSoon, lost;
    } cases[] = {
        {"aid to navigation", 7, 0, 0, 4500, 5400}, {"radar", 1, 0, 0, 60, 90},
        {"AIS under way", 4, 0, 0, 120, 180},       {"AIS at anchor, slow", 4, 1, 3.0f, 420, 600},
        {"AIS moored, fast", 5, 5, 3.5f, 120, 180}, {"AIS special status", 4, 99, 0, 420, 600},
    };
    for (const Case& c : cases) {
        const auto ages = cycles::LostAgesOf(Target(c.kind, c.navStatus, c.speed, 0));
        EXPECT_EQ(ages.lostSoon, c.lostSoon) << c.what;
        EXPECT_EQ(ages.lost, c.lost) << c.what;
    }
}

TEST(TargetAgeing, RadarTargetTurnsLostSoonAfterSixtySecondsThenIsRemoved) {
    auto targets = std::make_unique<shell::Arpa_typ[]>(2);
    targets[0] = Target(1, 0, 10, 59);
    targets[1].slotInUse = -1;
    cycles::AgeingContext context;
    context.displayRange = 12;
    bool onChart = true;
    context.onChart = [&onChart](const shell::Arpa_typ&) { return onChart; };
    std::span<shell::Arpa_typ> span(targets.get(), 2);

    cycles::AgeTargets(span, context);  // age 60: unchanged
    EXPECT_EQ(targets[0].status, 0);
    auto result = cycles::AgeTargets(span, context);  // 61
    EXPECT_EQ(targets[0].status, 'L');
    EXPECT_EQ(result.markedLostSoon, 1);
    EXPECT_EQ(targets[0].association, 2);
    EXPECT_EQ(targets[1].ageSeconds, 0);  // free slots do not age

    targets[0].ageSeconds = 90;
    result = cycles::AgeTargets(span, context);  // 91, still drawn: stays as lost
    EXPECT_EQ(targets[0].status, 'X');
    EXPECT_EQ(targets[0].slotInUse, 1000);
    onChart = false;
    result = cycles::AgeTargets(span, context);
    EXPECT_EQ(result.removed, 1);
    EXPECT_TRUE(result.redraw);
    EXPECT_EQ(targets[0].slotInUse, -1);
    EXPECT_EQ(targets[0].removal, 3);
}

TEST(TargetAgeing, LostSoonOutOfRangeIsLostAtOnceAndRemoved) {
    shell::Arpa_typ t = Target(4, 0, 10, 120);
    t.range = 30;
    cycles::AgeingContext context;
    context.displayRange = 12;
    const auto result = cycles::AgeTargets(std::span<shell::Arpa_typ>(&t, 1), context);
    EXPECT_EQ(result.removed, 1);
    EXPECT_EQ(t.slotInUse, -1);
}

TEST(TargetAgeing, PausedReplayHoldsTheAge) {
    shell::Arpa_typ t = Target(4, 0, 10, 500);
    cycles::AgeingContext context;
    context.displayRange = 12;
    context.replayPaused = true;
    cycles::AgeTargets(std::span<shell::Arpa_typ>(&t, 1), context);
    EXPECT_EQ(t.ageSeconds, 0);
    EXPECT_EQ(t.status, 0);
}

TEST(TargetAgeing, DeadReckonedTargetMovesOnAndGoesAfterTwoDays) {
    shell::Arpa_typ t = Target(3, 0, 12, 0);
    t.course = 90;
    t.refLon = deg2nrm(10);
    t.refLat = deg2nrm(58);
    t.lastReportTime = 1000;
    cycles::AgeingContext context;
    context.clockSeconds = 1000 + 1800;  // half an hour at 12 kn: 6 NM east
    int moved = 0;
    context.moved = [&moved](shell::Arpa_typ&) { ++moved; };
    cycles::AgeTargets(std::span<shell::Arpa_typ>(&t, 1), context);
    EXPECT_EQ(moved, 1);
    double distance = 0;
    InvPosComputation({t.refLon, t.refLat}, {t.lon, t.lat}, &distance, nullptr);
    EXPECT_NEAR(distance, 6.0, 0.01);
    EXPECT_EQ(t.status, 0);

    context.clockSeconds = 1000 + 172801;
    cycles::AgeTargets(std::span<shell::Arpa_typ>(&t, 1), context);
    EXPECT_EQ(t.slotInUse, -1);
}

}  // namespace

namespace {

// A linked target's letter change is told with its slot; a removal is told
// once the slot is free; with no one to tell, each is counted.
TEST(TargetAgeing, LinkChangesAndRemovalsAreToldByTheirSlot) {
    auto targets = std::make_unique<shell::Arpa_typ[]>(3);
    targets[0].slotInUse = -1;
    targets[1] = Target(4, 0, 10, 120);  // lost soon next run
    targets[1].assocFlags = 1;
    targets[2] = Target(4, 0, 10, 120);  // not linked
    std::span<shell::Arpa_typ> span(targets.get(), 3);
    cycles::AgeingContext context;
    context.displayRange = 12;
    std::vector<int> changed, removed;
    context.associationChanged = [&](int slot) { changed.push_back(slot); };
    context.removed = [&](int slot) {
        EXPECT_EQ(targets[static_cast<std::size_t>(slot)].slotInUse, -1) << "told once free";
        removed.push_back(slot);
    };
    cycles::AgeTargets(span, context);
    EXPECT_EQ(changed, std::vector<int>{1});
    targets[1].ageSeconds = targets[2].ageSeconds = 180;
    cycles::AgeTargets(span, context);  // both lost
    EXPECT_EQ(changed, (std::vector<int>{1, 1}));
    targets[1].range = targets[2].range = 0;  // no range: removed
    const auto result = cycles::AgeTargets(span, context);
    EXPECT_EQ(removed, (std::vector<int>{1, 2}));
    EXPECT_EQ(result.untold, 0);

    targets[1] = Target(4, 0, 10, 120);
    targets[1].assocFlags = 1;
    targets[1].range = 0;
    const auto alone = cycles::AgeTargets(span, cycles::AgeingContext{});
    EXPECT_EQ(alone.removed, 1);
    EXPECT_EQ(alone.untold, 2) << "the link and the removal, nobody told";
}

}  // namespace
