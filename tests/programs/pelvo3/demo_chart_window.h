#pragma once

// The main window over the bundled demo chart, started as the program
// starts it: the user-object store, the chart display, the viewing groups
// and the display, then the interaction and the overlay. Fixtures that work
// on the running window derive from it and add their own parts between the
// two steps or after them.

#include <QDir>
#include <QStatusBar>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "mainwindow/main_window.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_chart_queries.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "sensors/own_ship.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"

using namespace pelvo3;

class DemoChartWindow : public ::testing::Test {
protected:
    static bool DemoBuilt() { return std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"); }

    // The window at the given size with the store, the chart (the demo set, or
    // the exchange set at `encRoot`) and the display started; returns once
    // the chart has drawn.
    void StartChart(int width, int height, const std::filesystem::path& encRoot = BundledDemoEncRoot()) {
        QDir().mkpath(PELVO3_PNG_DIR);
        win::SetProgramFolder(home.path());
        window.resize(width, height);
        window.statusBar()->showMessage("ready");  // the chart area keeps its size from here on
        window.show();
        window.SetContext(&context);
        context.windows = &window.Windows();
        userObjects = std::make_unique<ProgramUserObjects>(context);
        context.userObjects = userObjects.get();
        objectsHost.mainWindow = &window;
        objectsHost.message = [](userobjects::BoxKind, const std::string&, const std::string&) {};
        ASSERT_TRUE(userObjects->Start(home.path(), objectsHost));
        chart = std::make_unique<ChartDisplay>(context);
        std::string why;
        ASSERT_TRUE(chart->Start(home.path(), encRoot, window.ChartArea(), &why)) << why;
        groups = std::make_unique<ProgramViewGroups>(context);
        display = std::make_unique<ProgramDisplay>(context, *groups);
        context.display = display.get();
        queries = std::make_unique<DisplayChartQueries>(context, *display);
        display->Attach();
        groups->Start(home.path());
        display->Start();
        display->ConnectMainWindow(window);
        ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
    }

    // The interaction and the overlay on the started chart, with start-up
    // marked complete.
    void StartInteraction() {
        interaction = std::make_unique<ProgramInteraction>(context);
        ASSERT_TRUE(interaction->ConnectMainWindow(window));
        overlay = std::make_unique<ProgramOverlay>(context);
        context.records.inputFlags.startupCompleted = true;
        overlay->ConnectMainWindow(window);
    }

    void TearDown() override {
        if (interaction) interaction->Stop();
        if (overlay) overlay->Stop();
        if (display) display->Save();
        if (chart) chart->Stop();
        if (userObjects) userObjects->Stop();
    }

    testsupport::TempDir home;
    mainwindow::MainWindow window;
    ProgramContext context = MakeProgramContext();
    UserObjectsHost objectsHost;
    std::unique_ptr<ProgramUserObjects> userObjects;
    std::unique_ptr<ChartDisplay> chart;
    std::unique_ptr<ProgramViewGroups> groups;
    std::unique_ptr<ProgramDisplay> display;
    std::unique_ptr<DisplayChartQueries> queries;
    std::unique_ptr<ProgramInteraction> interaction;
    std::unique_ptr<ProgramOverlay> overlay;
};
