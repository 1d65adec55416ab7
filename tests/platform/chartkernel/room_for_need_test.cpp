// The room of a cache follows what the view needs: twice the largest need
// of the last passes and the one under way, within the floor and the
// ceiling; a pass that needed nothing says nothing of the view.

#include <gtest/gtest.h>

#include "platform/chartkernel/room_for_need.h"

namespace chartkernel {
namespace {

TEST(RoomForNeed, FollowsTheLargestNeedOfTheLastPassesWithinItsBounds) {
    RoomForNeed room(100, 1000);
    EXPECT_EQ(room.Room(), 100u);
    // Within a pass the room grows as the need does, up to the ceiling.
    room.BeginPass();
    room.Note(30);
    EXPECT_EQ(room.Room(), 100u);
    room.Note(120);
    EXPECT_EQ(room.Room(), 300u);
    room.Note(400);
    EXPECT_EQ(room.Room(), 1000u);
    EXPECT_EQ(room.LargestNeed(), 550u) << "what the view needs, past the ceiling";
    // A smaller view next: the room stays for the large one while it is
    // among the last passes; passes of no need do not push it out.
    for (size_t p = 0; p < RoomForNeed::kPassesRemembered; ++p) {
        room.BeginPass();
        room.Note(80);
        EXPECT_EQ(room.Room(), 1000u);
        EXPECT_EQ(room.LargestNeed(), 550u);
        room.BeginPass();
    }
    EXPECT_EQ(room.Room(), 160u);
    EXPECT_EQ(room.LargestNeed(), 80u);
    // Then nothing needed at all: the floor.
    for (size_t p = 0; p < RoomForNeed::kPassesRemembered; ++p) {
        room.BeginPass();
        room.Note(10);
    }
    room.BeginPass();
    EXPECT_EQ(room.Room(), 100u);
}

}  // namespace
}  // namespace chartkernel
