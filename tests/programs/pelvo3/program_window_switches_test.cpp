// The main window's switches in the running program: the automatic danger
// display, the readout unit and true/relative buttons with the EBL knob and
// the VRM buttons, the ETA speed switch, the "DR fix" log and the wheel-over
// distance the autopilot input takes outside track mode, greyed while the
// autopilot steers the track.
#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDial>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "alerts/alarm_manager.h"
#include "display/map_config.h"
#include "display/map_configs.h"
#include "mainwindow/main_window.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/sensors/program_console.h"
#include "programs/pelvo3/context/program_voyage_replay.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
#include "programs/pelvo3/running_program.h"
#include "sensors/autopilot_input.h"
#include "sensors/ports/port.h"
#include "programs/pelvo3/frame/program_state.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "sensors/output/function_keyboard.h"
#include "shell/sensor_slots.h"
#include "shell/settings_block.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Until;

namespace {

class ProgramWindowSwitches : public RunningProgramTest {};

template <class W = QWidget>
W* Find(RunningProgram& p, const char* name) {
    return p.window.findChild<W*>(QString::fromLatin1(name));
}

std::string TextOf(RunningProgram& p, const char* name) { return p.window.WindowControls().Text(name); }

void Press(QWidget* widget) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Types the text into the edit as keys, replacing what it held.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &key);
    }
    edit->clearFocus();
}

void Grab(QWidget* widget, const char* name) {
    QDir().mkpath(PELVO3_PNG_DIR);
    widget->grab().save(QStringLiteral(PELVO3_PNG_DIR "/") + name + ".png");
}

// A safety contour alarm switches "all dangers" on; with auto_safe_haz 2 its
// end switches it off again, and each change is applied at the next second.
TEST_F(ProgramWindowSwitches, AChartDangerAlarmSwitchesAllDangersOnAndItsEndOff) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(p.context.alerts, nullptr);
        ASSERT_NE(p.context.display, nullptr);
        alerts::AlarmManager* manager = p.context.alerts->manager();
        ASSERT_NE(manager, nullptr);
        display::TMapConfigs& configs = p.context.display->Configs();
        configs.Current().SetBool(display::cfg::kDangersAll, false);
        p.context.records.settings.autoSafeHaz = 2;
        ASSERT_TRUE(Until([&] { return configs.applyCountdown == 0; }, 10));

        manager->RaiseAlert(1257, 257);
        ASSERT_TRUE(Until([&] { return configs.Current().GetBool(display::cfg::kDangersAll); }, 10));
        EXPECT_GT(configs.applyCountdown, 0) << "applied again at the next second";
        EXPECT_TRUE(Until([&] { return configs.applyCountdown == 0; }, 5));

        manager->ClearAlert(1257, 257);
        EXPECT_TRUE(Until([&] { return !configs.Current().GetBool(display::cfg::kDangersAll); }, 10));

        // With 1 the display stays on after the alarm.
        p.context.records.settings.autoSafeHaz = 1;
        manager->RaiseAlert(1257, 257);
        ASSERT_TRUE(Until([&] { return configs.Current().GetBool(display::cfg::kDangersAll); }, 10));
        manager->ClearAlert(1257, 257);
        Until([&] { return p.window.WindowControls().Text("txAlarms") == "0"; }, 5);
        Settle();
        EXPECT_TRUE(configs.Current().GetBool(display::cfg::kDangersAll));
    });
}

