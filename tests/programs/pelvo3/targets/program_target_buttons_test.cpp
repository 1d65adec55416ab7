// The target display buttons in the running main window over the demo
// chart: the keys and clicks switch them, switching a kind off closes the
// target window that shows one of that kind and stops the AIS vessel
// watch, and a right click on an ARPA button makes its radar the active one.
#include <QAbstractButton>
#include <QApplication>
#include <gtest/gtest.h>

#include <QToolBar>

#include "programs/pelvo3/demo_chart_window.h"
#include "chart/view/widget/map_view_widget.h"
#include <QMouseEvent>
#include "mainwindow/frame_panels.h"
#include "shell/settings_block.h"
#include "support/mouse_press.h"
#include "support/temp_dir.h"
#include "support/picture_colours.h"
#include "overlay/overlay_colours.h"
#include "interaction/key_handler.h"
#include "interaction/ui/target_dialog.h"
#include "programs/pelvo3/targets/program_target_buttons.h"
#include "programs/pelvo3/targets/program_targets.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/globals.h"

namespace {

class TargetButtonsRun : public DemoChartWindow {
protected:
    void SetUp() override {
        if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built";
        StartChart(1100, 800);
        targets = std::make_unique<ProgramTargets>(context);
        context.targets = targets.get();
        targets->ConnectMainWindow(window);
        pelvo3::BuildTargetButtons(window);
        StartInteraction();
    }
    void TearDown() override {
        DemoChartWindow::TearDown();
        context.targets = nullptr;
    }
    QAbstractButton* Button(const char* name) { return window.findChild<QAbstractButton*>(name); }
    // The target dialog showing the target of `slot`, of that kind and id.
    void ShowInDialog(int slot, uint8_t kind, int32_t id) {
        shell::Arpa_typ& t = context.records.targets[static_cast<std::size_t>(slot)];
        t.slotInUse = id;
        t.kind = kind;
        targets->dialog().selectedTarget = slot;
        targets->Dialog()->show();
        ASSERT_TRUE(targets->DialogVisible());
    }

    std::unique_ptr<ProgramTargets> targets;
};

TEST_F(TargetButtonsRun, KeysAndClicksSwitchTheKindsAndCloseItsTargetWindow) {
    for (const char* name : {"AisBtn", "Arpa1Btn", "Arpa2Btn"}) {
        ASSERT_NE(Button(name), nullptr) << name;
        EXPECT_TRUE(Button(name)->isChecked()) << name << ": every target is drawn from the start";
        EXPECT_TRUE(interaction->ButtonDown(name)) << name;
    }
    auto& router = context.sensors.targetRouter;

    // The key '0' switches AIS off: the AIS target's window goes, the vessel
    // watch stops; again, and both come back.
    ShowInDialog(12, 4, 12);
    interaction->Keys()->KeyDown(false, '0', {});
    EXPECT_FALSE(Button("AisBtn")->isChecked());
    EXPECT_FALSE(interaction->ButtonDown("AisBtn"));
    EXPECT_FALSE(targets->DialogVisible());
    EXPECT_FALSE(router.in.settings.aisButtonDown);
    interaction->Keys()->KeyDown(false, '0', {});
    EXPECT_TRUE(Button("AisBtn")->isChecked());
    EXPECT_TRUE(router.in.settings.aisButtonDown);

    // A radar button closes the window only over a target of its own radar
    // (radar 2's targets are keyed from 3000).
    struct Case {
        const char* button;
        int32_t id;
        bool closes;
    } cases[] = {{"Arpa1Btn", 3005, false}, {"Arpa1Btn", 1005, true}, {"Arpa2Btn", 1005, false},
                 {"Arpa2Btn", 3005, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.id));
        ShowInDialog(20, 1, c.id);
        Button(c.button)->click();
        EXPECT_FALSE(Button(c.button)->isChecked());
        EXPECT_EQ(targets->DialogVisible(), !c.closes);
        Button(c.button)->click();  // back on: the window stays as it is
        EXPECT_TRUE(Button(c.button)->isChecked());
        EXPECT_EQ(targets->DialogVisible(), !c.closes);
    }
    targets->Dialog()->hide();
}

