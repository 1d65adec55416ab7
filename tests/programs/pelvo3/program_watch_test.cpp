// The whole program run in this process, as the executable runs it, on a
// fresh program folder, and used as an officer of the watch uses it: clicks
// on the chart and on the tool bars, the demo voyage replayed, the charts
// loaded, the window closed and the program started again.
#include <QAbstractButton>
#include <QComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QDateEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <set>
#include <algorithm>
#include <string>
#include <vector>
#include <utility>
#include <iterator>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "alerts/alarm_manager.h"
#include "chartinstall/chart_loader.h"
#include "chartinstall/ui/chart_loader_window.h"
#include "chart/manager/map_manager.h"
#include "alerts/ui/alert_list_window.h"
#include "alerts/ui/route_check_window.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/commands/safety_settings.h"
#include "mainwindow/commands/setup_page.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "mainwindow/main_window.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/loopback_sensor.h"
#include "display/zoom_steps.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/program_main.h"
#include "programs/pelvo3/watched_program.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/charts/program_chart_installer.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "userobjects/object_store.h"
#include "userobjects/records.h"
#include "programs/pelvo3/context/program_voyage_replay.h"
#include "programs/pelvo3/routes/program_monitor_window.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "support/picture_colours.h"
#include "reports/replay_record.h"
#include "routemonitor/route_alerts.h"
#include "routemonitor/ui/monitor_panel_window.h"
#include "sensors/ui/replay_dialog.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "programs/pelvo3/targets/program_targets.h"
#include "shell/globals.h"
#include "support/real_enc.h"
#include "support/sentence_builders.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"

using namespace pelvo3;
using runningprogram::Until;
using runningprogram::Wait;

namespace {

// A recorded day in the program's replay folder: from 10:00 the own ship
// runs up the route's first leg at 6 kn, and an AIS ship crosses ahead of it
// from starboard at 5 kn.
constexpr int kReplayYear = 2026, kReplayMonth = 12, kReplayDay = 2, kReplayFirstMinute = 10 * 60;
constexpr uint32_t kCrossingMmsi = 366123450;

void WriteReplayAlongFirstLeg(const std::filesystem::path& programFolder, const shell::R_typ& route) {
    const GeoPoint from{route.wp[0].lon, route.wp[0].lat}, to{route.wp[1].lon, route.wp[1].lat};
    double length = 0, bearing = 0;
    InvPosComputation(from, to, &length, &bearing);
    const double course = std::fmod(rad2deg(bearing) + 360, 360);
    const double right = bearing + M_PI / 2;
    std::vector<reports::ReplayRecord> records;
    auto record = [&records](int minute, uint32_t tag, const GeoPoint& at, double sog, double cog, uint16_t e) {
        reports::ReplayRecord r;
        r.minute = static_cast<uint16_t>(minute);
        r.tag = tag;
        r.a = at.lon;
        r.b = at.lat;
        r.c = reports::Tenths(sog);
        r.d = reports::Tenths(cog);
        r.e = e;
        records.push_back(r);
    };
    // The crossing ship's start: 0.3 NM to starboard of the leg's middle.
    GeoPoint middle{}, crossingStart{};
    DirPosComputation(from, &middle, bearing, length / 2);
    DirPosComputation(middle, &crossingStart, right, 0.3);
    const double crossingCourse = std::fmod(course + 270, 360);
    for (int m = 0; m < 30; ++m) {
        GeoPoint own{}, crossing{};
        DirPosComputation(from, &own, bearing, 0.05 * length + 0.1 * m);
        DirPosComputation(crossingStart, &crossing, deg2rad(crossingCourse), 5.0 / 60 * m);
        record(kReplayFirstMinute + m, reports::kReplayOwnShipTag, own, 6, course, reports::Tenths(course));
        record(kReplayFirstMinute + m, kCrossingMmsi, crossing, 5, crossingCourse,
               static_cast<uint16_t>(std::lround(crossingCourse)));
    }
    const std::filesystem::path file =
        reports::ReplayDayFile(programFolder, kReplayYear, kReplayMonth, kReplayDay);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const reports::ReplayRecord& r : records) {
        uint8_t bytes[reports::kReplayRecordBytes];
        reports::EncodeReplayRecord(r, bytes);
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
}

class ProgramWatch : public runningprogram::WatchedProgramTest {
protected:
    // The mouse over the chart: moved, pressed and released one by one, as a hand does.
    static void Mouse(RunningProgram& p, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
        QWidget& area = p.window.ChartArea();
        const QPointF local(at);
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
        QMouseEvent e(type, local, area.mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(&area, &e);
    }
    static void Drag(RunningProgram& p, QPoint from, QPoint to) {
        Mouse(p, QEvent::MouseMove, from);
        Mouse(p, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i) Mouse(p, QEvent::MouseMove, from + (to - from) * i / 10);
        Mouse(p, QEvent::MouseButtonRelease, to, Qt::LeftButton);
    }

    static GeoPoint Centre(RunningProgram& p) {
        const QWidget& area = p.window.ChartArea();
        GeoPoint g{};
        p.context.mainView->ToGeo(area.width() / 2, area.height() / 2, &g);
        return g;
    }

    // An AIS target under way, drawn well inside the chart.
    static int MovingAisTargetOnChart(RunningProgram& p) {
        const QRect inside = p.window.ChartArea().rect().adjusted(40, 40, -40, -40);
        for (int slot = 0; slot < shell::kAgedTargetSlots; ++slot) {
            const shell::Arpa_typ& t = p.context.records.targets[static_cast<std::size_t>(slot)];
            if (t.slotInUse == -1 || t.kind < 4 || t.kind > 7 || t.speed < 1) continue;
            if (inside.contains(t.screenX, t.screenY)) return slot;
        }
        return -1;
    }

};

// A click on a moving AIS target selects it in the target dialog; the chart
// neither zooms nor moves under the click.
TEST_F(ProgramWatch, AMovingAisTargetIsPickedByAClickAndTheChartStays) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        int slot = -1;
        chart::view::MapView& view = *p.context.mainView;
        // On a settled chart: the ship followed may move it in between.
        ASSERT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view) && (slot = MovingAisTargetOnChart(p)) >= 0; }))
            << p.window.statusBar()->currentMessage().toStdString();
        const shell::Arpa_typ& t = p.context.records.targets[static_cast<std::size_t>(slot)];
        const double scale = view.Scale();
        const GeoPoint centre = Centre(p);
        Click(p, QPoint(t.screenX, t.screenY));
        EXPECT_EQ(p.context.targets->dialog().selectedTarget, slot);
        EXPECT_TRUE(p.context.targets->DialogVisible());
        EXPECT_EQ(view.Scale(), scale);
        const GeoPoint after = Centre(p);
        EXPECT_EQ(after.lon, centre.lon);
        EXPECT_EQ(after.lat, centre.lat);
    });
}

// A zoom the mariner chose stays while the chart follows the ship.
TEST_F(ProgramWatch, AutoKeepsAManualZoom) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        ASSERT_TRUE(Until([&] { return p.context.records.ownShip.ownPositionValid; }));
        auto* zoomIn = p.window.findChild<QAbstractButton*>("ZoomInBtn");
        ASSERT_NE(zoomIn, nullptr);
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        zoomIn->click();
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        const double scale = view.Scale();
        Wait(12000);
        EXPECT_EQ(view.Scale(), scale);
    });
}

// The demo voyage's route is one the route check passes: no danger on any
// leg, no land in any lane, into the harbour.
TEST_F(ProgramWatch, TheDemoRoutePassesTheRouteCheck) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        alerts::ui::RouteCheckWindow* results = nullptr;
        ASSERT_TRUE(Until([&] {
            results = p.window.Windows().Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults);
            return results && results->isVisible() && !results->results().rows.empty();
        }, 90)) << p.window.statusBar()->currentMessage().toStdString();
        const alerts::RouteCheckResults& r = results->results();
        constexpr int32_t kLandArea = 71;
        for (const alerts::RouteCheckRecord& d : r.routeDangers1)
            ADD_FAILURE() << "danger of class " << d.objectClass << " on leg " << d.leg << ": " << d.valueText;
        for (const alerts::RouteCheckRecord& a : r.routeAreas1) EXPECT_NE(a.objectClass, kLandArea) << "leg " << a.leg;
        const shell::R_typ& route = p.context.records.primaryRoute;
        EXPECT_EQ(route.wp[route.count - 1].name, "Harbour");
        for (int i = 0; i < route.count; ++i) EXPECT_EQ(route.wp[i].legFlags & 0x03, 0) << "leg " << i;
    });
}