// The unit buttons take clicks: every copy relabels, the readouts wait for
// their next value, the typed VRM reads metres; relative needs a heading.
TEST_F(ProgramWindowSwitches, TheUnitAndTrueRelativeButtonsSwitchTheReadouts) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        mainwindow::MainWindow& w = p.window;
        const mainwindow::eblvrm::ReadoutUnits& units = w.State().readoutUnits;
        // The typed form of the bearing read-out, as the mariner reaches it.
        auto* bearing = Find<QAbstractButton>(p, "BearingBtn");
        ASSERT_NE(bearing, nullptr);
        bearing->click();
        auto* eblRow = Find(p, "EblPanel");
        ASSERT_NE(eblRow, nullptr);
        Press(eblRow);
        Press(Find(p, "BrgPanelX"));
        ASSERT_TRUE(Find(p, "BrgPanelY")->isVisible());

        // NM and metres: all three copies, the typed VRM in metres from now on.
        Find<QAbstractButton>(p, "btnEblNmY")->click();
        EXPECT_TRUE(units.eblMetres);
        for (const char* copy : {"btnEblNm", "btnEblNmX", "btnEblNmY"}) EXPECT_EQ(TextOf(p, copy), "m") << copy;
        EXPECT_EQ(TextOf(p, "edVRM"), "1852");
        Type(Find<QLineEdit>(p, "edVRM"), "500");
        auto* vrmStep = Find<QSpinBox>(p, "udVRM");
        ASSERT_NE(vrmStep, nullptr);
        vrmStep->stepUp();  // 500 m is above 0.1 NM: a step of 10 m
        EXPECT_EQ(TextOf(p, "edVRM"), "510");

        // True stays true without a heading; with one the EBL turns relative.
        std::span<int32_t> timeouts = p.context.records.sensorTimeouts;
        timeouts[shell::kTimeoutHeading1] = 0;
        timeouts[shell::kTimeoutHeading2] = 0;
        Find<QAbstractButton>(p, "btnEblTrueY")->click();
        EXPECT_FALSE(units.eblRelative);
        EXPECT_EQ(TextOf(p, "btnEblTrueX"), "T");
        timeouts[shell::kTimeoutHeading1] = 5;
        Find<QAbstractButton>(p, "btnEblTrueX")->click();
        EXPECT_TRUE(units.eblRelative);
        for (const char* copy : {"btnEblTrue", "btnEblTrueX", "btnEblTrueY"}) EXPECT_EQ(TextOf(p, copy), "R") << copy;
        EXPECT_EQ(TextOf(p, "txEblX"), "---");

        // The knob turns the EBL once it was pressed, the up-down before it.
        auto* knob = Find<QDial>(p, "iKnobEBL");
        auto* eblStep = Find<QSpinBox>(p, "udEBL");
        ASSERT_NE(knob, nullptr);
        knob->setValue(45);
        EXPECT_EQ(eblStep->value(), 0) << "the knob was not pressed";
        Press(knob);
        knob->setValue(45);
        EXPECT_EQ(eblStep->value(), 450);
        EXPECT_EQ(TextOf(p, "edEBL"), "45.0\xB0");
        Press(eblStep);
        eblStep->setValue(3600);
        EXPECT_EQ(TextOf(p, "edEBL"), "359.9\xB0");
        EXPECT_EQ(knob->value(), 359);
        Grab(Find(p, "BrgPanelY"), "bearing_panel_typed_metres_relative");

        // The cursor bearing, the wind and the keyboard VRMs have their own.
        Find<QAbstractButton>(p, "btnBrgNm")->click();
        EXPECT_TRUE(units.bearingMetres);
        EXPECT_EQ(TextOf(p, "txCursDst"), "---");
        Find<QAbstractButton>(p, "btnBrgTrue")->click();
        EXPECT_TRUE(units.bearingRelative);
        Find<QAbstractButton>(p, "btnWindKnot")->click();
        EXPECT_TRUE(units.windKnots);
        EXPECT_EQ(TextOf(p, "btnWindKnot"), "kn");
        sensors::output::ConsoleControls& console = p.cycles.Console().Controls();
        console.vrmRange[1] = 1.0f;
        Find<QAbstractButton>(p, "btnVRM2")->click();
        EXPECT_TRUE(console.vrmMetresWindow[1]);
        EXPECT_EQ(TextOf(p, "btnVRM2"), "m");
        Find<QAbstractButton>(p, "btnVRM2")->click();
        EXPECT_EQ(TextOf(p, "btnVRM2"), "NM");
        Grab(Find(p, "MainPanel"), "main_panel_unit_buttons");
    });
}

