// Weather routing in the running program, offscreen: a request for the
// active route, the stand-in service's optimised answer, the poll's import,
// "Yes" making it the primary route, its result coloured over the demo
// chart, a second result compared; the routing button and the route
// commands through the command registry; the pages grabbed to PNG, the
// tables saved as CSV and the graph as JPEG.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <fstream>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "platform/geodesy/geodesy.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "programs/pelvo3/weather/program_weather_routing.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"
#include "userobjects/object_store.h"
#include "weatherrouting/sw_routing_manager.h"
#include "weatherrouting/ui/routing_message_panel.h"
#include "weatherrouting/ui/sw_routing_window.h"

using namespace pelvo3;

namespace {

namespace fs = std::filesystem;

bool RunServiceOnce(const fs::path& dir) {
    QProcess service;
    service.start(ROUTEGEN_SERVICE_EXE, {"--dir", QString::fromStdString(dir.string()), "--once", "--start",
                                         QDate::currentDate().addDays(-1).toString("yyyy-MM-ddT00:00:00"), "--days",
                                         "10"});
    return service.waitForFinished(120000) && service.exitCode() == 0;
}

// A routed voyage through the demo area, stored so that it can be sent.
void DemoRoute(shell::R_typ& route, int32_t id) {
    ResetRoute(route);
    route.routeId = id;
    route.count = 3;
    route.mode = 1;  // stored
    route.defaultSpeed = 140;
    std::snprintf(route.name, sizeof route.name, "Demo passage");
    const double points[3][2] = {{58.70, 10.30}, {58.90, 10.66}, {59.05, 10.95}};
    for (int i = 0; i < 3; ++i) {
        route.wp[i].lat = deg2nrm(points[i][0]);
        route.wp[i].lon = deg2nrm(points[i][1]);
    }
}

// Taken once the window's pending layout (the graph's axes among it) is done.
void SavePng(QWidget& widget, const char* name) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QDir().mkpath(PELVO3_PNG_DIR);
    widget.grab().save(QString(PELVO3_PNG_DIR) + "/" + name);
}

QRect ChartAreaOnScreen(mainwindow::MainWindow& window) {
    QWidget& chart = window.ChartArea();
    return QRect(chart.mapToGlobal(QPoint(0, 0)), chart.size());
}

int ButtonImage(mainwindow::MainWindow& window) {
    auto* button = window.findChild<QToolButton*>("btnSWRouting");
    return button ? button->property("imageIndex").toInt() : -1;
}

}  // namespace