// The alert list shows what the alert box counts, however it is opened;
// in replay the ETA counts from the replayed clock the window shows.
TEST_F(ProgramWatch, TheAlertListAndTheEtaAgreeWithWhatTheWindowShows) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        alerts::AlarmManager* manager = p.context.alerts ? p.context.alerts->manager() : nullptr;
        ASSERT_NE(manager, nullptr);
        int alarms = 0, warnings = 0, cautions = 0;
        ASSERT_TRUE(Until([&] {
            manager->CountAlerts(&alarms, &warnings, &cautions);
            return alarms + warnings + cautions > 0;
        }));
        // Opened by the tool bar's command, not by the alert box.
        ASSERT_TRUE(p.window.Windows().Show(mainwindow::windowname::kAlertList));
        auto* list = p.window.Windows().Find<alerts::ui::AlertListWindow>(mainwindow::windowname::kAlertList);
        ASSERT_NE(list, nullptr);
        manager->CountAlerts(&alarms, &warnings, &cautions);
        EXPECT_EQ(list->model().RowCount() - 1, alarms + warnings + cautions);
        EXPECT_GE(list->model().RowCount() - 1, 1);

        ASSERT_TRUE(Until([&] {
            return p.routeMonitor.results().etaHours > 0 && p.context.reports->ReplayClockSeconds() > 0;
        }));
        const int64_t replayed = p.context.reports->ReplayClockSeconds();
        const routemonitor::MonitorResults& r = p.routeMonitor.results();
        // Within the replayed day, two minutes either way of replayed time + time to go.
        const double expected = static_cast<double>(replayed) + r.etaHours * 3600.0;
        EXPECT_NEAR(static_cast<double>(r.eta), expected, 180.0);
    });
}

// On the demo voyage's monitored route a click on the route panel shows
// its next form: the courses in large figures, the waypoint's information
// (the ETA box moves under it, 174 pixels down), then the rows again (the
// ETA box back at 28); each form carries the cycle's figures.
TEST_F(ProgramWatch, AClickOnTheRoutePanelShowsItsNextForm) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        routemonitor::ui::MonitorPanelWindow* panel = nullptr;
        ASSERT_TRUE(Until([&] {
            panel = p.window.findChild<routemonitor::ui::MonitorPanelWindow*>(ProgramMonitorWindow::kPanelName);
            return panel && panel->isVisible() && panel->shown().monitoring && !panel->shown().noPosition &&
                   !panel->shown().rows.empty();
        }, 90)) << p.window.statusBar()->currentMessage().toStdString();
        const auto text = [panel](const char* name) {
            const auto* label = panel->findChild<QLabel*>(name);
            return label ? label->text().toStdString() : std::string("(none)");
        };
        using routemonitor::RoutePanelForm;
        struct Step {
            RoutePanelForm form;
            int etaTop;
            const char* figure;  // a label of the form that the cycle fills
            const char* png;
        };
        const Step steps[] = {{RoutePanelForm::kLarge, 28, "txCTSX", "/route_panel_large.png"},
                              {RoutePanelForm::kInfo, 174, "txDTGY", "/route_panel_information.png"},
                              {RoutePanelForm::kRows, 28, nullptr, "/route_panel_rows.png"}};
        EXPECT_EQ(panel->etaBox()->y(), 28);
        QDir().mkpath(PELVO3_PNG_DIR);
        for (const Step& step : steps) {
            QWidget* title = panel->title();
            const QPointF at(title->width() / 2.0, title->height() / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, title->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(title, &press);
            EXPECT_EQ(panel->shownForm(), step.form) << step.png;
            EXPECT_TRUE(panel->form(step.form)->isVisible()) << step.png;
            EXPECT_EQ(panel->etaBox()->y(), step.etaTop) << step.png;
            // The next cycles fill the form shown.
            if (step.figure) {
                EXPECT_TRUE(Until([&] { return !text(step.figure).empty() && text(step.figure) != "---"; }, 10))
                    << step.figure << ": " << text(step.figure);
            }
            EXPECT_TRUE(panel->grab().save(QStringLiteral(PELVO3_PNG_DIR) + step.png));
        }
        EXPECT_EQ(text("txCTSY").size(), 3u) << text("txCTSY");
        // The panel is this window alone: the chart beside it shows no second copy.
        EXPECT_TRUE(p.window.grab().save(PELVO3_PNG_DIR "/route_panel_chart.png"));
    });
}

// The window starts over the whole screen, with or without a window
// manager to maximise it.
TEST_F(ProgramWatch, TheWindowCoversTheScreen) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        const QScreen* screen = p.window.screen();
        ASSERT_NE(screen, nullptr);
        const QRect available = screen->availableGeometry();
        EXPECT_TRUE(p.window.frameGeometry().contains(available))
            << p.window.frameGeometry().width() << "x" << p.window.frameGeometry().height();
    });
}

// The chart opens at the zoom step that holds the overview of the charts
// at its centre: over the demo set the approach chart (1:45 000) around the
// harbour chart gives step 8 (1:50 000). With the mini view following the
// main zoom the step is applied: the main chart takes the step's scale and
// the mini view its coupled step. With the mini view showing the look-ahead
// instead, the main chart keeps the overview and the mini view takes the
// look-ahead's step.
TEST_F(ProgramWatch, TheChartOpensAtTheZoomStepOfTheOverviewOfTheChartsAtItsCentre) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        display::ZoomControl& zoom = p.context.display->Zoom();
        ASSERT_TRUE(zoom.MiniMapFollowsZoom) << "the program's mini view follows the main zoom";
        EXPECT_EQ(zoom.ZoomStep, 8);
        EXPECT_TRUE(Until([&] { return std::fabs(view.Scale() - 50000) < 1; }, 20)) << view.Scale();
        EXPECT_EQ(zoom.MiniZoomStep, display::MiniZoomStepOf(8));
        chart::view::MapView* mini = p.context.display->MiniView();
        if (mini) {
            const double coupled = display::ZoomStepScales[static_cast<std::size_t>(display::MiniZoomStepOf(8))];
            EXPECT_TRUE(Until([&] { return std::fabs(mini->Scale() - coupled) < 1; }, 20)) << mini->Scale();
        }
        const GeoPoint centre = view.Centre();

        // The other branch, the step run again in the running program: a
        // look-ahead of 15 min. whose mini step differs from the coupled one.
        zoom.MiniMapFollowsZoom = false;
        p.context.records.settings.safeFwd = 11;
        const int lookAheadStep = mainwindow::safetysettings::LookAheadAt(11).miniZoomStep;
        ASSERT_NE(lookAheadStep, display::MiniZoomStepOf(8));
        p.cycles.ShowChartsAtStart();
        EXPECT_TRUE(Until([&] { return std::fabs(view.Scale() - 45000) < 1; }, 20)) << view.Scale();
        EXPECT_EQ(zoom.ZoomStep, 8);
        EXPECT_EQ(zoom.MiniZoomStep, lookAheadStep);
        if (mini) {
            const double ahead = display::ZoomStepScales[static_cast<std::size_t>(lookAheadStep)];
            EXPECT_TRUE(Until([&] { return std::fabs(mini->Scale() - ahead) < 1; }, 20)) << mini->Scale();
        }
        EXPECT_NEAR(view.Centre().lat, centre.lat, 1e-6);
        EXPECT_NEAR(view.Centre().lon, centre.lon, 1e-6);
        zoom.MiniMapFollowsZoom = true;
    });
}

// Reads the splash's progress line each time it is drawn.
class SplashTexts : public QObject {
public:
    std::vector<std::string> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) {
            auto* label = watched->objectName() == QLatin1String("txInfo") ? qobject_cast<QLabel*>(watched) : nullptr;
            if (!label && watched->objectName() == QLatin1String("frmSplash"))
                label = watched->findChild<QLabel*>("txInfo");
            if (label) {
                const std::string text = label->text().toStdString();
                if (seen.empty() || seen.back() != text) seen.push_back(text);
            }
        }
        return false;
    }
};

// The splash tells the start's stages in their order, the last one as the
// window is maximised, and closes then.
TEST_F(ProgramWatch, TheSplashTellsTheStartsStagesInOrder) {
    SplashTexts texts;
    qApp->installEventFilter(&texts);
    Run(
        false,
        [](RunningProgram& p) {
            ASSERT_TRUE(Started(p));
            QWidget* splash = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("frmSplash")) splash = top;
            ASSERT_NE(splash, nullptr);
            EXPECT_TRUE(Until([&] { return !splash->isVisible(); }, 20)) << "the splash stayed";
        },
        true);
    qApp->removeEventFilter(&texts);
    const std::vector<std::string> stages = {"Load initials", "Daylight",    "System Ready",
                                             "Charts Ready",  "All Created", "Maximize"};
    std::vector<std::string> seen;
    for (const std::string& text : texts.seen)
        if (std::find(stages.begin(), stages.end(), text) != stages.end()) seen.push_back(text);
    EXPECT_EQ(seen, stages) << "all seen: " << ::testing::PrintToString(texts.seen);
}

// The demo voyage's replay from the start is in replay mode as one the
// mariner starts: the alert manager's (the alert box's "Replay !"), the
// sensor input's (live input is not taken), and the DR panel is hidden.
TEST_F(ProgramWatch, TheDemoVoyagesReplayFromTheStartIsInReplayMode) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        alerts::AlarmManager* manager = p.context.alerts ? p.context.alerts->manager() : nullptr;
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(p.context.records.inputFlags.replayMode);
        EXPECT_TRUE(manager->ReplayMode());
        EXPECT_FALSE(p.window.WindowControls().IsVisible("pnDR"));
    });
}

