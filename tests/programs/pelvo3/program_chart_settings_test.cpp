// The chart display settings of the running window that come from the
// rest of the program: "always show safe hazards" keeps the automatic
// danger display on, and the route date range follows the routes' times.
#include <QCheckBox>
#include <gtest/gtest.h>

#include <cmath>

#include "demo_chart_window.h"
#include "display/chart_settings_periods.h"
#include "display/map_config.h"
#include "programs/pelvo3/program_settings_pages.h"
#include "platform/win/ole_date.h"
#include "shell/settings_block.h"

namespace {

class ChartSettingsRun : public DemoChartWindow {
protected:
    void SetUp() override {
        if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built";
        StartChart(900, 640);
    }
};

// With the setting on, every push turns the automatic danger display on and
// the page's box is ticked and locked; with it off the mariner's choice stands.
TEST_F(ChartSettingsRun, AlwaysShowSafeHazardsLocksTheAutomaticDangerDisplay) {
    // The settings pages as they stand once opened.
    context.windows->Register(ProgramSettingsPages::kWindowName, [] {
        auto pages = std::make_unique<QWidget>();
        new QCheckBox(QStringLiteral("Auto danger display"), pages.get());
        pages->findChild<QCheckBox*>()->setObjectName(QStringLiteral("ckSafeHazards"));
        return pages;
    });
    auto* box = context.windows->Get(ProgramSettingsPages::kWindowName)->findChild<QCheckBox*>("ckSafeHazards");
    ASSERT_NE(box, nullptr);
    shell::SettingsRecord& b = context.records.settings;
    b.alwaysShowSafeHazards = 0;
    b.autoSafeHaz = 0;
    display->ApplyChartDisplaySettings();
    EXPECT_EQ(b.autoSafeHaz, 0);
    EXPECT_TRUE(box->isEnabled());
    b.alwaysShowSafeHazards = 1;
    display->ApplyChartDisplaySettings();
    EXPECT_EQ(b.autoSafeHaz, 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
}

// The route date range runs from the first departure to the last arrival of
// the two routes (their times and ETAs); without times it is today.
TEST_F(ChartSettingsRun, TheRouteDateRangeFollowsTheRoutesTimes) {
    shell::R_typ& primary = context.records.primaryRoute;
    shell::R_typ& secondary = context.records.secondaryRoute;
    const double day = std::floor(win::NowLocalDateTime()) + 10;
    for (shell::R_typ* r : {&primary, &secondary}) {
        shell::ResetRoute(*r);
        r->routeId = r == &primary ? 11 : 12;
        r->count = 2;
    }
    primary.routeDate = day + 0.5;
    primary.wp[1].etaSeconds = 3 * 86400;  // arrives three days later
    secondary.routeDate = day - 2.25;
    EXPECT_FALSE(RoutesTimeSpan(shell::R_typ{}, shell::R_typ{}).has_value());
    const std::optional<display::DayRange> span = RoutesTimeSpan(primary, secondary);
    ASSERT_TRUE(span.has_value());
    EXPECT_DOUBLE_EQ(span->start, day - 2.25);
    EXPECT_DOUBLE_EQ(span->stop, day + 3.5);

    display::TMapConfig& config = display->Configs().Current();
    config.SetInt(display::cfg::kDateDepIndex, display::kRoutePeriodItem);
    display->SecondTick();
    EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStart), day - 3);
    EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStop), day + 3);
    // Without times: today.
    primary.routeDate = secondary.routeDate = 0;
    display->SecondTick();
    EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStart), std::floor(win::NowLocalDateTime()));
}

}  // namespace
