// The whole program run in this process on a fresh program folder, as an
// officer of the watch uses its settings and the own ship's route: the values
// a fresh folder starts with, the waypoint list's column titles, the chart
// orientation kept over a restart (the course there from the start, too), a
// monitored route over a restart, and "Activate" after the routes swapped.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>
#include <thread>

#include <gtest/gtest.h>

#include "chart/view/map_view.h"
#include "display/notice_manager.h"
#include "interaction/ui/waypoint_list_window.h"
#include "interaction/waypoint_list.h"
#include "mainwindow/commands/chart_orientation.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_registry.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "programs/pelvo3/display/program_orientation.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
#include "programs/pelvo3/loopback_sensor.h"
#include "programs/pelvo3/program_main.h"
#include "programs/pelvo3/routes/program_monitor_window.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "programs/pelvo3/watched_program.h"
#include "routemonitor/ui/monitor_panel_window.h"
#include "shell/settings_block.h"
#include "support/view_wait.h"

using namespace pelvo3;
using runningprogram::Until;
using runningprogram::Wait;
using runningprogram::Settle;

namespace {

constexpr int32_t kMmsi = 257123450;

class SettingsWatch : public runningprogram::WatchedProgramTest {
protected:
    // A GPS on TCP input 1 (position 1 from its GGA, course and speed 1
    // from its VTG): the loopback server `gps`.
    void SeedGps(const LoopbackSensor& gps) {
        ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR,
                                     {{"NmeaPort", "sensor_port_1=13\nsensor_id_1=1\nsensor_port_3=13\nsensor_id_3=10\n"
                                                   "tcp_adr_1=127.0.0.1\ntcp_port_1=" +
                                                       std::to_string(gps.port()) + "\n"},
                                      {"ShipData", "mmsi=" + std::to_string(kMmsi) + "\n"}}));
    }

    // Sends the fix every half second until `done` holds or `seconds` pass.
    static bool SendUntil(LoopbackSensor& gps, const std::string& fix, const std::function<bool()>& done,
                          double seconds = 30) {
        auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
        return Until(
            [&] {
                gps.TryAccept(0);
                if (std::chrono::steady_clock::now() - last >= std::chrono::milliseconds(500)) {
                    gps.Send(fix);
                    last = std::chrono::steady_clock::now();
                }
                return done();
            },
            seconds);
    }

    static void Grab(QWidget* widget, const char* name) {
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(widget->grab().save(QStringLiteral(PELVO3_PNG_DIR "/") + name + ".png")) << name;
    }

    // The fix in the middle of the route's first leg, on the leg's course at 6 kn.
    static std::string FixOnFirstLeg(const shell::R_typ& route) {
        const GeoPoint from{route.wp[0].lon, route.wp[0].lat}, to{route.wp[1].lon, route.wp[1].lat};
        double length = 0, bearing = 0;
        InvPosComputation(from, to, &length, &bearing);
        GeoPoint middle{};
        DirPosComputation(from, &middle, bearing, length / 2);
        return GpsFix(middle, std::fmod(rad2deg(bearing) + 360, 360), 6);
    }

    static const display::OrdNotice* OrientationNotice(RunningProgram& p) {
        return p.context.display ? p.context.display->Notices().Find(display::notice::kOrientationNotServed) : nullptr;
    }
};