// On a 1920 x 1080 screen the vertical tool bar is in use and the buttons
// a watch needs show on it, none behind its overflow. It skips on a smaller
// screen; ctest runs it again on a 1920 x 1080 one (see the CMake list).
TEST_F(ProgramWatch, TheToolBarsFitA1920PixelScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->geometry().width() < 1920 || screen->geometry().height() < 1080)
        GTEST_SKIP() << "the screen is smaller than 1920 x 1080";
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        Wait(1500);
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(p.window.grab().save(PELVO3_PNG_DIR "/watch_1920.png"));
        // The wide screen takes the vertical tool bar.
        auto* side = p.window.findChild<QToolBar*>("ToolBar2");
        ASSERT_TRUE(side && side->isVisible());
        for (const char* name :
             {"ToolBtn2", "RouteBtn2", "AisBtn2", "ExitBtn2", "Daylight2", "DispMode2", "btnPosition2", "CalcBtn2"}) {
            auto* b = side->findChild<QWidget*>(name);
            EXPECT_TRUE(b && b->isVisible()) << name;
        }
        // The side bar's palette list sets the scheme as the top bar's does.
        if (auto* palette = side->findChild<QComboBox*>("Daylight2")) {
            palette->setCurrentIndex(2);
            emit palette->activated(2);
            EXPECT_TRUE(Until([&] { return p.context.records.settings.colourScheme == 2; }, 10));
        }
        // No bar runs into its overflow: every item shows on it.
        for (QToolBar* bar : p.window.findChildren<QToolBar*>()) {
            if (!bar->isVisible()) continue;
            std::string hidden;
            for (QAction* a : bar->actions()) {
                QWidget* w = bar->widgetForAction(a);
                if (a->isVisible() && w && !w->isVisible())
                    hidden += " " + (w->objectName().isEmpty() ? a->text() : w->objectName()).toStdString();
            }
            auto* overflow = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
            EXPECT_TRUE(!overflow || !overflow->isVisible()) << bar->objectName().toStdString() << ":" << hidden;
            EXPECT_EQ(hidden, "") << bar->objectName().toStdString();
        }
    });
}

// Nothing moves under the pointer on a 1920 x 1080 screen: the settings
// pages show where they stay, the route bar opens over the chart without
// pushing the side bar or the chart down, and the chart loader closes
// without a window manager's frame, by Escape or by its own Close.
TEST_F(ProgramWatch, ScriptedWatchTheLayoutStaysStillUnderThePointer) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->geometry().width() < 1920 || screen->geometry().height() < 1080)
        GTEST_SKIP() << "the screen is smaller than 1920 x 1080";
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        Wait(1500);
        auto* side = p.window.findChild<QToolBar*>("ToolBar2");
        ASSERT_TRUE(side && side->isVisible());
        auto sideButton = [side](const char* name) { return side->findChild<QAbstractButton*>(name); };
        const QWidget& chart = p.window.ChartArea();
        auto chartOnScreen = [&chart] { return QRect(chart.mapToGlobal(QPoint(0, 0)), chart.size()); };
        const QRect chartAtStart = chartOnScreen();
        const QPoint sideAtStart = side->mapToGlobal(QPoint(0, 0));
        QDir().mkpath(PELVO3_PNG_DIR);

        // The settings pages, from the side bar's Tools: where they first show
        // is where they stay (past the five-second keeping of windows), on the
        // chart and clear of the side bar.
        QAbstractButton* tools = sideButton("ToolBtn2");
        ASSERT_NE(tools, nullptr);
        tools->click();
        QWidget* pages = p.window.Windows().Find("ToolDlg");
        ASSERT_TRUE(pages && pages->isVisible());
        const QRect shown = pages->frameGeometry();
        EXPECT_TRUE(chartAtStart.contains(shown.topLeft())) << shown.x() << "," << shown.y();
        EXPECT_GE(shown.left(), sideAtStart.x() + side->width());
        Wait(5600);
        EXPECT_EQ(pages->frameGeometry(), shown);

        // "Load Charts" on the Setup page: the loader closes by Escape, as a
        // dialog does, and opened again by its own Close.
        auto* tabs = qobject_cast<QTabWidget*>(pages);
        ASSERT_NE(tabs, nullptr);
        QComboBox* menu = nullptr;
        for (int i = 0; i < tabs->count() && !menu; ++i)
            if ((menu = tabs->widget(i)->findChild<QComboBox*>("cmbSetup"))) tabs->setCurrentIndex(i);
        ASSERT_NE(menu, nullptr);
        auto loadCharts = [&] {
            const int index = static_cast<int>(mainwindow::SetupMenuEntry::kLoadCharts);
            menu->setCurrentIndex(index);
            emit menu->activated(index);
            return p.chartInstaller.Window() && Until([&] { return p.chartInstaller.Window()->isVisible(); }, 5);
        };
        ASSERT_TRUE(loadCharts());
        chartinstall::ChartLoaderWindow* loader = p.chartInstaller.Window();
        loader->grab().save(PELVO3_PNG_DIR "/watch_loader_close.png");
        QWidget* keys = QApplication::focusWidget() && loader->isAncestorOf(QApplication::focusWidget())
                            ? QApplication::focusWidget()
                            : loader;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(keys, &escape);
        EXPECT_TRUE(Until([&] { return !loader->isVisible(); }, 2)) << "Escape left the loader open";
        ASSERT_TRUE(loadCharts());
        auto* close = loader->findChild<QPushButton*>("btnClose");
        ASSERT_TRUE(close && close->isVisible());
        close->click();
        EXPECT_TRUE(Until([&] { return !loader->isVisible(); }, 2)) << "Close left the loader open";
        tools->click();
        ASSERT_TRUE(Until([&] { return !pages->isVisible(); }, 5));

        // The route bar, from the side bar's Route: upright over the chart's
        // left edge; the side bar and the chart stay where they were.
        QAbstractButton* route = sideButton("RouteBtn2");
        ASSERT_NE(route, nullptr);
        route->click();
        auto* bar = p.window.findChild<QToolBar*>("RouteBar");
        ASSERT_TRUE(bar && Until([&] { return bar->isVisible(); }, 5));
        const QPoint barShownAt = bar->mapToGlobal(QPoint(0, 0));
        Wait(500);
        EXPECT_EQ(side->mapToGlobal(QPoint(0, 0)), sideAtStart);
        EXPECT_EQ(chartOnScreen(), chartAtStart);
        EXPECT_EQ(bar->mapToGlobal(QPoint(0, 0)), barShownAt) << "the route bar moved after it opened";
        EXPECT_GE(barShownAt.x(), sideAtStart.x() + side->width());
        EXPECT_TRUE(chartAtStart.intersects(QRect(barShownAt, bar->size())));
        EXPECT_GT(bar->height(), bar->width()) << "the route bar stands upright along the chart's edge";
        for (QAction* a : bar->actions()) {
            QWidget* w = bar->widgetForAction(a);
            if (a->isVisible() && w) {
                EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString() << " cut off";
            }
        }
        EXPECT_TRUE(p.window.grab().save(PELVO3_PNG_DIR "/watch_route_bar_1920.png"));
    });
}

