// The main window's frame in the running program over the demo chart: the
// "Hide" switches with the tool bar and the right-hand panel giving the
// chart their room as the mouse works on it, the compact cursor panel in the
// right-hand panel's place, the switches forced on a low screen at start,
// the notice bar and the function keyboard's EBL read-out placed by the
// panel layout, the sensor read-outs arranged, and the window grabbed at
// two sizes.
#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QStatusBar>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"
#include "platform/panels/panel_libraries.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/frame/program_frame.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/network/program_network.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "sensors/own_ship.h"
#include "sensors/output/function_keyboard.h"
#include "shell/globals.h"
#include "shell/sensor_slots.h"
#include "shell/settingsfile/settings_file_values.h"
#include "userobjects/object_store.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"
#include "support/event_wait.h"
#include "support/mouse_press.h"
#include "programs/pelvo3/demo_chart_window.h"

using namespace pelvo3;

namespace {

using testsupport::RunEventsUntil;

class FrameRun : public DemoChartWindow {
protected:
    void Start(int width, int height, bool trackControl = false) {
        context.records.settings.tcApType = trackControl ? 0 : 3;
        shell::screenWidth = width;
        shell::screenHeight = height;
        ASSERT_NO_FATAL_FAILURE(StartChart(width, height));
        ASSERT_NO_FATAL_FAILURE(StartInteraction());
        overlay->SetConsole(&console);
        window.Layout().input = [] {
            mainwindow::panellayout::LayoutInput in;
            in.running = true;
            return in;
        };
        frame = std::make_unique<ProgramFrame>(context, window);
        frame->startupCompleted = [] { return true; };
        frame->logDayChanged = [this] { ++logDays; };
        frame->SetConsole(&console);
        frame->Start();
        ASSERT_TRUE(RunEventsUntil([this] { return frame->Applied(); }));
    }
    void TearDown() override {
        if (frame) frame->Stop();
        DemoChartWindow::TearDown();
        shell::screenWidth = 0;
        shell::screenHeight = 0;
        shell::toolbarSwitch = false;
        shell::sensorTimeouts[shell::kTimeoutRelativeWind] = 0;
    }

    void MoveMouse(int x, int y) {
        QWidget& area = window.ChartArea();
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), area.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&area, &e);
        QApplication::processEvents();
    }
    QWidget* Find(const char* name) { return window.findChild<QWidget*>(name); }
    bool Shown(const char* name) {
        const QWidget* w = Find(name);
        return w && w->isVisible();
    }
    QRect InWindow(const char* name) {
        const QWidget* w = Find(name);
        return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    }
    QRect Chart() { return QRect(window.ChartArea().mapTo(&window, QPoint(0, 0)), window.ChartArea().size()); }
    void Grab(const char* name) {
        ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
        window.Layout().LayoutPanels();
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        EXPECT_TRUE(image.save(QStringLiteral(PELVO3_PNG_DIR "/%1_%2x%3.png")
                                   .arg(QString::fromLatin1(name))
                                   .arg(window.width())
                                   .arg(window.height())));
    }

    sensors::output::ConsoleControls console;
    std::unique_ptr<ProgramFrame> frame;
    int logDays = 0;
};