// A fresh folder starts with the safe values the standards give (a 30 m
// safety contour and safety depth, 6 minutes' look-ahead over a sector of
// +-100 m, a wheel-over of 0.10 NM) and asks for the draught, which both its
// controls show as not set; the draught typed is kept over a restart and
// the question goes, and a sector the mariner chose is kept.
TEST_F(SettingsWatch, ScriptedWatchAFreshStartHasSafeValuesAndAsksForTheDraught) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        const shell::SettingsRecord& s = p.context.records.settings;
        EXPECT_EQ(static_cast<int>(s.safety), 30);
        EXPECT_EQ(static_cast<int>(s.safetyDepth), 30);
        EXPECT_EQ(static_cast<int>(s.safeFwd), 9);
        EXPECT_EQ(static_cast<int>(s.safeSector), 5);
        EXPECT_EQ(static_cast<int>(s.wolDist), 10);
        EXPECT_EQ(static_cast<int>(s.draught), 0);
        auto* asked = p.window.findChild<QLabel*>("lbDraughtNotSet");
        ASSERT_NE(asked, nullptr);
        EXPECT_TRUE(Until([&] { return asked->isVisible(); }, 3));
        EXPECT_NE(asked->text().indexOf("draught"), -1);
        Grab(&p.window, "settings_fresh_start");

        // The settings from the tool bar's "Tools".
        ClickButton(p, "ToolBtn");
        auto* pages = p.window.Windows().Find<QTabWidget>(ProgramSettingsPages::kWindowName);
        ASSERT_TRUE(pages && pages->isVisible());
        const auto spin = [pages](const char* name) {
            auto* s = pages->findChild<QSpinBox*>(name);
            return s ? s->text().toStdString() : std::string("(none)");
        };
        const auto edit = [pages](const char* name) {
            auto* e = pages->findChild<QLineEdit*>(name);
            return e ? e->text().toStdString() : std::string("(none)");
        };
        EXPECT_EQ(spin("udSafetyContour"), "30");
        EXPECT_EQ(edit("edSafetyContour"), " 30 m");
        EXPECT_EQ(spin("udSafetyDepth"), "30");
        auto* lookAhead = pages->findChild<QComboBox*>("cbFwd");
        ASSERT_NE(lookAhead, nullptr);
        EXPECT_EQ(lookAhead->currentText().toStdString(), " 6 min.");
        auto* sector = pages->findChild<QComboBox*>("cbSector");
        ASSERT_NE(sector, nullptr);
        EXPECT_EQ(sector->currentText(), QString::fromUtf8("\u00b1 100 m"));
        EXPECT_EQ(edit("edWheelover"), "0.10 NM");
        // Both draught controls say it is not set: no 0.0 m beside a 1.
        EXPECT_EQ(spin("udDraught"), "not set");
        EXPECT_EQ(edit("edDraught"), "");
        if (QWidget* safety = pages->findChild<QWidget*>("TabSafety")) {
            pages->setCurrentWidget(safety);
            Grab(pages, "settings_fresh_safety_page");
        }
        if (QWidget* setup = pages->findChild<QWidget*>("TabSetup")) {
            pages->setCurrentWidget(setup);
            Grab(pages, "settings_fresh_setup_page");
        }

        // The mariner types the ship's draught and sets the MMSI.
        auto* draught = pages->findChild<QLineEdit*>("edDraught");
        ASSERT_NE(draught, nullptr);
        draught->setText("7,5");
        emit draught->editingFinished();
        EXPECT_EQ(static_cast<int>(s.draught), 75);
        EXPECT_EQ(spin("udDraught"), "75");
        EXPECT_TRUE(Until([&] { return !asked->isVisible(); }, 3)) << "the draught is still asked for";
        // A narrower sector of the mariner's own.
        sector->setCurrentIndex(3);
        EXPECT_EQ(static_cast<int>(s.safeSector), 3);
        p.context.records.settings.mmsi = kMmsi;
    });
    ForgetProcessState();
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_EQ(static_cast<int>(p.context.records.settings.draught), 75);
        EXPECT_EQ(static_cast<int>(p.context.records.settings.safety), 30);
        EXPECT_EQ(static_cast<int>(p.context.records.settings.safeSector), 3) << "the mariner's sector is not kept";
        auto* asked = p.window.findChild<QLabel*>("lbDraughtNotSet");
        ASSERT_NE(asked, nullptr);
        Wait(1500);
        EXPECT_FALSE(asked->isVisible());
    });
}

// With the autopilot function on, the Safe page's wheel-over goes no farther
// than the fitted track control takes: a stored distance above it starts at
// it, and a typed one stops there. Without it the control goes to 1 NM and
// the stored distance stands.
class WheelOverWatch : public SettingsWatch, public ::testing::WithParamInterface<int> {};