// The ETA speed switch flips wp_eta_curr, which route monitoring reads, and
// shows the other caption in the highlight colours.
TEST_F(ProgramWindowSwitches, TheEtaSpeedSwitchChangesTheEtaSpeedSetting) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* speed = Find<QAbstractButton>(p, "btnWpSpd");
        ASSERT_NE(speed, nullptr);
        uint8_t& flag = p.context.records.settings.wpEtaCurr;
        flag = 0;
        speed->click();
        EXPECT_EQ(flag, 1);
        const std::string current = speed->text().toStdString();
        const QColor highlight = speed->palette().color(QPalette::Button);
        speed->click();
        EXPECT_EQ(flag, 0);
        EXPECT_NE(speed->text().toStdString(), current);
        EXPECT_NE(speed->palette().color(QPalette::Button), highlight);
    });
}

// "DR fix" serves on the days with a DR log and shows it; a second press closes it.
TEST_F(ProgramWindowSwitches, DrFixShowsThePickedDaysDeadReckoningLog) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(p.context.reports, nullptr);
        const QDate today = QDate::currentDate();
        char name[32];
        std::snprintf(name, sizeof name, "DR%02d%02d%02d.txt", today.year() % 100, today.month(), today.day());
        std::filesystem::create_directories(p.context.reports->folder() / "Log");
        std::ofstream(p.context.reports->folder() / "Log" / name) << "12:00 EP 58 53.000N 010 39.000E\n";
        auto* day = Find<QDateEdit>(p, "dtLogDate");
        auto* drFix = Find<QAbstractButton>(p, "btnDRfix");
        ASSERT_NE(day, nullptr);
        ASSERT_NE(drFix, nullptr);
        day->setDate(today.addDays(-1));
        EXPECT_FALSE(drFix->isEnabled());
        day->setDate(today);
        ASSERT_TRUE(drFix->isEnabled());
        drFix->click();
        QWidget* viewer = p.window.Windows().Find("TDlgFileEdit");
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        auto* memo = viewer->findChild<QPlainTextEdit*>();
        ASSERT_NE(memo, nullptr);
        EXPECT_TRUE(memo->toPlainText().contains("58 53.000N"));
        // 580 wide as it opens; the five-second pass may since have cut it to
        // end at the main panel's left on this small screen, as it cuts every
        // floating window there.
        const QWidget* panel = p.window.findChild<QWidget*>("MainPanel");
        ASSERT_NE(panel, nullptr);
        const int panelLeft = panel->mapToGlobal(QPoint(0, 0)).x();
        EXPECT_TRUE(viewer->width() == 580 || viewer->frameGeometry().width() == panelLeft)
            << viewer->width() << " wide, the main panel at " << panelLeft;
        drFix->click();
        EXPECT_FALSE(viewer->isVisible());
    });
}

// Outside track mode the autopilot input takes the Safe page's wheel-over
// distance: the mariner's 30 comes back after track mode's 108, and after a
// track mode that ended in a turn (-1); the settings keep the mariner's value.
TEST_F(ProgramWindowSwitches, TheAutopilotTakesTheWheelOverUpDownOutsideTrackMode) {
    Run([this](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(p.context.windows, nullptr);
        QWidget* pages = p.context.windows->Get(ProgramSettingsPages::kWindowName);
        ASSERT_NE(pages, nullptr);
        auto* wheelOver = pages->findChild<QSpinBox*>("udWheelover");
        ASSERT_NE(wheelOver, nullptr);
        shell::SettingsRecord& settings = p.context.records.settings;
        settings.mmsi = 257123450;  // the ship's own: settings are kept
        // A type 2 track-control autopilot on input 5.
        settings.tcApType = 2;
        sensors::sensorSources[sensors::kFnTrackControl].port = 5;
        const std::string auth = p.context.records.settingsFile.trackControl.tc_ap_authorisation;
        const auto status = [&auth](char mode, int metres) {
            std::string body = std::string("$PANZSTA,A,") + mode + ",0,0,0,A,0," + auth + "," + std::to_string(metres);
            sensors::AppendNmeaChecksum(body);
            sensors::ParseInputBytes(4, -1, body.data(), static_cast<int>(body.size()));
        };
        const auto saved = [this] {
            std::ifstream in(home.file("DIDidazo.ini"));
            std::string line, value;
            bool menuSetup = false;
            while (std::getline(in, line)) {
                if (!line.empty() && line[0] == '[') menuSetup = line.rfind("[MenuSetup]", 0) == 0;
                if (menuSetup && line.rfind("wol_dist=", 0) == 0) value = line.substr(9);
            }
            return value;
        };

        wheelOver->setValue(30);
        EXPECT_EQ(settings.wolDist, 30);
        status('T', 2000);  // (2000 - 0) x 0.054
        ASSERT_EQ(p.context.records.ownShip.autopilotMode, 'T');
        EXPECT_EQ(settings.wolDist, 108);
        EXPECT_EQ(wheelOver->value(), 30) << "the autopilot's distance is not the mariner's";
        status('C', 0);
        EXPECT_EQ(settings.wolDist, 30) << "heading mode takes the mariner's value back";

        // Track mode again, ended in a turn: -1 in the setting, 30 kept.
        status('T', 2000);
        sensors::routeMonitorLink.inTurn = true;
        status('T', 2000);
        EXPECT_EQ(settings.wolDist, -1);
        ASSERT_EQ(SaveProgramState(), shell::SettingsSaveResult::Saved);
        EXPECT_EQ(saved(), "30");
        sensors::routeMonitorLink.inTurn = false;
        status('C', 0);
        EXPECT_EQ(settings.wolDist, 30);

        // Switched off on its control: off outside track mode too.
        wheelOver->setValue(-1);
        status('T', 2000);
        status('C', 0);
        EXPECT_EQ(settings.wolDist, -1);
        settings.tcApType = 0;
        sensors::sensorSources[sensors::kFnTrackControl].port = 0;
    });
}

