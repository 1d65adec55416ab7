// The routing window through its controls: the settings' defaults on the
// request page, the goal's tabs, the limit editors of both pages kept
// together, selecting a result while hidden, the tables page's marks, and
// the message panel's countdown and answers; the graph page on the shared
// graph control with its cursor read-out, and the two "Save..." buttons.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <QPushButton>

#include "support/temp_dir.h"
#include "weather/ui/graph_control.h"
#include "weatherrouting/routing_time.h"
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

TEST(RoutingWindow, PlacedBesideTheBarsOrAlongTheChartArea) {
    const QRect chart(48, 30, 1500, 900);
    // Request page: at the chart area's top left corner, its size kept.
    EXPECT_EQ(ui::RoutingWindowPlacement(true, chart, QRect(500, 500, 337, 430)), QRect(48, 30, 337, 430));
    // Graph and tables pages: the chart area's left edge and width, the top the window's own.
    EXPECT_EQ(ui::RoutingWindowPlacement(false, chart, QRect(500, 700, 900, 332)), QRect(48, 700, 1500, 332));
}

TEST(RoutingWindow, GraphPageCursorAndSaveButtons) {
    testsupport::TempDir home;
    SWRoutingManager manager;
    std::vector<resultfixture::Wp> wps;
    for (int i = 0; i < 3; ++i)
        wps.push_back({.lat = 0, .lon = i * 1.0, .time = "2026-12-13T0" + std::to_string(4 * i) + ":00:00Z",
                       .wind = 20.0 + 10 * i, .wave = 2.0, .windDir = 0});
    ASSERT_TRUE(manager.LoadResponse(resultfixture::writeResult(home.path(), "r", *resultfixture::makeResponse(wps)), 1));
    std::vector<std::string> messages;
    std::vector<std::pair<int, bool>> markers;
    std::filesystem::path chosen;
    std::string askedTitle;
    ui::RoutingWindowHost host;
    host.message = [&](const std::string& a, const std::string&) { messages.push_back(a); };
    host.timeMarker = [&](int route, bool shown, GeoPoint) { markers.emplace_back(route, shown); };
    host.routeId = [](int route) { return route == 1 ? 7 : 0; };
    host.chooseSaveFile = [&](const std::string& title, const std::filesystem::path& proposed, const std::string&) {
        askedTitle = title;
        EXPECT_EQ(proposed.parent_path(), home.file("Screens"));
        return chosen;
    };
    ui::SWRoutingWindow window(manager, home.path(), host);
    window.resize(1000, 400);
    window.SelectRoute(1);
    window.ShowGraph();
    ASSERT_TRUE(window.isVisible());
    QTableWidget* grid = window.ParamGrid();
    std::vector<std::string> names;
    for (int r = 0; r < grid->rowCount(); ++r) names.push_back(grid->item(r, 0)->text().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"Total Waves", "Wind", "(Rel.Dir)", "(Periods)"}));
    EXPECT_GT(window.Graph()->VisibleCurveCount(), 0);
    EXPECT_EQ(window.DaysEdit()->value(), 1);  // four hours of data

    // The cursor at 02:00: half way from the first leg's weather to the second's.
    const double at = DateTimeToVariantTime(EncodeDateTime(2026, 12, 13, 2, 0, 0));
    window.Graph()->SetCursorTime(at);
    window.GraphCursorMoved(at);
    const int wind = 1;
    EXPECT_EQ(grid->item(wind, 2)->text().left(7), "25.0 kn");
    EXPECT_FALSE(window.WindAlarm());
    EXPECT_EQ(markers.back(), std::make_pair(2, false));
    EXPECT_TRUE(std::find(markers.begin(), markers.end(), std::make_pair(1, true)) != markers.end());
    window.SetWindPosition(24);  // about 25 kn under the cursor exceeds 23.99
    window.GraphCursorMoved(at);
    EXPECT_TRUE(window.WindAlarm());
    EXPECT_EQ(grid->item(wind, 0)->foreground().color(), QColor(Qt::red));
    window.GraphCursorMoved(1.7976931348623157e308);  // off the graph: the values go
    EXPECT_EQ(grid->item(wind, 2)->text(), "");

    // Ticking "(Periods)" (with "(Rel.Dir)" ticked) widens the legend panel
    // and the value column and splits the wave row's legend.
    ASSERT_NE(grid->cellWidget(0, 1), nullptr);  // "Total Waves" has its legend
    grid->item(3, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(grid->width(), 282);
    EXPECT_EQ(grid->columnWidth(2), 133);
    ASSERT_NE(grid->cellWidget(0, 1), nullptr);
    grid->item(3, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(grid->width(), 262);

    // "Save..." on the graph page: the picture, and what the mariner is told.
    chosen = home.file("graph.jpg");
    window.findChild<QPushButton*>("btnGraphSave")->click();
    EXPECT_EQ(askedTitle, "Save weather graph image");
    EXPECT_TRUE(std::filesystem::file_size(chosen) > 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Weather graph image has been saved successfully.");
    // The tables page's button; a folder that cannot be written is reported.
    window.ShowResultTable();
    chosen = home.file("missing/table.csv");
    window.findChild<QPushButton*>("btnTabSave")->click();
    EXPECT_EQ(askedTitle, "Save routing table data");
    EXPECT_EQ(messages.back(), "Failed to save routing data!");
    chosen = home.file("table.csv");
    window.findChild<QPushButton*>("btnTabSave")->click();
    EXPECT_EQ(messages.back(), "Routing data has been saved successfully.");
    EXPECT_NE(testsupport::TempDir::read(chosen).find("Wind speed (kn)"), std::string::npos);
    // Cancelled: nothing written, nothing said.
    const size_t said = messages.size();
    chosen.clear();
    window.findChild<QPushButton*>("btnTabSave")->click();
    EXPECT_EQ(messages.size(), said);
}

}  // namespace
