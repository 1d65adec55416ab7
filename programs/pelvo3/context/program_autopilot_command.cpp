#include "programs/pelvo3/context/program_autopilot_command.h"

#include "programs/pelvo3/context/program_context.h"
#include "routemonitor/monitor_types.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "sensors/output/autopilot_commands.h"
#include "sensors/output/com_port_output.h"
#include "sensors/output/output_state.h"

namespace pelvo3 {

bool AutopilotFunction(const ProgramContext& context) {
    return context.records.settings.tcApType != 3 && !context.records.settingsFile.trackControl.trackControlOff;
}

void SendProgramAutopilotCommand(ProgramContext& context, sensors::output::ComPortTableOutput& ports, unsigned kind,
                                 char letter, float value) {
    if (!context.outputStore) return;
    sensors::output::OutputState state;
    context.outputStore->Read(state);
    sensors::output::AutopilotLinks links;
    links.ports = &ports;
    // An autopilot that cannot be commanded: the mariner is told which of its buttons to press.
    links.showPrompt = [&context](const char* text, const char* caption) {
        if (PostedMessages* messages = context.services.messages) messages->PostText(caption, text, 0);
    };
    const MonitoredRoute* monitor = context.services.routeMonitoring;
    const int target = monitor ? monitor->state().fromWaypoint : 0;
    sensors::output::SendAutopilotCommand(kind, letter, value, state.settings, state.route, target, links);
}

}  // namespace pelvo3
