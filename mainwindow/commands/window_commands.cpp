#include "mainwindow/commands/window_commands.h"

#include <QWidget>

#include "mainwindow/command_registry.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"

namespace mainwindow {

namespace {

// A window's button opens it and, pressed again, closes it.
template <const char* name>
void ToggleWindow(pelvo3::ProgramContext& context, Controls&) {
    if (context.windows) context.windows->Toggle(name);
}

// The sensor input status window of the set-up page's button: shown while
// the button is down (the keys set it first); without the button it toggles.
void SensorStatusCommand(ProgramContext& context, Controls& controls) {
    WindowRegistry* windows = context.windows;
    if (!windows) return;
    const QWidget* shown = windows->Find(windowname::kSensorStatus);
    const bool show = controls.Has("btnNmeaData") ? controls.IsChecked("btnNmeaData") : !(shown && shown->isVisible());
    if (show) {
        windows->Show(windowname::kSensorStatus);
    } else {
        windows->Hide(windowname::kSensorStatus);
    }
}

// The route bar's "Check": the route check's own answer (the shown route's
// results, or its check); without the route check the window toggles.
void RouteCheckCommand(ProgramContext& context, Controls& controls) {
    if (pelvo3::RouteChecks* checks = context.services.routeChecks) return checks->CheckPressed();
    ToggleWindow<windowname::kDangerResults>(context, controls);
}

struct WindowCommand {
    const char* button;
    const char* handler;
    CommandHandler run;
};

const WindowCommand kWindowCommands[] = {
    {"btnAlarmList", "btnAlarmListClick", ToggleWindow<windowname::kAlertList>},
    {"btnRouteCheck", "btnRouteCheckClick", ToggleWindow<windowname::kDangerResults>},
    {"btnSensorStatus", "btnSensorStatusClick", ToggleWindow<windowname::kSensorStatus>},
    {"btnNetwork", "btnNetworkClick", ToggleWindow<windowname::kNetworkUtilities>},
};

}  // namespace

void RegisterWindowCommands(CommandRegistry& commands) {
    for (const WindowCommand& c : kWindowCommands) commands.Register(c.handler, c.run);
    commands.Register("btnNmeaDataClick", SensorStatusCommand);
    commands.Register("btnRtDngClick", RouteCheckCommand);
}

void BindWindowCommands(MainWindow& window) {
    for (const WindowCommand& c : kWindowCommands) window.BindClick(c.button, c.handler);
}

}  // namespace mainwindow
