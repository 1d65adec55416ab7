// The bridge-tool buttons of the running main window over the demo chart:
// each click runs the command its key runs and the button shows the state
// the command leaves; the event mark button marks the own ship with the
// bearing from it and takes the mark back within its time; the function
// keyboard's Enter switches Caps Lock in the name fields; the camera box
// names the target it follows on the chart in every colour scheme.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolBar>
#include <algorithm>
#include <chrono>
#include <thread>

#include "programs/pelvo3/demo_chart_window.h"
#include "interaction/camera_target_box.h"
#include "interaction/ui/position_dialog.h"
#include "interaction/ui/waypoint_list_window.h"
#include "interaction/virtual_keys.h"
#include "interaction/waypoint_list.h"
#include "mainwindow/frame_panels.h"
#include "mainwindow/window_colours.h"
#include "mainwindow/window_names.h"
#include "chart/view/widget/map_view_widget.h"
#include "overlay/camera_view.h"
#include "overlay/overlay_colours.h"
#include "platform/ipc/datagram_socket.h"
#include "platform/keyboard/caps_lock.h"
#include "shell/cycles/own_ship_motion.h"
#include "shell/cycles/ship_offsets.h"
#include "shell/settingsfile/settings_file_values.h"
#include "bridge/ui/conning_window.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/display/program_camera.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/sensors/program_own_ship.h"
#include "programs/pelvo3/frame/program_tool_buttons.h"
#include "reports/ui/log_page.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/ui/object_info_window.h"
#include "support/event_wait.h"
#include "support/mouse_press.h"

namespace {

using testsupport::PressMouse;
using testsupport::ReleaseMouse;
using testsupport::RunEventsUntil;

class ToolButtonsRun : public DemoChartWindow {
protected:
    void SetUp() override {
        if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built";
        StartChart(1100, 800);
        pelvo3::BuildToolButtons(window, context);
        StartInteraction();
    }
    void TearDown() override {
        keyboard::SetCapsLock(false);
        DemoChartWindow::TearDown();
        if (bridge) bridge.reset();
    }
    QAbstractButton* Button(const char* name) { return window.findChild<QAbstractButton*>(name); }
    // The side bar's twins of the top bar's buttons, as the frame gives them.
    void MirrorTwins() {
        auto* top = window.findChild<QToolBar*>("ToolBar1");
        auto* side = window.findChild<QToolBar*>("ToolBar2");
        ASSERT_TRUE(top && side);
        mainwindow::MirrorToolBarButtons(*top, *side);
    }
    void StartBridge() {
        bridge = std::make_unique<ProgramBridge>(context);
        bridge->Start(home.path());
        bridge->ConnectMainWindow(window);
    }
    // The own ship in the chart's middle, making way.
    void OwnShipUnderWay(double sog = 8) {
        sensors::OwnShipState& own = context.records.ownShip;
        own.ownPositionValid = true;
        own.ownPosition.lat = context.mainView->Centre().lat;
        own.ownPosition.lon = context.mainView->Centre().lon;
        own.sog = static_cast<float>(sog);
    }
    int Marks() {
        int n = 0;
        store()->ForEachObject(userobjects::kSymbol, [&n](const userobjects::ObjectRecord&) { return ++n, true; });
        return n;
    }
    userobjects::TDbObj* store() { return context.userObjects->store(); }

