// What route monitoring asks of the rest of the running program, seen from
// outside: a GPS on one serial port, the autopilot on another. Activating a
// stored route writes its file, takes the route-highlight notice off and
// tells the autopilot the leg's lane limit; a waypoint passed tells it the
// next one; a critical point ahead opens the route's information; the
// route's printout, closed, lets its button up. The route-monitoring panel
// comes with monitoring at the foot of the side panel, and the chart's
// route highlight follows it.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/view/map_view.h"
#include "chart/view/map_view_danger_checks.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/loopback_sensor.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/routes/program_monitor_window.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/running_program.h"
#include "alerts/ui/route_check_window.h"
#include "mainwindow/controls.h"
#include "reports/ui/report_window.h"
#include "routemonitor/ui/monitor_panel_window.h"
#include "tests/sensors/test_pty.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_info.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/ui/object_info_window.h"
#include "userobjects/ui/route_list_window.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Until;
namespace uo = userobjects;

namespace {

class ProgramRouteHooks : public RunningProgramTest {
protected:
    // A route of three waypoints from `start`: 0.6 NM north, then 0.6 NM
    // north-east. Each leg has its own lane limit (hundredths of a mile);
    // the last waypoint is a critical point with an alert distance of 1 NM.
    static int32_t StoreRoute(RunningProgram& p, const GeoPoint& start, std::vector<GeoPoint>& points) {
        uo::TDbObj& store = *p.context.userObjects->store();
        GeoPoint second{}, third{};
        DirPosComputation(start, &second, 0.0, 0.6);
        DirPosComputation(second, &third, deg2rad(45.0), 0.6);
        points = {start, second, third};
        uo::ObjectRecord r;
        r.type = uo::kRoute;
        r.id = store.NewObjectId(uo::kRoute);
        r.SetName("Hook passage");
        r.style = 2;
        r.time = static_cast<int32_t>(std::time(nullptr));
        r.lat1 = uo::ToStoreUnits(start.lat);
        r.lon1 = uo::ToStoreUnits(start.lon);
        EXPECT_EQ(store.AddObject(&r), 0);
        const uint16_t lanes[] = {15, 25, 35};
        for (int i = 0; i < 3; ++i) {
            uo::PointRecord pt;
            pt.objectId = r.id;
            pt.number = static_cast<int16_t>(i + 1);
            pt.lat = uo::ToStoreUnits(points[i].lat);
            pt.lon = uo::ToStoreUnits(points[i].lon);
            pt.time = r.time;
            pt.speed = lanes[i];
            if (i == 2) {
                pt.marker = 2;  // an alert distance in miles
                pt.extra = 1;
            }
            store.SavePoint(pt);
        }
        return r.id;
    }

    // The route chosen in the route library, as the mariner selects it.
    static void SelectInLibrary(RunningProgram& p, const char* name) {
        ASSERT_TRUE(p.context.userObjects->OpenWindow("routes"));
        auto* library = p.context.windows->Find<uo::ui::RouteListWindow>(mainwindow::windowname::kRouteList);
        ASSERT_NE(library, nullptr);
        const int row = library->list()->findText(name, Qt::MatchStartsWith);
        ASSERT_GE(row, 0);
        library->list()->setCurrentIndex(row);
        library->ItemChosen(row);
        library->SelectClicked(false);
        library->hide();
    }

    // The autopilot's sentences read so far, whole lines only.
    std::vector<std::string> AutopilotLines() {
        received_ += autopilot_.Receive(5);
        std::size_t end;
        while ((end = received_.find("\r\n")) != std::string::npos) {
            lines_.push_back(received_.substr(0, end));
            received_.erase(0, end + 2);
        }
        return lines_;
    }
    // The lane limits (field 11) of the autopilot's $EIHTD sentences.
    std::vector<std::string> HtdLanes() {
        std::vector<std::string> lanes;
        for (const std::string& line : AutopilotLines()) {
            if (line.rfind("$EIHTD,", 0) != 0) continue;
            std::vector<std::string> fields(1);
            for (char c : line.substr(0, line.rfind('*')))
                if (c == ',')
                    fields.emplace_back();
                else
                    fields.back().push_back(c);
            lanes.push_back(fields.size() > 11 ? fields[11] : "?");
        }
        return lanes;
    }

