// The chart-settings panel over a catalogue: a box writes its setting, the
// period lists store their dates, the INT 1 symbols grey two boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QSpinBox>

#include "display/map_config.h"
#include "display/ui/chart_settings_panel.h"
#include "platform/chartkernel/variant.h"

namespace {

namespace ck = chartkernel;

TEST(ChartSettingsPanel, ControlsWriteTheCatalogueAndPeriodsTheirDates) {
    display::TMapConfig config;
    bool int1 = false;
    int rechecks = 0;
    display::ui::TChartSettingsPanel panel;
    panel.config = [&config] { return &config; };
    panel.int1Presentation = [&int1] { return int1; };
    panel.routeRecheck = [&rechecks] { ++rechecks; };
    panel.now = [] { return ck::OleDateFromCivil(2011, 3, 1, 9); };
    panel.LoadTexts({});
    panel.UpdatePanel();
    panel.show();

    QCheckBox* grid = panel.Check(display::cfg::kGridLines);
    ASSERT_NE(grid, nullptr);
    const bool before = config.GetBool(display::cfg::kGridLines);
    grid->click();
    EXPECT_NE(config.GetBool(display::cfg::kGridLines), before);

    auto* shallow = panel.findChild<QSpinBox*>("udCSShallowCont");
    shallow->setValue(12);
    EXPECT_EQ(config.GetDouble(display::cfg::kShallowContour), 12.0);

    auto* dateDep = panel.findChild<QComboBox*>("cbCSDateDep");
    ASSERT_EQ(dateDep->count(), 11);
    EXPECT_EQ(dateDep->itemText(6), "1 week ahead");
    dateDep->setCurrentIndex(6);
    EXPECT_EQ(config.GetInt(display::cfg::kDateDepIndex), 6);
    EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStop), ck::OleDateFromCivil(2011, 3, 8));
    EXPECT_GE(rechecks, 1);
    EXPECT_FALSE(panel.findChild<QDateEdit*>("dtpCSDateDepStart")->isEnabled());
    dateDep->setCurrentIndex(10);  // custom: the pickers are the mariner's
    auto* start = panel.findChild<QDateEdit*>("dtpCSDateDepStart");
    EXPECT_TRUE(start->isEnabled());
    start->setDate(QDate(2011, 3, 20));  // after the stop: the stop follows
    EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStop), ck::OleDateFromCivil(2011, 3, 20));

    auto* update = panel.findChild<QComboBox*>("cbCSUpdate");
    update->setCurrentIndex(0);
    EXPECT_TRUE(panel.findChild<QDateEdit*>("dtpCSUpdateStart")->isHidden());
    update->setCurrentIndex(4);
    EXPECT_EQ(config.GetDouble(display::cfg::kUpdRevDateStart), ck::OleDateFromCivil(2011, 2, 8));

    config.SetBool(display::cfg::kPosReportNames, true);
    int1 = true;
    panel.UpdatePanel();
    EXPECT_FALSE(config.GetBool(display::cfg::kPosReportNames));
    EXPECT_FALSE(panel.Check(display::cfg::kBerthNumber)->isEnabled());

    panel.ShowPage(3);
    QDir().mkpath(PELVO_UI_PNG_DIR);
    EXPECT_TRUE(panel.grab().save(PELVO_UI_PNG_DIR "/chart_settings_page3.png"));
}

}  // namespace
