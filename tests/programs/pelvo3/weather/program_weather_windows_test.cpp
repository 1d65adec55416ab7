// The weather parts in the main window: the Weather and Navtex tool buttons
// through the command registry, the weather layer on the main chart view,
// the read-out at the cursor, and pictures of the windows.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <thread>
#include <gtest/gtest.h>

#include "sensors/own_ship.h"

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "platform/win/ole_date.h"
#include "platform/weatherservice/weather_classes.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/routes/program_route_planning.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/weather/program_weather.h"
#include "programs/pelvo3/program_window.h"
#include "shell/globals.h"
#include "shell/navtex/navtex_store.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/text/ship_time.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"
#include "tools/gribgen/grib_forecast.h"
#include "weather/download/weather_dl_manager.h"
#include "weather/download/weather_file_info.h"
#include "weather/ui/navtex_window.h"
#include "weather/ui/weather_chart_layer.h"
#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"

using namespace pelvo3;

namespace {

std::string DemoForecast() {
    gribgen::ForecastPlan plan;
    plan.north = 62.0;
    plan.south = 56.0;
    plan.west = 6.0;
    plan.east = 15.0;
    plan.resolution = 0.25;
    plan.periodHours = 24;
    plan.stepHours = 6;
    plan.fields = {gribgen::Field::Pressure, gribgen::Field::WindU, gribgen::Field::WindV};
    std::string bytes, error;
    gribgen::WriteForecast(plan, &bytes, &error);
    return bytes;
}

template <class F>
bool Within(F&& done, int ms = 10000) {
    for (int i = 0; i < ms / 5; ++i) {
        if (done()) return true;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

}  // namespace

TEST(ProgramWeatherWindows, ButtonsLayerAndReadOut) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1000, 700));
    ProgramContext& context = program.context;
    mainwindow::MainWindow& window = program.window;
    ProgramWeather weather(context);
    weather.Start(LoadedProgramFolder());
    weather.ConnectMainWindow(window);
    weather::WeatherManager2* display = weather.display();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->IsInitialised());
    // The graph's "Vessel Pos" asks the manager for the own ship's position:
    // none before a fix, then the fix.
    {
        GeoPoint at;
        context.records.ownShip.ownPositionValid = false;
        EXPECT_FALSE(display->GetOwnShipPosition(&at));
        context.records.ownShip.ownPosition = sensors::ChartPosition{deg2nrm(10.62), deg2nrm(58.9)};
        context.records.ownShip.ownPositionValid = true;
        ASSERT_TRUE(display->GetOwnShipPosition(&at));
        EXPECT_EQ(at, (GeoPoint{deg2nrm(10.62), deg2nrm(58.9)}));
        context.records.ownShip.ownPositionValid = false;
    }

    auto* weatherButton = window.findChild<QToolButton*>("WeatherBtn");
    ASSERT_NE(weatherButton, nullptr);
    weatherButton->click();
    ASSERT_TRUE(weather.weatherWindow()->isVisible());
    EXPECT_TRUE(weatherButton->isChecked());
    const auto file = home.write("forecast.grb", DemoForecast());
    ASSERT_TRUE(weather.weatherWindow()->Load(file.string()));
    ASSERT_TRUE(Within([&] { return !display->IsLayerDisabled() && display->IsShown(); }));
    weather.weatherWindow()->easyButton(weather::kEasyPressure)->click();
    weather.weatherWindow()->easyButton(weather::kEasyWind)->click();
    const chart::view::MapViewRenderer& renderer = context.mainView->Renderer();
    chart::view::MapView& view = *context.mainView;
    const QDir out(PELVO3_PNG_DIR);
    QDir().mkpath(out.path());
    // A pass of the main view at a scale, drawn to its end, and the one the
    // view draws by itself after it when it drew stand-in bands: no pass of
    // this scale comes after the counts and pictures taken here.
    const auto drawAt = [&](double scale) {
        const uint64_t passes = renderer.PassCount();
        if (!view.SetScale(scale)) return false;
        view.BeginUpdate();
        view.EndUpdate(false);
        return Within([&] { return renderer.PassCount() > passes; }) && testsupport::WaitForChartIdle(view);
    };
    // Forecast grids are no chart data at harbour scales: at 1:100 000 the
    // main view's pass leaves the layer out, from 1:500 000 on it draws it.
    ASSERT_TRUE(drawAt(100000));
    EXPECT_EQ(weather.layer()->Passes(), 0u) << "no weather layer at 1:100 000";
    renderer.FrontSceneImage().save(out.filePath("main-view-weather-100000.png"));
    const uint64_t swaps = renderer.SwapCount();
    ASSERT_TRUE(drawAt(1000000));
    // The layer draws on the main chart beside the other overlays.
    ASSERT_TRUE(Within([&] { return weather.layer()->Passes() > 0; })) << "the weather layer at 1:1 000 000";
    ASSERT_TRUE(Within([&] { return weather.layer()->LastStats().filledCells > 0; }));
    EXPECT_GT(weather.layer()->LastStats().arrows, 0);
    // The layer draws into the scene being made; the window shows it once
    // that scene has become the front one (a grab taken before that shows
    // the scene before).
    ASSERT_TRUE(Within([&] { return renderer.SwapCount() > swaps; }));
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));
    {
        const QImage front = renderer.FrontSceneImage().convertToFormat(QImage::Format_RGB32);
        const QImage shown = window.ChartArea().grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(front.size(), shown.size());
        int same = 0;
        for (int y = 0; y < front.height(); y += 4)
            for (int x = 0; x < front.width(); x += 4) same += front.pixel(x, y) == shown.pixel(x, y) ? 1 : 0;
        EXPECT_GT(same, (front.width() / 4) * (front.height() / 4) * 9 / 10) << "the chart area shows the front scene";
    }

    // The read-out follows the cursor over the chart, with the values of the classes drawn.
    weather.weatherWindow()->cursorInfoBox()->setCurrentIndex(2);
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 300), window.ChartArea().mapToGlobal(QPointF(300, 300)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window.ChartArea(), &move);
    QImage layers(window.ChartArea().size(), QImage::Format_ARGB32_Premultiplied);
    layers.fill(Qt::transparent);
    {
        QPainter painter(&layers);
        window.Overlay().PaintLayers(painter);
    }
    EXPECT_NE(qAlpha(layers.pixel(320, 300)), 0) << "the read-out panel beside the cursor";

    window.grab().save(out.filePath("main-window-weather.png"));
    context.mainView->Renderer().FrontSceneImage().save(out.filePath("main-view-weather-scene.png"));
    weather.weatherWindow()->grab().save(out.filePath("weather-window.png"));
    weatherButton->click();
    EXPECT_FALSE(weather.weatherWindow()->isVisible());
    EXPECT_FALSE(display->IsShown());
    // Hidden: off the drawing pass. A pass begun before the click (the view
    // draws again by itself once the bands of an earlier one are made) may
    // still draw the layer: it ends first, and every pass counted is one
    // begun after the click, the view's own second drawing among them.
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));
    const uint64_t passes = weather.layer()->Passes(), viewPasses = renderer.PassCount();
    view.BeginUpdate();
    view.EndUpdate(false);
    ASSERT_TRUE(Within([&] { return renderer.PassCount() > viewPasses; }));
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));
    EXPECT_EQ(weather.layer()->Passes(), passes);

    // The NAVTEX window lists the ring, a message's time in the ship's
    // local time: two hours ago in UTC, at UTC+10 (zone -60 steps).
    // Mid-minute, so that the minute shown does not hang on rounding.
    const double received = std::floor(win::NowUtcDateTime() * 1440.0) / 1440.0 - 2.0 / 24.0 + 30.0 / 86400.0;
    std::memcpy(shell::navtexRing[0].code, "NA01", 5);
    shell::navtexRing[0].text = "GALE WARNING";
    shell::navtexRing[0].received = received;
    shell::navtex::navtexNewest = 0;
    const int16_t zone = shell::text::shipTimeZone;
    shell::text::shipTimeZone = -60;
    auto* navtexButton = window.findChild<QToolButton*>("NavtexBtn");
    ASSERT_NE(navtexButton, nullptr);
    navtexButton->click();
    ASSERT_TRUE(weather.navtexWindow()->isVisible());
    EXPECT_EQ(weather.navtexWindow()->windowTitle(), "Navtex (1 new message)");
    {
        win::SystemTime local;
        ASSERT_TRUE(win::VariantTimeToSystemTime(received + 10.0 / 24.0, &local));
        char text[32];
        std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", local.day, local.month, local.hour, local.minute);
        ASSERT_EQ(weather.navtexWindow()->list().rows().size(), 1u);
        EXPECT_EQ(weather.navtexWindow()->list().rows()[0].time, text);
    }
    shell::text::shipTimeZone = zone;
    weather.navtexWindow()->grab().save(out.filePath("navtex-window.png"));
    navtexButton->click();
    EXPECT_FALSE(weather.navtexWindow()->isVisible());
    shell::navtexRing[0] = shell::navtexmsgtyp{};

    weather.Stop();
    program.chart.Stop();
}