TEST_F(TargetButtonsRun, RightClickMakesTheRadarActive) {
    shell::radar1Selected = true;
    testsupport::PressMouse(Button("Arpa2Btn"), Qt::RightButton);
    EXPECT_FALSE(shell::radar1Selected);
    EXPECT_EQ(Button("Arpa2Btn")->property(pelvo3::kArpaPicture).toInt(), pelvo3::kArpaSelectedPicture);
    EXPECT_EQ(Button("Arpa1Btn")->property(pelvo3::kArpaPicture).toInt(), pelvo3::kArpaPlainPicture);
    EXPECT_TRUE(Button("Arpa2Btn")->isChecked()) << "the right button leaves the display switch alone";
    testsupport::PressMouse(Button("Arpa1Btn"), Qt::RightButton);
    EXPECT_TRUE(shell::radar1Selected);
    EXPECT_TRUE(Button("Arpa1Btn")->font().bold());
    EXPECT_FALSE(Button("Arpa2Btn")->font().bold());
}

// Each button takes its own kind of target off the chart and brings it back:
// an AIS ship, a target of radar 1 and one of radar 2 (keyed from 3000)
// drawn by the overlay pass of the running window.
TEST_F(TargetButtonsRun, EachButtonHidesAndShowsItsTargetsOnTheChart) {
    for (shell::Arpa_typ& t : context.records.targets) t.slotInUse = -1;
    context.records.inputFlags.positionValid = true;
    struct Placed {
        const char* button;
        int slot;
        uint8_t kind;
        int32_t id;
        QPoint at;
    } placed[] = {{"AisBtn", 3, 4, 257000001, {200, 200}},
                  {"Arpa1Btn", 4, 1, 1004, {400, 300}},
                  {"Arpa2Btn", 5, 1, 3005, {600, 400}}};
    for (const Placed& p : placed) {
        shell::Arpa_typ& t = context.records.targets[static_cast<std::size_t>(p.slot)];
        t.slotInUse = p.id;
        t.kind = p.kind;
        t.removal = 0;
        t.course = t.speed = 0;
        t.ais.heading = 4095;
        t.ais.cog = 3600;
        GeoPoint at;
        ASSERT_TRUE(context.mainView->ToGeo(p.at.x(), p.at.y(), &at));
        t.lon = at.lon;
        t.lat = at.lat;
        t.screenX = p.at.x();
        t.screenY = p.at.y();
    }
    const QColor arpat = overlay::OverlayColours(0).Of(overlay::Token::ARPAT);
    const auto drawn = [&](const QPoint& at) {
        overlay->MainTick();
        const QImage image = window.ChartArea().grab().toImage();
        return testsupport::ColourNear(image, at, 12, arpat) > 0;
    };
    for (const Placed& p : placed) ASSERT_TRUE(drawn(p.at)) << p.button << ": shown while its button is down";
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.button);
        Button(p.button)->click();
        ASSERT_FALSE(Button(p.button)->isChecked());
        for (const Placed& other : placed)
            EXPECT_EQ(drawn(other.at), &other == &p ? false : true) << other.button;
        Button(p.button)->click();
        EXPECT_TRUE(drawn(p.at)) << "back with its button";
    }
    window.ChartArea().grab().save(PELVO3_PNG_DIR "/target_buttons_all_on.png");
}

// The keypad's target key turns on the next kind that has something to show:
// a first radar's target keyed 2500 belongs to radar 1 (radar 2 starts at 3000).
TEST_F(TargetButtonsRun, KeypadTargetKeyTurnsOnTheRadarThatHasTargets) {
    for (shell::Arpa_typ& t : context.records.targets) t.slotInUse = -1;
    shell::Arpa_typ& radarTarget = context.records.targets[5];
    radarTarget.slotInUse = 2500;
    radarTarget.kind = 1;
    radarTarget.removal = 0;
    for (const char* name : {"AisBtn", "Arpa1Btn", "Arpa2Btn"}) Button(name)->click();
    for (const char* name : {"AisBtn", "Arpa1Btn", "Arpa2Btn"}) ASSERT_FALSE(Button(name)->isChecked()) << name;

    ASSERT_TRUE(interaction->RunCommand("KeypadTargetsCycle"));
    EXPECT_TRUE(Button("AisBtn")->isChecked());
    ASSERT_TRUE(interaction->RunCommand("KeypadTargetsCycle"));
    EXPECT_TRUE(Button("Arpa1Btn")->isChecked());
    EXPECT_FALSE(Button("Arpa2Btn")->isChecked()) << "radar 2 has no target";
}

