// Hint placement: the right-hand panel's hints keep to the panel, a hint
// that would run off the first screen wraps 4 pixels before its edge.
#include <gtest/gtest.h>

#include <string>

#include "mainwindow/commands/hint_placement.h"

namespace {

using namespace mainwindow::hints;

TEST(HintPlacement, PanelHintsKeepToThePanelOthersWrapBeforeTheScreenEdge) {
    const PanelSpan panel{1600, 300};
    struct Case {
        int left, textWidth;
        bool inPanel;
        HintLayout want;
    } cases[] = {
        {1500, 200, true, {1600, 300}},   // a panel hint starting left of the panel
        {1650, 100, true, {1650, 0}},     // inside the panel and on screen: as it is
        {1500, 200, false, {1500, 0}},    // the chart's hint over the same place
        {1800, 119, false, {1800, 0}},    // ends one pixel short of the edge
        {1800, 120, false, {1800, 116}},  // reaches the edge: wraps 4 pixels before it
        {1800, 400, true, {1800, 116}},
    };
    for (const Case& c : cases) {
        const HintLayout got = PlaceHint(c.left, c.textWidth, c.inPanel, panel, 1920);
        EXPECT_EQ(got.left, c.want.left) << c.left << " " << c.textWidth;
        EXPECT_EQ(got.maxWidth, c.want.maxWidth) << c.left << " " << c.textWidth;
    }
}

TEST(HintPlacement, WrapsAtBlanksWithinTheWidth) {
    const auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
    EXPECT_EQ(WrapHint("Extend heading line to the edge of the chart", 160, width),
              "Extend heading\nline to the edge\nof the chart");
    EXPECT_EQ(WrapHint("Short", 160, width), "Short");
    EXPECT_EQ(WrapHint("Unbreakablewordthatislong x", 60, width), "Unbreakablewordthatislong\nx");
    EXPECT_EQ(WrapHint("Line one\nline two two", 90, width), "Line one\nline two\ntwo");
    EXPECT_EQ(WrapHint("as it is", 0, width), "as it is");
}

}  // namespace
