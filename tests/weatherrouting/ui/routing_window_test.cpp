// The routing window through its controls: the settings' defaults on the
// request page, the goal's tabs, the limit editors of both pages kept
// together, selecting a result while hidden, the tables page's marks, and
// the message panel's countdown and answers.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "weatherrouting/result_fixtures.h"
#include "weatherrouting/sw_routing_manager.h"
#include "weatherrouting/ui/routing_message_panel.h"
#include "weatherrouting/ui/sw_routing_window.h"

namespace {

using namespace SWRouting;

TEST(RoutingWindow, DefaultsGoalsAndLimits) {
    testsupport::TempDir home;
    SWRoutingManager manager;
    ui::SWRoutingWindow window(manager, home.path(), {});
    EXPECT_FALSE(window.IsEnabled());
    EXPECT_TRUE(window.DemoMode());  // no exchange directory set and none standard
    EXPECT_TRUE(std::filesystem::is_directory(home.file("Routing")));
    const RequestPageValues v = window.PageValues();
    EXPECT_EQ(ReadTypedNumber(v.draught), 9.29);
    EXPECT_EQ(v.containers, "");
    EXPECT_FALSE(window.findChild<QLineEdit*>("edtReqContainers")->isEnabled());
    EXPECT_EQ(v.maxWaves, 16);
    EXPECT_EQ(window.findChild<QComboBox*>("cmbReqAccuracy")->currentText(), "High");
    EXPECT_EQ(window.findChild<QComboBox*>("cmbReqGeoSpread")->currentText(), "Normal");

    window.ShowRequestPage();
    EXPECT_TRUE(window.isVisible());
    auto* tabs = window.findChild<QTabWidget*>("PageControlReqSet");
    for (int goal : {0, 1, 2, 3, 4}) {
        window.PriorityBox()->setCurrentIndex(goal);
        EXPECT_EQ(tabs->isTabVisible(1), goal != 0) << goal;
        EXPECT_EQ(tabs->isTabVisible(2), goal == 4) << goal;
    }
    // The wave editor at 7 half metres: both pages show 3.5 m and the limit follows.
    window.SetWavePosition(7);
    EXPECT_DOUBLE_EQ(manager.GetWaveLimit(), 3.5);
    int shown = 0;
    for (auto* label : window.findChildren<QLabel*>()) shown += label->text() == "3.5 m";
    EXPECT_EQ(shown, 2);
    window.SetWindPosition(0);  // 0 switches the alarm off
    EXPECT_DOUBLE_EQ(manager.GetWindLimit(), 99);
    window.hide();
    EXPECT_FALSE(std::filesystem::exists(home.file("SWRouting.ini")));  // never created

    window.SelectRoute(2);
    EXPECT_EQ(window.SelectedSlot(), 2);
    EXPECT_FALSE(window.isVisible());
}

TEST(RoutingWindow, TablesPageMarksAndMessagePanel) {
    testsupport::TempDir home;
    SWRoutingManager manager;
    std::vector<resultfixture::Wp> wps;
    for (int i = 0; i < 3; ++i)
        wps.push_back({.lat = 0, .lon = i * 1.0, .time = "2026-12-13T0" + std::to_string(2 * i) + ":00:00Z",
                       .wind = i == 1 ? 45.0 : 20.0});
    ASSERT_TRUE(manager.LoadResponse(resultfixture::writeResult(home.path(), "r", *resultfixture::makeResponse(wps)), 1));
    ui::SWRoutingWindow window(manager, home.path(), {});
    window.SelectRoute(1);
    window.ShowResultTable();
    ASSERT_TRUE(window.isVisible());
    QTableWidget* grid = window.WaypointGrid();
    ASSERT_EQ(grid->rowCount(), 4);
    int windColumn = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->item(0, c)->text() == "Wind speed (kn)") windColumn = c;
    ASSERT_GE(windColumn, 0);
    EXPECT_EQ(grid->item(0, windColumn)->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(grid->item(2, windColumn)->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(grid->item(1, windColumn)->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(window.SummaryGrid()->columnCount(), 2);

    QWidget area;
    area.resize(800, 600);
    ui::RoutingMessagePanel panel(&area);
    area.show();
    int yes = 0;
    panel.onYes = [&yes] { ++yes; };
    panel.Show("Route 'X'", "received from SeaWare. Select this route as primary now?", 2, 2);
    panel.Tick();
    EXPECT_TRUE(panel.IsShown());
    panel.Tick();  // ran out: counts as "No"
    EXPECT_FALSE(panel.IsShown());
    EXPECT_EQ(yes, 0);
    panel.Show("Route 'X'", "received from SeaWare. Select this route as primary now?", 2, 300);
    panel.PressYes();
    EXPECT_EQ(yes, 1);
    panel.Show("Request has been created and sent to SeaWare.", "", 0, 60);
    panel.PressYes();  // "OK" only closes
    EXPECT_EQ(yes, 1);
}

}  // namespace