// The buttons at start from the settings block: a new block and one saved
// before the buttons were kept start with every target shown; a block
// saved since brings back what the mariner left, also through the file.
TEST(TargetButtonsAtStart, NewOldAndSavedBlocks) {
    using pelvo3::TargetButtonStates;
    shell::SettingsRecord fresh{};
    shell::SetNewBlockValues(fresh);
    shell::SettingsRecord older{};
    shell::SetNewBlockValues(older);
    older.arpa1BtnDown = 1;  // whatever such a block held there
    shell::SettingsRecord saved{};
    shell::SetNewBlockValues(saved);
    pelvo3::StoreTargetButtons(saved, TargetButtonStates{false, true, false});
    struct Case {
        const char* what;
        shell::SettingsRecord block;
        bool takenOver;
        TargetButtonStates states;
    } cases[] = {{"new block", fresh, true, {}},
                 {"saved before", older, true, {}},
                 {"saved since", saved, false, {false, true, false}}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pelvo3::TakeOverTargetButtons(c.block), c.takenOver);
        EXPECT_EQ(pelvo3::StoredTargetButtons(c.block), c.states);
        EXPECT_EQ(c.block.targetButtonsKept, 1);
        EXPECT_FALSE(pelvo3::TakeOverTargetButtons(c.block)) << "once";
    }

    testsupport::TempDir home;
    saved.mmsi = 257123450;
    ASSERT_TRUE(shell::WriteSettingsFile(saved, home.path()));
    shell::SettingsRecord loaded{};
    ASSERT_EQ(shell::LoadSettingsFile(loaded, home.path()).result, shell::SettingsLoadResult::Loaded);
    EXPECT_FALSE(pelvo3::TakeOverTargetButtons(loaded));
    EXPECT_EQ(pelvo3::StoredTargetButtons(loaded), (TargetButtonStates{false, true, false}));
}

// The initial state sets the buttons and their twins as stored and runs the
// command of each one that changed; every later change is kept in the block.
TEST(TargetButtonsAtStart, RestoredIntoTheWindowAndKeptOnChange) {
    pelvo3::ProgramContext context = pelvo3::MakeProgramContext();
    mainwindow::MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    pelvo3::BuildTargetButtons(window);
    shell::SettingsRecord& block = context.records.settings;
    const shell::SettingsRecord before = block;
    pelvo3::StoreTargetButtons(block, {false, true, false});
    auto& router = context.sensors.targetRouter;
    router.in.settings.aisButtonDown = true;

    pelvo3::RestoreTargetButtons(window, block);
    mainwindow::Controls& controls = window.WindowControls();
    EXPECT_FALSE(controls.IsChecked("AisBtn"));
    EXPECT_TRUE(controls.IsChecked("Arpa1Btn"));
    EXPECT_FALSE(controls.IsChecked("Arpa2Btn"));
    EXPECT_FALSE(router.in.settings.aisButtonDown) << "the AIS command ran";

    window.findChild<QAbstractButton*>("Arpa1Btn")->click();
    window.findChild<QAbstractButton*>("AisBtn")->click();
    EXPECT_EQ(pelvo3::StoredTargetButtons(block), (pelvo3::TargetButtonStates{true, false, false}));
    block = before;
}

// The side bar's twins of the ARPA buttons show the active radar's picture
// from the moment they are made.
TEST(TargetButtonsAtStart, TwinsShowTheActiveRadarAtOnce) {
    const bool radar1 = shell::radar1Selected;
    shell::radar1Selected = false;
    pelvo3::ProgramContext context = pelvo3::MakeProgramContext();
    mainwindow::MainWindow window;
    window.SetContext(&context);
    pelvo3::BuildTargetButtons(window);
    auto* top = window.findChild<QToolBar*>("ToolBar1");
    auto* side = window.findChild<QToolBar*>("ToolBar2");
    ASSERT_TRUE(top && side);
    mainwindow::MirrorToolBarButtons(*top, *side);
    auto* arpa1 = window.findChild<QAbstractButton*>("Arpa1Btn2");
    auto* arpa2 = window.findChild<QAbstractButton*>("Arpa2Btn2");
    ASSERT_TRUE(arpa1 && arpa2);
    EXPECT_EQ(arpa2->property(pelvo3::kArpaPicture).toInt(), pelvo3::kArpaSelectedPicture);
    EXPECT_EQ(arpa1->property(pelvo3::kArpaPicture).toInt(), pelvo3::kArpaPlainPicture);
    EXPECT_TRUE(arpa2->font().bold());
    EXPECT_FALSE(arpa1->font().bold());
    shell::radar1Selected = radar1;
}

}  // namespace