    sensortest::PtyPair gps_, autopilot_;
    std::string received_;
    std::vector<std::string> lines_;
};

TEST_F(ProgramRouteHooks, AnActivatedRouteIsWrittenToldToTheAutopilotWatchedForCriticalPointsAndPrinted) {
    ASSERT_FALSE(gps_.slavePath().empty());
    ASSERT_FALSE(autopilot_.slavePath().empty());
    // COM2 the GPS (position from GGA, course and speed from VTG), COM3 the
    // autopilot; the route-check highlights partly off.
    SeedSettings({{"NmeaPort", "sensor_port_1=2\nsensor_id_1=1\nsensor_port_3=2\nsensor_id_3=10\n"
                               "sensor_port_29=3\nport_active_2=1\nport_active_3=1\n"},
                  {"MenuSetup", "route_highlight=0\n"},
                  {"SerialDevices", "COM2=" + gps_.slavePath() + "\nCOM3=" + autopilot_.slavePath() + "\n"}});
    Run([this](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        const QWidget& area = p.window.ChartArea();
        GeoPoint centre{};
        ASSERT_TRUE(p.context.mainView->ToGeo(area.width() / 2, area.height() / 2, &centre));
        std::vector<GeoPoint> wp;
        const int32_t id = StoreRoute(p, centre, wp);
        SelectInLibrary(p, "Hook passage");
        ASSERT_EQ(p.context.records.primaryRoute.routeId, id);
        ASSERT_EQ(p.context.records.primaryRoute.count, 3);

        // On the first leg, 0.2 NM past its start, heading north at 10 kn.
        auto fixAt = [&](double fromStart) {
            GeoPoint at{};
            DirPosComputation(wp[0], &at, 0.0, fromStart);
            return GpsFix(at, 0.0, 10.0);
        };
        ASSERT_TRUE(gps_.Send(fixAt(0.2)));
        ASSERT_TRUE(Until([&] { return p.context.records.ownShip.ownPositionValid; }, 20));

        // Taken into the primary slot, the route waits for "Activate" (the
        // route-activation setting is off); its file is written already.
        // Before activation: no command, the notice up.
        const std::filesystem::path file = home.path() / "Data" / "PrimaryRoute.lst";
        ASSERT_TRUE(Until([&] { return std::filesystem::exists(file); }, 5));
        std::filesystem::remove(file);
        EXPECT_TRUE(HtdLanes().empty());
        DisplayControl* display = p.context.display;
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(display->NoticeStates().routeHighlightsOff);

        auto* activate = p.window.findChild<QAbstractButton*>("btnActivate");
        ASSERT_NE(activate, nullptr);
        ASSERT_TRUE(Until([&] { return activate->isEnabled(); }, 10));
        activate->click();
        ASSERT_TRUE(Until([&] { return p.routeMonitor.state().monitoring; }, 10));

        // The activated route's file, in the route file's lines.
        ASSERT_TRUE(Until([&] { return std::filesystem::exists(file); }, 5));
        {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            const std::string lst = text.str();
            EXPECT_EQ(lst.rfind("$PODNR,0,0,Hook passage\r\n", 0), 0u) << lst;
            std::vector<std::string> waypoints;
            std::istringstream lines(lst);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("$PODNP,9,", 0) == 0) waypoints.push_back(line);
            ASSERT_EQ(waypoints.size(), 3u) << lst;
            EXPECT_NE(waypoints[0].find(",15,"), std::string::npos) << waypoints[0];
            EXPECT_NE(waypoints[1].find(",25,"), std::string::npos) << waypoints[1];
            EXPECT_NE(waypoints[2].find(",L,D,1"), std::string::npos) << waypoints[2];
        }
        // The monitoring panel shows the route: the notice goes.
        EXPECT_FALSE(display->NoticeStates().routeHighlightsOff);
        // The autopilot hears the first leg's lane limit.
        ASSERT_TRUE(Until([&] { return !HtdLanes().empty(); }, 5));
        EXPECT_EQ(HtdLanes(), (std::vector<std::string>{"0.15"}));

        // Along the leg, a tenth of a mile at a time, until the waypoint is passed.
        for (double run = 0.3; run < 0.8 && p.routeMonitor.state().fromWaypoint < 2; run += 0.1) {
            ASSERT_TRUE(gps_.Send(fixAt(run)));
            Until([&] { return p.routeMonitor.state().fromWaypoint >= 2; }, 2);
        }
        ASSERT_EQ(p.routeMonitor.state().fromWaypoint, 2);
        ASSERT_TRUE(Until([&] { return HtdLanes().size() >= 2; }, 5));
        EXPECT_EQ(HtdLanes(), (std::vector<std::string>{"0.15", "0.25"}));

        // The third waypoint is within its mile: at the ten-second check its
        // route's information opens on it.
        uo::ui::ObjectInfoWindow* info = nullptr;
        ASSERT_TRUE(Until([&] {
            info = p.context.windows->Find<uo::ui::ObjectInfoWindow>(mainwindow::windowname::kObjectInfo);
            return info && info->isVisible();
        }, 15));
        EXPECT_EQ(info->model().name, "Hook passage");

        // The route printed: the report shows while the print button is
        // down; closing the report lets the button up at once.
        auto* print = p.window.findChild<QAbstractButton*>("btnPrintRt");
        ASSERT_NE(print, nullptr);
        print->click();
        auto* report = p.context.windows->Find<reports::ui::ReportWindow>(mainwindow::windowname::kReport);
        ASSERT_TRUE(report && report->isVisible());
        ASSERT_TRUE(print->isChecked());
        QPushButton* close = nullptr;
        for (QPushButton* b : report->findChildren<QPushButton*>())
            if (b->text() == "Close" && b->isVisible()) close = b;
        ASSERT_NE(close, nullptr);
        close->click();
        EXPECT_FALSE(report->isVisible());
        EXPECT_FALSE(print->isChecked());
    });
}

