#include "shell/common/dirty_rect.h"

#include <gtest/gtest.h>

using namespace shell::common;

TEST(AddDirtyRect, FirstCallStoresAsGivenLaterCallsClampToScreen) {
    SetDirtyRectScreenSize(1920, 1080);
    dirtyRectValid = false;

    AddDirtyRect(-50, -20, 2500, 1500);
    EXPECT_TRUE(dirtyRectValid);
    EXPECT_EQ(dirtyLeft, -50);
    EXPECT_EQ(dirtyTop, -20);
    EXPECT_EQ(dirtyRight, 2500);
    EXPECT_EQ(dirtyBottom, 1500);

    AddDirtyRect(100, 100, 200, 200);
    EXPECT_EQ(dirtyLeft, 0);
    EXPECT_EQ(dirtyTop, 0);
    EXPECT_EQ(dirtyRight, 1920);
    EXPECT_EQ(dirtyBottom, 1080);
}

TEST(AddDirtyRect, GrowsToTheUnionOfRectangles) {
    SetDirtyRectScreenSize(1920, 1080);
    dirtyRectValid = false;
    AddDirtyRect(100, 200, 300, 400);
    AddDirtyRect(50, 250, 350, 380);
    EXPECT_EQ(dirtyLeft, 50);
    EXPECT_EQ(dirtyTop, 200);
    EXPECT_EQ(dirtyRight, 350);
    EXPECT_EQ(dirtyBottom, 400);

    // The painter clears it; the next rectangle starts afresh.
    dirtyRectValid = false;
    AddDirtyRect(10, 20, 30, 40);
    EXPECT_EQ(dirtyLeft, 10);
    EXPECT_EQ(dirtyRight, 30);
}
