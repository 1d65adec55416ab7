// The chart installer of the running program keeps the remembered load
// folders in the settings file, so the update monitor has them after a restart.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "S63Loader/s57_importer.h"
#include "chartinstall/ui/chart_loader_window.h"
#include "manualupdate/import_error_report.h"

#include "mainwindow/window_colours.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/charts/program_chart_installer.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/program_window.h"
#include "chart/view/widget/map_view_widget.h"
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
        // The places of the chart manager's window colour table.
        EXPECT_EQ(colours[15], w.window);  // background
        EXPECT_EQ(colours[0], w.windowText);
        EXPECT_EQ(colours[8], w.windowText);  // the selection stands out inverted
        EXPECT_EQ(colours[19], w.window);
        EXPECT_EQ(colours[7], w.buttonFace);
    }
}

// The loader stays on top at the main window's lower edge, 1015 wide; on
// Load Charts it keeps 399 high, while loading and on the logs the mariner
// may make it taller but not lower.
TEST(ProgramChartInstaller, LoaderWindowDocksAtTheBottomWithItsSizeRules) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1280, 800));
    ProgramChartInstaller installer(program.context);
    installer.Start(LoadedProgramFolder(), &program.window, [](const std::string&) {});
    chartinstall::ChartLoaderWindow* loader = installer.Window();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(installer.OpenWindow("chartloader"));
    QApplication::processEvents();
    const QRect main = program.window.geometry();
    const int chartLeft = program.window.ChartArea().mapToGlobal(QPoint(0, 0)).x();
    const auto docked = [&] {
        return loader->pos() == QPoint(chartLeft, main.top() + main.height() - loader->height());
    };
    EXPECT_EQ(loader->size(), QSize(1015, 399));
    EXPECT_TRUE(docked()) << loader->pos().x() << "," << loader->pos().y();
    QDir().mkpath(PELVO3_PNG_DIR);
    {
        // The screen as the mariner sees it: the loader over the main window's lower edge.
        QPixmap screen = program.window.grab();
        QPainter painter(&screen);
        painter.drawPixmap(loader->pos() - main.topLeft(), loader->grab());
        painter.end();
        screen.save(QString(PELVO3_PNG_DIR) + "/chart_loader_docked.png");
    }
    loader->grab().save(QString(PELVO3_PNG_DIR) + "/chart_loader_window.png");

    struct Case {
        const char* where;
        QSize asked, got;
    };
    // Load Charts: neither wider nor taller nor lower.
    for (const Case& c : {Case{"load charts", {1200, 600}, {1015, 399}}, Case{"load charts", {900, 300}, {1015, 399}}}) {
        loader->resize(c.asked);
        EXPECT_EQ(loader->size(), c.got) << c.where;
    }
    // The logs: taller, never lower than 399.
    auto* tabs = loader->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    for (const Case& c : {Case{"logs", {1015, 600}, {1015, 600}}, Case{"logs", {1300, 300}, {1015, 399}}}) {
        loader->resize(c.asked);
        EXPECT_EQ(loader->size(), c.got) << c.where;
    }
    // The certificates fix it again, sized and docked anew.
    loader->resize(1015, 640);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(loader->size(), QSize(1015, 399));
    EXPECT_TRUE(docked());
    loader->resize(1015, 640);
    EXPECT_EQ(loader->size(), QSize(1015, 399));
    // The processing page: sized 1015 by 399, then the mariner may pull it up.
    tabs->setCurrentIndex(0);
    loader->ShowMainPage(chartinstall::MainPage::Processing);
    EXPECT_EQ(loader->size(), QSize(1015, 399));
    EXPECT_TRUE(docked());
    loader->resize(1015, 700);
    EXPECT_EQ(loader->size(), QSize(1015, 700));
    loader->ShowMainPage(chartinstall::MainPage::Main);
    EXPECT_EQ(loader->size(), QSize(1015, 399));
    EXPECT_TRUE(docked());
    loader->hide();
    installer.Stop();
    program.chart.Stop();
}
