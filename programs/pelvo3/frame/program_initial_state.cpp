#include "programs/pelvo3/frame/program_initial_state.h"
#include "programs/pelvo3/context/program_autopilot_command.h"

#include <QCheckBox>
#include <QDate>

#include "interaction/ui/waypoint_list_window.h"
#include "mainwindow/commands/settings_pages.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_dates.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "shell/cycles/initial_settings.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/text/ship_time.h"

namespace pelvo3 {

void ApplyInitialSettings(ProgramContext& context) {
    shell::SettingsRecord& b = context.records.settings;
    cycles::StartShipDimensions(b);

    b.copyAfter = cycles::StartDate(b.copyAfter);
    if (auto* pages = context.windows ? context.windows->Find<mainwindow::SettingsPages>(kSettingsPagesWindow)
                                      : nullptr)
        pages->ShowCopyFrom(DateOfDateTime(b.copyAfter));

    // Track control sets the standards every route takes, once per start:
    // the mariner's own standards apply again when it is not fitted.
    if (AutopilotFunction(context)) cycles::TakeTrackControlStandards(b);
    if (auto* list = context.windows ? context.windows->Find<interaction::ui::WaypointListWindow>(kWaypointListWindow)
                                     : nullptr)
        ShowLegInfoSetting(*list, context);
    // Raised here, in the settings, every route load and import finds
    // standards above 0 from now on.
    cycles::RaiseWaypointStandards(b);
    cycles::GiveRouteStandards(context.records.primaryRoute, b);
    cycles::GiveRouteStandards(context.records.secondaryRoute, b);

    // The wheel-over control takes the stored distance, within what a fitted
    // track control allows; from now on it keeps the mariner's value, which
    // the setting takes back whenever the autopilot leaves track mode.
    if (AutopilotFunction(context) && b.tcMaxWol >= 10 && b.wolDist > b.tcMaxWol) b.wolDist = b.tcMaxWol;
    context.records.settingsFile.mainWindow.wheelOverDistance = b.wolDist;

    // The ship's zone is the computer's: UTC and the ship's local time are
    // worked out from it from now on.
    b.timeZone = cycles::StartTimeZone(b.timeZone, shell::text::SystemTimeZoneBias());
    shell::text::shipTimeZone = b.timeZone;

    const cycles::SelectionTimes times = cycles::StartSelectionDates(b);
    if (context.userObjects) {
        context.userObjects->TakeSelectionDates(b, times);
        context.userObjects->CheckOwnTrackRecord(b);
    }
}

void ShowLegInfoSetting(interaction::ui::WaypointListWindow& list, ProgramContext& context) {
    const bool fixed = AutopilotFunction(context);
    list.ShowLegInfo(fixed || context.records.settings.infoLane != 0, !fixed);
    list.legInfoChanged = [&context](bool on) { context.records.settings.infoLane = on ? 1 : 0; };
}

void ConnectCopyDate(mainwindow::SettingsPages& pages, ProgramContext& context) {
    pages.ShowCopyFrom(DateOfDateTime(cycles::StartDate(context.records.settings.copyAfter)));
    pages.copyFromChanged = [&context](const QDate& date) {
        context.records.settings.copyAfter = cycles::StartDate(DateTimeOfDate(date));
    };
}

}  // namespace pelvo3
