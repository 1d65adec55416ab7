// The chart installer of the running program keeps the remembered load
// folders in the settings file, so the update monitor has them after a restart.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "S63Loader/s57_importer.h"
#include "chartinstall/ui/chart_loader_window.h"
#include "manualupdate/import_error_report.h"

#include "mainwindow/window_colours.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/program_chart_installer.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_state.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "support/temp_dir.h"

using namespace pelvo3;

TEST(ProgramChartInstaller, LoadFoldersSurviveARestart) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ASSERT_TRUE(LoadProgramState([](const ProgramStartMessage&) {}));
    {
        ProgramContext context = MakeProgramContext();
        ProgramChartInstaller installer(context);
        installer.Start(LoadedProgramFolder(), nullptr, [](const std::string&) {});
        EXPECT_EQ(installer.Settings().latestChartLoadPath, "");
        // What a chart load and an AIO load leave behind.
        installer.Settings().latestChartLoadPath = "/media/charts/ENC_ROOT";
        installer.Settings().latestAioLoadPath = "/media/charts/AIO";
        installer.Stop();
        shell::SettingsBlock.mmsi = 257123456;  // a fresh block is never saved
        SaveProgramState();
    }
    shell::latestChartLoadPath.clear();
    shell::latestAioLoadPath.clear();
    ASSERT_TRUE(LoadProgramState([](const ProgramStartMessage&) {}));
    ProgramContext context = MakeProgramContext();
    ProgramChartInstaller installer(context);
    installer.Start(LoadedProgramFolder(), nullptr, [](const std::string&) {});
    EXPECT_EQ(installer.Settings().latestChartLoadPath, "/media/charts/ENC_ROOT");
    EXPECT_EQ(installer.Settings().latestAioLoadPath, "/media/charts/AIO");
    installer.Stop();
}

// A load's question about a file's errors shows the import error report
// over the loader window, and the button pressed is the answer.
TEST(ProgramChartInstaller, ImportErrorsAreAskedThroughTheErrorReport) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ASSERT_TRUE(LoadProgramState([](const ProgramStartMessage&) {}));
    ProgramContext context = MakeProgramContext();
    ProgramChartInstaller installer(context);
    installer.Start(LoadedProgramFolder(), nullptr, [](const std::string&) {});
    chartinstall::ChartLoader& loader = installer.Window()->Loader();
    ASSERT_NE(loader.Importer(), nullptr);
    EXPECT_NE(loader.Importer()->errorReport, nullptr);
    auto* report = installer.Window()->findChild<manualupdate::TFormCCErrorReport*>("FormCCErrorReport");
    ASSERT_NE(report, nullptr);
    QTimer::singleShot(0, report->BtnCCErrorStop, &QPushButton::click);
    EXPECT_EQ(loader.AskImportError("Chart: AA5BADCL.000\nCritical Errors found:\n"), 3);
    EXPECT_TRUE(report->MemoCCError->toPlainText().startsWith("Chart: AA5BADCL.000"));
    // An interactive load asks; nothing is asked when no window does.
    loader.ShowRunStarted();
    EXPECT_FALSE(loader.Importer()->noPrompt);
    installer.Stop();
}

TEST(ProgramChartInstaller, FolderListColoursOfEachScheme) {
    for (int scheme = 0; scheme < 3; ++scheme) {
        const mainwindow::WindowColours w = mainwindow::MakeWindowColours(scheme);
        const std::vector<uint32_t> colours = ProgramChartInstaller::FolderListColours(w);
        ASSERT_EQ(colours.size(), 20u);
        EXPECT_EQ(colours[0], w.window);  // background
        EXPECT_EQ(colours[1], w.windowText);
        EXPECT_EQ(colours[2], w.windowText);  // the selection stands out inverted
        EXPECT_EQ(colours[3], w.window);
        EXPECT_EQ(colours[19], w.ui[7].text);
    }
}
