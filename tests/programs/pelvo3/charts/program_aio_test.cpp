// The AIO overlay of the running program: on at start-up with its cell list
// when an AIO database is installed, a chart click on a notice opens the
// notice inspector; the chart with notices and the inspector in pictures.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "aio/aio_view_layer.h"
#include "aio/ui/aio_notice_window.h"
#include "chart/view/map_view.h"
#include "display/ui/object_query_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "mainwindow/main_window.h"
#include "platform/chartsdk/chart_versions.h"
#include "platform/chartsdk/sdk_base.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/charts/program_aio.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_chart_queries.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/program_window.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"
#include "tools/aiogen/demo_aio_set.h"

using namespace pelvo3;
using testsupport::RunEventsUntil;

TEST(ProgramAio, OverlayOnAtStartAndAClickOpensTheInspector) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ASSERT_TRUE(LoadProgramState([](const ProgramStartMessage&) {}));
    std::string error;
    ASSERT_TRUE(aiogen::WriteDemoAioDatabase(LoadedProgramFolder() / "Geodatabase" / "AIO", &error)) << error;
    ProgramWindow program;
    std::string why;
    ASSERT_TRUE(program.ShowWithDemoChart(1100, 800, &why)) << why;
    ProgramContext& context = program.context;
    mainwindow::MainWindow& window = program.window;
    // The SDK is found when its converter lies beside the program file, which a test has not.
    ChartSdkLevel = 199;
    chart::view::MapView* view = context.mainView;
    ASSERT_NE(view, nullptr);
    view->SetView(45000, deg2nrm(10.7), deg2nrm(58.9), 0, 0);
    ProgramAio aio(context);
    aio.Start(LoadedProgramFolder(), window);
    ASSERT_NE(aio.Layer(), nullptr);
    EXPECT_TRUE(aio.Layer()->On());
    EXPECT_EQ(aio.Layer()->Cells().size(), 2u);
    const auto passes = aio.Layer()->DrawnPasses();
    RunEventsUntil([&] { return aio.Layer()->DrawnPasses() != passes; });
    testsupport::WaitForChartIdle(*view);
    QDir().mkpath(QStringLiteral(AIO_PNG_DIR));
    view->Renderer().FrontSceneImage().save(QStringLiteral(AIO_PNG_DIR "/pelvo3_chart_with_notices.png"));

    // A click on the notice south of the island (no ENCAFF: drawn over any chart).
    const auto p = aiogen::DemoPoint(100, -2500);
    int32_t x = 0, y = 0;
    view->GeoToScreen(p.y, p.x, &x, &y);
    ASSERT_TRUE(aio.ChartClick(x, y));
    ASSERT_NE(aio.Inspector(), nullptr);
    EXPECT_TRUE(aio.Inspector()->isVisible());
    // It sits at the bottom of the main window.
    EXPECT_NEAR(aio.Inspector()->frameGeometry().bottom(), window.mapToGlobal(QPoint(0, window.height() - 1)).y(), 1);
    EXPECT_EQ(aio.Inspector()->Panel().CurrentFeature().objectId, (sdk::gdb::ObjectID{13, 0}));
    aio.Inspector()->grab().save(QStringLiteral(AIO_PNG_DIR "/pelvo3_inspector.png"));

    // "Query Chart": the inspector gives way to the chart object inspector at the clicked position.
    {
        ProgramViewGroups groups(context);
        ProgramDisplay display(context, groups);
        display.Attach();
        groups.Start(LoadedProgramFolder());
        display.Start();
        display.ConnectMainWindow(window);
        context.display = &display;
        DisplayChartQueries queries(context, display);
        aio.Inspector()->ClickQueryChart();
        EXPECT_FALSE(aio.Inspector()->isVisible());
        auto* objects = window.Windows().Find<display::ui::TCM93Inspector>(mainwindow::windowname::kObjectInspector);
        ASSERT_NE(objects, nullptr);
        EXPECT_TRUE(objects->isVisible());
        EXPECT_TRUE(objects->windowTitle().startsWith("Cursor pick report at  ")) << objects->windowTitle().toStdString();
        window.Windows().CloseAll();
        context.display = nullptr;
    }
    // Beside every notice: not taken.
    EXPECT_FALSE(aio.ChartClick(5, 5));
    aio.Stop();
    program.chart.Stop();
}

TEST(ProgramAio, AnAioLoadPutsTheOverlayOnOverWhatWasInstalled) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    // The SDK's configuration and the database root are the process's: this program's own.
    sdk::ClearSDKConfig();
    razava::RazavaAIOWorkspaceProvider::ForgetRootPathForTests();
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1100, 800));
    ProgramContext& context = program.context;
    mainwindow::MainWindow& window = program.window;
    ChartSdkLevel = 199;
    ProgramAio aio(context);
    aio.Start(LoadedProgramFolder(), window);
    ASSERT_NE(aio.Layer(), nullptr);
    EXPECT_FALSE(aio.Layer()->On());  // nothing installed yet

    // The installer releases "AIO", the load installs the database, the installer reopens it.
    EXPECT_TRUE(aio.ReleaseDatabase());
    std::string error;
    ASSERT_TRUE(aiogen::WriteDemoAioDatabase(LoadedProgramFolder() / "Geodatabase" / "AIO", &error)) << error;
    aio.ReopenDatabase();
    EXPECT_TRUE(aio.Layer()->On());
    EXPECT_EQ(aio.Layer()->Cells().size(), 2u);
    const auto passes = aio.Layer()->DrawnPasses();
    context.mainView->Redraw();
    RunEventsUntil([&] { return aio.Layer()->DrawnPasses() != passes; });
    EXPECT_GT(aio.Layer()->DrawnPasses(), passes);  // the overlay draws again

    // Released again: off until the next reopen.
    EXPECT_TRUE(aio.ReleaseDatabase());
    EXPECT_FALSE(aio.Layer()->On());
    EXPECT_TRUE(aio.Layer()->Cells().empty());
    aio.Stop();
    program.chart.Stop();
}
