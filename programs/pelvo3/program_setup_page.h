#pragma once

// The "Setup" settings page in the running program: the draught, chart
// sets, alarm volume and switches read from and stored in the settings
// block; a deeper draught raises the safety contour and depth; the setup
// menu and the sensor status button open their windows.

#include "mainwindow/commands/setup_page.h"

struct ProgramContext;

SetupPageValues SetupPageFromSettings(const ProgramContext& context);
// Stores the page's values; the settings block's limits go to the page.
void ApplySetupPage(ProgramContext& context, const SetupPageValues& values, SetupChoice choice);
void PrepareSetupPage(const ProgramContext& context, SetupPage& page);
// The setup menu's windows by their registered names; false when the window is not there.
bool OpenSetupMenuWindow(ProgramContext& context, SetupMenuEntry entry);