// "Activate" shows the route-monitoring panel below the mini map; while it
// shows the route, the chart no longer highlights the route check's
// dangers (the mask goes to 0), unless the route-check window lists
// results. Hidden by its name while monitoring runs (as the end of track
// control does), the highlight comes back and the panel stays away;
// monitoring ended, the panel is gone and the mask is the mariner's again.
TEST_F(ProgramRouteHooks, ActivationShowsTheDeviationPanelAndTheRouteHighlightFollowsIt) {
    ASSERT_FALSE(gps_.slavePath().empty());
    SeedGpsOnCom2(gps_.slavePath());
    Run([this](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        const int32_t mask = p.context.records.settingsFile.mainWindow.route_highlight;
        ASSERT_NE(mask, 0);
        auto* panel = p.window.findChild<routemonitor::ui::MonitorPanelWindow*>(ProgramMonitorWindow::kPanelName);
        ASSERT_NE(panel, nullptr);
        QWidget* side = p.window.findChild<QWidget*>("MainPanel");
        QWidget* mini = p.window.findChild<QWidget*>("MiniPanel");
        ASSERT_TRUE(side && mini);
        EXPECT_EQ(panel->parentWidget(), side);
        EXPECT_FALSE(panel->isWindow());
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(view.Dangers().RouteHighlightMask(), mask);

        const QWidget& area = p.window.ChartArea();
        GeoPoint centre{};
        ASSERT_TRUE(view.ToGeo(area.width() / 2, area.height() / 2, &centre));
        std::vector<GeoPoint> wp;
        StoreRoute(p, centre, wp);
        SelectInLibrary(p, "Hook passage");
        GeoPoint at{};
        DirPosComputation(wp[0], &at, 0.0, 0.2);
        ASSERT_TRUE(gps_.Send(GpsFix(at, 0.0, 10.0)));
        ASSERT_TRUE(Until([&] { return p.context.records.ownShip.ownPositionValid; }, 20));
        // Listed route-check results would keep the highlight: none show.
        mainwindow::WindowRegistry& windows = *p.context.windows;
        alerts::ui::RouteCheckWindow* check = nullptr;
        const auto resultsListed = [&] {
            check = windows.Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults);
            return check && check->isVisible() && !check->results().rows.empty();
        };
        windows.Hide(mainwindow::windowname::kDangerResults);
        auto* activate = p.window.findChild<QAbstractButton*>("btnActivate");
        ASSERT_NE(activate, nullptr);
        ASSERT_TRUE(Until([&] { return activate->isEnabled(); }, 10));
        activate->click();
        // The mask as the panel comes (the activation's own check, once
        // listed, brings the highlight back; see below).
        int32_t maskAtShow = 1;
        ASSERT_TRUE(Until([&] {
            if (panel->isHidden()) return false;
            maskAtShow = view.Dangers().RouteHighlightMask();
            return true;
        }, 10));
        EXPECT_EQ(maskAtShow, 0) << "the panel shows the route";
        ASSERT_TRUE(Until([&] {
            return p.routeMonitor.state().monitoring && !panel->isHidden() && !panel->shown().rows.empty() &&
                   !panel->shown().noPosition;
        }, 10));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->title()->text(), "Route 1: Hook passage");
        // At the foot of the side panel, below the mini map, inside its width.
        EXPECT_GE(panel->y(), mini->geometry().bottom());
        EXPECT_LE(panel->geometry().right(), side->width());
        // The side panel scrolls on this low screen: down to the panel for the grab.
        Settle();
        if (auto* scroll = p.window.findChild<QScrollArea*>("MainPanelScroll")) scroll->ensureWidgetVisible(panel, 0, 0);
        Settle();
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(p.window.grab().toImage().save(PELVO3_PNG_DIR "/route_monitoring_panel.png"));
        EXPECT_TRUE(panel->grab().toImage().save(PELVO3_PNG_DIR "/route_monitoring_panel_alone.png"));

        // The activation's route check lists its results: while they show,
        // the route highlight stays with the panel up.
        ASSERT_TRUE(Until(resultsListed, 60));
        mainwindow::Controls& controls = p.window.WindowControls();
        controls.SetVisible(ProgramMonitorWindow::kPanelName, false);
        controls.SetVisible(ProgramMonitorWindow::kPanelName, true);
        EXPECT_EQ(view.Dangers().RouteHighlightMask(), mask) << "the check's results show";
        windows.Hide(mainwindow::windowname::kDangerResults);

        // Hidden by its name while monitoring runs: the highlight is back,
        // and the monitoring cycles leave the panel hidden.
        controls.SetVisible(ProgramMonitorWindow::kPanelName, false);
        EXPECT_EQ(view.Dangers().RouteHighlightMask(), mask);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(gps_.Send(GpsFix(at, 0.0, 10.0)));
        Until([] { return false; }, 2);
        EXPECT_TRUE(p.routeMonitor.state().monitoring);
        EXPECT_TRUE(panel->isHidden()) << "monitoring running on does not bring the panel back";
        controls.SetVisible(ProgramMonitorWindow::kPanelName, true);
        EXPECT_EQ(view.Dangers().RouteHighlightMask(), 0);

        // Monitoring ended (the mariner's Yes): the panel goes with it.
        ASSERT_TRUE(p.routeMonitor.EndMonitoring([] { return true; }));
        ASSERT_TRUE(Until([&] { return !p.routeMonitor.state().monitoring && panel->isHidden(); }, 10));
        EXPECT_EQ(view.Dangers().RouteHighlightMask(), mask);
    });
}