// Ticked, the switches let the tool bar and the right-hand panel give way
// while the mouse works on the chart; the compact cursor panel stands at
// the right edge meanwhile, and the panel comes back at that edge.
TEST_F(FrameRun, TheToolBarAndTheRightHandPanelGiveTheChartTheirRoom) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(1280, 1024));
    EXPECT_EQ(logDays, 1);  // the log day's buttons were set at start
    EXPECT_TRUE(Shown("ckHide"));
    auto* dock = window.findChild<QDockWidget*>("MainDock");
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(Shown("MainPanel"));

    window.findChild<QAbstractButton*>("ckHideX")->click();
    ASSERT_TRUE(RunEventsUntil([&] { return !dock->isVisible(); }));
    EXPECT_TRUE(Shown("SlavePanel"));
    EXPECT_EQ(InWindow("SlavePanel").right() + 1, window.width());
    EXPECT_EQ(InWindow("SlavePanel").top(), Chart().top());
    EXPECT_EQ(Chart().right() + 1, window.width());  // the chart took the panel's room

    // Near the right edge the panel comes back; away from it, it goes again.
    MoveMouse(Chart().width() - 3, 300);
    ASSERT_TRUE(RunEventsUntil([&] { return dock->isVisible(); }));
    EXPECT_TRUE(Shown("MainPanel"));
    EXPECT_FALSE(Shown("SlavePanel"));
    MoveMouse(200, 300);
    ASSERT_TRUE(RunEventsUntil([&] { return !dock->isVisible(); }));
    EXPECT_TRUE(Shown("SlavePanel"));

    window.findChild<QAbstractButton*>("ckHide")->click();
    MoveMouse(200, 301);
    EXPECT_FALSE(Shown("ToolBar1"));
    EXPECT_TRUE(Shown("pnStdBtnX"));  // the Std button stays over the chart
    Grab("frame_hidden");
    MoveMouse(200, 1);
    EXPECT_TRUE(Shown("ToolBar1"));

    // Both switches off: everything is back and stays.
    window.findChild<QAbstractButton*>("ckHide")->click();
    window.findChild<QAbstractButton*>("ckHideX")->click();
    ASSERT_TRUE(RunEventsUntil([&] { return dock->isVisible(); }));
    MoveMouse(200, 300);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(Shown("pnStdBtnX"));
    EXPECT_TRUE(Shown("ToolBar1"));
    EXPECT_FALSE(Shown("SlavePanel"));
}

// The panels the layout places: the notice bar on the chart's foot, the
// function keyboard's EBL read-out above it at the chart's left; the
// sensor read-outs arranged in the right-hand panel.
TEST_F(FrameRun, PanelsOverTheChartAndTheSensorReadouts) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(1280, 1024));
    mainwindow::messagepanel::Notice notice;
    notice.line1 = "New charts are available.";
    notice.kind = mainwindow::messagepanel::kNewCharts;
    notice.button1 = "Load Charts";
    notice.button2 = "Later";
    int loads = 0;
    frame->ShowPanelMessage(notice, [&loads] { ++loads; });
    overlay->KeyboardLineKey(11);  // EBL 1 on
    frame->RefreshKeyboardLines();
    EXPECT_TRUE(Shown("pnEBL1"));
    EXPECT_EQ(window.findChild<QLabel*>("txEBL1")->text(), QString::fromLatin1("0.0\xB0"));
    ASSERT_TRUE(RunEventsUntil([&] { return InWindow("PanelMessage").bottom() == Chart().bottom(); }));
    EXPECT_EQ(InWindow("pnEBL1").bottom() + 1, Chart().bottom() + 1);
    EXPECT_EQ(InWindow("pnEBL1").left(), Chart().left());
    EXPECT_NEAR(InWindow("PanelMessage").center().x(), Chart().center().x(), 2);

    // A wind sensor brings its read-out; its + button opens the rose below the depth.
    shell::sensorTimeouts[shell::kTimeoutRelativeWind] = 5;
    frame->ArrangeSensorPanels(0);
    EXPECT_TRUE(Shown("WindPanel"));
    EXPECT_FALSE(Shown("DriftPanel"));
    window.findChild<QAbstractButton*>("btnWindDn")->click();
    EXPECT_TRUE(Shown("WindPanelX"));
    EXPECT_FALSE(Shown("WindPanel"));
    auto* column = qobject_cast<QBoxLayout*>(Find("MainPanel")->layout());
    ASSERT_NE(column, nullptr);
    const int gps = column->indexOf(Find("GpsPanel"));
    // The GPS panel's large form (hidden) stands between it and the cursor read-out.
    EXPECT_EQ(column->indexOf(Find("GpsPanelX")), gps + 1);
    EXPECT_EQ(column->indexOf(Find("CursorPanel")), gps + 2);
    EXPECT_GT(column->indexOf(Find("WindPanelX")), column->indexOf(Find("DepthPanel")));
    Grab("frame_panels");

    // An arrow of the scroll pad centres the chart on the view's top edge and hides the pad.
    window.WindowControls().SetVisible("pnScroll", true);
    ASSERT_TRUE(RunEventsUntil([&] { return InWindow("pnScroll").left() == (window.width() + 1) / 2 - 65; }));
    const GeoPoint before = context.mainView->Centre();
    window.findChild<QAbstractButton*>("btnScrollN")->click();
    EXPECT_FALSE(Shown("pnScroll"));
    EXPECT_GT(context.mainView->Centre().lat, before.lat);
    EXPECT_NEAR(context.mainView->Centre().lon, before.lon, 2000);

    // "Later" only closes the notice; "Load Charts" loads.
    window.findChild<QAbstractButton*>("PanelMessageButton2")->click();
    EXPECT_FALSE(Shown("PanelMessage"));
    EXPECT_EQ(loads, 0);
    frame->ShowPanelMessage(notice, [&loads] { ++loads; });
    window.findChild<QAbstractButton*>("PanelMessageButton1")->click();
    EXPECT_FALSE(Shown("PanelMessage"));
    EXPECT_EQ(loads, 1);
    window.findChild<QAbstractButton*>("btnWindUp")->click();
    EXPECT_TRUE(Shown("WindPanel"));
}

