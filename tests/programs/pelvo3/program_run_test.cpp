// The whole program run in this process on a fresh program folder: what the
// start-up takes from the screen and the settings, and the main cycle's
// steps as the running program binds them.
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTreeView>
#include <QWidget>

#include <cfenv>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <time.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/geodesy/geodesy.h"
#include "support/view_wait.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "platform/sound/mixer.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/charts/program_chart_installer.h"
#include "chartinstall/ui/chart_loader_window.h"
#include "programs/pelvo3/display/program_chart_cursor.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/program_main.h"
#include "programs/pelvo3/running_program.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "routemonitor/monitor_types.h"
#include "shell/common/math_errors.h"
#include "shell/globals.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/startup/startup_values.h"
#include "shell/text/ship_time.h"
#include "support/temp_dir.h"

using namespace pelvo3;
using runningprogram::Settle;
using runningprogram::Until;

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void Mouse(QWidget& area, QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), area.mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &event);
}

// The chart area shows this cursor's picture.
bool Shows(const QWidget& area, const QCursor* cursor) {
    return cursor && area.cursor().shape() == Qt::BitmapCursor &&
           area.cursor().pixmap().toImage() == cursor->pixmap().toImage();
}

class ProgramRun : public ::testing::Test {
protected:
    void SeedSettings(const std::vector<std::pair<std::string, std::string>>& sections) {
        ASSERT_TRUE(SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR, sections));
    }

    void Run(const std::function<void(RunningProgram&)>& act) {
        ::setenv("PELVO3_RUNTIME_DIR", home.path().c_str(), 1);
        ::unsetenv("PELVO3_DEMO_VOYAGE");
        whenRunning = [&act](RunningProgram& program) {
            act(program);
            program.window.close();
        };
        char name[] = "pelvo3";
        char noSplash[] = "/NOSPLASH";
        char* argv[] = {name, noSplash, nullptr};
        RunProgram(2, argv);
        whenRunning = nullptr;
    }

    static bool Started(RunningProgram& p) {
        return Until([&p] {
            return p.context.records.inputFlags.startupCompleted && p.context.mainView && p.context.mainView->IsReady();
        });
    }

    testsupport::TempDir home;
    FreshProgram fresh{home.path()};
};

// The start-up takes the screen's size before it reads the monitor file,
// chooses the tool bar by [menu_toolbar] and the buzzer's step from the
// stored alarm volume (truncated: 25000 is step 4), and brings the wave
// output to the middle of its range. The initial state takes the ship's
// zone from the computer's clock (5 h west: 30 steps of 10 minutes) and the
// end-of-track warning times from tc_warning and the autopilot type.
TEST_F(ProgramRun, TheStartTakesTheScreenTheToolBarTheAlarmStepTheZoneAndTheTrackEndWarnings) {
    SeedSettings({{"ShipData", "menu_toolbar=1\n"}, {"Setup", "alarm_volume=25000\ntc_warning=3\n"}});
    ::setenv("TZ", "EST5", 1);
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        const QSize screen = p.window.screen()->size();
        EXPECT_EQ(shell::screenWidth, screen.width());
        EXPECT_EQ(shell::screenHeight, screen.height());
        EXPECT_TRUE(shell::toolbarSwitch);
        Settle();
        mainwindow::Controls& controls = p.window.WindowControls();
        EXPECT_TRUE(controls.IsVisible("ToolBar2"));
        EXPECT_FALSE(controls.IsVisible("ToolBar1"));
        ASSERT_NE(p.context.alerts, nullptr);
        EXPECT_EQ(p.context.alerts->buzzerLevel(), 4);
        // Without a sound card the volumes are kept by the recording mixer.
        if (auto* kept = dynamic_cast<platform::sound::RecordingMixer*>(&platform::sound::DefaultMixer())) {
            bool middle = false;
            for (const auto& request : kept->requests())
                middle = middle || (!request.values.empty() && request.values.front() == 32767u);
            EXPECT_TRUE(middle) << "the wave output was not set to the middle of its range";
        }
        EXPECT_EQ(int{p.context.records.settings.timeZone}, 30);
        EXPECT_EQ(shell::text::shipTimeZone, 30);
        const routemonitor::MonitorSettings monitor = p.routeMonitor.Settings();
        EXPECT_EQ(monitor.firstWarningSeconds, 240);
        EXPECT_EQ(monitor.secondWarningSeconds, 50);
    });
    ::unsetenv("TZ");
    tzset();
}