// While the type 2 autopilot steers the track, the Safety page's wheel-over
// is greyed and what is typed there is not taken (before, the greying was
// asked of the main window, which has no such controls); heading mode
// frees it again and a typed value is taken.
TEST_F(ProgramWindowSwitches, TheWheelOverIsLockedWhileTheAutopilotSteersTheTrack) {
    Run([this](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        shell::SettingsRecord& settings = p.context.records.settings;
        settings.tcApType = 2;
        sensors::sensorSources[sensors::kFnTrackControl].port = 5;
        const std::string auth = p.context.records.settingsFile.trackControl.tc_ap_authorisation;
        const auto status = [&auth](char mode, int metres) {
            std::string body = std::string("$PANZSTA,A,") + mode + ",0,0,0,A,0," + auth + "," + std::to_string(metres);
            sensors::AppendNmeaChecksum(body);
            sensors::ParseInputBytes(4, -1, body.data(), static_cast<int>(body.size()));
        };
        const auto type = [](QLineEdit* edit, const QString& text) {
            edit->selectAll();
            for (QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(edit, &press);
            }
            Settle();
        };
        // The Settings button opens the page the mariner types into.
        auto* tools = p.window.findChild<QAbstractButton*>("ToolBtn");
        ASSERT_NE(tools, nullptr);
        tools->click();
        QWidget* pages = nullptr;
        ASSERT_TRUE(Until([&] {
            pages = p.window.Windows().Find(ProgramSettingsPages::kWindowName);
            return pages && pages->isVisible();
        }, 5));
        auto* spin = pages->findChild<QSpinBox*>("udWheelover");
        auto* edit = pages->findChild<QLineEdit*>("edWheelover");
        ASSERT_TRUE(spin && edit);
        type(edit, "0.30");
        ASSERT_EQ(settings.wolDist, 30);

        status('T', 2000);
        ASSERT_EQ(p.context.records.ownShip.autopilotMode, 'T');
        ASSERT_TRUE(Until([&] { return !edit->isEnabled(); }, 5)) << "the wheel-over edit stays free in track mode";
        EXPECT_FALSE(spin->isEnabled());
        type(edit, "0.55");
        EXPECT_EQ(p.context.records.settingsFile.mainWindow.wheelOverDistance, 30) << "a value typed in track mode was taken";

        status('C', 0);
        ASSERT_TRUE(Until([&] { return edit->isEnabled(); }, 5)) << "heading mode leaves the wheel-over greyed";
        EXPECT_TRUE(spin->isEnabled());
        EXPECT_EQ(settings.wolDist, 30);
        type(edit, "0.45");
        EXPECT_EQ(settings.wolDist, 45);
        settings.tcApType = 0;
        sensors::sensorSources[sensors::kFnTrackControl].port = 0;
    });
}

}  // namespace