// The main view draws both routes' dangers while "route_highlight_always" is
// on, the active route's only once a user settings file turns it off. The
// start puts it on whatever the main settings file says: it is not one of
// that file's keys.
TEST_F(ProgramRouteHooks, BothRoutesDangersShowWhileRouteHighlightsAreAlwaysOn) {
    SeedSettings({{"MenuSetup", "route_highlight_always=0\n"}});
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(p.context.chartAlerts);
        auto* checks = dynamic_cast<chart::view::MapViewDangerChecks*>(p.context.mainView->Dangers().DangerPlugin());
        ASSERT_NE(checks, nullptr);
        EXPECT_TRUE(Until([&] { return checks->Route().AlwaysHighlightRoutes(); }, 10)) << "on after the start";

        // Saved with the setting on, loaded back with it off.
        const std::filesystem::path file = home.path() / "highlights.ordcfg";
        std::string error;
        ASSERT_TRUE(p.context.display->SaveUserSettings(file, &error)) << error;
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string saved = text.str();
        const auto at = saved.find("route_highlight_always=1");
        ASSERT_NE(at, std::string::npos);
        saved.replace(at, std::string("route_highlight_always=1").size(), "route_highlight_always=0");
        std::ofstream(file) << saved;
        ASSERT_TRUE(p.context.display->LoadUserSettings(file, &error)) << error;
        EXPECT_TRUE(Until([&] { return !checks->Route().AlwaysHighlightRoutes(); }, 10)) << "off once loaded so";
    });
}

