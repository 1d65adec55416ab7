// The main window's panel commands in the running program: the ship's zone
// on the Setup page and the clock, the chart installer's release and
// restore of a chart database, the side panels' layouts, the tide button,
// the mini view's speed, the settings pages and the hint wrapping.
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <time.h>
#include <vector>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QListWidget>
#include <QScreen>
#include <QToolTip>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "mainwindow/clock_labels.h"
#include "programs/pelvo3/charts/program_chart_installer.h"
#include "programs/pelvo3/display/program_chart_sets.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
#include "programs/pelvo3/tides/program_tides.h"
#include "mainwindow/window_names.h"
#include "tides/tt_manager.h"
#include "programs/pelvo3/running_program.h"
#include "shell/cycles/second_cycle.h"
#include "shell/settings_block.h"
#include "shell/text/ship_time.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Until;

namespace {

class ProgramPanelCommands : public RunningProgramTest {
protected:
    void TearDown() override {
        ::unsetenv("TZ");
        tzset();
    }
};

// The clock's hours and minutes as "hh:mm" for UTC minus the zone.
std::string ClockAt(std::time_t utc, int zoneSteps) {
    const std::time_t local = utc - std::time_t{zoneSteps} * 600;
    std::tm t{};
    gmtime_r(&local, &t);
    return mainwindow::TwoDigits(t.tm_hour) + ":" + mainwindow::TwoDigits(t.tm_min);
}

// The Setup page's time-zone up-down sets the ship's zone: the edit shows
// it, the clock turns to the new local time at the next second, and UTC
// stays UTC. The up-down stops at 11 h 50 min either way.
TEST_F(ProgramPanelCommands, TheTimeZoneUpDownSetsTheShipsZoneAndTheClockFollows) {
    ::setenv("TZ", "UTC0", 1);
    tzset();
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(p.context.windows, nullptr);
        QWidget* pages = p.context.windows->Get(ProgramSettingsPages::kWindowName);
        ASSERT_NE(pages, nullptr);
        auto* upDown = pages->findChild<QSpinBox*>("udTimeZone");
        auto* edit = pages->findChild<QLineEdit*>("edTimeZone");
        ASSERT_NE(upDown, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text().toStdString(), "+00:00");
        EXPECT_EQ(upDown->minimum(), -71);
        EXPECT_EQ(upDown->maximum(), 71);

        // 5 h 30 min west of Greenwich: UTC = local + 5:30.
        upDown->setValue(33);
        EXPECT_EQ(edit->text().toStdString(), "+05:30");
        EXPECT_EQ(shell::text::shipTimeZone, 33);
        EXPECT_EQ(p.context.records.settings.timeZone, 33);
        auto* tides = dynamic_cast<ProgramTides*>(p.context.tides);
        if (tides && tides->manager() && tides->manager()->available()) {
            EXPECT_EQ(tides->manager()->timeBase().shipZone, 33) << "the tides kept the old zone";
        }
        const double utcDays = (double(std::time(nullptr)) / 86400.0) + shell::text::kUnixEpochDateTime;
        EXPECT_NEAR(shell::text::UtcNow(), utcDays, 5.0 / 86400.0);

        mainwindow::Controls& controls = p.window.WindowControls();
        const auto shown = [&controls] {
            return controls.Text("TimeHrLabel") + ":" + controls.Text("TimeMinLabel");
        };
        ASSERT_TRUE(Until([&] {
            const std::time_t now = std::time(nullptr);
            return shown() == ClockAt(now, 33) || shown() == ClockAt(now - 1, 33);
        }, 10)) << "the clock shows " << shown() << ", not the ship's time " << ClockAt(std::time(nullptr), 33);

        upDown->setValue(-3);
        EXPECT_EQ(edit->text().toStdString(), " -00:30");
        upDown->setValue(-100);
        EXPECT_EQ(upDown->value(), -71);
        EXPECT_EQ(shell::text::shipTimeZone, -71);
        EXPECT_EQ(edit->text().toStdString(), " -11:50");
    });
}