TEST_P(WheelOverWatch, ScriptedWatchTheWheelOverStopsAtTheTrackControlsMaximum) {
    const int autopilotType = GetParam();
    const int maximum = autopilotType == 3 ? 100 : 50;
    const int started = autopilotType == 3 ? 80 : 50;
    ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR,
                                 {{"Setup", "tc_ap_type=" + std::to_string(autopilotType) + "\ntc_max_wol=50\n"},
                                  {"MenuSetup", "wol_dist=80\n"},
                                  {"ShipData", "mmsi=" + std::to_string(kMmsi) + "\n"}}));
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_EQ(static_cast<int>(p.context.records.settings.wolDist), started);
        ClickButton(p, "ToolBtn");
        auto* pages = p.window.Windows().Find<QTabWidget>(ProgramSettingsPages::kWindowName);
        ASSERT_TRUE(pages && pages->isVisible());
        auto* spin = pages->findChild<QSpinBox*>("udWheelover");
        auto* edit = pages->findChild<QLineEdit*>("edWheelover");
        ASSERT_TRUE(spin && edit);
        EXPECT_EQ(spin->maximum(), maximum);
        EXPECT_EQ(spin->value(), started);
        emit edit->textEdited("0,90");
        EXPECT_EQ(spin->value(), std::min(90, maximum));
        EXPECT_EQ(static_cast<int>(p.context.records.settings.wolDist), std::min(90, maximum));
    });
}

// A type 0 autopilot (track control fitted) and none (type 3).
INSTANTIATE_TEST_SUITE_P(Autopilot, WheelOverWatch, ::testing::Values(0, 3));

// The waypoint list's titles name what its columns hold, in the language
// file's words as in the built-in ones: the speed under "Speed", the lane
// under "Lane", the turn radius under "Turn".
TEST_F(SettingsWatch, ScriptedWatchTheWaypointListNamesItsColumns) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        Wait(1500);  // the window has its size
        ASSERT_TRUE(testsupport::WaitForChartIdle(*p.context.mainView));
        DrawRoute(p);
        const shell::R_typ& route = p.context.records.primaryRoute;
        ASSERT_EQ(route.count, 3);
        ClickButton(p, "btnCalcRt");
        auto* list = p.window.Windows().Find<interaction::ui::WaypointListWindow>(kWaypointListWindow);
        ASSERT_TRUE(list && list->isVisible());
        QTableWidget* grid = list->grid();
        ASSERT_TRUE(Until([&] { return grid->rowCount() >= 3 && grid->item(0, interaction::kWpSpeed); }, 5));
        const auto title = [grid](int column) {
            const QTableWidgetItem* item = grid->horizontalHeaderItem(column);
            return item ? item->text().toStdString() : std::string();
        };
        const auto cell = [grid](int column) {
            const QTableWidgetItem* item = grid->item(0, column);
            return item ? item->text().toStdString() : std::string();
        };
        struct Column {
            int column;
            std::vector<const char*> titles;  // the language file's word or the built-in one
        };
        const Column columns[] = {{interaction::kWpCourse, {"Course"}}, {interaction::kWpDistance, {"Dist"}},
                                  {interaction::kWpSpeed, {"Speed", "Kn"}}, {interaction::kWpLane, {"Lane"}},
                                  {interaction::kWpTurn, {"Turn"}},        {interaction::kWpRot, {"ROT"}},
                                  {interaction::kWpEta, {"ETA"}}};
        for (const Column& c : columns) {
            bool named = false;
            for (const char* word : c.titles) named = named || title(c.column).rfind(word, 0) == 0;
            EXPECT_TRUE(named) << "column " << c.column << " is titled \"" << title(c.column) << "\"";
        }
        // The language file is in force: its word heads the speed.
        EXPECT_EQ(title(interaction::kWpSpeed), "Speed");
        char text[32];
        std::snprintf(text, sizeof text, "(%.1f)", route.defaultSpeed / 10.0);
        EXPECT_EQ(cell(interaction::kWpSpeed), text);
        std::snprintf(text, sizeof text, "(%.2f)", route.defaultLane / 100.0);
        EXPECT_EQ(cell(interaction::kWpLane), text);
        Grab(list, "settings_waypoint_list");
    });
}