// Every window of the program that the mariner opens is reached from the
// main window's own controls: a tool bar or panel button, or an entry of the
// Setup page's menu (the settings pages open from the horizontal bar's
// Tools). The rest open from the chart or from another window.
TEST_F(ProgramWatch, EachWindowOpensFromTheMainWindowsControls) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        // A question a click brings up is answered by closing it, so the walk goes on.
        std::string questions;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&questions] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                questions += " " + modal->windowTitle().toStdString();
                modal->close();
            }
        });
        closer.start(50);
        mainwindow::WindowRegistry& windows = p.window.Windows();
        auto shown = [&windows](const char* name) {
            const QWidget* w = windows.Find(name);
            return w && w->isVisible();
        };
        auto button = [&p](const char* name) {
            // The horizontal bar's own, not a side-bar twin.
            for (QAbstractButton* b : p.window.findChildren<QAbstractButton*>(name))
                if (!b->parentWidget() || b->parentWidget()->objectName() != "ToolBar2") return b;
            return static_cast<QAbstractButton*>(nullptr);
        };
        const struct {
            const char* control;
            const char* window;
        } clicks[] = {
            {"btnAlarmList", mainwindow::windowname::kAlertList},
            {"btnRouteCheck", mainwindow::windowname::kDangerResults},
            {"btnSensorStatus", mainwindow::windowname::kSensorStatus},
            {"btnNetwork", mainwindow::windowname::kNetworkUtilities},
            {"btnTide", mainwindow::windowname::kTotalTide},
            {"btnChartSettings", "pnCSMain"},
            {"btnChartMore", mainwindow::windowname::kViewGroups},
            {"btnLegend", mainwindow::windowname::kLegend},
            {"btnSupData", mainwindow::windowname::kSupplementary},
            {"DefBtn", mainwindow::windowname::kDefaults},
            {"btnInt1Dic", mainwindow::windowname::kObjectClasses},
            {"btnDangerHighlight", mainwindow::windowname::kDangerHighlights},
            {"TrackBtn", mainwindow::windowname::kPastTracks},
            {"SymbolBtn", mainwindow::windowname::kMarinerObjects},
            {"ToolBtn", "ToolDlg"},
            {"btn12hENC", mainwindow::windowname::kTextViewer},
            {"btnEncUpdateStatus", mainwindow::windowname::kReport},
            {"btnReplay", mainwindow::windowname::kReplay},
            {"btnSecSyncLog", "MSecSyncLogDlg"},
            {"CalcBtn", "MarCalc"},
            {"btnScreenshots", "ScreenDlg"},
            {"btnAisDb", mainwindow::windowname::kAisDatabase},
        };
        for (const auto& row : clicks) {
            QAbstractButton* b = button(row.control);
            ASSERT_NE(b, nullptr) << row.control;
            EXPECT_FALSE(shown(row.window)) << row.window;
            b->click();
            EXPECT_TRUE(Until([&] { return shown(row.window); }, 5)) << row.control << " -> " << row.window;
            // Its second click (or the window's own close) puts it away again.
            if (b->isCheckable() && b->isChecked()) b->click();
            windows.HideAll();
            Wait(100);
        }

        // The settings pages from the horizontal bar's Tools, on their Setup tab.
        QAbstractButton* tools = button("ToolBtn");
        ASSERT_NE(tools, nullptr);
        tools->click();
        ASSERT_TRUE(Until([&] { return shown("ToolDlg"); }, 5));
        auto* pages = qobject_cast<QTabWidget*>(windows.Find("ToolDlg"));
        ASSERT_NE(pages, nullptr);
        int setupTab = -1;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->findChild<QComboBox*>("cmbSetup")) setupTab = i;
        ASSERT_GE(setupTab, 0) << "no Setup page";
        pages->setCurrentIndex(setupTab);
        auto* menu = pages->widget(setupTab)->findChild<QComboBox*>("cmbSetup");
        const struct {
            mainwindow::SetupMenuEntry entry;
            const char* window;
        } entries[] = {
            {mainwindow::SetupMenuEntry::kChartCatalogue, mainwindow::windowname::kChartCatalogue},
            {mainwindow::SetupMenuEntry::kManualUpdates, mainwindow::windowname::kManualUpdate},
            {mainwindow::SetupMenuEntry::kChartUpdates, mainwindow::windowname::kKernelUpdates},
            {mainwindow::SetupMenuEntry::kEncStatus, mainwindow::windowname::kReport},
        };
        for (const auto& row : entries) {
            const int index = static_cast<int>(row.entry);
            ASSERT_LT(index, menu->count());
            menu->setCurrentIndex(index);
            emit menu->activated(index);
            EXPECT_TRUE(Until([&] { return shown(row.window); }, 5)) << menu->itemText(index).toStdString();
            windows.Hide(row.window);
        }
        // Each registered window is in a table above or opens from the chart
        // or from another window, as named here.
        std::set<std::string> reached;
        for (const auto& row : clicks) reached.insert(row.window);
        for (const auto& row : entries) reached.insert(row.window);
        for (const char* name : {
                 "APForm",              // the autopilot panel, with track control
                 "BrgList",             // the right button on Bearing
                 "DlgCopy",             // the Data page's replace question
                 "TAisListDlg",         // the right button on Ais
                 "TCM93Inspector", "TQueryDlg", "TObjPicView", "TPiracyInfo", "TTideWin",
                 "TDlgZoc",             // the chart's query and picks
                 "TCRoutesDlg", "TDbObj", "TSarDlg", "TWpDlg", "TListDlg",  // the route and line bars
                 "TEtaList",            // the route-monitoring panel's ETA row
                 "TRadarDlg",           // the Setup menu, in service mode only
                 "DockingForm",         // "Conning" (which a screen below 1280 pixels hides) and the key '5'
             })
            reached.insert(name);
        for (const std::string& name : windows.Names()) EXPECT_TRUE(reached.count(name)) << name << " has no way in";

        // "Load Charts": the chart loader.
        menu->setCurrentIndex(static_cast<int>(mainwindow::SetupMenuEntry::kLoadCharts));
        emit menu->activated(static_cast<int>(mainwindow::SetupMenuEntry::kLoadCharts));
        ASSERT_NE(p.chartInstaller.Window(), nullptr);
        EXPECT_TRUE(Until([&] { return p.chartInstaller.Window()->isVisible(); }, 5));
        p.chartInstaller.Window()->hide();
    });
}

