#pragma once

// The program's context and main window wired to each other as pelvo3 wires
// them, with the chart display that draws in the window's chart area, for
// the tests of the program's parts that need the chart on screen.

#include <string>

#include <gtest/gtest.h>

#include "mainwindow/main_window.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_state.h"

using namespace pelvo3;

struct ProgramWindow {
    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    ChartDisplay chart{context};

    ProgramWindow() {
        window.SetContext(&context);
        context.windows = &window.Windows();
    }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    // Shows the window at that size and starts the bundled demo chart in its
    // chart area; false with the reason when the chart does not start.
    bool ShowWithDemoChart(int width, int height, std::string* why) {
        window.resize(width, height);
        window.show();
        return chart.Start(LoadedProgramFolder(), BundledDemoEncRoot(), window.ChartArea(), why);
    }

    // On a folder FreshProgram prepared: its state loaded as the program
    // loads it, then the window shown over the demo chart at that size.
    ::testing::AssertionResult StartOnDemoChart(int width, int height) {
        if (!LoadProgramState([](const ProgramStartMessage&) {}))
            return ::testing::AssertionFailure() << "the program folder's state did not load";
        std::string why;
        if (!ShowWithDemoChart(width, height, &why)) return ::testing::AssertionFailure() << why;
        return ::testing::AssertionSuccess();
    }
};
