#pragma once

// The "Setup" settings page in the running program: the draught, chart
// sets, alarm volume and switches read from and stored in the settings
// block; a deeper draught raises the safety contour and depth; the setup
// menu and the sensor status button open their windows.

#include <functional>

#include "mainwindow/commands/setup_page.h"

struct ProgramContext;
class ProgramChartInstaller;

// The chart loader window, kept by the chart installer: while it shows, the
// chart windows of the setup menu stay shut (a load changes what they show).
struct ChartLoaderLink {
    std::function<bool()> showing;
    std::function<bool()> show;  // false when there is no loader
};
ChartLoaderLink LinkChartLoader(ProgramChartInstaller& installer);

SetupPageValues SetupPageFromSettings(const ProgramContext& context);
// Stores the page's values; the settings block's limits go to the page.
void ApplySetupPage(ProgramContext& context, const SetupPageValues& values, SetupChoice choice);
void PrepareSetupPage(const ProgramContext& context, SetupPage& page);
// The setup menu's windows by their registered names, "Load Charts" the
// loader; false when the window is not there. A chart window asked for while
// the loader shows is left shut (true: nothing to tell the mariner).
bool OpenSetupMenuWindow(ProgramContext& context, SetupMenuEntry entry, const ChartLoaderLink& loader = {});