// A watch from a fresh program folder: the two real ENC sets loaded through
// the chart loader, Annapolis drawn, a route drawn and kept, night and a
// display category chosen; after a restart all of it is back.
TEST_F(ProgramWatch, ScriptedWatch) {
    for (const char* set : {"US4MD81M", "US5MD1MC"})
        if (testsupport::RealEncCell(set).empty()) GTEST_SKIP() << testsupport::RealEncMissing(set);
    constexpr int32_t kMmsi = 219000002;
    // The bridge's GPS on TCP input 1 (position 1 from its GGA, course and
    // speed 1 from its VTG), a loopback server here.
    LoopbackSensor gps;
    ASSERT_GT(gps.port(), 0);
    ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR,
                                 {{"NmeaPort", "sensor_port_1=13\nsensor_id_1=1\nsensor_port_3=13\nsensor_id_3=10\n"
                                               "tcp_adr_1=127.0.0.1\ntcp_port_1=" +
                                                   std::to_string(gps.port()) + "\n"}}));
    std::string told;
    int32_t routeId = 0;
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        // No course or speed has come yet: the panel has no figure for them.
        Wait(1200);
        EXPECT_EQ(p.window.WindowControls().Text("txCOG"), "---    ");
        EXPECT_EQ(p.window.WindowControls().Text("txSOG"), "---");
        // The ship's MMSI, as the Boat/TGT page sets it: from now on settings are kept.
        p.context.records.settings.mmsi = kMmsi;

        // Both sets through the loader, as the mariner picks each folder and loads it.
        ASSERT_NO_FATAL_FAILURE(LoadRealEncSets(p, {"US4MD81M", "US5MD1MC"}, told));
        chart::manager::MapManager* charts = p.context.chartManager;
        ASSERT_NE(charts, nullptr);
        ASSERT_TRUE(Until([&] { return charts->HasBase("(S57)"); })) << told;

        // Annapolis harbour on the main chart, drawn from the loaded cells.
        chart::view::MapView& view = *p.context.mainView;
        p.interaction.SetButtonDown("AutoBtn", false);
        ASSERT_TRUE(view.SetCentre(GeoPoint{deg2nrm(-76.4800), deg2nrm(38.9750)}));
        view.SetScale(20000);
        ASSERT_TRUE(testsupport::WaitForChartIdle(view, [] { QApplication::processEvents(); }));
        std::vector<chart::view::TMapViewScaleLevel> bands;
        ASSERT_TRUE(view.GetChartBandsAt(&bands, 0, nullptr));
        bool drawn = false;
        for (const auto& b : bands) drawn = drawn || b.hasData;
        EXPECT_TRUE(drawn);
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(p.window.grab().save(PELVO3_PNG_DIR "/watch_annapolis.png"));

        // A route drawn on the chart and ended with the right button: it is stored.
        auto click = [&p](const char* name) {
            auto* b = p.window.findChild<QAbstractButton*>(name);
            ASSERT_NE(b, nullptr) << name;
            b->click();
        };
        click("RouteBtn");
        click("btnDrawRt");
        const QSize area = p.window.ChartArea().size();
        Click(p, QPoint(area.width() / 3, area.height() / 2));
        Click(p, QPoint(area.width() / 2, area.height() / 2 - 40));
        Click(p, QPoint(2 * area.width() / 3, area.height() / 2));
        Click(p, QPoint(2 * area.width() / 3, area.height() / 2), Qt::RightButton);
        const shell::R_typ& route = *p.context.records.editedRoute;
        EXPECT_EQ(route.count, 3);
        routeId = route.routeId;
        EXPECT_NE(routeId, 0);
        ASSERT_EQ(&route, &p.context.records.primaryRoute);

        // With the route-activation setting off a drawn route waits for "Activate".
        Wait(500);
        EXPECT_FALSE(p.routeMonitor.state().monitoring);

        // A recorded day played through the replay window gives the position.
        WriteReplayAlongFirstLeg(home.path(), route);
        click("btnReplay");
        auto* replay = p.window.Windows().Find<sensors::ui::ReplayDialog>(mainwindow::windowname::kReplay);
        ASSERT_TRUE(replay && replay->isVisible());
        auto* day = replay->findChild<QDateEdit*>();
        ASSERT_NE(day, nullptr);
        day->setDate(QDate(kReplayYear, kReplayMonth, kReplayDay));
        replay->timeEdit()->setTime(QTime(kReplayFirstMinute / 60, kReplayFirstMinute % 60));
        replay->speedBar()->setValue(replay->speedBar()->maximum());
        replay->showButton()->click();
        ASSERT_TRUE(replay->startButton()->isEnabled());
        replay->startButton()->click();
        ASSERT_TRUE(Until([&] { return p.context.records.ownShip.ownPositionValid; }, 30));

        // "Activate" on the route bar: the first leg monitored, on track, with figures.
        click("btnActivate");
        routemonitor::ui::MonitorPanelWindow* panel = nullptr;
        ASSERT_TRUE(Until([&] {
            panel = p.window.findChild<routemonitor::ui::MonitorPanelWindow*>(ProgramMonitorWindow::kPanelName);
            return panel && panel->isVisible() && panel->shown().monitoring && !panel->shown().noPosition &&
                   !panel->shown().rows.empty();
        }, 30));
        EXPECT_EQ(p.routeMonitor.state().fromWaypoint, 1);
        EXPECT_FALSE(panel->shown().offTrack);
        EXPECT_LT(std::abs(p.routeMonitor.results().crossTrack), 0.05);
        ASSERT_FALSE(panel->shown().rows.empty());
        EXPECT_EQ(panel->shown().rows[0].caption, "XTE");
        EXPECT_EQ(panel->shown().rows[0].value, "0 m");

        // The crossing ship picked on the chart (the route bar stays: closing it ends monitoring).
        int slot = -1;
        ASSERT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view) && (slot = MovingAisTargetOnChart(p)) >= 0; }, 30));
        {
            const shell::Arpa_typ& t = p.context.records.targets[static_cast<std::size_t>(slot)];
            Click(p, QPoint(t.screenX, t.screenY));
        }
        EXPECT_EQ(p.context.targets->dialog().selectedTarget, slot);
        EXPECT_TRUE(p.context.targets->DialogVisible());

        // The replay ends; the replay window goes with it.
        click("btnReplay");
        EXPECT_FALSE(replay->isVisible());
        {
            // The clock leaves the replayed day at once: the ship goes on in the computer's time.
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            char today[32];
            std::snprintf(today, sizeof today, "%02d.%02d.%02d", local.tm_mday, local.tm_mon + 1, local.tm_year % 100);
            EXPECT_EQ(p.window.WindowControls().Text("TimeDateLabel"), today);
            EXPECT_LT(p.context.reports->ReplayClockSeconds(), 0);
        }

        // Live again: the GPS on the loopback puts the ship half a mile to
        // port of the first leg; the route is still monitored and the
        // off-track alarm comes up in the alert list.
        alerts::AlarmManager* manager = p.context.alerts ? p.context.alerts->manager() : nullptr;
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(Until([&] { return gps.TryAccept(0); }, 30)) << "the GPS input never connected";
        double fixCourse = 0;
        {
            const GeoPoint from{route.wp[0].lon, route.wp[0].lat}, to{route.wp[1].lon, route.wp[1].lat};
            double length = 0, bearing = 0;
            InvPosComputation(from, to, &length, &bearing);
            GeoPoint middle{}, off{};
            DirPosComputation(from, &middle, bearing, length / 2);
            DirPosComputation(middle, &off, bearing - M_PI / 2, 0.5);
            fixCourse = std::fmod(rad2deg(bearing) + 360, 360);
            const std::string fix = GpsFix(off, fixCourse, 6);
            auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
            int sent = 0;
            ASSERT_TRUE(Until([&] {
                if (std::chrono::steady_clock::now() - last >= std::chrono::milliseconds(500) && sent < 60) {
                    gps.Send(fix);
                    ++sent;
                    last = std::chrono::steady_clock::now();
                }
                return manager->HasUnacknowledged(routemonitor::alertcode::kOffTrack);
            }, 30)) << "sent " << sent << " fixes; XTE " << p.routeMonitor.results().crossTrack;
        }
        EXPECT_TRUE(p.routeMonitor.state().monitoring);
        EXPECT_TRUE(p.routeMonitor.state().offTrackAlert);
        // The fixes' VTG is the ship's course and speed on the panel.
        EXPECT_TRUE(Until([&] { return p.window.WindowControls().Text("txSOG") == "6.0"; }, 10))
            << p.window.WindowControls().Text("txSOG");
        {
            char course[16];
            std::snprintf(course, sizeof course, "%05.1f", std::round(fixCourse * 10) / 10);
            EXPECT_EQ(p.window.WindowControls().Text("txCOG").substr(0, 5), course);
        }
        ASSERT_TRUE(p.window.Windows().Show(mainwindow::windowname::kAlertList));
        auto* list = p.window.Windows().Find<alerts::ui::AlertListWindow>(mainwindow::windowname::kAlertList);
        ASSERT_TRUE(list && list->isVisible());
        auto offTrackRow = [&list]() {
            for (int row = 1; row < list->model().RowCount(); ++row) {
                const alerts::TAlarm* a = list->model().AlertAt(row);
                if (a && a->code == routemonitor::alertcode::kOffTrack) return row;
            }
            return 0;
        };
        ASSERT_TRUE(Until([&] { return offTrackRow() > 0; }, 10));
        EXPECT_EQ(list->model().Cell(offTrackRow(), 1), "Vessel OFF TRACK");
        EXPECT_EQ(list->model().Colour(offTrackRow()), alerts::AlertRowColour::UnacknowledgedAlarm);

        // The alert box's acknowledge, pressed as often as alerts wait before it.
        auto* ack = p.window.findChild<QAbstractButton*>("btnAlert");
        ASSERT_NE(ack, nullptr);
        ASSERT_TRUE(Until([&] { return ack->isEnabled(); }, 10));
        for (int press = 0; press < 10 && manager->HasUnacknowledged(routemonitor::alertcode::kOffTrack); ++press) {
            ack->click();
            Wait(200);
        }
        EXPECT_FALSE(manager->HasUnacknowledged(routemonitor::alertcode::kOffTrack));
        ASSERT_TRUE(Until([&] {
            const int row = offTrackRow();
            return row > 0 && list->model().Colour(row) == alerts::AlertRowColour::AcknowledgedAlarm;
        }, 10));
        EXPECT_TRUE(p.routeMonitor.state().offTrackAlert);

        // Night, and the base display.
        auto* daylight = p.window.findChild<QComboBox*>("Daylight");
        ASSERT_NE(daylight, nullptr);
        daylight->setCurrentIndex(2);
        ASSERT_TRUE(Until([&] { return p.context.records.settings.colourScheme == 2; }));
        click("rbBase");
        ASSERT_TRUE(Until([&] { return p.context.display->Configs().CurrentMode() == 0; }));
        Wait(1500);
        EXPECT_TRUE(p.window.grab().save(PELVO3_PNG_DIR "/watch_night.png"));
    });
    ForgetProcessState();
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_EQ(p.context.records.settings.mmsi, kMmsi);
        EXPECT_EQ(p.context.records.settings.colourScheme, 2);
        EXPECT_EQ(p.context.display->Configs().CurrentMode(), 0);
        ASSERT_NE(p.context.chartManager, nullptr);
        EXPECT_TRUE(p.context.chartManager->HasBase("(S57)"));
        userobjects::TDbObj* store = p.context.userObjects ? p.context.userObjects->store() : nullptr;
        ASSERT_NE(store, nullptr);
        userobjects::ObjectRecord rec;
        EXPECT_EQ(store->ReadObject(userobjects::kRoute, routeId, &rec), 0) << "route " << routeId;
    });
}

// A waypoint dragged on the chart while the route is changed is kept where
// it shows: by OK, and by a right click that puts it down there, which
// leaves the chart as it is.
TEST_F(ProgramWatch, ScriptedWatchKeepsAWaypointMovedOnTheChart) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        Wait(1500);  // the window has its size
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        DrawRoute(p);
        const shell::R_typ& route = p.context.records.primaryRoute;
        ASSERT_EQ(route.count, 3);
        ASSERT_EQ(route.mode, 1);
        const double scale = view.Scale();
        const GeoPoint centre = Centre(p);
        const auto shownAt = [&route](int i) { return QPoint(route.wp[i].screenX, route.wp[i].screenY); };
        const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };

        // Change, waypoint 2 dragged 60 pixels down, OK.
        ClickButton(p, "btnChangeRt");
        ASSERT_EQ(route.mode, 3);
        const QPoint first = shownAt(1) + QPoint(0, 60);
        Drag(p, shownAt(1), first);
        EXPECT_EQ(shownAt(1), first);
        ClickButton(p, "btnRtOk");
        Wait(300);
        EXPECT_EQ(route.mode, 1);
        EXPECT_TRUE(near(shownAt(1), first)) << shownAt(1).x() << "," << shownAt(1).y();

        // Change again, dragged 50 pixels right, put down by the right button: the chart stays.
        ClickButton(p, "btnChangeRt");
        ASSERT_EQ(route.mode, 3);
        const QPoint second = shownAt(1) + QPoint(50, 0);
        Drag(p, shownAt(1), second);
        Click(p, second, Qt::RightButton);
        EXPECT_EQ(view.Scale(), scale);
        EXPECT_EQ(Centre(p).lon, centre.lon);
        EXPECT_EQ(Centre(p).lat, centre.lat);
        EXPECT_EQ(route.count, 3);
        ClickButton(p, "btnRtOk");
        Wait(300);
        EXPECT_EQ(route.mode, 1);
        EXPECT_TRUE(near(shownAt(1), second)) << shownAt(1).x() << "," << shownAt(1).y();
        // And it is the stored route.
        userobjects::TDbObj* store = p.context.userObjects ? p.context.userObjects->store() : nullptr;
        ASSERT_NE(store, nullptr);
        const std::vector<userobjects::PointRecord> points = store->Points(route.routeId);
        ASSERT_EQ(points.size(), 3u);
        EXPECT_NEAR(points[1].lat / 600000.0, nrm2deg(route.wp[1].lat), 1e-4);
        EXPECT_NEAR(points[1].lon / 600000.0, nrm2deg(route.wp[1].lon), 1e-4);
    });
}

