// The reset of the whole display: the windows over the chart close, the
// hidden bar and panel come back, the targets and overlays go off, an open
// edit is finished in two steps, and the right button on Std runs it in the
// running window.
#include <QAbstractButton>
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/command_sink.h"
#include "mainwindow/fake_controls.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_display_reset.h"
#include "programs/pelvo3/targets/program_target_buttons.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/settings_block.h"
#include "support/mouse_press.h"

namespace {

// The chart interaction as far as the edit bars go: an OK ends an edit in
// progress first and closes the bar the next time.
class EditBars : public interaction::CommandSink {
public:
    explicit EditBars(FakeControls& controls) : controls_(controls) {}
    bool RunInteractionCommand(std::string_view name) override {
        run.emplace_back(name);
        if (editing)
            editing = false;
        else if (name == "RtOkExecute")
            controls_.SetVisible("RouteBar", false);
        else if (name == "SyOkExecute")
            controls_.SetVisible("SymbBar", false);
        return true;
    }
    bool editing = false;
    std::vector<std::string> run;

private:
    FakeControls& controls_;
};

class DisplayReset : public ::testing::Test {
protected:
    void SetUp() override {
        context.windows = &windows;
        for (const char* name : {"ckHide", "ckHideX", "AisBtn", "AisBtn2", "Arpa1Btn", "Arpa1Btn2", "Arpa2Btn",
                                 "Arpa2Btn2", "RadarBtn", "RadarBtn2", "btnLegend"})
            controls.Add(name).checked = true;
        for (const char* name : {"pnScroll", "pnChkWp", "F1Panel", "ToolBar1", "MainPanel", "pnStdBtnX"})
            controls.Add(name);
        controls.Add("SlavePanel").visible = true;
        controls.Add("ToolBar1").visible = false;
        controls.Add("MainPanel").visible = false;
        controls.Add("RouteBar").visible = false;
        controls.Add("SymbBar").visible = false;
        windows.Register(mainwindow::windowname::kAlertList, [] { return std::make_unique<QWidget>(); });
        windows.Register(mainwindow::windowname::kRouteList, [] { return std::make_unique<QWidget>(); });
        windows.Show(mainwindow::windowname::kAlertList);
        windows.Show(mainwindow::windowname::kRouteList);
    }
    void TearDown() override { context.records.settings.targetButtonsKept = 0; }

    pelvo3::ProgramContext context = pelvo3::MakeProgramContext();
    mainwindow::WindowRegistry windows;
    FakeControls controls;
};

TEST_F(DisplayReset, BringsBackThePlainChart) {
    context.sensors.targetRouter.in.settings.aisButtonDown = true;
    pelvo3::ResetDisplay(context, controls);

    for (const char* panel : {"pnScroll", "pnChkWp", "F1Panel", "SlavePanel", "pnStdBtnX"})
        EXPECT_FALSE(controls.IsVisible(panel)) << panel;
    for (const char* shown : {"ToolBar1", "MainPanel"}) EXPECT_TRUE(controls.IsVisible(shown)) << shown;
    for (const char* button : {"ckHide", "ckHideX", "AisBtn", "AisBtn2", "Arpa1Btn", "Arpa1Btn2", "Arpa2Btn",
                               "Arpa2Btn2", "RadarBtn", "RadarBtn2", "btnLegend"})
        EXPECT_FALSE(controls.IsChecked(button)) << button;
    EXPECT_FALSE(windows.Find(mainwindow::windowname::kAlertList)->isVisible());
    EXPECT_TRUE(windows.Find(mainwindow::windowname::kRouteList)->isVisible()) << "not a window over the chart";
    // The targets went off through their commands: the vessel watch stops
    // and the block keeps the buttons as they are now.
    EXPECT_FALSE(context.sensors.targetRouter.in.settings.aisButtonDown);
    EXPECT_EQ(pelvo3::StoredTargetButtons(context.records.settings), (pelvo3::TargetButtonStates{false, false, false}));
}

// The route edit ends with the first OK and the bar closes with the second;
// without an edit one OK closes it. Only the first open bar is finished.
TEST_F(DisplayReset, FinishesAnOpenEdit) {
    struct Case {
        bool editing;
        std::vector<std::string> run;
    } cases[] = {{true, {"RtOkExecute", "RtOkExecute"}}, {false, {"RtOkExecute"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editing ? "editing" : "not editing");
        EditBars bars(controls);
        bars.editing = c.editing;
        context.interaction = &bars;
        controls.SetVisible("RouteBar", true);
        controls.SetVisible("SymbBar", true);
        pelvo3::ResetDisplay(context, controls);
        EXPECT_EQ(bars.run, c.run);
        EXPECT_FALSE(controls.IsVisible("RouteBar"));
        EXPECT_TRUE(controls.IsVisible("SymbBar"));
        context.interaction = nullptr;
    }
}

// The Std button selects the standard display only; the program's own
// selection (no sender) resets the display too.
TEST_F(DisplayReset, StandardDisplayResetsOnlyWithoutSender) {
    pelvo3::StandardDisplay(context, controls, true);
    EXPECT_TRUE(controls.IsChecked("AisBtn"));
    EXPECT_TRUE(windows.Find(mainwindow::windowname::kAlertList)->isVisible());
    pelvo3::StandardDisplay(context, controls, false);
    EXPECT_FALSE(controls.IsChecked("AisBtn"));
    EXPECT_FALSE(windows.Find(mainwindow::windowname::kAlertList)->isVisible());
}

TEST(DisplayResetWindow, RightButtonOnStdResets) {
    pelvo3::ProgramContext context = pelvo3::MakeProgramContext();
    mainwindow::MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    pelvo3::BuildTargetButtons(window);
    pelvo3::ConnectDisplayReset(window);
    mainwindow::Controls& controls = window.WindowControls();
    controls.SetChecked("ckHide", true);
    ASSERT_TRUE(controls.IsChecked("AisBtn"));
    auto* std = window.findChild<QAbstractButton*>("StdBtn");
    ASSERT_NE(std, nullptr);

    testsupport::PressMouse(std, Qt::LeftButton);
    testsupport::ReleaseMouse(std, Qt::LeftButton);
    EXPECT_TRUE(controls.IsChecked("ckHide")) << "the left button is the button's own click";
    testsupport::PressMouse(std, Qt::RightButton);
    EXPECT_FALSE(controls.IsChecked("ckHide"));
    EXPECT_FALSE(controls.IsChecked("AisBtn"));
    EXPECT_EQ(context.records.settings.aisBtnDown, 0);
    context.records.settings.targetButtonsKept = 0;
}

}  // namespace