    std::unique_ptr<ProgramBridge> bridge;
};

TEST_F(ToolButtonsRun, ClicksRunTheCommandsOfTheKeysAndTheButtonsShowTheirState) {
    for (const mainwindow::ToolButton& b : pelvo3::kToolButtons) {
        ASSERT_NE(Button(b.name), nullptr) << b.name;
        EXPECT_FALSE(Button(b.name)->isChecked()) << b.name;
        EXPECT_TRUE(window.Commands().Has(b.command) || std::string(b.command) == "ConningBtnClick") << b.command;
    }

    // The bearing tool: the key and the button switch the same state.
    interaction->Keys()->KeyDown(false, '8', {});
    EXPECT_TRUE(Button("BearingBtn")->isChecked());
    Button("BearingBtn")->click();
    EXPECT_FALSE(interaction->ButtonDown("BearingBtn"));
    interaction->Keys()->KeyDown(false, '8', {});
    interaction->Keys()->KeyDown(false, '8', {});
    EXPECT_FALSE(Button("BearingBtn")->isChecked());

    // The position dialog: the button is down exactly while it shows.
    Button("btnPosition")->click();
    ASSERT_NE(interaction->PositionDialog(), nullptr);
    EXPECT_TRUE(interaction->PositionDialog()->isVisible());
    EXPECT_TRUE(Button("btnPosition")->isChecked());
    interaction->Keys()->KeyDown(false, interaction::vk::kInsert, {});
    EXPECT_FALSE(interaction->PositionDialog()->isVisible());
    EXPECT_FALSE(Button("btnPosition")->isChecked());

    // The conning display, however it opens or closes.
    StartBridge();
    Button("ConningBtn")->click();
    QWidget* conning = window.Windows().Find(bridgewindow::kConning);
    ASSERT_NE(conning, nullptr);
    EXPECT_TRUE(conning->isVisible());
    EXPECT_TRUE(Button("ConningBtn")->isChecked());
    conning->hide();  // its own close
    EXPECT_FALSE(Button("ConningBtn")->isChecked());
    interaction->Keys()->KeyDown(false, '5', {});
    EXPECT_TRUE(conning->isVisible());
    EXPECT_TRUE(Button("ConningBtn")->isChecked());
    window.RunCommand("AnchorWatchClick");  // the same display turns to the anchor watch
    EXPECT_TRUE(conning->isVisible());
    EXPECT_TRUE(Button("ConningBtn")->isChecked());
    conning->hide();
    EXPECT_FALSE(Button("ConningBtn")->isChecked());
    window.RunCommand("AnchorWatchClick");
    EXPECT_TRUE(conning->isVisible());
    EXPECT_TRUE(Button("ConningBtn")->isChecked());

    // The right button on Bearing opens the bearing list.
    PressMouse(Button("BearingBtn"), Qt::RightButton);
    QWidget* list = window.Windows().Find(bridgewindow::kBearingList);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(Button("BearingBtn")->isChecked());

    // Without a radar overlay the radar's picture goes to the monitor; the
    // button does not stay down.
    window.State().videoInputPort[0] = 1;
    window.State().ecdisVideoSource = 4;
    Button("RadarBtn")->click();
    EXPECT_TRUE(window.State().videoShown);
    EXPECT_FALSE(Button("RadarBtn")->isChecked());
}

// "Calc" (with its side-bar twin) and the Log page's "Screenshots" are
// down exactly while their window shows, whichever way it opened or closed.
TEST_F(ToolButtonsRun, TheCalculatorAndScreenshotButtonsAreDownWhileTheirWindowShows) {
    // The Log page, its button bound as the program's reports bind it.
    new reports::ui::LogPage(&window);
    window.BindClick("btnScreenshots", "btnScreenshotsClick");
    StartBridge();
    MirrorTwins();
    const struct {
        const char* button;
        const char* twin;
        const char* window;
        const char* command;  // what a key runs
    } cases[] = {
        {"CalcBtn", "CalcBtn2", bridgewindow::kCalculator, "CalcBtnClick"},
        {"btnScreenshots", nullptr, bridgewindow::kScreenshots, "btnScreenshotsClick"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QAbstractButton* button = Button(c.button);
        ASSERT_NE(button, nullptr);
        QAbstractButton* twin = c.twin ? Button(c.twin) : button;
        ASSERT_NE(twin, nullptr);
        button->click();
        QWidget* shown = window.Windows().Find(c.window);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(button->isChecked());
        EXPECT_TRUE(twin->isChecked());
        shown->hide();  // its own close
        EXPECT_FALSE(button->isChecked());
        EXPECT_FALSE(twin->isChecked());
        window.RunCommand(c.command);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(button->isChecked());
        twin->click();
        EXPECT_FALSE(shown->isVisible());
        EXPECT_FALSE(button->isChecked());
        EXPECT_FALSE(twin->isChecked());
    }
}

// Any mouse button but the left on either conning button, from each state
// of the buttons and the display: the anchor watch shown, the conning
// turned to the anchor watch in place, or the anchor watch put away with
// the conning mode back. The twins move together.
TEST_F(ToolButtonsRun, OtherButtonsOnConningSwitchTheAnchorWatch) {
    MirrorTwins();
    StartBridge();
    auto* conning = window.Windows().Get<::bridge::ui::ConningWindow>(bridgewindow::kConning);
    ASSERT_NE(conning, nullptr);
    auto* anchorSwitch = conning->findChild<QCheckBox*>();
    ASSERT_NE(anchorSwitch, nullptr);
    struct Case {
        bool shown, anchor;  // before: the buttons are down while it shows
        const char* pressed;
        Qt::MouseButton mouse;
        bool shownAfter, anchorAfter;
    } cases[] = {
        {false, false, "ConningBtn", Qt::RightButton, true, true},
        {false, true, "ConningBtn2", Qt::MiddleButton, true, true},
        {true, false, "ConningBtn2", Qt::RightButton, true, true},
        {true, true, "ConningBtn", Qt::RightButton, false, false},
        {true, true, "ConningBtn2", Qt::MiddleButton, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressed << " shown " << c.shown << " anchor " << c.anchor);
        conning->SetAnchorMode(c.anchor);
        conning->setVisible(c.shown);
        Button("ConningBtn")->setChecked(c.shown);
        PressMouse(Button(c.pressed), c.mouse);
        EXPECT_EQ(conning->isVisible(), c.shownAfter);
        EXPECT_EQ(conning->conningMode, !c.anchorAfter);
        EXPECT_EQ(Button("ConningBtn")->isChecked(), c.shownAfter);
        EXPECT_EQ(Button("ConningBtn2")->isChecked(), c.shownAfter);
        if (c.shownAfter) {
            EXPECT_TRUE(anchorSwitch->isVisible()) << "laid out as the anchor watch";
        }
    }

    // The left button's press does nothing here (its click is the conning switch).
    window.RunCommand("ConningBtnClick");
    ASSERT_TRUE(conning->isVisible());
    for (const char* name : {"ConningBtn", "ConningBtn2"}) {
        PressMouse(Button(name), Qt::LeftButton);
        EXPECT_TRUE(conning->isVisible()) << name;
        EXPECT_TRUE(conning->conningMode) << name;
        EXPECT_TRUE(Button("ConningBtn")->isChecked()) << name;
        ReleaseMouse(Button(name), Qt::LeftButton, QPointF(-20, -20));  // let go away from it
    }
}

// The vertical twin of "Overlay" takes the right press as the button does:
// the radar's video input on the monitor, or with the picture-in-picture
// link its picture on or off.
TEST_F(ToolButtonsRun, TheOverlayTwinsRightPressIsTheButtons) {
    MirrorTwins();
    window.State().videoInputPort[0] = 1;
    window.State().ecdisVideoSource = 4;
    PressMouse(Button("RadarBtn2"), Qt::RightButton);
    EXPECT_TRUE(window.State().videoShown);
    EXPECT_FALSE(Button("RadarBtn2")->isChecked());

    window.State().videoShown = false;
    context.records.settingsFile.program.ordpip_enabled = true;
    std::filesystem::create_directories(home.path() / "Temp");
    StartBridge();
    ipc::DatagramSocket peer;
    ASSERT_TRUE(peer.Bind(home.file("ordpip.sock").string()));
    ASSERT_TRUE(peer.SendTo(bridge->PipAddress(), ipc::WindowMessage{pip::kHello, 0, 0}));
    ASSERT_TRUE(peer.SendTo(bridge->PipAddress(), ipc::WindowMessage{pip::kVideoState, 1, 0}));
    bridge->PumpPip();
    ASSERT_TRUE(bridge->pip().IsVideoShown());
    ipc::WindowMessage got;
    while (peer.Receive(&got)) {}  // the link's greeting and the chart area
    for (const char* name : {"RadarBtn", "RadarBtn2"}) {
        PressMouse(Button(name), Qt::RightButton);  // shown as last reported: hide it
        std::vector<ipc::WindowMessage> shows;
        while (peer.Receive(&got))
            if (got.message == pip::kShowVideo) shows.push_back(got);
        ASSERT_EQ(shows.size(), 1u) << name << ": one toggle a press";
        EXPECT_EQ(shows[0].wParam, 0) << name;
    }
    EXPECT_FALSE(window.State().videoShown) << "the link's picture, not the monitor's input";
}

// Way on the ship enables the event mark: 0.2 knots and more.
TEST_F(ToolButtonsRun, TheEventMarkButtonNeedsWayOnTheShip) {
    ProgramOwnShip update(context, window.WindowControls());
    cycles::ReferencePoints points;
    points.predicted = points.reference = context.mainView->Centre();
    for (const auto& [sog, enabled] :
         {std::pair{0.0, false}, std::pair{0.19, false}, std::pair{0.2, true}, std::pair{12.0, true}}) {
        OwnShipUnderWay(sog);
        update.Handover(points, cycles::ShipGeometry{}, 0);
        EXPECT_EQ(Button("EventMarkBtn")->isEnabled(), enabled) << sog;
    }
}

TEST_F(ToolButtonsRun, TheEventMarkMarksTheShipWithItsBearingAndIsTakenBackInTime) {
    OwnShipUnderWay();
    QAbstractButton* mark = Button("EventMarkBtn");
    const GeoPoint own{context.records.ownShip.ownPosition.lon, context.records.ownShip.ownPosition.lat};
    userobjects::ObjectFilter& filter = context.userObjects->painter()->env.objects;
    filter.on = true;  // the mariner objects show a selection only
    const int before = Marks();

    mark->click();
    EXPECT_EQ(Marks(), before + 1);
    EXPECT_TRUE(mark->isChecked());
    EXPECT_TRUE(interaction->ButtonDown("BearingBtn"));
    EXPECT_TRUE(interaction->EventMarkActive());
    const interaction::InteractionState& s = interaction->State();
    EXPECT_TRUE(s.eventMarkBearing);
    EXPECT_EQ(s.anchorGeo, own);
    EXPECT_FALSE(filter.on) << "the new mark is shown: all objects";
    EXPECT_TRUE(interaction->ButtonDown("SymbolBtn"));
    // A click on the chart leaves the mark's bearing alone.
    const QPoint away(200, 200);
    interaction->Clicks()->ChartClick(false, interaction::MouseButton::kLeft, away.x(), away.y());
    EXPECT_FALSE(s.bearingOriginSet);

    // Pressed again within its time: the mark and its bearing go.
    for (int second = 0; second < 19; ++second) interaction->Tick1s();
    EXPECT_TRUE(mark->isChecked());
    mark->click();
    EXPECT_EQ(Marks(), before);
    EXPECT_FALSE(mark->isChecked());
    EXPECT_FALSE(interaction->ButtonDown("BearingBtn"));
    EXPECT_FALSE(interaction->EventMarkActive());
    EXPECT_FALSE(s.eventMarkBearing);

    // Once its time ran out the button comes up, the bearing from the mark
    // goes on, and the next press is a new mark.
    mark->click();
    for (int second = 0; second < 20; ++second) interaction->Tick1s();
    EXPECT_FALSE(mark->isChecked());
    EXPECT_TRUE(interaction->EventMarkActive());
    mark->click();
    EXPECT_EQ(Marks(), before + 2);
    EXPECT_TRUE(mark->isChecked());

    // The bearing switched off ends the event.
    Button("BearingBtn")->click();
    EXPECT_FALSE(interaction->EventMarkActive());
    EXPECT_FALSE(mark->isChecked());

    // The right button: a mark without a bearing.
    PressMouse(mark, Qt::RightButton);
    EXPECT_EQ(Marks(), before + 3);
    EXPECT_FALSE(interaction->ButtonDown("BearingBtn"));
    EXPECT_FALSE(mark->isChecked());

    // Without a position nothing is marked and the button stays up.
    context.records.ownShip.ownPositionValid = false;
    mark->click();
    EXPECT_EQ(Marks(), before + 3);
    EXPECT_FALSE(mark->isChecked());
}

// The function keyboard's Enter in a name field switches Caps Lock, and the
// field then takes capitals; elsewhere Enter keeps its other cases.
TEST_F(ToolButtonsRun, EnterSwitchesCapsLockInTheNameFields) {
    auto* info = window.Windows().Get<userobjects::ui::ObjectInfoWindow>(mainwindow::windowname::kObjectInfo);
    ASSERT_NE(info, nullptr);
    auto* text = info->findChild<QPlainTextEdit*>("ObjInfo");
    ASSERT_NE(text, nullptr);
    info->show();
    info->activateWindow();
    text->setFocus();
    ASSERT_TRUE(RunEventsUntil([text] { return QApplication::focusWidget() == text; }));
    interaction->SetButtonDown("QueryBtn", true);

    ASSERT_FALSE(keyboard::CapsLockOn());
    ASSERT_TRUE(window.RunCommand("EnterAndTab"));
    EXPECT_TRUE(keyboard::CapsLockOn());
    EXPECT_TRUE(interaction->ButtonDown("QueryBtn"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(text, &press);
    EXPECT_TRUE(text->toPlainText().endsWith(QLatin1Char('A')));
    window.RunCommand("EnterAndTab");
    EXPECT_FALSE(keyboard::CapsLockOn());

    // The waypoint list on its name column.
    info->hide();
    interaction->SetButtonDown("QueryBtn", false);
    window.Windows().Show(pelvo3::kWaypointListWindow);
    auto* list = window.Windows().Find<interaction::ui::WaypointListWindow>(pelvo3::kWaypointListWindow);
    ASSERT_NE(list, nullptr);
    list->grid()->setRowCount(1);
    list->grid()->setCurrentCell(0, interaction::kWpName);
    window.RunCommand("EnterAndTab");
    EXPECT_TRUE(keyboard::CapsLockOn());
    list->grid()->setCurrentCell(0, interaction::kWpLatitude);
    window.RunCommand("EnterAndTab");
    EXPECT_TRUE(keyboard::CapsLockOn()) << "another column: no switch";
}

// The camera box names the target it follows beside the aim point, legible
// by day, at dusk and at night.
TEST_F(ToolButtonsRun, TheCameraBoxNamesItsTargetOnTheChart) {
    ProgramCamera camera(context);
    ProgramCamera::Host host;
    const GeoPoint centre = context.mainView->Centre();
    host.ownPosition = [centre](GeoPoint* at) {
        *at = centre;
        return true;
    };
    camera.Start(host);
    camera.ConnectMainWindow(window);
    camera.SetOn(true);

    // An AIS ship right of the chart's middle becomes the box's partner.
    int32_t cx = 0, cy = 0;
    context.mainView->ToScreen(centre, &cx, &cy);
    GeoPoint at;
    context.mainView->ToGeo(cx + 150, cy - 100, &at);
    shell::Arpa_typ& target = context.records.targets[5];
    target = shell::Arpa_typ{};
    target.slotInUse = 257000001;
    target.kind = 4;
    target.lon = at.lon;
    target.lat = at.lat;
    std::snprintf(target.name, sizeof target.name, "NORDLYS");
    std::snprintf(target.ais.stat.callSign, sizeof target.ais.stat.callSign, "LAJB");
    interaction::CameraTargetBox& box = interaction->State().cameraBox;
    overlay->MainTick();
    window.ChartArea().grab();  // painted: the box takes the camera's state
    interaction::ToggleCameraPartnerChoice(box);
    interaction::CameraBoxTargetClick(box, 5);

    const QPalette saved = QApplication::palette();
    for (int scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(scheme);
        context.records.settings.colourScheme = static_cast<uint8_t>(scheme);
        const uint32_t background = mainwindow::MakeWindowColours(scheme).window;
        QPalette palette = saved;
        palette.setColor(QPalette::Base,
                         QColor(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF));
        QApplication::setPalette(palette);
        overlay->MainTick();
        const QImage chart = window.ChartArea().grab().toImage();
        ASSERT_EQ(box.text1, "NORDLYS");
        ASSERT_EQ(box.text2, "LAJB");
        chart.save(QStringLiteral(PELVO3_PNG_DIR "/camera_box_texts_%1.png").arg(scheme));
        const QColor ninfo = pelvo3::OverlayColoursOf(scheme).Of(::overlay::Token::NINFO);
        const QColor base = palette.color(QPalette::Base);
        // Text pixels in the name's and the call sign's places, right of the aim point.
        for (const int line : {0, 1}) {
            int text = 0;
            const int x0 = box.anchor.x + ::overlay::kCameraTextLeft,
                      y0 = box.anchor.y - 7 + line * ::overlay::kCameraTextLine;
            for (int y = y0; y < y0 + ::overlay::kCameraTextLine; ++y)
                for (int x = x0; x < x0 + 40; ++x)
                    if (chart.valid(x, y) && chart.pixelColor(x, y) == ninfo) ++text;
            EXPECT_GT(text, 5) << "line " << line;
        }
        // The scheme's own text colour on its own window colour: at night both
        // dim, as the whole night palette is, but a clear step apart.
        const int apart = std::max({std::abs(ninfo.red() - base.red()), std::abs(ninfo.green() - base.green()),
                                    std::abs(ninfo.blue() - base.blue())});
        EXPECT_GE(apart, 48) << ninfo.name().toStdString() << " on " << base.name().toStdString();
    }
    QApplication::setPalette(saved);
    camera.Stop();
}

}  // namespace