// A click on the GPS panel brings its large form with the same figures; a
// click on the cursor read-out turns to its next form, one on the bearing
// row inside it turns only the bearing read-out.
TEST_F(FrameRun, GpsAndCursorReadoutsChangeFormOnAClick) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(1280, 1024));
    const auto press = [this](const char* name, QPoint at = QPoint(2, 2)) {
        QWidget* w = Find(name);
        ASSERT_NE(w, nullptr) << name;
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    window.findChild<QLabel*>("txLat")->setText("54 10.000 N");
    press("GpsPanel");
    EXPECT_TRUE(Shown("GpsPanelX"));
    EXPECT_FALSE(Shown("GpsPanel"));
    frame->SecondTick();
    EXPECT_EQ(window.findChild<QLabel*>("txLatX")->text(), window.findChild<QLabel*>("txLat")->text());
    auto* column = qobject_cast<QBoxLayout*>(Find("MainPanel")->layout());
    EXPECT_EQ(column->indexOf(Find("CursorPanel")), column->indexOf(Find("GpsPanelX")) + 1);
    press("GpsPanelX");
    EXPECT_TRUE(Shown("GpsPanel"));
    EXPECT_FALSE(Shown("GpsPanelX"));

    ASSERT_TRUE(Shown("CursorPanel"));
    Find("EblPanel")->show();
    press("txEbl");  // a label of the bearing row inside the cursor read-out
    EXPECT_TRUE(Shown("BrgPanelX"));
    EXPECT_TRUE(Shown("CursorPanel"));
    press("CursorPanel");
    EXPECT_TRUE(Shown("CursPanelB"));
    EXPECT_FALSE(Shown("CursorPanel"));
    press("CursPanelB");
    press("CursPanelX");
    EXPECT_TRUE(Shown("CursPanelY"));
    Grab("frame_cursor_y");
    press("CursPanelY");
    EXPECT_TRUE(Shown("CursorPanel"));

    // The leg row of a route being drawn lives in the plain form: it brings it back.
    press("CursorPanel");
    ASSERT_TRUE(Shown("CursPanelB"));
    Find("RoutePanel")->show();
    EXPECT_TRUE(Shown("CursorPanel"));
    EXPECT_TRUE(Shown("RoutePanel"));
    EXPECT_FALSE(Shown("CursPanelB"));

    // The distance log starts again from 0 only when the mariner says so;
    // the click does not turn the GPS panel it sits in.
    double& log = context.records.settingsFile.mainWindow.distance_odometer;
    log = 123.4;
    int asked = 0;
    bool answer = false;
    frame->confirmZeroOdometer = [&] {
        ++asked;
        return answer;
    };
    press("iOdometer1");
    EXPECT_EQ(asked, 1);
    EXPECT_DOUBLE_EQ(log, 123.4);
    answer = true;
    press("iOdometer1");
    EXPECT_DOUBLE_EQ(log, 0.0);
    EXPECT_EQ(window.findChild<QLabel*>("iOdometer1")->text(), "0.0");
    EXPECT_TRUE(Shown("GpsPanel"));
}