// Two information files naming the same forecast (a copy kept by hand):
// "Delete" on the second row erases that row's entry, and the first row
// stays as it was.
TEST(ProgramWeatherWindows, DeleteErasesTheChosenRowOfTwoWithOneName) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1000, 700));
    const std::filesystem::path folder = LoadedProgramFolder();
    std::filesystem::create_directories(folder / "Weather" / "winfo");
    const std::string data = (folder / "Weather" / "Skagerrak.prognosis.grb").string();
    {
        std::ofstream(data) << "GRIB";
        weatherdl::WeatherFileInfo info;
        info.fileName = data;
        info.period = 5;
        for (const auto& [file, model, sent] :
             {std::tuple{"Skagerrak.winfo", "Newer copy", 3.0}, std::tuple{"Skagerrak old.winfo", "Older copy", 1.0}}) {
            info.name = model;
            info.sendTime = sent;
            ASSERT_TRUE(info.SaveFile((folder / "Weather" / "winfo" / file).string()));
        }
    }
    ProgramWeather weather(program.context);
    weather.Start(folder);
    weather.ConnectMainWindow(program.window);
    weatherdl::WeatherDLManager* download = program.context.weatherDownload;
    ASSERT_NE(download, nullptr);
    ASSERT_EQ(download->weatherFiles.size(), 2u);

    auto* weatherButton = program.window.findChild<QToolButton*>("WeatherBtn");
    ASSERT_NE(weatherButton, nullptr);
    weatherButton->click();
    weather::WeatherWindow* window = weather.weatherWindow();
    ASSERT_TRUE(window->isVisible());
    auto* dataButton = window->findChild<QPushButton*>("sbtData");
    ASSERT_NE(dataButton, nullptr);
    dataButton->click();
    QTableWidget* grid = window->forecastList();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 2)->text(), "Older copy");
    grid->setCurrentCell(1, 0);
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
            box->button(QMessageBox::Yes)->click();
    });
    answer.start();
    window->findChild<QPushButton*>("WDLbtnDelete")->click();
    answer.stop();
    ASSERT_EQ(download->weatherFiles.size(), 1u);
    EXPECT_EQ(download->weatherFiles[0].name, "Newer copy");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), "Newer copy");
    EXPECT_FALSE(std::filesystem::exists(data));
    weatherButton->click();
    weather.Stop();
    program.chart.Stop();
}

