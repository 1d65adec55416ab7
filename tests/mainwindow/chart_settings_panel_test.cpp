// The chart settings panel: control values, date ranges, contours.

#include "mainwindow/commands/chart_settings_panel.h"

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::chartsettings;

TEST(ChartSettingsPanel, ControlsAndContours) {
    EXPECT_EQ(ValueOfControl("ckCSGrid"), 10);
    EXPECT_EQ(ValueOfControl("ckCSFourShades"), 33);
    EXPECT_EQ(ValueOfControl("udCSDeepCont"), 26);
    EXPECT_EQ(ValueOfControl("dtpCSUpdateStop"), 32);
    EXPECT_FALSE(ValueOfControl("ckNothing"));
    EXPECT_EQ(ParseContour("-5 m"), 0);
    EXPECT_EQ(ParseContour("12,7"), 12);
    EXPECT_FALSE(ParseContour("1,"));
}

TEST(ChartSettingsPanel, DateRangesPicked) {
    DateRange r{100, 110};
    PickStart(r, 120);
    EXPECT_DOUBLE_EQ(r.stop, 120);
    PickStop(r, 90);
    EXPECT_DOUBLE_EQ(r.start, 90);
}

}  // namespace