// A course up kept from the last run turns the chart as soon as the course
// comes, and says so on the chart until then; head up without a heading
// input turns by the course.
TEST_F(SettingsWatch, ScriptedWatchTheChartIsTurnedAsItsOrientationListReadsAfterARestart) {
    LoopbackSensor gps;
    ASSERT_GT(gps.port(), 0);
    SeedGps(gps);
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* list = p.window.findChild<QComboBox*>("DispMode");
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(mainwindow::orientation::kCourseUp);
        emit list->activated(mainwindow::orientation::kCourseUp);
        EXPECT_EQ(p.context.orientation->Item(), mainwindow::orientation::kCourseUp);
    });
    ForgetProcessState();
    constexpr double kCourse = 60;
    Run(false, [&gps](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* list = p.window.findChild<QComboBox*>("DispMode");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentIndex(), mainwindow::orientation::kCourseUp);
        chart::view::MapView& view = *p.context.mainView;
        // No course yet: north up, and the chart says why.
        EXPECT_NEAR(view.Rotation(), 0, 1e-6);
        EXPECT_TRUE(Until([&] {
            const display::OrdNotice* n = OrientationNotice(p);
            return n && n->visible;
        }, 5)) << "the chart does not say course up is not served";
        Grab(&p.window, "orientation_course_up_waiting");

        const GeoPoint at = view.Centre();
        const double wanted = mainwindow::orientation::ChangeTo(mainwindow::orientation::kCourseUp, kCourse, ' ', kCourse).rotation;
        ASSERT_TRUE(SendUntil(gps, GpsFix(at, kCourse, 8), [&] {
            return std::fabs(mainwindow::orientation::AngleBetween(view.Rotation(), wanted)) < 1.0;
        }, 20)) << "the chart stays at " << view.Rotation() << " degrees";
        EXPECT_EQ(list->currentIndex(), mainwindow::orientation::kCourseUp);
        SendUntil(gps, GpsFix(at, kCourse, 8), [&] {
            const display::OrdNotice* n = OrientationNotice(p);
            return n && !n->visible;
        }, 5);
        const display::OrdNotice* notice = OrientationNotice(p);
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->visible);
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        Grab(&p.window, "orientation_course_up");

        // Head up on a ship without a heading input turns by the course.
        list->setCurrentIndex(mainwindow::orientation::kHeadUp);
        emit list->activated(mainwindow::orientation::kHeadUp);
        EXPECT_TRUE(SendUntil(gps, GpsFix(at, kCourse, 8), [&] {
            return std::fabs(mainwindow::orientation::AngleBetween(view.Rotation(), wanted)) < 1.0;
        }, 10)) << "head up left the chart at " << view.Rotation();
        EXPECT_TRUE(p.context.display->NoticeStates().orientationNotServed.empty());
        // North up again: nothing to say.
        list->setCurrentIndex(mainwindow::orientation::kNorthUp);
        emit list->activated(mainwindow::orientation::kNorthUp);
        EXPECT_TRUE(p.context.display->NoticeStates().orientationNotServed.empty());
    });
}