// What a plain click does in each mode: with Query down it picks the chart
// objects and the chart stays; with nothing down it zooms in a step about
// the click (the chart's default click).
TEST_F(ProgramWatch, ScriptedWatchAQueryPickKeepsTheChartStill) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        Wait(1500);  // the window has its size
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        const QSize area = p.window.ChartArea().size();
        ClickButton(p, "QueryBtn");
        const double scale = view.Scale();
        const GeoPoint centre = Centre(p);
        for (const QPoint at : {QPoint(area.width() / 3, area.height() / 3), QPoint(area.width() / 2, area.height() / 2),
                                QPoint(2 * area.width() / 3, 2 * area.height() / 3)}) {
            Click(p, at);
            ASSERT_TRUE(testsupport::WaitForChartIdle(view));
            EXPECT_EQ(view.Scale(), scale);
            EXPECT_EQ(Centre(p).lon, centre.lon);
            EXPECT_EQ(Centre(p).lat, centre.lat);
        }
        const QWidget* report = p.window.Windows().Find(mainwindow::windowname::kObjectInspector);
        EXPECT_TRUE(report && report->isVisible());
        // The right button ends the query; a plain click zooms in again.
        Click(p, QPoint(area.width() / 2, area.height() / 2), Qt::RightButton);
        EXPECT_FALSE(p.window.WindowControls().IsChecked("QueryBtn"));
        Click(p, QPoint(area.width() / 2, area.height() / 2));
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        EXPECT_LT(view.Scale(), scale);
    });
}

// "Value descriptions" in the chart's pick report stays as the mariner left
// it: on at the next pick and at the first pick after a restart (each new
// report window came with it off).
TEST_F(ProgramWatch, ScriptedWatchValueDescriptionsStayAsTheMarinerLeftThem) {
    ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR, {{"ShipData", "mmsi=257123450\n"}}));
    const auto pick = [](RunningProgram& p) -> QAbstractButton* {
        chart::view::MapView& view = *p.context.mainView;
        Wait(1500);  // the window has its size
        EXPECT_TRUE(testsupport::WaitForChartIdle(view));
        const QSize area = p.window.ChartArea().size();
        if (!p.window.WindowControls().IsChecked("QueryBtn")) ClickButton(p, "QueryBtn");
        Click(p, QPoint(area.width() / 2, area.height() / 2));
        QWidget* report = p.window.Windows().Find(mainwindow::windowname::kObjectInspector);
        if (!report || !report->isVisible()) return nullptr;
        return report->findChild<QAbstractButton*>("sbValDescript");
    };
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        QAbstractButton* descriptions = pick(p);
        ASSERT_NE(descriptions, nullptr) << "no pick report";
        EXPECT_FALSE(descriptions->isChecked());
        descriptions->click();
        ASSERT_TRUE(descriptions->isChecked());
        descriptions->window()->close();
        descriptions = pick(p);
        ASSERT_NE(descriptions, nullptr);
        EXPECT_TRUE(descriptions->isChecked()) << "off again at the next pick";
        Wait(2500);  // a second's save has run
    });
    ForgetProcessState();
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        QAbstractButton* descriptions = pick(p);
        ASSERT_NE(descriptions, nullptr) << "no pick report";
        EXPECT_TRUE(descriptions->isChecked()) << "off again after a restart";
    });
}

// Night chosen on the palette list reaches the alert list already open, and
// comes back whole at the next start: the lists, the chart and the window's
// colours.
TEST_F(ProgramWatch, ScriptedWatchRestoresTheColourSchemeAtStart) {
    ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR, {{"ShipData", "mmsi=257123450\n"}}));
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        // The alert list, opened by day, turns to night with the rest.
        ClickButton(p, "btnAlarmList");
        QWidget* list = p.window.Windows().Find(mainwindow::windowname::kAlertList);
        ASSERT_TRUE(list && list->isVisible());
        auto* grid = list->findChild<QTableWidget*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_GT(grid->palette().color(QPalette::Base).lightness(), 150);
        auto* daylight = p.window.findChild<QComboBox*>("Daylight");
        ASSERT_NE(daylight, nullptr);
        daylight->setCurrentIndex(2);
        ASSERT_TRUE(Until([&] { return p.context.records.settings.colourScheme == 2; }));
        EXPECT_TRUE(Until([&] { return grid->palette().color(QPalette::Base).lightness() < 100; }, 3))
            << "the alert list stays bright at night";
    });
    ForgetProcessState();
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        Wait(1500);
        EXPECT_EQ(p.context.records.settings.colourScheme, 2);
        for (const char* name : {"Daylight", "Daylight2"}) {
            if (auto* list = p.window.findChild<QComboBox*>(name)) {
                EXPECT_EQ(list->currentIndex(), 2) << name;
            }
        }
        // The chart takes the restored scheme at its next drawing, which a
        // loaded machine may hold back past the first idle moment.
        EXPECT_TRUE(Until([&view] { return view.State().KernelPalette() > 2; }, 10))
            << "the chart is drawn in the day palette";
        EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(p.window.grab().save(PELVO3_PNG_DIR "/watch_night_restored.png"));
        // The mini map darkens with it, from its first pictures on, with no
        // turn of the chart to draw it again (a low screen leaves it no room).
        chart::view::MapView* mini = p.context.display ? p.context.display->MiniView() : nullptr;
        auto* box = p.window.findChild<chart::view::MapViewWidget*>("MiniBox");
        ASSERT_NE(box, nullptr);
        if (!box->isVisible() || box->height() < 11) return;
        ASSERT_NE(mini, nullptr);
        double grey = -1;
        EXPECT_TRUE(Until([&] {
            const QImage picture = box->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
            double sum = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) sum += picture.constScanLine(y)[x];
            grey = picture.isNull() ? -1 : sum / (static_cast<double>(picture.width()) * picture.height());
            return mini->State().KernelPalette() > 2 && grey >= 0 && grey < 80;
        }, 10)) << "the mini map is drawn in the day palette (palette " << mini->State().KernelPalette()
                << ", mean grey " << grey << ")";
        EXPECT_TRUE(box->grab().save(PELVO3_PNG_DIR "/watch_mini_map_night_restored.png"));
    });
}

// The demo voyage leaves the mariner's settings as they were: on a fresh
// folder nothing is kept (no made-up MMSI for the real ship), and on a
// folder with the ship's MMSI the settings block is not touched.
TEST_F(ProgramWatch, ScriptedWatchTheDemoLeavesTheSettingsAsTheyWere) {
    const std::filesystem::path block = home.path() / "dta4.res";
    const auto demoAtNight = [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(p.context.records.inputFlags.replayMode);
        auto* daylight = p.window.findChild<QComboBox*>("Daylight");
        ASSERT_NE(daylight, nullptr);
        daylight->setCurrentIndex(2);
        ASSERT_TRUE(Until([&] { return p.context.records.settings.colourScheme == 2; }));
        Wait(2500);  // a second's save has run
    };
    Run(true, demoAtNight);
    EXPECT_FALSE(std::filesystem::exists(block));
    ForgetProcessState();
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_EQ(p.context.records.settings.mmsi, shell::kNewBlockMmsi);
        EXPECT_EQ(p.context.records.settings.colourScheme, 0);
        auto* notice = p.window.findChild<QLabel*>("lbSettingsNotSaved");
        EXPECT_TRUE(notice && notice->isVisible());
        // A fresh folder's alarm sounds at its loudest step, and sleeping AIS
        // targets show out to 6 NM, not 1.
        // Copies: the block's fields are packed, and a reference may not bind to them.
        EXPECT_EQ(static_cast<int>(p.context.records.settings.alarmVolume), 50000);
        EXPECT_EQ(static_cast<int>(p.context.records.settings.aisRange), 2);
    });

    // The ship's MMSI set, dusk chosen and kept; then the demo at night.
    ForgetProcessState();
    ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR, {{"ShipData", "mmsi=257123450\n"}}));
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* daylight = p.window.findChild<QComboBox*>("Daylight");
        ASSERT_NE(daylight, nullptr);
        daylight->setCurrentIndex(1);
        ASSERT_TRUE(Until([&] { return p.context.records.settings.colourScheme == 1; }));
    });
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string kept = read(block);
    ASSERT_FALSE(kept.empty());
    ForgetProcessState();
    Run(true, demoAtNight);
    EXPECT_EQ(read(block), kept) << "the demo wrote the settings block";
    ForgetProcessState();
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_EQ(p.context.records.settings.mmsi, 257123450);
        EXPECT_EQ(p.context.records.settings.colourScheme, 1);
    });
}