// A forecast file of which part could not be read is shown, and the weather
// window tells the mariner what was not read.
TEST(ProgramWeatherWindows, AForecastReadInPartIsShownWithWhatWasNotRead) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1000, 700));
    ProgramWeather weather(program.context);
    weather.Start(LoadedProgramFolder());
    weather.ConnectMainWindow(program.window);
    auto* weatherButton = program.window.findChild<QToolButton*>("WeatherBtn");
    ASSERT_NE(weatherButton, nullptr);
    weatherButton->click();
    weather::WeatherWindow* window = weather.weatherWindow();
    ASSERT_TRUE(window->isVisible());
    gribgen::ForecastPlan plan;
    plan.north = 62.0;
    plan.south = 56.0;
    plan.west = 6.0;
    plan.east = 15.0;
    plan.resolution = 0.5;
    plan.periodHours = 12;
    plan.stepHours = 6;
    plan.fields = {gribgen::Field::Pressure, gribgen::Field::WindU};  // a wind without its other component
    std::string bytes, error;
    ASSERT_TRUE(gribgen::WriteForecast(plan, &bytes, &error)) << error;
    const auto file = home.write("part.grb", bytes);
    ASSERT_TRUE(window->Load(file.string()));
    ASSERT_TRUE(Within([&] { return !weather.display()->IsLayerDisabled(); }));
    EXPECT_TRUE(weather.display()->IsDataLoaded());
    EXPECT_EQ(window->StatusText(),
              "Weather Data Error: Part of part.grb was not read: 3 of 6 messages (3 wind or current components "
              "without their other component).\n");
    QDir().mkpath(PELVO3_PNG_DIR);
    window->grab().save(QDir(PELVO3_PNG_DIR).filePath("weather-window-read-in-part.png"));
}

