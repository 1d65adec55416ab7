#include "sensors/output/output_publisher.h"

#include "sensors/output/output_state_capture.h"
#include "sensors/own_ship.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

namespace sensors::output {

OutputStatePublisher::OutputStatePublisher(OutputStateStore& store)
    : store_(store), state_(std::make_unique<OutputState>()) {}

void OutputStatePublisher::CaptureProgramState(const shell::R_typ* monitoredRoute) {
    // On the main thread the own-ship record is read in place: nothing
    // else writes it here.
    CaptureOwnShip(sensors::ownShip, shell::sensorTimeouts, shell::kSensorTimeoutSlots, state_->ownShip);
    const int32_t selected = state_->route.selectedRouteId;
    if (monitoredRoute) {
        CaptureRoute(*monitoredRoute, state_->route);
    } else {
        state_->route.routeId = 0;
        state_->route.count = 0;
    }
    state_->route.selectedRouteId = selected;
    LoadOutputSettings(shell::SettingsBlock, settingsfile::settingsFileValues, state_->settings);
}

void OutputStatePublisher::Publish() { store_.Publish(*state_); }

}  // namespace sensors::output
