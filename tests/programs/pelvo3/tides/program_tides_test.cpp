// The tides of the running program: the tide manager starts with the
// program, a click on a chart marker opens the tide window on its station
// and a second click hides it; in the main window, the Tide button, the
// overlay's markers and the chart area's pointer reach them.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <gtest/gtest.h>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_colours.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/program_window.h"
#include "support/temp_dir.h"

#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/tides/program_tides.h"
#include "shell/settings_block.h"
#include "tides/windows/tt_total_tide_win.h"
#include "tides/windows/tt_wp_tide_panel_widget.h"
#include "shell/route_types.h"
#include <cstdlib>

using namespace pelvo3;

using namespace mainwindow;

TEST(ProgramTides, ManagerStartsAndAMarkerClickOpensTheTideWindow) {
    ProgramContext context = MakeProgramContext();
    WindowRegistry windows;
    context.windows = &windows;
    context.records.settings.timeZone = -6;
    ProgramTides tides(context);
    tides.Start([] {
        std::string error;
        return tide::CreateTotalTideServer(PELVO_DEMO_TIDE_FILE, &error);
    });
    tides::TTManager* m = tides.manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->available()) << m->lastError();
    EXPECT_EQ(m->timeBase().shipZone, -6);
    EXPECT_TRUE(windows.IsRegistered(windowname::kTotalTide));

    // A marker placed by the main window at (100, 100).
    m->SetMapDataEnabled(true);
    tides::TTMapTideData marker(m->FindStation("0"));
    marker.screenX = marker.screenY = 100;
    m->mapTide.emplace("0", marker);
    std::string error;
    EXPECT_FALSE(tides.Click(300, 300, &error));  // no marker there
    ASSERT_TRUE(tides.Click(110, 90, &error)) << error;
    auto* window = windows.Find<tides::TTotalTideWin>(windowname::kTotalTide);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->model().data.station.name, "Viker");
    ASSERT_TRUE(tides.Click(100, 100, &error));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(tides.MouseMove(100, 100));
    EXPECT_TRUE(m->hoverTide);
    tides.Stop();
    EXPECT_FALSE(windows.IsRegistered(windowname::kTotalTide));
    EXPECT_EQ(tides.manager(), nullptr);
}

namespace {

std::unique_ptr<tide::TotalTideServer> DemoServer() {
    std::string error;
    auto server = tide::CreateTotalTideServer(PELVO_DEMO_TIDE_FILE, &error);
    // The manager only tells that it is not available.
    if (!server) ADD_FAILURE() << error;
    return server;
}

void Press(QWidget& widget, int x, int y) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), widget.mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

void Move(QWidget& widget, int x, int y) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), widget.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

}  // namespace

TEST(ProgramTides, TheMainWindowsButtonOverlayAndPointerReachTheTides) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1000, 700));
    ProgramContext& context = program.context;
    MainWindow& window = program.window;
    ProgramTides tides(context);
    tides.Start(DemoServer);
    tides.ConnectMainWindow(window);
    tides::TTManager* m = tides.manager();
    ASSERT_TRUE(m && m->available());
    EXPECT_EQ(context.tides, &tides);

    // The Tide button opens the window on the station nearest the view's
    // centre and stays down; pressed again it hides the window.
    auto* button = window.findChild<QToolButton*>("btnTide");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    auto* tideWindow = window.Windows().Find<tides::TTotalTideWin>(windowname::kTotalTide);
    ASSERT_NE(tideWindow, nullptr);
    EXPECT_TRUE(tideWindow->isVisible());
    EXPECT_TRUE(button->isChecked());
    std::string nearest;
    ASSERT_TRUE(m->GetNearestStation(context.mainView->Centre(), true, false, &nearest));
    EXPECT_EQ(tideWindow->model().data.stationNumber, nearest);
    button->click();
    EXPECT_FALSE(tideWindow->isVisible());
    EXPECT_FALSE(button->isChecked());

    // A marker at (100, 100): the chart area's pointer hovers and opens it,
    // and the overlay paints it with its hover box.
    m->SetMapDataEnabled(true);
    tides::TTMapTideData marker(m->FindStation("0"));
    marker.screenX = marker.screenY = 100;
    m->mapTide.insert_or_assign("0", marker);
    Move(window.ChartArea(), 100, 100);
    EXPECT_TRUE(m->hoverTide);
    QImage layers(window.ChartArea().size(), QImage::Format_ARGB32_Premultiplied);
    layers.fill(Qt::transparent);
    {
        QPainter painter(&layers);
        window.Overlay().PaintLayers(painter);
    }
    EXPECT_NE(qAlpha(layers.pixel(100, 100)), 0) << "the marker";
    EXPECT_NE(qAlpha(layers.pixel(120, 120)), 0) << "its hover box";
    Press(window.ChartArea(), 100, 100);
    EXPECT_TRUE(tideWindow->isVisible());
    EXPECT_EQ(tideWindow->model().data.station.name, "Viker");
    EXPECT_TRUE(button->isChecked()) << "the window puts the button down";

    tides.Stop();
    EXPECT_EQ(context.tides, nullptr);
    QImage after(window.ChartArea().size(), QImage::Format_ARGB32_Premultiplied);
    after.fill(Qt::transparent);
    {
        QPainter painter(&after);
        window.Overlay().PaintLayers(painter);
    }
    EXPECT_EQ(qAlpha(after.pixel(100, 100)), 0) << "the layer left with the tides";
    program.chart.Stop();
}

