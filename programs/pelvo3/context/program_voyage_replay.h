#pragma once

// The voyage record's replay as the other parts use it, with the logs
// (ReportLogs): the mariner's replay, replay mode, the player the demo
// voyage drives, and the replayed clock. The context holds it while the
// reports part runs.

#include <cstdint>

#include "programs/pelvo3/context/program_report_services.h"

namespace reports {
class ReplayPlayer;
class ReplayStateSink;
}  // namespace reports
namespace sensors::ui {
struct ReplayHooks;
}
namespace cycles {
struct ReplayDeadReckoning;
}

namespace pelvo3 {

class VoyageReplay : public ReportLogs {
public:
    // The mariner's "Replay situation" on or off.
    virtual void SetReplay(bool on) = 0;
    virtual bool Replaying() const = 0;
    // Replay mode whoever plays (the mariner or the demo voyage).
    virtual void SetReplayMode(bool on) = 0;
    // The day played when no replay dialog names one.
    virtual void SetReplayDay(int year, int month, int day) = 0;
    // The reader and where it puts what it plays.
    virtual reports::ReplayPlayer& player() = 0;
    virtual reports::ReplayStateSink& replaySink() = 0;
    // The replay dialog's reader.
    virtual sensors::ui::ReplayHooks ReplayDialogHooks() = 0;
    // Whether and how fast the replayed own ship is dead-reckoned between records.
    virtual cycles::ReplayDeadReckoning ReplayDeadReckoningState() = 0;
    // The replayed time (UTC seconds) of the minute played last; -1 when none.
    virtual int64_t ReplayClockSeconds() const = 0;

protected:
    ~VoyageReplay() override = default;
};

}  // namespace pelvo3
