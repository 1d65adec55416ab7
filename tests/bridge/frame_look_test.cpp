#include <gtest/gtest.h>

#include "bridge/frame_look.h"

namespace bridge {
namespace {

TEST(FrameLook, MetricsByBorderStyle) {
    FrameLook dialog;
    dialog.Attach(BorderStyle::kDialog, {});
    EXPECT_TRUE(dialog.hasClose);
    EXPECT_FALSE(dialog.hasIcon || dialog.hasMinMaxPair);
    EXPECT_EQ(dialog.captionHeight, 25);
    FrameLook tool;
    tool.Attach(BorderStyle::kSizeToolWin, {});
    EXPECT_TRUE(tool.smallCaptionFont && tool.doubleInnerEdge);
    EXPECT_EQ(tool.buttonWidth, 10);
    FrameLook noMenu;
    noMenu.Attach(BorderStyle::kSingle, BorderIcons{false, true, true});
    EXPECT_FALSE(noMenu.hasClose || noMenu.hasMinimise || noMenu.hasMaximise);
    EXPECT_EQ(noMenu.ClientRect(200, 100), QRect(QPoint(3, 28), QPoint(196, 96)));
}

TEST(FrameLook, HitTests) {
    FrameLook f;
    f.Attach(BorderStyle::kSingle, BorderIcons{true, true, false});  // maximise disabled
    EXPECT_EQ(f.HitTest(100, 10), kHitNowhere);  // nothing before the first layout
    f.Layout(300, 200);
    struct Case {
        int x, y, hit;
    } cases[] = {
        {300 - 3 - 24, 3 + 2, kHitClose},      {300 - 3 - 24 + 21, 3 + 21, kHitClose},
        {300 - 3 - 48 + 5, 8, kHitDisabled},   {300 - 3 - 70 + 5, 8, kHitMinButton},
        {5, 8, kHitSysMenu},                   {150, 8, kHitCaption},
        {150, 100, kHitNowhere},               {1, 1, kHitNowhere},
    };
    for (const Case& c : cases) EXPECT_EQ(f.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(FrameLook, OnlyThePressedButtonFiresAndOnlyOnIt) {
    FrameLook f;
    f.Attach(BorderStyle::kSingle, {});
    EXPECT_TRUE(f.Press(kHitClose));
    EXPECT_TRUE(f.Move(kHitCaption));  // moved off: drawn up again
    EXPECT_FALSE(f.closeDown);
    EXPECT_EQ(f.Release(), FrameAction::kNone);
    EXPECT_FALSE(f.AnyPressed());

    f.Press(kHitClose);
    f.Move(kHitMaxButton);  // onto another button: it does not fire
    EXPECT_EQ(f.Release(), FrameAction::kNone);

    f.Press(kHitMaxButton);
    EXPECT_FALSE(f.Move(kHitMaxButton));
    EXPECT_EQ(f.Release(), FrameAction::kMaximiseOrRestore);

    FrameLook d;
    d.Attach(BorderStyle::kDialog, {});
    EXPECT_FALSE(d.Press(kHitMinButton));  // disabled: swallowed, nothing captured
    EXPECT_FALSE(d.AnyPressed());
}

}  // namespace
}  // namespace bridge
