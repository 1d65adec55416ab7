// The function keyboard's EBL and VRM keys: on, next, off and the offset
// key, as the knob target follows them.

#include <gtest/gtest.h>

#include "overlay/keyboard_lines.h"

namespace overlay {
namespace {

TEST(KeyboardLines, OnNextAndOffStepThroughBothLines) {
    KeyboardLines k;
    EXPECT_EQ(LineOnNext(k, false), 0);  // EBL 1 on and selected
    EXPECT_TRUE(k.ebl[0].panel && k.ebl[0].led);
    EXPECT_EQ(k.knobTarget, kKnobEbl1);
    EXPECT_EQ(LineOnNext(k, false), 1);  // EBL 2 on and selected
    EXPECT_TRUE(k.ebl[1].panel && k.ebl[1].led);
    EXPECT_FALSE(k.ebl[0].led);
    EXPECT_EQ(k.knobTarget, kKnobEbl2);
    EXPECT_EQ(LineOnNext(k, false), -1);  // both on: the selection moves
    EXPECT_TRUE(k.ebl[0].led);
    EXPECT_FALSE(k.ebl[1].led);
    EXPECT_EQ(k.knobTarget, kKnobEbl1);

    // Off: the selected EBL 1 goes, EBL 2 becomes the selected one.
    LineOffSelect(k, false);
    EXPECT_FALSE(k.ebl[0].panel);
    EXPECT_TRUE(k.ebl[1].led);
    EXPECT_EQ(k.knobTarget, kKnobEbl2);
    // On again brings back EBL 1, selected, without an old offset.
    k.ebl[0].offset = true;
    EXPECT_EQ(LineOnNext(k, false), 0);
    EXPECT_FALSE(k.ebl[0].offset);
    EXPECT_TRUE(k.ebl[0].led);
    EXPECT_FALSE(k.ebl[1].led);
}

TEST(KeyboardLines, KnobNeverTurnsAHiddenLine) {
    KeyboardLines k;
    LineOnNext(k, true);  // VRM 1 selected
    LineOnNext(k, false);  // EBL 1 selected, knob on EBL 1
    EXPECT_EQ(k.knobTarget, kKnobEbl1);
    // EBL 1 off with no EBL 2: the knob goes to the selected VRM.
    LineOffSelect(k, false);
    EXPECT_FALSE(k.ebl[0].panel);
    EXPECT_EQ(k.knobTarget, kKnobVrm1);
    LineOffSelect(k, true);
    EXPECT_EQ(k.knobTarget, kKnobNone);
    // Off with nothing selected leaves the knob on nothing.
    LineOffSelect(k, false);
    EXPECT_EQ(k.knobTarget, kKnobNone);
}

TEST(KeyboardLines, OffsetKeyMovesTheSelectedOriginToTheCursor) {
    KeyboardLines k;
    const GeoPoint cursor{1234, 5678};
    EXPECT_FALSE(ToggleLineOffset(k, cursor));  // nothing selected: the key re-centres instead
    LineOnNext(k, true);
    LineOnNext(k, true);  // VRM 2 selected
    EXPECT_TRUE(ToggleLineOffset(k, cursor));
    EXPECT_TRUE(k.vrm[1].offset);
    EXPECT_EQ(k.vrm[1].offsetGeo.lon, 1234);
    EXPECT_FALSE(k.vrm[0].offset);
    EXPECT_TRUE(ToggleLineOffset(k, GeoPoint{}));  // back to the own ship
    EXPECT_FALSE(k.vrm[1].offset);
}

}  // namespace
}  // namespace overlay