TEST(ProgramWeather, NavtexFiltersKeptWithTheMainSettings) {
    settingsfile::NavtexFileValues stored;
    weather::NavtexFilters filters;
    filters.area.fill(1);
    filters.type.fill(1);
    LoadNavtexFilters(stored, &filters);  // nothing read yet: every letter stays selected
    EXPECT_EQ(filters.area[0], 1);
    filters.area[1] = 0;   // B
    filters.type[3] = 0;   // D
    StoreNavtexFilters(filters, stored);
    EXPECT_TRUE(stored.areaFlags[0]);
    EXPECT_FALSE(stored.areaFlags[1]);
    EXPECT_FALSE(stored.typeFlags[3]);
    weather::NavtexFilters again;
    LoadNavtexFilters(stored, &again);
    EXPECT_EQ(again.area, filters.area);
    EXPECT_EQ(again.type, filters.type);
}

// A download area picked on a small-scale chart stays anchored at its first
// corner and is drawn in to the model's largest area, its aspect kept.
TEST(ProgramWeatherWindows, AnAreaPickedOnTheChartIsLimitedToTheModelsLargest) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1000, 700));
    ProgramContext& context = program.context;
    mainwindow::MainWindow& window = program.window;
    ProgramWeather weather(context);
    weather.Start(LoadedProgramFolder());
    weather.ConnectMainWindow(window);
    chart::view::MapView& view = *context.mainView;
    view.SetCentre(GeoPoint{deg2nrm(10.0), deg2nrm(50.0)});
    ASSERT_TRUE(view.SetScale(40000000));
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));
    ASSERT_GT(view.Scale(), 1e7);

    window.findChild<QToolButton*>("WeatherBtn")->click();
    weather::WeatherWindow& page = *weather.weatherWindow();
    ASSERT_TRUE(page.isVisible());
    const double maximum = page.MaxAreaSqDeg();
    ASSERT_GT(maximum, 0);
    page.mapCoverageButton()->click();
    ASSERT_TRUE(page.AreaSelecting());

    const QPoint first(300, 200), second(700, 500);
    GeoPoint a, b;
    ASSERT_TRUE(view.ToGeo(first.x(), first.y(), &a));
    ASSERT_TRUE(view.ToGeo(second.x(), second.y(), &b));
    const double w = nrm2deg(b.lon) - nrm2deg(a.lon), h = nrm2deg(a.lat) - nrm2deg(b.lat);
    ASSERT_GT(w * h, 2 * maximum) << "the pick spans more than the model allows";

    window.Overlay().Click(first.x(), first.y());
    window.Overlay().MouseMove(second.x(), second.y());
    window.Overlay().Click(second.x(), second.y());
    const weather::DegreeRect area = page.downloadArea();
    ASSERT_FALSE(area.Empty());
    EXPECT_LE(area.Width() * area.Height(), maximum * 1.0001);
    EXPECT_GE(area.Width() * area.Height(), maximum * 0.999);
    // Anchored at the first click (north-west corner), aspect of the pick.
    EXPECT_NEAR(area.west, nrm2deg(a.lon), 1e-3);
    EXPECT_NEAR(area.north, nrm2deg(a.lat), 1e-3);
    EXPECT_NEAR(area.Width() / area.Height(), w / h, 1e-3);

    weather.Stop();
    program.chart.Stop();
}