// The chart installer closes a chart database before it replaces it and
// opens it again afterwards: the chart manager lets the base go and takes it
// back, the Setup page's chart-set list is greyed meanwhile and rebuilt each
// time, and comes back usable after the chart is drawn again. A base that is
// not open is not "released".
TEST_F(ProgramPanelCommands, TheInstallerReleasesAChartBaseAndRestoresIt) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::manager::MapManager* charts = p.context.chartManager;
        ASSERT_NE(charts, nullptr);
        ASSERT_FALSE(p.chartSets.Listed().empty());
        const std::string base = p.chartSets.Listed().front().name;
        ASSERT_TRUE(charts->HasBase(base)) << base;
        QWidget* pages = p.context.windows->Get(ProgramSettingsPages::kWindowName);
        ASSERT_NE(pages, nullptr);
        auto* list = pages->findChild<QListWidget*>("cklDataSet");
        ASSERT_NE(list, nullptr);
        p.chartSets.RebuildChartSetList(false);
        ASSERT_GE(list->count(), 1);

        ProgramChartInstaller& installer = p.chartInstaller;
        ASSERT_TRUE(installer.ReleaseChartDatabase(base));
        EXPECT_FALSE(charts->HasBase(base));
        EXPECT_FALSE(installer.IsDatabaseOpen(base));
        EXPECT_FALSE(list->isEnabled()) << "the list took marks while its base was away";
        EXPECT_FALSE(installer.ReleaseChartDatabase(base)) << "a closed base was released again";
        EXPECT_FALSE(installer.ReleaseChartDatabase("NoSuchBase"));

        installer.ReopenChartDatabase(base);
        EXPECT_TRUE(charts->HasBase(base));
        bool listed = false;
        for (int i = 0; i < list->count(); ++i)
            listed = listed || list->item(i)->text().toStdString().rfind(base, 0) == 0;
        EXPECT_TRUE(listed) << "the restored base is not in the list";
        EXPECT_TRUE(Until([&] {
            p.cycles.MainTick();
            return list->isEnabled();
        }, 20)) << "the list stayed greyed after the chart was drawn";

        // The loader's window, when it opens, puts the chart windows away.
        namespace wn = mainwindow::windowname;
        std::vector<QWidget*> shown;
        for (const char* name : {wn::kLegend, wn::kChartCatalogue})
            if (p.context.windows->Show(name)) shown.push_back(p.context.windows->Find(name));
        ASSERT_FALSE(shown.empty()) << "no chart window to put away";
        ASSERT_TRUE(installer.OpenWindow("chartloader"));
        Settle();
        for (QWidget* window : shown) EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    });
}

// The side panels' small commands in the running program: the tide button
// over charts without a tide port stays pressed and shows no window; the
// hidden mini-view speed keeps 1..6 in the settings; a settings page a
// language captions "- - - -" cannot be opened, the second page opens; a
// change of page sets the numeric edits 25 pixels high.
TEST_F(ProgramPanelCommands, TheTideButtonTheMiniSpeedAndTheSettingsPages) {
    // No harmonics file: the button works over the charts' tide ports.
    ::setenv("PELVO_TIDE_FILE", home.file("no-harmonics.tcd").c_str(), 1);
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* mini = p.window.findChild<QSpinBox*>("udMiniSpeed");
        ASSERT_NE(mini, nullptr);
        EXPECT_FALSE(mini->isVisibleTo(&p.window));
        EXPECT_EQ(mini->value(), 1) << "a fresh block's 0 is not a speed";
        mini->setValue(4);
        EXPECT_EQ(p.context.records.settings.commandWork, 4);
        mini->setValue(9);
        EXPECT_EQ(p.context.records.settings.commandWork, 6);

        auto* pages = dynamic_cast<QTabWidget*>(p.context.windows->Get(ProgramSettingsPages::kWindowName));
        ASSERT_NE(pages, nullptr);
        ASSERT_GE(pages->count(), 3);
        const int hidden = pages->count() - 1;
        pages->setTabText(hidden, "- - - -");
        pages->setCurrentIndex(hidden);
        EXPECT_EQ(pages->currentIndex(), 1);
        pages->setCurrentIndex(0);
        EXPECT_EQ(pages->currentIndex(), 0);

        // Every change of page sets the numeric edits 25 pixels high again,
        // on the pages and on the tool bar, whatever height they had.
        const char* const edits[] = {"edDraught",  "edSafetyContour", "edSafetyDepth",
                                     "edTimeZone", "edXfact",         "edWheelover"};
        const auto edit = [&](const char* name) {
            auto* e = pages->findChild<QLineEdit*>(name);
            return e ? e : p.window.findChild<QLineEdit*>(name);
        };
        for (const char* name : edits) {
            ASSERT_NE(edit(name), nullptr) << name;
            edit(name)->setFixedHeight(40);
        }
        pages->setCurrentIndex(2);
        for (const char* name : edits) {
            EXPECT_EQ(edit(name)->minimumHeight(), 25) << name;
            EXPECT_EQ(edit(name)->maximumHeight(), 25) << name;
        }

        auto* tide = p.window.findChild<QAbstractButton*>("btnTide");
        ASSERT_NE(tide, nullptr);
        auto* tides = dynamic_cast<ProgramTides*>(p.context.tides);
        if (tides && tides->manager() && tides->manager()->available())
            GTEST_SKIP() << "the tide server answers on this station";
        tide->click();
        Settle();
        EXPECT_TRUE(tide->isChecked()) << "the button was released without a tide port";
        QWidget* kernel = p.context.windows->Find(mainwindow::windowname::kTideInfo);
        EXPECT_TRUE(kernel == nullptr || !kernel->isVisible());
    });
    ::unsetenv("PELVO_TIDE_FILE");
}