// A route file read back as the route import reads it: its name and its
// waypoints' store positions (the file keeps thousandths of a minute).
struct RouteFromFile {
    std::string name;
    std::vector<std::pair<int32_t, int32_t>> points;  // lat, lon
};
RouteFromFile ReadRouteFile(const std::filesystem::path& file) {
    testsupport::TempDir folder;
    uo::StoreSettings settings;
    settings.programFolder = folder.path();
    uo::StoreHooks hooks;
    hooks.message = [](uo::BoxKind, const std::string&, const std::string&) {};
    uo::TDbObj store(settings, hooks);
    RouteFromFile route;
    if (!store.OpenDatabase()) return route;
    uo::CopyOptions options;
    options.routes = options.singleRoute = true;
    uo::CopyContext copy;
    copy.file = file;
    copy.showMessages = false;
    const uo::CopyResult result = uo::CopyUserObjects(store, options, copy);
    uo::ObjectRecord rec;
    if (result.importedRouteId == 0 || store.ReadObject(uo::kRoute, result.importedRouteId, &rec) != 0) return route;
    route.name = rec.Name();
    // Copied out first: the record is packed, and a reference to its fields would be misaligned.
    for (const uo::PointRecord& p : store.Points(rec.id)) route.points.emplace_back(int32_t(p.lat), int32_t(p.lon));
    return route;
}

// The stored route's waypoints, as the program's store holds them.
std::vector<std::pair<int32_t, int32_t>> StoredPoints(uo::TDbObj& store, int32_t id) {
    std::vector<std::pair<int32_t, int32_t>> points;
    for (const uo::PointRecord& p : store.Points(id)) points.emplace_back(int32_t(p.lat), int32_t(p.lon));
    return points;
}

void ExpectSamePoints(const std::vector<std::pair<int32_t, int32_t>>& read,
                      const std::vector<std::pair<int32_t, int32_t>>& stored) {
    ASSERT_EQ(read.size(), stored.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_NEAR(read[i].first, stored[i].first, 10) << "waypoint " << i + 1;
        EXPECT_NEAR(read[i].second, stored[i].second, 10) << "waypoint " << i + 1;
    }
}