// On a 1920 x 1080 screen, the vertical tool bar's scale presets set their
// scale, one down at a time as on the horizontal bar, a preset without
// charts is not offered, and
// its display categories are chosen there. It skips on a smaller screen;
// ctest runs it on a 1920 x 1080 one (see the CMake list).
TEST_F(ProgramWatch, ScriptedWatchTheSideBarSetsScaleAndCategory) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->geometry().width() < 1920 || screen->geometry().height() < 1080)
        GTEST_SKIP() << "the screen is smaller than 1920 x 1080";
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        auto* side = p.window.findChild<QToolBar*>("ToolBar2");
        ASSERT_TRUE(side && side->isVisible());
        Wait(1500);
        std::vector<const display::UsageBandButton*> offered;
        for (const display::UsageBandButton& band : display::kUsageBandButtons) {
            auto* twin = side->findChild<QAbstractButton*>(band.button2);
            auto* original = p.window.findChild<QAbstractButton*>(band.button);
            ASSERT_TRUE(twin && original) << band.button2;
            EXPECT_EQ(twin->isEnabled(), original->isEnabled()) << band.button2;
            if (twin->isEnabled()) offered.push_back(&band);
        }
        ASSERT_GE(offered.size(), 2u);
        // The bands down on each bar, by their originals' names.
        const auto down = [&p, side](bool twins) {
            std::string names;
            for (const display::UsageBandButton& band : display::kUsageBandButtons) {
                auto* b = twins ? side->findChild<QAbstractButton*>(band.button2)
                                : p.window.findChild<QAbstractButton*>(band.button);
                if (b && b->isChecked()) names += std::string(band.button) + " ";
            }
            return names;
        };
        for (const display::UsageBandButton* band : {offered.back(), offered.front(), offered.back()}) {
            side->findChild<QAbstractButton*>(band->button2)->click();
            const double expected = display::ZoomStepScales[static_cast<std::size_t>(band->presetStep)];
            EXPECT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view) && std::fabs(view.Scale() - expected) < 1; },
                              10))
                << band->button2 << ": " << view.Scale();
            // One band down, the one the horizontal bar marks for the scale shown.
            EXPECT_TRUE(Until([&] { return down(true) == down(false) && down(true).find(' ') + 1 == down(true).size(); }, 3))
                << band->button2 << " down: " << down(true) << "/" << down(false);
        }
        // The display categories: Base, then User 1, from the side bar.
        for (const auto& [name, mode] : {std::pair{"rbBase2", 0}, std::pair{"rbFull12", 2}, std::pair{"rbStd2", 1}}) {
            auto* b = side->findChild<QAbstractButton*>(name);
            ASSERT_TRUE(b && b->isVisible()) << name;
            b->click();
            EXPECT_TRUE(Until([&] { return p.context.display->Configs().CurrentMode() == mode; }, 5)) << name;
            EXPECT_TRUE(b->isChecked()) << name;
        }
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(p.window.grab().save(PELVO3_PNG_DIR "/watch_side_bar.png"));
    });
}

// A ship at anchor reports seldom: its range and bearing follow the own
// ship between its reports, on the target and in the AIS list (opened by
// the right button on Ais).
TEST_F(ProgramWatch, ScriptedWatchTargetRangesFollowTheOwnShip) {
    LoopbackSensor gps;
    ASSERT_GT(gps.port(), 0);
    // Position, course and speed and AIS all on TCP input 1.
    ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR,
                                 {{"NmeaPort", "sensor_port_1=13\nsensor_id_1=1\nsensor_port_3=13\nsensor_id_3=10\n"
                                               "sensor_port_12=13\ntcp_adr_1=127.0.0.1\ntcp_port_1=" +
                                                   std::to_string(gps.port()) + "\n"}}));
    Run(false, [&gps](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([&] { return gps.TryAccept(0); }, 30)) << "the input never connected";
        constexpr uint32_t kAnchored = 366000111;
        const GeoPoint here{deg2nrm(-76.40), deg2nrm(38.90)};
        GeoPoint anchored{}, south{};
        DirPosComputation(here, &anchored, 0, 0.5);
        DirPosComputation(here, &south, M_PI, 2.0);
        std::string report;
        for (const std::string& part : sentencetest::VdmSentences(sentencetest::ClassAPosition(
                 kAnchored, nrm2deg(anchored.lon), nrm2deg(anchored.lat), 1, 0, 0, 0)))
            report += part + "\r\n";
        const auto target = [&p]() -> const shell::Arpa_typ* {
            for (int slot = 0; slot < shell::kAgedTargetSlots; ++slot) {
                const shell::Arpa_typ& t = p.context.records.targets[static_cast<std::size_t>(slot)];
                if (t.slotInUse != -1 && t.ais.mmsi == kAnchored) return &t;
            }
            return nullptr;
        };
        ASSERT_TRUE(Until([&] {
            gps.Send(GpsFix(here, 0, 0) + report);
            Wait(300);
            return target() && std::fabs(target()->range - 0.5f) < 0.02f;
        }, 30)) << (target() ? target()->range : -1.0f);
        // The own ship 2 NM south of where it was; the target reports no more.
        ASSERT_TRUE(Until([&] {
            gps.Send(GpsFix(south, 180, 0));
            Wait(300);
            return std::fabs(target()->range - 2.5f) < 0.02f;
        }, 10)) << target()->range;
        EXPECT_NEAR(target()->bearing, 0.0f, 0.5f);

        QAbstractButton* ais = nullptr;
        for (QAbstractButton* b : p.window.findChildren<QAbstractButton*>("AisBtn")) ais = b;
        ASSERT_NE(ais, nullptr);
        const QPointF at(ais->width() / 2.0, ais->height() / 2.0);
        QMouseEvent right(QEvent::MouseButtonPress, at, ais->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(ais, &right);
        auto* list = p.window.Windows().Find(mainwindow::windowname::kAisList);
        ASSERT_TRUE(list && list->isVisible());
        auto* rows = list->findChild<QTableWidget*>();
        ASSERT_NE(rows, nullptr);
        const auto listed = [rows] {
            for (int r = 0; r < rows->rowCount(); ++r)
                for (int c = 0; c < rows->columnCount(); ++c)
                    if (const QTableWidgetItem* item = rows->item(r, c); item && item->text() == "2.50 NM") return true;
            return false;
        };
        EXPECT_TRUE(Until([&] {
            gps.Send(GpsFix(south, 180, 0));
            Wait(300);
            return listed();
        }, 15));
    });
}

// Targets fed over a sensor input, a moored one and one going away (TCPA
// below 0), keep their own colour: no target is drawn in alarm colours for
// being received.
TEST_F(ProgramWatch, ScriptedWatchReceivedTargetsAreNotDrawnAsDangers) {
    LoopbackSensor gps;
    ASSERT_GT(gps.port(), 0);
    ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR,
                                 {{"NmeaPort", "sensor_port_1=13\nsensor_id_1=1\nsensor_port_3=13\nsensor_id_3=10\n"
                                               "sensor_port_12=13\ntcp_adr_1=127.0.0.1\ntcp_port_1=" +
                                                   std::to_string(gps.port()) + "\n"}}));
    Run(false, [&gps](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([&] { return gps.TryAccept(0); }, 30)) << "the input never connected";
        constexpr uint32_t kMoored = 366000121, kReceding = 366000122;
        const GeoPoint here{deg2nrm(-76.40), deg2nrm(38.90)};
        GeoPoint moored{}, receding{};
        DirPosComputation(here, &moored, M_PI / 2, 0.4);
        DirPosComputation(here, &receding, M_PI, 0.4);
        std::string report;
        for (const std::string& part : sentencetest::VdmSentences(sentencetest::ClassAPosition(
                 kMoored, nrm2deg(moored.lon), nrm2deg(moored.lat), 5, 0, 0, 0)))
            report += part + "\r\n";
        for (const std::string& part : sentencetest::VdmSentences(sentencetest::ClassAPosition(
                 kReceding, nrm2deg(receding.lon), nrm2deg(receding.lat), 0, 150, 1800, 180)))
            report += part + "\r\n";
        const auto target = [&p](uint32_t mmsi) -> const shell::Arpa_typ* {
            for (int slot = 0; slot < shell::kAgedTargetSlots; ++slot) {
                const shell::Arpa_typ& t = p.context.records.targets[static_cast<std::size_t>(slot)];
                if (t.slotInUse != -1 && t.ais.mmsi == mmsi) return &t;
            }
            return nullptr;
        };
        // The own ship heads north at 10 kn; the second target runs south.
        ASSERT_TRUE(Until([&] {
            gps.Send(GpsFix(here, 0, 10) + report);
            Wait(300);
            return target(kMoored) && target(kReceding) && target(kReceding)->tcpa < 0;
        }, 30));
        ASSERT_TRUE(Until([&] { return testsupport::WaitForChartIdle(*p.context.mainView); }));
        // One report more, both targets taken in from it and the chart settled
        // after it, before the picture: a loaded machine takes them in late.
        const uint64_t& stored = p.context.sensors.targetRouter.in.counters.stored;
        const uint64_t before = stored;
        gps.Send(GpsFix(here, 0, 10) + report);
        ASSERT_TRUE(Until([&] { return stored >= before + 2 && testsupport::WaitForChartIdle(*p.context.mainView); },
                          30));
        const QImage chart = p.window.ChartArea().grab().toImage();
        EXPECT_TRUE(chart.save(PELVO3_PNG_DIR "/watch_targets.png"));
        const QColor danger = OverlayColoursOf(0).Of(overlay::Token::DNGHL);
        for (const uint32_t mmsi : {kMoored, kReceding}) {
            const shell::Arpa_typ& t = *target(mmsi);
            ASSERT_TRUE(chart.rect().adjusted(20, 20, -20, -20).contains(t.screenX, t.screenY)) << mmsi;
            EXPECT_EQ(testsupport::ColourNear(chart, QPoint(t.screenX, t.screenY), 20, danger), 0) << mmsi;
        }
    });
}