// The bearing read-out's forms follow each other on a click; the typed EBL
// and VRM start from 0.0 degrees and 1 NM and end a running event mark's
// bearing (the mark stays). The event mark brings the plain read-out back
// and the Data page then offers the symbols it shows.
TEST_F(FrameRun, BearingReadoutFormsAndTheEventMark) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(1280, 1024));
    ProgramNetwork network(context);
    ProgramSettingsPages settings(context, network);
    settings.Start(home.path());
    settings.ConnectMainWindow(window);
    ASSERT_TRUE(settings.OpenWindow("settings"));
    auto* data = window.Windows().Find<mainwindow::SettingsPages>(ProgramSettingsPages::kWindowName);
    ASSERT_NE(data, nullptr);
    // "to file" with "Display selection": a kind is offered only while its tool is down.
    settings.SelectDataEntry(0);
    data->findChild<QRadioButton*>("rbDataShown")->click();
    const QListWidget* kinds = data->findChild<QListWidget*>("cklDataCopy");
    const auto offered = [kinds](int kind) { return kinds->item(kind)->flags().testFlag(Qt::ItemIsEnabled); };
    ASSERT_FALSE(interaction->ButtonDown("SymbolBtn"));
    EXPECT_FALSE(offered(2));
    EXPECT_FALSE(offered(3));

    sensors::OwnShipState& own = context.records.ownShip;
    own.ownPositionValid = true;
    own.ownPosition.lat = context.mainView->Centre().lat;
    own.ownPosition.lon = context.mainView->Centre().lon;
    own.sog = 8;
    const auto marks = [this] {
        int n = 0;
        context.userObjects->store()->ForEachObject(userobjects::kSymbol,
                                                    [&n](const userobjects::ObjectRecord&) { return ++n, true; });
        return n;
    };
    const int before = marks();
    const auto press = [this](const char* name) {
        QWidget* w = Find(name);
        ASSERT_NE(w, nullptr) << name;
        testsupport::PressMouse(w, Qt::LeftButton, QPointF(2, 2));
    };
    const auto forms = [this] {
        std::string s;
        for (const char* n : {"EblPanel", "BrgPanelX", "BrgPanelY"})
            if (Shown(n)) s += s.empty() ? n : std::string("+") + n;
        return s;
    };

    ASSERT_TRUE(interaction->RunCommand("ToggleEventMarkF10"));
    EXPECT_EQ(marks(), before + 1);
    EXPECT_TRUE(interaction->EventMarkActive());
    EXPECT_EQ(forms(), "EblPanel");
    EXPECT_TRUE(offered(2)) << "the mark's symbols are shown: the Data page offers them";
    EXPECT_TRUE(offered(3));

    press("EblPanel");
    EXPECT_EQ(forms(), "BrgPanelX");
    MoveMouse(300, 300);  // the read-out's refresh leaves the form chosen
    EXPECT_EQ(forms(), "BrgPanelX");
    EXPECT_TRUE(interaction->EventMarkActive());
    auto* eblStep = window.findChild<QSpinBox*>("udEBL");
    eblStep->setValue(1234);
    window.findChild<QLineEdit*>("edVRM")->setText("6.00");
    press("BrgPanelX");
    EXPECT_EQ(forms(), "BrgPanelY");
    EXPECT_EQ(eblStep->value(), 0);
    EXPECT_EQ(window.findChild<QLineEdit*>("edEBL")->text(), QString::fromLatin1("0.0\xB0"));
    EXPECT_EQ(window.findChild<QLineEdit*>("edVRM")->text(), "1.00");
    EXPECT_DOUBLE_EQ(frame->TypedBearing().ebl, 0.0);
    EXPECT_DOUBLE_EQ(frame->TypedBearing().vrm, 1.0);
    EXPECT_EQ(frame->TypedBearing().lastPressed, mainwindow::eblvrm::EblControl::kUpDown);
    EXPECT_FALSE(interaction->EventMarkActive());
    EXPECT_FALSE(interaction->State().eventMarkBearing);
    EXPECT_EQ(marks(), before + 1) << "the mark stays";
    EXPECT_TRUE(interaction->ButtonDown("BearingBtn"));

    // A new mark while the typed form shows: its bearing in the plain read-out.
    ASSERT_TRUE(interaction->RunCommand("ToggleEventMarkF10"));
    EXPECT_EQ(marks(), before + 2);
    EXPECT_TRUE(interaction->EventMarkActive());
    EXPECT_EQ(forms(), "EblPanel");

    // The typed form comes round to the plain read-out; the bearing off takes every form away.
    press("EblPanel");
    press("BrgPanelX");
    press("BrgPanelY");
    EXPECT_EQ(forms(), "EblPanel");
    press("EblPanel");
    interaction->SetButtonDown("BearingBtn", false);
    ASSERT_TRUE(interaction->RunCommand("BearingExecute"));
    EXPECT_EQ(forms(), "");
}