// The active route's file: with route 2 the active route, a route taken into
// it is written to "Data/SecondaryRoute.lst" by its activation (monitoring
// stays with route 1), and the ten-second autosave writes it again after a
// change that the activation does not see (a middle waypoint moved). With
// route 1 the active route again, a route taken into it goes to
// "Data/PrimaryRoute.lst" and the secondary file is left as it was.
TEST_F(ProgramRouteHooks, TheActiveRoutesFileHoldsRouteTwoWhileItIsTheActiveRoute) {
    Run([this](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        uo::TDbObj& store = *p.context.userObjects->store();
        const QWidget& area = p.window.ChartArea();
        GeoPoint centre{}, east{};
        ASSERT_TRUE(p.context.mainView->ToGeo(area.width() / 2, area.height() / 2, &centre));
        DirPosComputation(centre, &east, deg2rad(90.0), 1.5);
        std::vector<GeoPoint> wp;
        const int32_t primaryId = StoreRoute(p, centre, wp);
        const int32_t secondaryId = StoreRoute(p, east, wp);
        uo::ObjectRecord rec;
        ASSERT_EQ(store.ReadObject(uo::kRoute, secondaryId, &rec), 0);
        rec.SetName("Second passage");
        ASSERT_EQ(store.RewriteObject(rec), 0);

        const std::filesystem::path data = home.path() / "Data";
        const std::filesystem::path primaryFile = data / "PrimaryRoute.lst";
        const std::filesystem::path secondaryFile = data / "SecondaryRoute.lst";
        ASSERT_TRUE(p.window.RunCommand("Rt2Execute"));
        ASSERT_EQ(p.context.records.editedRoute, &p.context.records.secondaryRoute);
        SelectInLibrary(p, "Second passage");
        const shell::R_typ& secondary = p.context.records.secondaryRoute;
        ASSERT_EQ(secondary.routeId, secondaryId);
        ASSERT_TRUE(Until([&] { return std::filesystem::exists(secondaryFile); }, 5));
        EXPECT_FALSE(std::filesystem::exists(primaryFile));
        EXPECT_EQ(secondary.mode, 1) << "activated: stored";
        EXPECT_FALSE(p.routeMonitor.state().monitoring) << "route 2 is not monitored";
        RouteFromFile read = ReadRouteFile(secondaryFile);
        EXPECT_EQ(read.name, "Second passage");
        ExpectSamePoints(read.points, StoredPoints(store, secondaryId));

        // The middle waypoint moved in the route editor (which stores each
        // point as it moves), then OK: same ends, same count.
        std::filesystem::remove(secondaryFile);
        ASSERT_TRUE(p.window.RunCommand("RtEditExecute"));
        ASSERT_EQ(secondary.mode, 3);
        uo::PointRecord middle;
        ASSERT_EQ(store.ReadPoint(secondaryId, 2, &middle), 0);
        middle.lat += 3000;  // 0.3 minutes north
        store.SavePoint(middle);
        ASSERT_TRUE(p.window.RunCommand("RtOkExecute"));
        ASSERT_EQ(secondary.mode, 1);
        Settle();
        EXPECT_FALSE(std::filesystem::exists(secondaryFile)) << "the activation did not write it";
        ASSERT_TRUE(Until([&] { return std::filesystem::exists(secondaryFile); }, 25)) << "the ten-second autosave";
        read = ReadRouteFile(secondaryFile);
        EXPECT_EQ(read.name, "Second passage");
        ASSERT_EQ(read.points.size(), 3u);
        EXPECT_NEAR(read.points[1].first, middle.lat, 10) << "the moved waypoint";
        ExpectSamePoints(read.points, StoredPoints(store, secondaryId));
        const std::string secondaryText = testsupport::TempDir::read(secondaryFile);

        // Route 1 the active route again: its route goes to the primary file.
        ASSERT_TRUE(p.window.RunCommand("Rt1Execute"));
        SelectInLibrary(p, "Hook passage");
        ASSERT_EQ(p.context.records.primaryRoute.routeId, primaryId);
        ASSERT_TRUE(Until([&] { return std::filesystem::exists(primaryFile); }, 5));
        read = ReadRouteFile(primaryFile);
        EXPECT_EQ(read.name, "Hook passage");
        ExpectSamePoints(read.points, StoredPoints(store, primaryId));
        EXPECT_EQ(testsupport::TempDir::read(secondaryFile), secondaryText);
    });
}

}  // namespace
