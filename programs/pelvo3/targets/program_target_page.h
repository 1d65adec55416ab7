#pragma once

// The "Boat/TGT" settings page in the running program: the page shows the
// settings block's and the main settings file's target and own-ship
// choices; a change is stored there and, for the ranges, applied to the
// target table at once with the notices of hidden targets.

#include "mainwindow/commands/target_settings_page.h"


namespace pelvo3 {

struct ProgramContext;

mainwindow::TargetPageValues TargetPageFromSettings(const ProgramContext& context);
void ApplyTargetPage(ProgramContext& context, const mainwindow::TargetPageValues& values,
                     mainwindow::TargetChoice choice);
// At start-up the restored list items set the ranges, the past track's
// skip and the notices of hidden targets as a choice on the page would.
void ApplyRestoredTargetSettings(ProgramContext& context);

}  // namespace pelvo3