// Course up kept from the last run, with the receiver sending before the
// program starts and all the while, as a ship under way: its position first,
// its course a moment later. The chart turns to the course by itself while
// the list reads "Course up", and says nothing (it has its course). Before,
// it stayed north up without a word when the second's refresh came between
// the own-ship update that showed the ship without a course and the next
// one; three starts give that moment its chances.
TEST_F(SettingsWatch, ScriptedWatchCourseUpAfterARestartTurnsByTheCourseThereFromTheStart) {
    LoopbackSensor gps;
    ASSERT_GT(gps.port(), 0);
    SeedGps(gps);
    GeoPoint at{};
    Run(false, [&at](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* list = p.window.findChild<QComboBox*>("DispMode");
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(mainwindow::orientation::kCourseUp);
        emit list->activated(mainwindow::orientation::kCourseUp);
        at = p.context.mainView->Centre();
    });
    constexpr double kCourse = 233;
    const double wanted =
        mainwindow::orientation::ChangeTo(mainwindow::orientation::kCourseUp, kCourse, ' ', kCourse).rotation;
    for (int start = 1; start <= 3; ++start) {
        ForgetProcessState();
        std::atomic<bool> sending{true};
        std::thread receiver([&] {
            const auto from = std::chrono::steady_clock::now();
            while (sending) {
                gps.TryAccept(0);
                const bool course = std::chrono::steady_clock::now() - from > std::chrono::milliseconds(2500);
                gps.Send(course ? GpsFix(at, kCourse, 5.5) : GgaFix(at));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
        Run(false, [&](RunningProgram& p) {
            ASSERT_TRUE(Started(p));
            auto* list = p.window.findChild<QComboBox*>("DispMode");
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->currentIndex(), mainwindow::orientation::kCourseUp);
            chart::view::MapView& view = *p.context.mainView;
            const auto turned = [&] {
                return std::fabs(mainwindow::orientation::AngleBetween(view.Rotation(), wanted)) < 1.0;
            };
            EXPECT_TRUE(Until(turned, 20)) << "start " << start << ": \"Course up\" with the course at hand, the chart "
                                           << "stays at " << view.Rotation() << " degrees";
            Wait(1500);
            EXPECT_TRUE(turned()) << "start " << start << ": " << view.Rotation();
            EXPECT_EQ(list->currentIndex(), mainwindow::orientation::kCourseUp);
            const display::OrdNotice* notice = OrientationNotice(p);
            EXPECT_FALSE(notice && notice->visible) << "the chart has its course yet says course up is not served";
            if (start == 1) {
                ASSERT_TRUE(testsupport::WaitForChartIdle(view));
                Grab(&p.window, "orientation_course_up_course_from_the_start");
            }
        });
        sending = false;
        receiver.join();
    }
}

// A route waits for "Activate" (the route-activation setting is off): no
// monitoring panel and no figures before it; "Activate" then shows the
// panel and stays down while the route is monitored, and the route is
// monitored again after a restart.
TEST_F(SettingsWatch, ScriptedWatchAMonitoredRouteIsMonitoredAgainAfterARestart) {
    LoopbackSensor gps;
    ASSERT_GT(gps.port(), 0);
    SeedGps(gps);
    std::string fix;
    int32_t routeId = 0;
    const auto panelShowsFigures = [](RunningProgram& p) {
        auto* panel = p.window.findChild<routemonitor::ui::MonitorPanelWindow*>(ProgramMonitorWindow::kPanelName);
        return panel && panel->isVisible() && panel->shown().monitoring && !panel->shown().noPosition &&
               !panel->shown().rows.empty();
    };
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        Wait(1500);
        ASSERT_TRUE(testsupport::WaitForChartIdle(*p.context.mainView));
        p.interaction.SetButtonDown("AutoBtn", false);
        DrawRoute(p);
        const shell::R_typ& route = p.context.records.primaryRoute;
        ASSERT_EQ(route.count, 3);
        routeId = route.routeId;
        fix = FixOnFirstLeg(route);
        // A position on the first leg; the route only drawn is not monitored.
        ASSERT_TRUE(SendUntil(gps, fix, [&] { return p.context.records.ownShip.ownPositionValid; }));
        SendUntil(gps, fix, [] { return false; }, 2);
        auto* activate = p.window.findChild<QAbstractButton*>("btnActivate");
        ASSERT_NE(activate, nullptr);
        EXPECT_FALSE(p.routeMonitor.state().monitoring);
        EXPECT_FALSE(activate->isChecked());
        auto* panel = p.window.findChild<routemonitor::ui::MonitorPanelWindow*>(ProgramMonitorWindow::kPanelName);
        EXPECT_FALSE(panel && panel->isVisible()) << "the monitoring panel shows a route not monitored";
        Grab(&p.window, "route_drawn_not_activated");

        // "Activate": monitored, the panel with its figures, the button down.
        activate->click();
        ASSERT_TRUE(SendUntil(gps, fix, [&] { return panelShowsFigures(p); }));
        EXPECT_TRUE(p.routeMonitor.state().monitoring);
        EXPECT_EQ(p.routeMonitor.state().fromWaypoint, 1);
        EXPECT_TRUE(Until([&] { return activate->isChecked(); }, 3)) << "\"Activate\" does not show the route is active";
        Grab(&p.window, "route_activated");
    });
    ForgetProcessState();
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_EQ(p.context.records.primaryRoute.routeId, routeId);
        EXPECT_EQ(p.context.records.settings.rtActivate, 0) << "activation on request only";
        EXPECT_TRUE(SendUntil(gps, fix, [&] { return p.routeMonitor.state().monitoring && panelShowsFigures(p); }))
            << "the restored route is drawn but not monitored";
        EXPECT_EQ(p.routeMonitor.state().fromWaypoint, 1);
        auto* activate = p.window.findChild<QAbstractButton*>("btnActivate");
        ASSERT_NE(activate, nullptr);
        EXPECT_TRUE(Until([&] { return activate->isChecked(); }, 3));
        Grab(&p.window, "route_monitored_after_restart");
    });
}

