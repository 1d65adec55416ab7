#pragma once

// The alert manager and the alarm sound as the other parts use them: the
// manager itself, the monitor's settings the brilliance slider sets, the
// Setup page's volume and sound switches and the AIS station's beep. The
// context holds it while the alerts run.

namespace alerts {
class AlarmManager;
}
namespace sensors::output {
struct MonitorSettings;
}

namespace pelvo3 {

class AlertSystem {
public:
    // Null before the alerts start and after they stop.
    virtual alerts::AlarmManager* manager() = 0;
    // What the monitor commands are framed from (the brilliance slider's level).
    virtual sensors::output::MonitorSettings& monitorSettings() = 0;
    // The sound switches of the settings go to the monitor thread again.
    virtual void SoundSettingsChanged() = 0;
    // The Setup page's alarm volume (mixer units) and keyboard buzzer level.
    virtual void AlarmVolumeChanged(int volume, int buzzer) = 0;
    virtual int buzzerLevel() const = 0;
    // A short tone of its own (the AIS station's alarm beep); any thread.
    virtual bool PlayTone(double frequencyHz, int milliseconds) = 0;

protected:
    virtual ~AlertSystem() = default;
};

}  // namespace pelvo3
