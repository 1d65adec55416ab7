#include <gtest/gtest.h>

#include <QDir>

#include "display/highlight_notices.h"
#include "display/ui/danger_highlight_dlg.h"

using namespace display;
using display::ui::TDngHighlightDlg;

TEST(DangerHighlightDlg, BoxesEditThePageMaskAndTellTheProgram) {
    TDngHighlightDlg dialog;
    std::vector<HighlightMasks> told;
    dialog.masksChanged = [&](const HighlightMasks& m) { told.push_back(m); };
    dialog.SetMasks({-1, -1});
    dialog.show();
    EXPECT_TRUE(dialog.AllAreas()->isChecked());

    dialog.Box(1)->click();  // route page: hazards off
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back().route, kHighlightAllBits & ~kNavigationalHazardBit);
    dialog.AllAreas()->click();  // all twelve areas off, hazards and contour as they are
    EXPECT_EQ(told.back().route, kSafetyContourBit);
    for (int i = 2; i < 14; ++i) EXPECT_FALSE(dialog.Box(i)->isChecked()) << i;

    dialog.SetPage(HighlightPage::AntiGrounding);
    EXPECT_FALSE(dialog.Box(0)->isEnabled());
    EXPECT_TRUE(dialog.Box(0)->isChecked());
    dialog.Box(4)->click();  // anchorage off
    EXPECT_EQ(told.back().grounding, kHighlightAllBits & ~(1 << 10));
    EXPECT_FALSE(dialog.AllAreas()->isChecked());
    dialog.Box(4)->click();  // on again: every kind, -1
    EXPECT_EQ(told.back().grounding, -1);
    EXPECT_TRUE(dialog.AllAreas()->isChecked());

    QDir().mkpath(PELVO_UI_PNG_DIR);
    EXPECT_TRUE(dialog.grab().save(PELVO_UI_PNG_DIR "/danger_highlights.png"));
}