// The graph page times the routes from the waypoint editor's departures: it
// sets them and the editor's switch while it shows, a picker writes them
// back, and the display time places the routes' time markers while the
// route button is down; the markers go with the window.
TEST(ProgramWeatherWindows, TheGraphPageTimesTheRoutesFromTheEditorsDepartures) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1000, 700));
    ProgramContext& context = program.context;
    mainwindow::MainWindow& window = program.window;
    ProgramRoutePlanning planning(context);
    planning.ConnectMainWindow(window);
    ProgramWeather weather(context);
    weather.Start(LoadedProgramFolder());
    weather.ConnectMainWindow(window);
    shell::R_typ& route = context.records.primaryRoute;
    shell::ResetRoute(route);
    route.routeId = 4711;
    route.mode = 1;
    route.count = 2;
    route.defaultSpeed = 100;
    route.wp[0].lon = route.wp[1].lon = deg2nrm(10.6);
    route.wp[0].lat = deg2nrm(58.9);
    route.wp[1].lat = deg2nrm(59.2);
    const routeplanning::WaypointEditor& editor = planning.EditorState();

    window.findChild<QToolButton*>("WeatherBtn")->click();
    weather::WeatherWindow& page = *weather.weatherWindow();
    const auto file = home.write("forecast.grb", DemoForecast());
    ASSERT_TRUE(page.Load(file.string()));
    ASSERT_TRUE(Within([&] { return weather.display()->IsDataLoaded(); }));
    EXPECT_FALSE(editor.weatherDepartures);
    page.OpenPage(weather::WeatherWindow::kGraphPage);
    EXPECT_TRUE(editor.weatherDepartures);
    ASSERT_NE(editor.route1WeatherDeparture, routeplanning::WaypointEditor::kDepartureNotSet);
    EXPECT_DOUBLE_EQ(page.Departure(1), editor.route1WeatherDeparture);
    EXPECT_EQ(editor.route2WeatherDeparture, routeplanning::WaypointEditor::kDepartureNotSet) << "no route 2";
    // A day later on the date picker: the editor's departure follows.
    const double before = editor.route1WeatherDeparture;
    page.departureDate(1)->setDate(page.departureDate(1)->date().addDays(1));
    EXPECT_NEAR(editor.route1WeatherDeparture, before + 1, 1e-6);

    // The display time places the markers only while the route button is down
    // (the route tool bar's button, which this window has not built).
    auto* routeButton = new QToolButton(&window);
    routeButton->setObjectName("RouteBtn");
    routeButton->setCheckable(true);
    window.WindowControls().SetChecked("RouteBtn", false);
    page.SetTimeStep(2);
    EXPECT_FALSE(editor.routeTimePositions[0].shown);
    window.WindowControls().SetChecked("RouteBtn", true);
    page.SetTimeStep(3);
    ASSERT_TRUE(editor.routeTimePositions[0].shown);
    // Sailing a day later than the forecast's hours: still at the first waypoint.
    EXPECT_EQ(editor.routeTimePositions[0].position.lat, route.wp[0].lat);

    // Another page ends the editor's switch; hiding the window takes the markers off.
    page.OpenPage(weather::WeatherWindow::kUnitsPage);
    EXPECT_FALSE(editor.weatherDepartures);
    page.hide();
    EXPECT_FALSE(editor.routeTimePositions[0].shown);
    weather.Stop();
    planning.Stop();
    program.chart.Stop();
}