TEST(ProgramWeatherRouting, RequestAnswerImportActivationColouringAndComparison) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    win::SetProgramFolder(home.path());
    const fs::path exchange = home.path() / "exchange";
    fs::create_directories(exchange);
    {
        std::ofstream ini(home.path() / "SWRouting.ini");
        ini << "[Settings]\r\nEnabled=1\r\nNavboxDir=" << exchange.string() << "\r\n";
    }
    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    window.resize(1200, 800);
    window.SetContext(&context);
    context.windows = &window.Windows();
    window.show();
    ChartDisplay chart(context);
    std::string why;
    const bool chartShown = fs::exists(BundledDemoEncRoot() / "CATALOG.031") &&
                            chart.Start(home.path(), BundledDemoEncRoot(), window.ChartArea(), &why);

    userobjects::StoreSettings storeSettings;
    storeSettings.programFolder = home.path();
    userobjects::TDbObj store(storeSettings, userobjects::StoreHooks{});
    ASSERT_TRUE(store.OpenDatabase());

    ProgramWeatherRouting routing(context);
    int redraws = 0;
    routing.requestRedraw = [&redraws] { ++redraws; };
    bool weatherShown = true;  // the weather window is open when routing opens
    routing.weatherWindowVisible = [&weatherShown] { return weatherShown; };
    routing.closeWeatherWindow = [&weatherShown] { weatherShown = false; };
    routing.Start(home.path(), &store);
    routing.ConnectMainWindow(window, false);
    SWRouting::ui::SWRoutingWindow& dialog = *routing.window();
    SWRouting::ui::RoutingMessagePanel& panel = *routing.panel();
    ASSERT_TRUE(dialog.IsEnabled());
    EXPECT_EQ(dialog.NavboxDir(), exchange / "");
    routing.SecondTick();
    EXPECT_TRUE(window.WindowControls().IsVisible("btnSWRouting"));

    // Without a stored active route the button cannot be used.
    EXPECT_FALSE(window.WindowControls().IsEnabled("btnSWRouting"));
    // The route to send is the active one, held in the secondary slot for now.
    DemoRoute(context.records.secondaryRoute, 901);
    context.records.editedRoute = &context.records.secondaryRoute;
    routing.SecondTick();
    EXPECT_TRUE(window.WindowControls().IsEnabled("btnSWRouting"));
    EXPECT_EQ(ButtonImage(window), 20);  // no result at hand
    ASSERT_TRUE(window.RunCommand("btnSWRoutingClick"));
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.IsRequestPageShown());
    EXPECT_FALSE(weatherShown);  // showing the routing window closed the weather window
    // Placed like the side panels: at the chart area's top left corner.
    EXPECT_EQ(dialog.frameGeometry().topLeft(), ChartAreaOnScreen(window).topLeft());
    EXPECT_EQ(dialog.RouteNameEdit()->text(), "Demo passage");
    dialog.PriorityBox()->setCurrentIndex(2);  // shortest sailing time
    SavePng(dialog, "weatherrouting_request.png");
    ASSERT_TRUE(dialog.SendRequest());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(panel.Line1(), "Request has been created and sent to SeaWare.");
    panel.PressYes();  // "OK"

    // The stand-in answers; the poll takes the answer once it stood still.
    ASSERT_TRUE(RunServiceOnce(exchange));
    routing.TenSecondTick();
    routing.TenSecondTick();
    ASSERT_TRUE(panel.IsShown());
    EXPECT_EQ(panel.Line1(), "Route 'Demo passage (optimized)'");
    EXPECT_EQ(panel.Line2(), "received from SeaWare. Select this route as primary now?");
    panel.PressYes();
    const int32_t imported = context.records.primaryRoute.routeId;
    ASSERT_GT(imported, 0);
    EXPECT_EQ(context.records.editedRoute, &context.records.primaryRoute);
    EXPECT_EQ(routing.manager()->GetSelectedRoute(), 1);
    // Read from the store at once: its waypoints are there for whatever shows the route.
    EXPECT_EQ(context.records.primaryRoute.loadPending, 0);
    EXPECT_GE(context.records.primaryRoute.count, 2);
    EXPECT_EQ(context.records.primaryRoute.mode, 1);
    EXPECT_EQ(context.records.primaryRoute.routeId, imported);
    // Its kept answer follows into result slot 1 as the route is activated
    // (no second of the cycle in between), and the button shows a result is at hand.
    {
        ProgramRouteMonitor monitor(context);
        monitor.Start();
        monitor.Activate();
        EXPECT_TRUE(routing.manager()->HasRoute(1)) << "loaded by the activation";
        monitor.Stop();
    }
    routing.SecondTick();
    ASSERT_TRUE(routing.manager()->HasRoute(1)) << routing.manager()->GetLastError() << " " << panel.Line1();
    EXPECT_EQ(ButtonImage(window), 19);

    // The second result: an evaluation of the same route, offered as secondary.
    DemoRoute(context.records.secondaryRoute, 901);
    context.records.editedRoute = &context.records.secondaryRoute;
    dialog.ShowRequestPage();
    dialog.PriorityBox()->setCurrentIndex(0);
    ASSERT_TRUE(dialog.SendRequest());
    panel.PressYes();
    shell::ResetRoute(context.records.secondaryRoute);
    ASSERT_TRUE(RunServiceOnce(exchange));
    routing.TenSecondTick();
    routing.TenSecondTick();
    EXPECT_EQ(panel.Line2(), "received from SeaWare. Select this route as secondary now?");
    panel.PressYes();
    EXPECT_EQ(context.records.secondaryRoute.loadPending, 0);
    routing.SecondTick();
    ASSERT_TRUE(routing.manager()->HasRoute(2));

    // Route 1 active again, the tables compare both results.
    ASSERT_TRUE(window.RunCommand("Rt1Execute"));
    ASSERT_TRUE(window.RunCommand("btnSWRoutingClick"));
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsRequestPageShown());
    // Along the chart area: its left edge and its width.
    EXPECT_EQ(dialog.frameGeometry().left(), ChartAreaOnScreen(window).left());
    EXPECT_EQ(dialog.frameGeometry().width(), ChartAreaOnScreen(window).width());
    EXPECT_EQ(dialog.SummaryGrid()->columnCount(), 3);
    EXPECT_GT(dialog.WaypointGrid()->rowCount(), 2);
    SavePng(dialog, "weatherrouting_tables.png");
    const fs::path csv = home.path() / "routing data.csv";
    ASSERT_TRUE(dialog.SaveTableData(csv));
    std::ifstream in(csv, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("WP;ETA;", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find(";;\r\n"), std::string::npos);

    dialog.ShowGraph();
    EXPECT_GT(dialog.ParamRows().size(), 0u);
    SavePng(dialog, "weatherrouting_graph.png");
    const fs::path jpg = home.path() / "graph.jpg";
    ASSERT_TRUE(dialog.SaveGraphImage(jpg));
    EXPECT_GT(fs::file_size(jpg), 1000u);

    // The chart shows the coloured results while the window is open: the
    // overlay draws the legs in the colours of their states.
    if (chartShown && context.mainView) {
        const auto* points = routing.manager()->GetRoutePoints(1);
        ASSERT_GE(points->size(), 2u);
        ProgramOverlay overlay(context);
        context.records.inputFlags.startupCompleted = true;
        overlay.ConnectMainWindow(window);
        context.mainView->SetCentre(GeoPoint{deg2nrm(10.66), deg2nrm(58.9)});
        // The layers draw on the chart the view shows: the new centre's, once drawn.
        ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
        QImage image(window.ChartArea().size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        window.Overlay().PaintLayers(painter);
        painter.end();
        const overlay::OverlayColours colours = OverlayColoursOf(context.records.settings.colourScheme);
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y) & 0xFFFFFF;
                for (overlay::Token t : {overlay::Token::ARPAT, overlay::Token::DNGHL, overlay::Token::UINFM})
                    coloured += c == (colours.Of(t).rgb() & 0xFFFFFF);
            }
        EXPECT_GT(coloured, 20);
        SavePng(window, "weatherrouting_chart.png");
        overlay.Stop();
    }

    // Route 2 and the swap through the registry.
    ASSERT_TRUE(window.RunCommand("Rt2Execute"));
    EXPECT_EQ(routing.manager()->GetSelectedRoute(), 2);
    const int32_t primaryBefore = context.records.primaryRoute.routeId;
    ASSERT_TRUE(window.RunCommand("RtSwapExecute"));
    EXPECT_EQ(context.records.secondaryRoute.routeId, primaryBefore);
    EXPECT_TRUE(routing.manager()->HasRoute(1) && routing.manager()->HasRoute(2));
    ASSERT_TRUE(window.RunCommand("btnSWRoutingClick"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_GT(redraws, 0);
    routing.Stop();
    chart.Stop();
}