// On the demo voyage at 1920x1080 the route-monitoring panel stands whole in
// the side panel, in each of its forms: DTG and TTG are read without scrolling.
TEST_F(ProgramWatch, ScriptedWatchTheRoutePanelNeedsNoScrolling) {
    if (QGuiApplication::primaryScreen()->size().height() < 1080) GTEST_SKIP() << "a lower screen scrolls the side panel";
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        routemonitor::ui::MonitorPanelWindow* panel = nullptr;
        ASSERT_TRUE(Until([&] {
            panel = p.window.findChild<routemonitor::ui::MonitorPanelWindow*>(ProgramMonitorWindow::kPanelName);
            return panel && panel->isVisible() && panel->shown().monitoring && !panel->shown().rows.empty();
        }, 90)) << p.window.statusBar()->currentMessage().toStdString();
        auto* scroll = p.window.findChild<QScrollArea*>("MainPanelScroll");
        ASSERT_NE(scroll, nullptr);
        // What stands in the side panel's column, for a failure to name.
        const auto column = [&p] {
            std::string out;
            if (const QWidget* side = p.window.findChild<QWidget*>("MainPanel"))
                for (const QObject* o : side->children())
                    if (const auto* w = qobject_cast<const QWidget*>(o); w && w->isVisible())
                        out += " " + w->objectName().toStdString() + "@" + std::to_string(w->y()) + "+" +
                               std::to_string(w->height());
            return out;
        };
        for (int form = 0; form < 3; ++form) {
            Wait(300);
            const QRect inViewport(panel->mapTo(scroll->viewport(), QPoint(0, 0)), panel->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport))
                << "form " << form << ": panel " << inViewport.y() << "+" << inViewport.height() << " in a viewport "
                << scroll->viewport()->height() << " high, scrolled " << scroll->verticalScrollBar()->value() << ";"
                << column();
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "form " << form;
            EXPECT_TRUE(p.window.grab().save(QStringLiteral(PELVO3_PNG_DIR "/watch_route_panel_%1.png").arg(form)));
            QWidget* title = panel->title();
            const QPointF at(title->width() / 2.0, title->height() / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, title->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(title, &press);
        }
    });
}

// While the demo voyage's route is monitored the Log page's buttons stay
// within reach beside the route panel: each one whole on the screen, not
// under the panel, and a click on Route report opens the report.
TEST_F(ProgramWatch, ScriptedWatchTheLogButtonsStayReachableWhileARouteIsMonitored) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        routemonitor::ui::MonitorPanelWindow* panel = nullptr;
        ASSERT_TRUE(Until([&] {
            panel = p.window.findChild<routemonitor::ui::MonitorPanelWindow*>(ProgramMonitorWindow::kPanelName);
            return panel && panel->isVisible() && panel->shown().monitoring && !panel->shown().noPosition &&
                   !panel->shown().rows.empty();
        }, 90)) << p.window.statusBar()->currentMessage().toStdString();
        Wait(1500);
        const QRect monitor(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(p.window.grab().save(PELVO3_PNG_DIR "/watch_log_buttons_while_monitored.png"));
        for (const char* name : {"btnPrintRt", "btnEncUpdateStatus", "btnReplay", "btnScreenshots", "btnAisDb"}) {
            SCOPED_TRACE(name);
            auto* button = p.window.findChild<QAbstractButton*>(name);
            ASSERT_NE(button, nullptr);
            // Scrolled to, as the mariner scrolls where the room is short:
            // the page within itself, then the side panel; a scroll bar
            // shows wherever something is out of sight.
            std::vector<QScrollArea*> scrolls;
            for (QWidget* w = button->parentWidget(); w; w = w->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(w)) scrolls.push_back(area);
            ASSERT_FALSE(scrolls.empty());
            for (QScrollArea* area : scrolls) {
                area->ensureWidgetVisible(button, 0, 0);
                runningprogram::Settle();
            }
            const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_TRUE(button->isVisible());
            EXPECT_GE(button->height(), button->minimumSizeHint().height()) << "squeezed to " << button->height();
            for (QScrollArea* area : scrolls) {
                const QRect viewport(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
                EXPECT_TRUE(viewport.contains(shown))
                    << "at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " of "
                    << area->objectName().toStdString() << " showing " << viewport.x() << "," << viewport.y() << " "
                    << viewport.width() << "x" << viewport.height();
                if (area->widget() && area->widget()->height() > area->viewport()->height()) {
                    EXPECT_TRUE(area->verticalScrollBar()->isVisible())
                        << area->objectName().toStdString() << " hides a part with no scroll bar";
                }
            }
            EXPECT_FALSE(shown.intersects(monitor)) << "under the route panel at " << monitor.y();
            // Nothing else of the side panel stands over it.
            const QWidget* top = QApplication::widgetAt(shown.center());
            EXPECT_TRUE(top == button || button->isAncestorOf(top))
                << "covered by " << (top ? top->objectName().toStdString() : std::string("nothing"));
        }
    });
}

// A heading sensor that sends a compass's magnetic heading (HDG, with its
// variation) gives the ship no heading: the Sensors window opened from the
// tool bar says why its heading row has no data, and HDG keeps "---".
TEST_F(ProgramWatch, ScriptedWatchAMagneticHeadingIsToldInTheSensorsWindow) {
    LoopbackSensor gps;
    ASSERT_GT(gps.port(), 0);
    // Position, course and speed and heading 1 (taken as HDT) on TCP input 1.
    ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR,
                                 {{"NmeaPort", "sensor_port_1=13\nsensor_id_1=1\nsensor_port_3=13\nsensor_id_3=10\n"
                                               "sensor_port_5=13\nsensor_id_5=20\ntcp_adr_1=127.0.0.1\ntcp_port_1=" +
                                                   std::to_string(gps.port()) + "\n"}}));
    Run(false, [&gps](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([&] { return gps.TryAccept(0); }, 30)) << "the input never connected";
        const GeoPoint here{deg2nrm(-76.40), deg2nrm(38.90)};
        const std::string fixes = GpsFix(here, 228, 5.5) + Sentence("$SDHDG,231.5,,,10.9,W");
        ClickButton(p, "btnSensorStatus");
        auto* window = p.window.Windows().Find(mainwindow::windowname::kSensorStatus);
        ASSERT_TRUE(window && window->isVisible());
        auto* grid = window->findChild<QTableWidget*>();
        ASSERT_NE(grid, nullptr);
        constexpr int kHeading1 = 4;
        const auto status = [grid] {
            const QTableWidgetItem* item = grid->item(kHeading1, 4);
            return item ? item->text().toStdString() : std::string();
        };
        EXPECT_TRUE(Until([&] {
            gps.Send(fixes);
            Wait(300);
            return status() == "HDG only";
        }, 20)) << "heading 1: " << status();
        EXPECT_NE(grid->item(kHeading1, 4)->toolTip().indexOf("magnetic"), -1);
        EXPECT_TRUE(p.context.records.ownShip.ownPositionValid);
        EXPECT_EQ(p.window.WindowControls().Text("txHDT").find_first_of("0123456789"), std::string::npos)
            << p.window.WindowControls().Text("txHDT");
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(window->grab().save(PELVO3_PNG_DIR "/watch_sensors_magnetic_heading.png"));
    });
}

// After a start in Night with real cells the mini map stays in the night
// palette, also on a low screen where the monitor panel leaves it no room
// for a while: opening the charts put every view back in the day palette,
// the main chart took its scheme again at its next drawing but the mini map
// only at one of its own, which a collapsed mini map never makes (it came
// up in day until a turn of the chart drew it again).
TEST_F(ProgramWatch, ScriptedWatchTheMiniMapKeepsNightAfterARestartWithRealCells) {
    if (const std::string missing = testsupport::RealEncMissingOf({"US4MD81M", "US5MD1MC"}); !missing.empty())
        GTEST_SKIP() << missing;
    ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR, {{"ShipData", "mmsi=257123450\n"}}));
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        std::string told;
        ASSERT_NO_FATAL_FAILURE(LoadRealEncSets(p, {"US4MD81M", "US5MD1MC"}, told));
        auto* daylight = p.window.findChild<QComboBox*>("Daylight");
        ASSERT_NE(daylight, nullptr);
        daylight->setCurrentIndex(2);
        emit daylight->activated(2);
        ASSERT_TRUE(Until([&] { return p.context.records.settings.colourScheme == 2; }));
        Wait(2500);  // a second's save has run
    });
    ForgetProcessState();
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_EQ(p.context.records.settings.colourScheme, 2);
        ASSERT_TRUE(testsupport::WaitForChartIdle(*p.context.mainView));
        auto* box = p.window.findChild<chart::view::MapViewWidget*>("MiniBox");
        ASSERT_NE(box, nullptr);
        // Through the seconds in which the charts open and the panels settle.
        int dayAt = -1;
        for (int t = 0; t < 60; ++t) {
            Wait(150);
            const chart::view::MapView* mini = p.context.display ? p.context.display->MiniView() : nullptr;
            if (mini && mini->State().KernelPalette() <= 2 && p.context.mainView->State().KernelPalette() > 2)
                dayAt = t * 150;
        }
        chart::view::MapView* mini = p.context.display ? p.context.display->MiniView() : nullptr;
        ASSERT_NE(mini, nullptr);
        EXPECT_GT(mini->State().KernelPalette(), 2)
            << "the mini map is in the day palette (last seen so at " << dayAt << " ms), the chart in night";
        if (!box->isVisible() || box->height() < 11) return;
        const QImage picture = box->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        double sum = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) sum += picture.constScanLine(y)[x];
        EXPECT_LT(sum / (static_cast<double>(picture.width()) * picture.height()), 80);
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(box->grab().save(PELVO3_PNG_DIR "/watch_mini_map_night_real_cells.png"));
        EXPECT_TRUE(p.window.grab().save(PELVO3_PNG_DIR "/watch_night_real_cells.png"));
    });
}

}  // namespace
