#pragma once

// The program's alerts running on a context, with the alert sounds and the
// mixer recorded instead of played and set: for tests that need the alert
// manager.

#include "platform/sound/mixer.h"
#include "platform/sound/sound_sink.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/context/program_context.h"
#include "support/temp_dir.h"

namespace testsupport {

struct RunningAlerts {
    explicit RunningAlerts(pelvo3::ProgramContext& context) : alerts(context) {
        pelvo3::ProgramAlertsHost host;
        host.soundFolder = soundFolder.path();
        host.sound = &sound;
        host.mixer = &mixer;
        alerts.Start(host);
        context.alerts = &alerts;
    }

    TempDir soundFolder;
    platform::sound::RecordingSoundSink sound;
    platform::sound::RecordingMixer mixer;
    pelvo3::ProgramAlerts alerts;
};

}  // namespace testsupport