// The widest line of the hint now shown, in the hint font.
int WidestHintLine() {
    const QFontMetrics metrics(QToolTip::font());
    int widest = 0;
    for (const QString& line : QToolTip::text().split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

void AskHint(QWidget& widget, QPoint global) {
    QHelpEvent event(QEvent::ToolTip, widget.mapFromGlobal(global), global);
    QApplication::sendEvent(&widget, &event);
}

// In coastal ECDIS mode the hints take the configured font size.
TEST_F(ProgramPanelCommands, CoastalModeHintsTakeTheirFontSize) {
    SeedSettings({{"Options", "coastal_ecdis_mode=1\ncoastal_hint_size=23\n"}});
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_EQ(QToolTip::font().pointSize(), 23);
    });
}

// A long hint that would run off the first screen is wrapped before its
// edge; a hint with room stays on one line; a hint of the right-hand panel
// asked left of it keeps to the panel's width.
TEST_F(ProgramPanelCommands, ALongHintIsWrappedBeforeTheScreensEdgeAndKeepsToItsPanel) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        auto* button = p.window.findChild<QWidget*>("ExitBtn");
        ASSERT_NE(button, nullptr);
        const QString text = "Exit Kestra and switch the bridge display over to the other station of the ship";
        button->setToolTip(text);

        const QPoint nearEdge(screenWidth - 160, 40);
        AskHint(*button, nearEdge);
        ASSERT_TRUE(Until([] { return QToolTip::isVisible(); }, 5)) << "no hint shown";
        EXPECT_TRUE(QToolTip::text().contains('\n')) << QToolTip::text().toStdString();
        EXPECT_LE(WidestHintLine(), screenWidth - (nearEdge.x() + 2) - 4);
        QToolTip::hideText();
        Settle();

        button->setToolTip("Exit Kestra");
        AskHint(*button, QPoint(10, 40));
        ASSERT_TRUE(Until([] { return QToolTip::isVisible(); }, 5));
        EXPECT_EQ(QToolTip::text().toStdString(), "Exit Kestra");
        QToolTip::hideText();
        Settle();

        QWidget* panel = p.window.findChild<QWidget*>("MainPanel");
        ASSERT_NE(panel, nullptr);
        QWidget* inside = nullptr;
        for (QWidget* child : panel->findChildren<QWidget*>())
            if (child->isVisible() && child->width() > 4) {
                inside = child;
                break;
            }
        if (!inside || !panel->isVisible()) GTEST_SKIP() << "the panel is not shown on this screen";
        inside->setToolTip(text + " " + text);
        const int panelLeft = panel->mapToGlobal(QPoint(0, 0)).x();
        AskHint(*inside, QPoint(std::max(0, panelLeft - 200), 40));
        ASSERT_TRUE(Until([] { return QToolTip::isVisible(); }, 5));
        EXPECT_TRUE(QToolTip::text().contains('\n'));
        EXPECT_LE(WidestHintLine(), panel->width());
        QToolTip::hideText();
    });
}

}  // namespace
