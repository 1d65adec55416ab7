// The chart display settings of the running window that come from the
// rest of the program: "always show safe hazards" keeps the automatic
// danger display on, and the route date range follows the routes' times.
#include <QCheckBox>
#include <gtest/gtest.h>

#include <cmath>

#include "programs/pelvo3/demo_chart_window.h"
#include "display/chart_settings_periods.h"
#include "display/map_config.h"
#include "programs/pelvo3/routes/program_route_planning.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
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
// the two routes as the waypoint editor gives them (here from the weather
// window's departures); without times it is today.
TEST_F(ChartSettingsRun, TheRouteDateRangeFollowsTheRoutesTimes) {
    ProgramRoutePlanning planning(context);
    context.routePlanning = &planning;
    shell::R_typ& primary = context.records.primaryRoute;
    shell::R_typ& secondary = context.records.secondaryRoute;
    const double day = std::floor(win::NowLocalDateTime()) + 10;
    for (shell::R_typ* r : {&primary, &secondary}) {
        shell::ResetRoute(*r);
        r->routeId = r == &primary ? 11 : 12;
        r->count = 2;
        r->defaultSpeed = 100;  // 10 kn
        r->wp[1].lat = deg2nrm(r == &primary ? 4.0 : 0.5);  // about 239 and 30 NM north
    }
    routeplanning::WaypointEditor& editor = planning.Editor();
    editor.weatherDepartures = true;
    editor.route1WeatherDeparture = day + 0.5;
    editor.route2WeatherDeparture = day - 2.25;

    display::TMapConfig& config = display->Configs().Current();
    config.SetInt(display::cfg::kDateDepIndex, display::kRoutePeriodItem);
    display->SecondTick();
    EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStart), day - 3);
    EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStop), day + 1) << "a day's voyage from noon";
    // Without times (no speed): today.
    primary.defaultSpeed = secondary.defaultSpeed = 0;
    display->SecondTick();
    EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStart), std::floor(win::NowLocalDateTime()));
    context.routePlanning = nullptr;
}

}  // namespace