// Route 2 selected, "Activate" monitors route 1 (the primary slot) and
// says so: the panel's title names the slot and the route, the status line
// too. The routes swapped while route 1 is monitored: monitoring ends (the
// button comes up, the panel goes, the status line says to press Activate);
// "Activate" then monitors the new route 1, with its panel, its figures and
// its name, and the button down.
TEST_F(SettingsWatch, ScriptedWatchActivateAfterTheRoutesSwappedMonitorsTheNewRoute1AndNamesIt) {
    LoopbackSensor gps;
    ASSERT_GT(gps.port(), 0);
    SeedGps(gps);
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        Wait(1500);
        ASSERT_TRUE(testsupport::WaitForChartIdle(*p.context.mainView));
        p.interaction.SetButtonDown("AutoBtn", false);
        const auto status = [&p] { return p.window.statusBar()->currentMessage().toStdString(); };
        auto* activate = p.window.findChild<QAbstractButton*>("btnActivate");
        ASSERT_NE(activate, nullptr);
        auto* panel = p.window.findChild<routemonitor::ui::MonitorPanelWindow*>(ProgramMonitorWindow::kPanelName);
        ASSERT_NE(panel, nullptr);
        const auto monitoredWithFigures = [&] {
            return p.routeMonitor.state().monitoring && panel->isVisible() && panel->shown().monitoring &&
                   !panel->shown().noPosition && panel->shown().rows.size() > 1;
        };

        // What "Activate" tells the mariner, as the status line shows it.
        std::vector<std::string> told;
        const auto shownTell = p.routeMonitor.tell;
        p.routeMonitor.tell = [&](const std::string& text) {
            told.push_back(text);
            if (shownTell) shownTell(text);
        };
        const auto toldOf = [&told](const char* part) {
            return std::any_of(told.begin(), told.end(),
                               [part](const std::string& t) { return t.find(part) != std::string::npos; });
        };
        const auto allTold = [&told] {
            std::string all;
            for (const std::string& t : told) all += t + " | ";
            return all;
        };

        DrawRoute(p);
        const shell::R_typ& primary = p.context.records.primaryRoute;
        const shell::R_typ& secondary = p.context.records.secondaryRoute;
        ASSERT_EQ(primary.count, 3);
        const int32_t firstId = primary.routeId;
        // Route 2: a second route, drawn below the first.
        PressWhenEnabled(p, "btnR2");
        PressWhenEnabled(p, "btnDrawRt");
        const QSize area = p.window.ChartArea().size();
        const int y = area.height() / 2 + 90;
        Click(p, QPoint(area.width() / 3, y));
        Click(p, QPoint(area.width() / 2, y + 40));
        Click(p, QPoint(2 * area.width() / 3, y));
        Click(p, QPoint(2 * area.width() / 3, y), Qt::RightButton);
        Settle();
        ASSERT_EQ(secondary.count, 3);
        ASSERT_NE(secondary.routeId, firstId);
        const int32_t secondId = secondary.routeId;
        ASSERT_EQ(p.context.records.editedRoute, &p.context.records.secondaryRoute) << "route 2 is not selected";

        // Route 2 selected: "Activate" monitors route 1, and names it.
        const std::string onFirst = FixOnFirstLeg(primary);
        ASSERT_TRUE(SendUntil(gps, onFirst, [&] { return p.context.records.ownShip.ownPositionValid; }));
        ASSERT_TRUE(activate->isEnabled());
        activate->click();
        ASSERT_TRUE(SendUntil(gps, onFirst, monitoredWithFigures)) << status();
        EXPECT_EQ(primary.routeId, firstId);
        EXPECT_EQ(panel->shown().title.rfind("Route 1", 0), 0u) << "the panel does not name the monitored slot: \""
                                                              << panel->shown().title << "\"";
        EXPECT_TRUE(toldOf("Monitoring route 1")) << allTold();
        EXPECT_TRUE(Until([&] { return activate->isChecked(); }, 3));
        Grab(&p.window, "activate_route2_selected_monitors_route1");

        // On this low screen the monitored route's panel and the Settings window
        // together leave the GPS panel its short form; a click on the panel
        // arranges the column at once (the ten-second cycle would too).
        QWidget* gpsPanel = p.window.findChild<QWidget*>("GpsPanel");
        ASSERT_NE(gpsPanel, nullptr);
        const auto clickGps = [&] {
            for (const char* name : {"GpsPanel", "GpsPanelX"}) {
                QWidget* w = p.window.findChild<QWidget*>(name);
                if (!w || !w->isVisible()) continue;
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(w, &press);
                Settle();
                return;
            }
        };
        ASSERT_LE(p.window.screen()->geometry().height(), 1024);
        PressWhenEnabled(p, "ToolBtn");
        QWidget* tools = nullptr;
        ASSERT_TRUE(Until([&] { return (tools = p.window.Windows().Find(kSettingsPagesWindow)) && tools->isVisible(); }, 5));
        clickGps();
        clickGps();  // the large form and back
        ASSERT_TRUE(gpsPanel->isVisible());
        EXPECT_TRUE(runningprogram::Until([&] { return gpsPanel->height() == 149; }, 3)) << gpsPanel->height();
        Grab(&p.window, "gps_panel_short");
        tools->hide();
        clickGps();
        clickGps();
        EXPECT_TRUE(runningprogram::Until([&] { return gpsPanel->height() == 179; }, 3)) << gpsPanel->height();

        // The swap (asked first, and agreed): monitoring of the old route 1 ends.
        p.interaction.askYesNo = [](const std::string&, const std::string&) { return true; };
        PressWhenEnabled(p, "btnRx");
        p.interaction.askYesNo = nullptr;
        ASSERT_EQ(primary.routeId, secondId);
        ASSERT_EQ(secondary.routeId, firstId);
        const std::string onSecond = FixOnFirstLeg(primary);
        SendUntil(gps, onSecond, [] { return false; }, 2);
        EXPECT_FALSE(p.routeMonitor.state().monitoring) << "the swapped route is still monitored";
        EXPECT_FALSE(activate->isChecked()) << "\"Activate\" down while nothing is monitored";
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(toldOf("press Activate")) << allTold();
        Grab(&p.window, "swapped_not_monitored");

        // "Activate", pressed again and again as the officer did: the new route 1 is monitored.
        for (int press = 0; press < 3; ++press) {
            ASSERT_TRUE(Until([&] { return activate->isEnabled(); }, 5));
            activate->click();
            EXPECT_TRUE(SendUntil(gps, onSecond, monitoredWithFigures, 10))
                << "press " << press + 1 << ": the new route 1 is not monitored; " << status();
            EXPECT_EQ(primary.routeId, secondId);
            EXPECT_TRUE(Until([&] { return activate->isChecked(); }, 3)) << "press " << press + 1;
        }
        EXPECT_EQ(panel->shown().title.rfind("Route 1", 0), 0u) << panel->shown().title;
        const routemonitor::PanelRow& xte = panel->shown().rows.front();
        EXPECT_EQ(xte.caption, "XTE");
        EXPECT_NE(xte.value.find_first_of("0123456789"), std::string::npos) << xte.value;
        Grab(&p.window, "swapped_then_activated");
        p.routeMonitor.tell = shownTell;
    });
}