// The keyboards are those the console library reports: none without it;
// with it the function keyboard by its status 2, a keypad only when its
// status's low byte is 4 (a key waiting alone is not a keypad).
TEST(BridgeKeyboards, FoundByTheConsoleLibrarysStatus) {
    panels::PanelLibraries none;
    const BridgeKeyboards absent = DetectBridgeKeyboards(none);
    EXPECT_FALSE(absent.functionKeyboard || absent.keypad || absent.keypad2);
    panels::PanelLibraries console;
    console.Load(FAKE_KEYPAD_DIR);
    ASSERT_TRUE(console.hasKeypad(1));
    const BridgeKeyboards found = DetectBridgeKeyboards(console);
    EXPECT_TRUE(found.functionKeyboard);
    EXPECT_FALSE(found.keypad);   // its status reads 0x200
    EXPECT_FALSE(found.keypad2);  // no entry
}

// A screen 600 pixels high: the tool bar's switch is ticked and hidden at
// start, and the bar gives way as soon as the mouse works on the chart.
TEST_F(FrameRun, ALowScreenHidesTheToolBarFromTheStart) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(1024, 600, true));
    // With track control the right-hand panel stays.
    EXPECT_FALSE(window.WindowControls().IsEnabled("ckHideX"));
    EXPECT_FALSE(window.WindowControls().IsChecked("ckHideX"));
    auto* hide = window.findChild<QCheckBox*>("ckHide");
    EXPECT_TRUE(hide->isChecked());
    EXPECT_FALSE(window.WindowControls().IsVisible("ckHide"));
    MoveMouse(300, 300);
    EXPECT_FALSE(Shown("ToolBar1"));
    overlay->KeyboardLineKey(31);  // VRM 1 on
    frame->RefreshKeyboardLines();
    Grab("frame_low");
    EXPECT_TRUE(Shown("pnVRM1"));
}

// The tool bar at the side: the vertical bar shows in place of the top
// one, with a twin of every button, also of those added after the window
// was made; a twin presses its original and follows it.
TEST_F(FrameRun, TheSideToolBarTwinsTheTopOne) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    shell::SettingsBlock.menuToolbar = 1;  // the vertical tool bar, whatever the screen
    auto* late = new QToolButton(window.findChild<QToolBar*>("ToolBar1"));
    late->setObjectName("LateBtn");
    late->setCheckable(true);
    window.findChild<QToolBar*>("ToolBar1")->addWidget(late);
    ASSERT_NO_FATAL_FAILURE(Start(1280, 1024));
    QApplication::processEvents();
    EXPECT_FALSE(Shown("ToolBar1"));
    EXPECT_TRUE(Shown("ToolBar2"));
    auto* twin = window.findChild<QToolButton*>("LateBtn2");
    ASSERT_NE(twin, nullptr);
    twin->click();
    EXPECT_TRUE(late->isChecked());
    late->click();
    EXPECT_FALSE(twin->isChecked());
    ASSERT_NE(window.findChild<QToolButton*>("ZoomInBtn2"), nullptr);
}

}  // namespace
