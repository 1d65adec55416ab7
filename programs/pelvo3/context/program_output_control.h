#pragma once

// The output side as the other parts feed it: the state the output threads
// read, what they are asked, the stored settings they send from, and the
// monitor's state as it comes back. The context holds it while the output
// threads run.

#include "programs/pelvo3/context/program_output_services.h"

namespace sensors::output {
class BackupNavigatorAlarm;
class OutputRequests;
class OutputStatePublisher;
class OutputStateStore;
struct MonitorState;
}  // namespace sensors::output

namespace pelvo3 {

class OutputControl : public OutputLines {
public:
    virtual sensors::output::OutputStateStore& store() = 0;
    virtual sensors::output::OutputRequests& requests() = 0;
    virtual sensors::output::OutputStatePublisher& publisher() = 0;
    // The monitor's backlight as last sent or reported.
    virtual const sensors::output::MonitorState& monitorState() const = 0;
    // The back-up navigator call as the composer latches it.
    virtual sensors::output::BackupNavigatorAlarm& backupNavigator() = 0;

protected:
    ~OutputControl() override = default;
};

}  // namespace pelvo3