// The waypoint list's ROT is the rate of turn the leg's speed and the turn's
// radius give, for every turn, on a route only drawn and on the same route
// after a restart: not only while the route has been activated in this run.
TEST_F(SettingsWatch, ScriptedWatchTheWaypointListShowsEachTurnsRateOfTurn) {
    ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR, {{"ShipData", "mmsi=" + std::to_string(kMmsi) + "\n"}}));
    const auto rateShown = [](RunningProgram& p) {
        const shell::R_typ& route = p.context.records.primaryRoute;
        ClickButton(p, "btnCalcRt");
        auto* list = p.window.Windows().Find<interaction::ui::WaypointListWindow>(kWaypointListWindow);
        ASSERT_TRUE(list && list->isVisible());
        QTableWidget* grid = list->grid();
        ASSERT_TRUE(Until([&] { return grid->rowCount() >= 3 && grid->item(1, interaction::kWpRot); }, 5));
        // 8.0 kn (the route's default) on a turn of 0.10 NM: 76.3 degrees a minute.
        const double knots = (route.wp[1].speed ? route.wp[1].speed : route.defaultSpeed) / 10.0;
        const double radius = (route.wp[1].turnRadius ? route.wp[1].turnRadius : route.defaultTurnRadius) / 100.0;
        char rate[16];
        std::snprintf(rate, sizeof rate, "%.1f", std::trunc(57.29577951 * knots / radius / 60.0 * 10.0) / 10.0);
        EXPECT_EQ(grid->item(1, interaction::kWpRot)->text().toStdString(), rate);
        EXPECT_EQ(grid->item(0, interaction::kWpRot)->text().toStdString(), "") << "no turn at the start";
        EXPECT_EQ(grid->item(2, interaction::kWpRot)->text().toStdString(), "") << "no turn at the end";
        ClickButton(p, "btnCalcRt");
    };
    int32_t routeId = 0;
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        Wait(1500);  // the window has its size
        ASSERT_TRUE(testsupport::WaitForChartIdle(*p.context.mainView));
        DrawRoute(p);
        ASSERT_EQ(p.context.records.primaryRoute.count, 3);
        routeId = p.context.records.primaryRoute.routeId;
        rateShown(p);
    });
    ForgetProcessState();
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([&] {
            const shell::R_typ& route = p.context.records.primaryRoute;
            return route.routeId == routeId && route.count == 3;
        }, 30));
        rateShown(p);
    });
}