TEST(ProgramTides, TheWaypointTidePanelFollowsTheSelectedSafeWindowAndTheRoute) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ASSERT_TRUE(LoadProgramState([](const ProgramStartMessage&) {}));
    ProgramContext context = MakeProgramContext();
    MainWindow window;
    window.resize(1000, 700);
    window.SetContext(&context);
    context.windows = &window.Windows();
    window.show();
    ProgramTides tides(context);
    tides.Start(DemoServer);
    tides.ConnectMainWindow(window);
    ASSERT_TRUE(tides.manager() && tides.manager()->available());
    tides::TTWpTidePanelWidget* panel = tides.wpTidePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden());

    // A stored three-waypoint route at 10 kn.
    shell::R_typ& route = context.records.primaryRoute;
    shell::ResetRoute(route);
    route.routeId = 7;
    route.count = 3;
    route.mode = 1;
    route.defaultSpeed = 100;

    auto* tideWindow = window.Windows().Get<tides::TTotalTideWin>(windowname::kTotalTide);
    ASSERT_NE(tideWindow, nullptr);
    ASSERT_TRUE(tideWindow->SelectStation("0"));
    tideWindow->show();
    tideWindow->SetMinSafeTide(1.2);
    tideWindow->ShowPage(tides::TTPage::Safe);
    tides::TTData& data = tideWindow->model().data;
    ASSERT_GT(data.GetSafeIntervalCount(), 0u);
    auto* table = tideWindow->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    table->selectRow(0);
    QPushButton* select = nullptr;
    for (QPushButton* b : tideWindow->findChildren<QPushButton*>())
        if (b->text() == "Select tide window") select = b;
    ASSERT_NE(select, nullptr);
    select->click();

    // Tied to the route's last waypoint; without monitoring there is no ETA.
    ASSERT_TRUE(data.selectedInterval.selected);
    EXPECT_EQ(data.selectedInterval.waypointIndex, 2);
    EXPECT_FALSE(panel->isHidden());
    Controls& controls = window.WindowControls();
    EXPECT_EQ(controls.Text("txTTWinCap"), "WP 3 Tide window");
    EXPECT_EQ(controls.Text("txTTWinEtaTime"), "--:--");
    EXPECT_EQ(controls.Text("txTTWinStartSpd"), "--.- kn");
    EXPECT_FALSE(controls.Text("txTTWinStartTime").empty());
    QPixmap picture = panel->grab();
    EXPECT_FALSE(picture.isNull());
    if (const char* dir = std::getenv("PELVO_GRAB_DIR")) {
        EXPECT_TRUE(picture.save(QDir(dir).filePath("wp_tide_panel.png")));
    }

    // The caption opens the window's station again.
    tideWindow->SelectStation("2");
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(panel->findChild<QWidget*>("txTTWinCap"), &release);
    EXPECT_EQ(tideWindow->model().data.stationNumber, "0");

    // The route goes into editing: the selection is dropped and the panel hides.
    route.mode = 3;
    tides.UpdateWpTideWindow();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(data.selectedInterval.selected);
    tides.Stop();
}

TEST(ProgramTides, TheTideWindowsColoursFollowTheScheme) {
    const tides::TTWinColors day = TideWindowColours(0), night = TideWindowColours(2);
    const mainwindow::WindowColours dayColours = mainwindow::MakeWindowColours(0);
    const mainwindow::WindowColours nightColours = mainwindow::MakeWindowColours(2);
    // The curves in the indication colours, the plot on the scheme's window colour.
    EXPECT_EQ(day.seriesColor, dayColours.indicationColours[3]);
    EXPECT_EQ(night.belowSafeColor, nightColours.indicationColours[0]);
    EXPECT_EQ(day.backgroundColor, dayColours.window);
    EXPECT_EQ(night.arrowColor, nightColours.ui[15].text);
    EXPECT_EQ(night.nightColor, nightColours.window);
    auto brightness = [](uint32_t c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
    EXPECT_NE(night.textColor, night.backgroundColor);
    EXPECT_LT(brightness(KernelTideColours(2).background), brightness(KernelTideColours(0).background));
    EXPECT_EQ(KernelTideColours(1).curve, mainwindow::MakeWindowColours(1).drawing[1]);
    // Light phases stay apart from the plot's background.
    EXPECT_NE(night.nightColor, night.backgroundColor);
    EXPECT_NE(night.twilight1Color, night.nightColor);

    tides::TTManager manager(DemoServer);
    manager.Start(nullptr);
    ASSERT_TRUE(manager.available());
    tides::TTotalTideWin window(manager, [] { return tides::TDateTime(46086.5); });
    window.InitGraphs();
    ASSERT_TRUE(window.SelectStation("0"));
    window.ApplyColors(night);
    window.show();
    QPixmap picture = window.grab();
    EXPECT_FALSE(picture.isNull());
    if (const char* dir = std::getenv("PELVO_GRAB_DIR")) {
        EXPECT_TRUE(picture.save(QDir(dir).filePath("tide_graph_night.png")));
    }
}
