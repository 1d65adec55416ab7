#include "mainwindow/commands/window_commands.h"

#include "mainwindow/command_registry.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/program_context.h"

namespace mainwindow {

namespace {

template <const char* name>
void ShowWindow(ProgramContext& context, Controls&) {
    if (context.windows) context.windows->Show(name);
}

struct WindowCommand {
    const char* button;
    const char* handler;
    CommandHandler run;
};

const WindowCommand kWindowCommands[] = {
    {"btnAlarmList", "btnAlarmListClick", ShowWindow<windowname::kAlertList>},
    {"btnRouteCheck", "btnRouteCheckClick", ShowWindow<windowname::kDangerResults>},
    {"btnSensorStatus", "btnSensorStatusClick", ShowWindow<windowname::kSensorStatus>},
    {"btnNetwork", "btnNetworkClick", ShowWindow<windowname::kNetworkUtilities>},
};

}  // namespace

void RegisterWindowCommands(CommandRegistry& commands) {
    for (const WindowCommand& c : kWindowCommands) commands.Register(c.handler, c.run);
}

void BindWindowCommands(MainWindow& window) {
    for (const WindowCommand& c : kWindowCommands) window.BindClick(c.button, c.handler);
}

}  // namespace mainwindow