// Idle, the main cycle paints neither the chart nor its overlay again, nor
// does the minute's work; a layer whose picture changes without asking for
// a paint (as a ship or a target moves) is painted within the next cycles.
TEST_F(ProgramRun, IdleTheChartIsPaintedAgainOnlyWhenItsPictureChanges) {
    int idlePaints = -1, paintsAfterChange = 0;
    QRgb shown = 0;
    Run([&](RunningProgram& p) {
                  ASSERT_TRUE(Started(p));
                  mainwindow::ChartOverlay& overlay = p.window.Overlay();
                  int markX = -1;
                  overlay.AddLayer("test mark", 100000, [&markX](QPainter& painter) {
                      if (markX >= 0) painter.fillRect(markX, 100, 12, 12, Qt::magenta);
                  });
                  PaintCounter overlayPaints(overlay), chartPaints(p.window.ChartArea());
                  // What the start left to draw is drawn first (bands made
                  // late, the mini view): a loaded machine takes seconds. A
                  // band made after a quiet second draws its cells again, as
                  // it should: the bands asked for are waited for too. So are
                  // the views' first display times, which the minute's work
                  // gives from its second run on (asked for again here).
                  for (int i = 0; i < 20; ++i) {
                      overlayPaints.paints = chartPaints.paints = 0;
                      p.cycles.RedoMinuteWork();
                      runningprogram::Wait(1000);
                      if (overlayPaints.paints + chartPaints.paints == 0 && chartkernel::BandsPending() == 0) break;
                  }
                  overlayPaints.paints = chartPaints.paints = 0;
                  // The clock's minute turns in the window: its work (new
                  // display times on the same day among it) leaves the
                  // picture as it is.
                  p.cycles.RedoMinuteWork();
                  runningprogram::Wait(1500);
                  idlePaints = overlayPaints.paints + chartPaints.paints;
                  markX = 200;
                  runningprogram::Wait(500);
                  paintsAfterChange = overlayPaints.paints;
                  shown = p.window.ChartArea().grab().toImage().pixel(206, 106);
                  overlay.Remove("test mark");
              });
    EXPECT_EQ(idlePaints, 0);
    EXPECT_GT(paintsAfterChange, 0);
    EXPECT_EQ(shown & 0xFFFFFF, QColor(Qt::magenta).rgb() & 0xFFFFFF);
}

// The mini view's new picture brings the mini map back over it at the next
// main-cycle tick.
TEST_F(ProgramRun, TheMiniViewsDrawingRedrawsTheMiniMapAtTheNextTick) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* canvas = p.window.findChild<QWidget*>("MiniMapCanvas");
        ASSERT_NE(canvas, nullptr);
        // The offscreen screen is small: a window of a bridge screen's size
        // gives the mini map its panel.
        p.window.setWindowState(Qt::WindowNoState);
        p.window.setGeometry(0, 0, 1280, 1024);
        if (!Until([canvas] { return canvas->isVisible() && canvas->height() >= 11; }, 10))
            GTEST_SKIP() << "the mini map panel is collapsed";
        // The cycles' timers stop: only the ticks below run.
        p.cycles.Stop();
        Settle();
        PaintCounter counter(*canvas);
        // Quiet first: what the start left to draw has been drawn.
        for (int i = 0; i < 30; ++i) {
            const int before = counter.paints;
            Settle();
            if (counter.paints == before) break;
        }
        counter.paints = 0;
        p.cycles.Requests().miniViewDrawn.Set();
        p.cycles.MainTick();
        Settle();
        EXPECT_GE(counter.paints, 1);
    });
}