// The waypoint editor's refresh of a route turns the open graph page to
// that route: its pickers follow, its points are sampled again while the
// chart shows the routes (here at the new speed), and the graph shows it.
// With another page open the graph is left as it is.
TEST(ProgramWeatherWindows, TheEditorsRefreshTurnsTheGraphToTheEditedRoute) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1000, 700));
    ProgramContext& context = program.context;
    mainwindow::MainWindow& window = program.window;
    ProgramRoutePlanning planning(context);
    planning.ConnectMainWindow(window);
    ProgramWeather weather(context);
    weather.Start(LoadedProgramFolder());
    weather.ConnectMainWindow(window);
    // As the program binds it.
    planning.routeTableRefreshed = [&weather](int route, bool resample) {
        if (weather::WeatherWindow* w = weather.weatherWindow()) w->RouteTableRefreshed(route, resample);
    };
    auto* routeButton = new QToolButton(&window);
    routeButton->setObjectName("RouteBtn");
    routeButton->setCheckable(true);
    window.WindowControls().SetChecked("RouteBtn", true);
    shell::R_typ* routes[2] = {&context.records.primaryRoute, &context.records.secondaryRoute};
    for (int k = 0; k < 2; ++k) {
        shell::R_typ& r = *routes[k];
        shell::ResetRoute(r);
        r.routeId = 4711 + k;
        r.mode = 1;
        r.count = 2;
        r.defaultSpeed = 100;
        r.wp[0].lon = r.wp[1].lon = deg2nrm(10.6 + 0.5 * k);
        r.wp[0].lat = deg2nrm(58.9);
        r.wp[1].lat = deg2nrm(59.4);  // 30 NM north
    }

    window.findChild<QToolButton*>("WeatherBtn")->click();
    weather::WeatherWindow& page = *weather.weatherWindow();
    const auto file = home.write("forecast.grb", DemoForecast());
    ASSERT_TRUE(page.Load(file.string()));
    ASSERT_TRUE(Within([&] { return weather.display()->IsDataLoaded(); }));
    page.OpenPage(weather::WeatherWindow::kGraphPage);
    ASSERT_NE(page.GraphTypeShown(), weather::WeatherWindow::kRoute2);
    // Route 2 sails from the forecast's start, at half the speed now.
    double first = 0;
    ASSERT_EQ(weather.display()->GetFirstTime(&first), 0) << "S_OK";
    planning.Editor().route2WeatherDeparture = first;
    shell::R_typ& second = context.records.secondaryRoute;
    second.defaultSpeed = 50;
    context.records.editedRoute = &second;
    EXPECT_TRUE(planning.RefreshRouteTable(second, nullptr));
    EXPECT_EQ(page.GraphTypeShown(), weather::WeatherWindow::kRoute2);
    EXPECT_EQ(page.graphTypeBox()->currentIndex(), weather::WeatherWindow::kRoute2);
    const std::vector<weather::TWRoutePoint>& points = page.routePoints(2);
    ASSERT_FALSE(points.empty());
    EXPECT_DOUBLE_EQ(points.front().time, first);
    ASSERT_GE(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[1].speed, 5.0) << "sampled again at the new speed";
    const int zone = static_cast<int>(shell::text::shipTimeZone);
    const QDateTime shown = QDateTime(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc())
                                .addMSecs(std::llround((first - zone / 144.0) * 86400000.0));
    EXPECT_EQ(page.departureDate(2)->date(), shown.date()) << "the picker shows the departure";

    // Another page: the graph stays where it was.
    page.OpenPage(weather::WeatherWindow::kUnitsPage);
    context.records.editedRoute = &context.records.primaryRoute;
    planning.RefreshRouteTable(context.records.primaryRoute, nullptr);
    EXPECT_EQ(page.GraphTypeShown(), weather::WeatherWindow::kRoute2);
    weather.Stop();
    planning.Stop();
    program.chart.Stop();
}
