#pragma once

// The "Setup" settings page in the running program: the draught, chart
// sets, alarm volume and switches read from and stored in the settings
// block; a deeper draught raises the safety contour and depth; the setup
// menu and the sensor status button open their windows.

#include <filesystem>
#include <functional>
#include <string>

#include "mainwindow/commands/setup_page.h"
#include "mainwindow/commands/side_panels.h"
#include "programs/pelvo3/context/program_service_mode.h"


namespace pelvo3 {

struct ProgramContext;

// The chart loader window, kept by the chart installer: while it shows, the
// chart windows of the setup menu stay shut (a load changes what they show).
struct ChartLoaderLink {
    std::function<bool()> showing;
    std::function<bool()> show;  // false when there is no loader
};
// The chart installer's, as the context offers it when asked.
ChartLoaderLink LinkChartLoader(ProgramContext& context);

mainwindow::SetupPageValues SetupPageFromSettings(const ProgramContext& context);
// Stores the page's values; the settings block's limits go to the page.
void ApplySetupPage(ProgramContext& context, const mainwindow::SetupPageValues& values, mainwindow::SetupChoice choice);
void PrepareSetupPage(const ProgramContext& context, mainwindow::SetupPage& page);
// The setup menu's windows by their registered names, "Load Charts" the
// loader; false when the window is not there. A chart window asked for while
// the loader shows is left shut (true: nothing to tell the mariner).
bool OpenSetupMenuWindow(ProgramContext& context, mainwindow::SetupMenuEntry entry, const ChartLoaderLink& loader = {});

// The navigation position offset reaches the own ship's fixes while its
// panel shows; hidden, the fixes are taken as the sensors give them.
void ApplyPositionOffset(ProgramContext& context, const mainwindow::sidepanels::PositionOffset& offset, bool shown);

// What the setup and auxiliary menus need of the program beyond its records.
struct SetupMenuLinks {
    std::filesystem::path programFolder;
    int screenWidth = 0, screenHeight = 0;
    std::function<void(const std::string& caption, const std::string& text)> notice;
    // Runs `step` after `ms` milliseconds (the monitor's command pauses).
    std::function<void(int ms, std::function<void()> step)> later;
    // The function-key assignment panel and the chart database status
    // export; empty: not on this station.
    std::function<void()> functionKeys;
    std::function<void()> exportDbStatus;
};

// The auxiliary menu offers the function-key panel in service mode while a
// function keyboard or a keypad is in use.
bool FunctionKeysOffered(const ProgramContext& context, const std::filesystem::path& programFolder);

// The radar selection: hidden when it shows; shown only in service mode,
// else the mariner is told it is not allowed.
void ToggleRadarSelection(ProgramContext& context, const SetupMenuLinks& links);
// "ENC update status": the report window on the charts report.
bool ShowEncUpdateStatus(ProgramContext& context);
// The auxiliary menu's entries.
void RunAuxMenuEntry(ProgramContext& context, mainwindow::AuxMenuEntry entry, const SetupMenuLinks& links);

}  // namespace pelvo3
