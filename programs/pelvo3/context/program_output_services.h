#pragma once

// The output lines to other equipment.

namespace sensors::output {
class OutputThreads;
}

namespace pelvo3 {

// The output threads while they run: the alerts hand them their sentence
// queues and the monitor's sound, and set the back-up navigator call.
class OutputLines {
public:
    virtual sensors::output::OutputThreads* threads() = 0;
    // The back-up navigator alarm the composer sends on its next pass.
    virtual void SetBackupNavigatorAlarm(bool on) = 0;

protected:
    virtual ~OutputLines() = default;
};

}  // namespace pelvo3