// The question whether monitoring may end carries the monitored route's
// name as its title, from the route bar's "R1<>R2" and from the Route
// button closing the bar alike (it was titled "???"); answered No, the route
// stays monitored.
TEST_F(SettingsWatch, ScriptedWatchTheEndOfMonitoringIsAskedUnderTheRoutesName) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([&] { return p.routeMonitor.state().monitoring; }, 90));
        const shell::R_typ& route = p.context.records.primaryRoute;
        const std::string name(route.name, strnlen(route.name, sizeof route.name));
        ASSERT_FALSE(name.empty());
        std::vector<std::string> asked;
        QTimer answer;  // reads each question and answers No
        QObject::connect(&answer, &QTimer::timeout, [&asked] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
                box->done(QMessageBox::No);
            }
        });
        answer.start(50);
        ClickButton(p, "RouteBtn");
        // The routes' swap, and the route bar closed by its own button.
        for (const char* button : {"btnRx", "RouteBtn"}) {
            SCOPED_TRACE(button);
            asked.clear();
            ClickButton(p, button);
            ASSERT_TRUE(Until([&] { return !asked.empty(); }, 5)) << "no question";
            EXPECT_EQ(asked.front().substr(0, asked.front().find('|')), name);
            EXPECT_NE(asked.front().find("Route monitoring ends"), std::string::npos) << asked.front();
            EXPECT_TRUE(p.routeMonitor.state().monitoring);
        }
    });
}

// The wheel-over distance typed above its limit is taken as the limit and
// the page says so, typed on its edit in NM or on its up-down's digits (which
// took "150" as 0.15 NM without a word).
TEST_F(SettingsWatch, ScriptedWatchAWheelOverAboveItsLimitIsTold) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ClickButton(p, "ToolBtn");
        auto* pages = p.window.Windows().Find<QTabWidget>(ProgramSettingsPages::kWindowName);
        ASSERT_TRUE(pages && pages->isVisible());
        auto* spin = pages->findChild<QSpinBox*>("udWheelover");
        auto* edit = pages->findChild<QLineEdit*>("edWheelover");
        auto* limit = pages->findChild<QLabel*>("lbWheeloverLimit");
        ASSERT_TRUE(spin && edit && limit);
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(spin)) pages->setCurrentIndex(i);
        EXPECT_EQ(spin->maximum(), 100);
        // Keys to the control typed on, then wherever the page puts the focus.
        const auto type = [pages](QWidget& on, const QString& keys) {
            pages->activateWindow();
            on.setFocus(Qt::MouseFocusReason);
            for (const QChar c : keys) {
                QWidget* focus = QApplication::focusWidget();
                QWidget* to = focus && pages->isAncestorOf(focus) ? focus : &on;
                const int key = Qt::Key_0 + (c.unicode() - '0');
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
                QApplication::sendEvent(to, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
                QApplication::sendEvent(to, &release);
            }
        };
        struct Case {
            const char* where;
            QWidget* on;
        } cases[] = {{"the up-down", spin}, {"the edit", edit}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.where);
            // A value within the limit first: nothing to tell.
            edit->selectAll();
            type(*edit, "0");
            EXPECT_EQ(spin->value(), 0);
            EXPECT_FALSE(limit->isVisible());
            edit->selectAll();
            type(*c.on, "150");
            EXPECT_EQ(spin->value(), 100);
            EXPECT_EQ(static_cast<int>(p.context.records.settings.wolDist), 100);
            EXPECT_TRUE(limit->isVisible()) << "nothing says the limit";
            EXPECT_EQ(limit->text().toStdString(), "Wheel over at most 1.00 NM");
        }
        Grab(pages, "settings_wheel_over_limit");
        // A step of the up-down within the limit puts the word away.
        spin->stepBy(-1);
        EXPECT_EQ(spin->value(), 99);
        EXPECT_FALSE(limit->isVisible());
    });
}

}  // namespace