// The chart shows the program's own cursors: the chart cross in the
// scheme's cursor colour (made again when the scheme changes to night), a
// move arrow along an edge. A click under the cross zooms in there; a click
// under the arrow only centres the chart on the clicked point.
TEST_F(ProgramRun, TheChartShowsItsOwnCursorsAndAClickUnderAMoveArrowCentresThere) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(p.context.chartCursor, nullptr);
        ChartCursorChoice& cursor = *p.context.chartCursor;
        QWidget& area = p.window.ChartArea();
        const int day = shell::colourScheme;
        ASSERT_TRUE(Until([&] { return cursor.Cursors().SchemeBuilt(day); }))
            << "the scheme's chart cross was not made";
        // The frame lays its panels out after the start: the chart's middle is taken each time,
        // and the chart is tall enough for a west arrow between the corners' arrows.
        ASSERT_TRUE(Until([&area] { return area.height() > 2 * 200 + 40; }))
            << "chart area " << area.width() << "x" << area.height();
        const auto middle = [&area] { return QPoint(area.width() / 2, area.height() / 2); };
        // The pointer is where the last move over the chart left it.
        Mouse(area, QEvent::MouseMove, middle());
        p.cycles.MainTick();
        EXPECT_EQ(cursor.Current(), cycles::kCursorEcdis);
        EXPECT_TRUE(Shows(area, cursor.Cursors().Get(11 + day)));

        p.cycles.SetColourScheme(2);
        ASSERT_TRUE(Until([&] { return cursor.Cursors().SchemeBuilt(2); })) << "no night cross";
        // The chart manager holds the night palette for every view it serves,
        // those opened later included.
        ASSERT_NE(p.context.chartManager, nullptr);
        EXPECT_EQ(p.context.chartManager->ColourScheme(), 4);
        Mouse(area, QEvent::MouseMove, middle());
        p.cycles.MainTick();
        EXPECT_TRUE(Shows(area, cursor.Cursors().Get(13))) << "cursor " << cursor.Current();
        EXPECT_FALSE(cursor.Cursors().Get(13)->pixmap().toImage() ==
                     cursor.Cursors().Get(11 + day)->pixmap().toImage());

        // The cross: the click zooms in.
        const double scale = p.context.mainView->Scale();
        const QPoint at = middle();
        Mouse(area, QEvent::MouseMove, at);
        Mouse(area, QEvent::MouseButtonPress, at);
        Mouse(area, QEvent::MouseButtonRelease, at);
        EXPECT_TRUE(Until([&] { return p.context.mainView->Scale() < scale; }, 20))
            << "scale " << p.context.mainView->Scale() << " was " << scale << ", cursor " << cursor.Current();

        // The left edge: the west arrow; the click there centres the chart on
        // it. The zoom's move has settled first.
        ASSERT_TRUE(testsupport::WaitForChartIdle(*p.context.mainView));
        const double zoomed = p.context.mainView->Scale();
        const GeoPoint before = p.context.mainView->Centre();
        const QPoint edge(5, area.height() / 2);
        Mouse(area, QEvent::MouseMove, edge);
        p.cycles.MainTick();
        EXPECT_EQ(cursor.Current(), cycles::kCursorMoveW) << "chart area " << area.width() << "x" << area.height();
        EXPECT_TRUE(Shows(area, cursor.Cursors().Get(cycles::kCursorMoveW)));
        GeoPoint edgeGeo{};
        ASSERT_TRUE(p.context.mainView->ToGeo(edge.x(), edge.y(), &edgeGeo));
        Mouse(area, QEvent::MouseButtonPress, edge);
        Mouse(area, QEvent::MouseButtonRelease, edge);
        const double near = std::abs(before.lon - edgeGeo.lon) / 20.0;
        EXPECT_TRUE(Until([&] { return std::abs(p.context.mainView->Centre().lon - edgeGeo.lon) <= near; }, 20))
            << "centre " << p.context.mainView->Centre().lon << " was " << before.lon;
        const GeoPoint after = p.context.mainView->Centre();
        EXPECT_NEAR(after.lon, edgeGeo.lon, std::abs(before.lon - edgeGeo.lon) / 20.0);
        EXPECT_DOUBLE_EQ(p.context.mainView->Scale(), zoomed) << "the arrow's click does not zoom";
    });
}

