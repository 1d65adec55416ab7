// The User button in the running main window over the demo chart: it
// brings back the detail the mariner chose with the detail buttons, as the
// display state byte holds it, with the user magnification; the Std button
// in between leaves that choice alone. The supplementary-data window learns
// the symbol set and closes.
#include <QAbstractButton>
#include <QImage>
#include <gtest/gtest.h>

#include "display/ui/supplementary_window.h"
#include "mainwindow/controls.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/display/program_display_detail.h"
#include "programs/pelvo3/display/program_symbols.h"
#include "shell/settings_block.h"
#include "programs/pelvo3/demo_chart_window.h"

namespace {

class UserDisplayRun : public DemoChartWindow {
protected:
    bool Checked(const char* name) {
        const auto* button = window.findChild<QAbstractButton*>(name);
        return button && button->isChecked();
    }
    void Click(const char* name) {
        auto* button = window.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
};

TEST_F(UserDisplayRun, UserBringsBackTheStoredChoiceAndMagnification) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(StartChart(1280, 800));
    mainwindow::Controls& controls = window.WindowControls();
    shell::SettingsRecord& settings = context.records.settings;
    struct Case {
        uint8_t userChart;
        uint8_t userRes;
        const char* radio;
        int mode;
        const char* shown;
    } cases[] = {
        {0x00, 12, "rbBase", 0, "x1.2"},  {0x01, 5, "rbFull1", 2, "x0.5"}, {0x02, 15, "rbFull2", 3, "x1.5"},
        {0x03, 10, "rbFull3", 4, "x1.0"}, {0x10, 8, "rbStd", 1, "x0.8"},
        {0x0B, 12, "rbFull3", 4, "x1.2"},  // the standard button's bit is not the choice
        {0x01, 0, "rbFull1", 2, "x1.0"},   // a magnification off the up-down's range is x1.0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.userChart));
        settings.userChart = c.userChart;
        settings.userRes = c.userRes;
        Click("StdBtn");
        ASSERT_EQ(display->Configs().CurrentMode(), 1);
        Click("UserBtn");
        EXPECT_TRUE(Checked(c.radio));
        EXPECT_EQ(display->Configs().CurrentMode(), c.mode);
        EXPECT_EQ(controls.Value("udXfact"), c.userRes >= 5 && c.userRes <= 15 ? c.userRes : 10);
        EXPECT_EQ(controls.Text("edXfact"), c.shown);
        EXPECT_EQ(settings.userChart, c.userChart) << "the User button only reads the choice";
    }
    QImage(window.grab().toImage()).save(PELVO3_PNG_DIR "/user_display.png");
}

// A detail button stores the mariner's choice; Std shows the standard
// display without touching it, and User comes back to it.
TEST_F(UserDisplayRun, StdKeepsTheChoiceOfTheDetailButtons) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(StartChart(1280, 800));
    shell::SettingsRecord& settings = context.records.settings;
    settings.userChart = 0x04;  // INT 1, base
    Click("rbFull2");
    EXPECT_EQ(settings.userChart, 0x06);
    Click("StdBtn");
    EXPECT_TRUE(Checked("rbStd"));
    EXPECT_EQ(settings.userChart, 0x06);
    Click("UserBtn");
    EXPECT_TRUE(Checked("rbFull2"));
    EXPECT_TRUE(Checked("UserBtn"));
    Click("rbStd");
    EXPECT_EQ(settings.userChart, 0x14) << "the standard display chosen with its detail button";
    Click("rbBase");
    Click("UserBtn");
    EXPECT_TRUE(Checked("rbBase"));
}

// The supplementary-data window learns the symbol set in use; a shown one
// closes and its button is released.
TEST_F(UserDisplayRun, SupplementaryWindowFollowsAndCloses) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(StartChart(1280, 800));
    mainwindow::Controls& controls = window.WindowControls();
    mainwindow::WindowRegistry& windows = window.Windows();
    auto* supplementary = windows.Get<display::ui::TSupplementaryDlg>(mainwindow::windowname::kSupplementary);
    ASSERT_NE(supplementary, nullptr);
    for (const int set : {pelvo3::kSymbolsS52, pelvo3::kSymbolsInt1}) {
        SCOPED_TRACE(set);
        context.records.settings.presMode = static_cast<decltype(context.records.settings.presMode)>(set);
        supplementary->s52Active = set != pelvo3::kSymbolsS52;
        windows.Show(mainwindow::windowname::kSupplementary);
        controls.SetChecked("btnSupData", true);
        Click("UserBtn");
        EXPECT_EQ(supplementary->s52Active, set == pelvo3::kSymbolsS52);
        EXPECT_FALSE(supplementary->isVisible());
        EXPECT_FALSE(controls.IsChecked("btnSupData"));
    }
}

}  // namespace