// Ctrl+Print Screen takes a screenshot over every window of the program.
TEST_F(ProgramRun, CtrlPrintScreenTakesAScreenshot) {
    Run([this](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* key = p.window.findChild<QShortcut*>("ScreenshotKey");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->key(), QKeySequence(Qt::CTRL | Qt::Key_Print));
        EXPECT_EQ(key->context(), Qt::ApplicationShortcut);
        const auto pictures = [this] {
            int n = 0;
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(home.path() / "Screens", ec))
                n += entry.path().extension() == ".jpg";
            return n;
        };
        const int before = pictures();
        emit key->activated();
        EXPECT_EQ(pictures(), before + 1);
    });
}

// A floating-point trap left on before the start (as a library may leave
// it) is off once the program runs: the square root of -1 and the logarithm
// of 0 in its thread, or in a thread it starts, give NaN and infinity and no
// signal, and the cycles run on.
TEST_F(ProgramRun, AMathsErrorNeverStopsTheProgram) {
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_TRUE(shell::common::MathErrorsQuiet());
        volatile double minusOne = -1.0, zero = 0.0;
        EXPECT_TRUE(std::isnan(std::sqrt(minusOne)));
        EXPECT_TRUE(std::isinf(std::log(zero)));
        bool quietThere = false;
        std::thread([&quietThere, &minusOne] {
            quietThere = shell::common::MathErrorsQuiet();
            (void)std::acos(minusOne * 2.0);
        }).join();
        EXPECT_TRUE(quietThere);
        // Two seconds of the cycles with the traps as the start left them.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        Until([end] { return std::chrono::steady_clock::now() > end; }, 10);
        EXPECT_TRUE(shell::common::MathErrorsQuiet());
    });
    shell::common::QuietMathErrors();
}

// With the monitor's calibrated tables in the colour folder the chart
// loader's folder list takes the system colours of the chart manager's
// window colour table: the selection in the button shadow colour, where
// the scheme's own colours select in the text colour.
TEST_F(ProgramRun, TheChartLoaderTakesTheCalibratedWindowColourTable) {
    std::filesystem::create_directories(home.path() / "Color");
    for (const char* table : {"DAY", "DUSK", "NIGHT"})
        std::ofstream(home.path() / "Color" / (std::string("S52-") + table + ".PAL"))
            << "Table: " << table << "\r\n\r\nSHIPS;own ship;0;0;0;1;2;3\r\nRES05;r;0;0;0;0;0;0\r\n";
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(p.chartInstaller.Window(), nullptr);
        auto* tree = p.chartInstaller.Window()->findChild<QTreeView*>();
        ASSERT_NE(tree, nullptr);
        const auto shows = [tree] {
            const QPalette system = QApplication::palette();
            return tree->palette().color(QPalette::Highlight) == system.color(QPalette::Dark) &&
                   tree->palette().color(QPalette::Base) == system.color(QPalette::Base) &&
                   tree->palette().color(QPalette::Text) == system.color(QPalette::Text);
        };
        for (int scheme : {2, 0}) {
            p.cycles.SetColourScheme(scheme);
            EXPECT_TRUE(Until(shows, 10)) << "scheme " << scheme;
        }
    });
}

}  // namespace
