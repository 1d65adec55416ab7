#pragma once

// The reports and logs side of the program: the replay record written once
// a minute, the replay reader behind the replay dialog, the ENC usage log,
// the report viewer with its generators and the report and log commands.
// Made by main, entered into the context while it runs; driven by the
// one-second cycle.

#include <QPointer>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_voyage_replay.h"
#include "reports/replay_apply.h"
#include "reports/replay_player.h"
#include "reports/replay_writer.h"
#include "sensors/ui/replay_controller.h"
#include "shell/cycles/own_ship_handover.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
namespace reports::ui {
class LogPage;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramReports : public shell::HookOwner, public VoyageReplay {
public:
    ProgramReports(ProgramContext& context, mainwindow::MainWindow& window);
    ~ProgramReports();
    ProgramReports(const ProgramReports&) = delete;
    ProgramReports& operator=(const ProgramReports&) = delete;

    // The generators are looked for in generatorFolder (beside the program).
    void Start(const std::filesystem::path& programFolder, const std::filesystem::path& generatorFolder);
    void Stop();

    // Every second: the replay record while not replaying, the replay
    // dialog's pacing while replaying.
    void SecondTick();
    // The same at a given local time (tests).
    void SecondTickAt(const std::tm& local);

    // "20 min.", "Noon" and "Details" follow whether the picked day's
    // replay file exists; checked when the day changes and every minute.
    void RefreshLogButtons() override;
    reports::ui::LogPage* logPage();

    // The mariner's "Replay situation": the targets go, the replay window
    // shows while it is on, the alerts and the sensor input are in replay
    // mode (live sentences are not taken); off stops the replay and gives
    // both back to the live ship.
    void SetReplay(bool on) override;
    bool Replaying() const override;
    // Replay mode, whoever plays (the mariner, or the demo voyage from the
    // start): the alerts show "Replay !" and raise nothing, live sentences
    // are not taken, the DR panel goes and the side panels close up.
    void SetReplayMode(bool on) override;

    // The replay dialog's reader.
    sensors::ui::ReplayHooks ReplayDialogHooks() override;
    // Whether the replayed own ship is dead-reckoned between its records,
    // and at what speed (the replay dialog's state and the reader's).
    cycles::ReplayDeadReckoning ReplayDeadReckoningState() override;

    // The 100 ms cycle once, after a replayed minute; the overlay redraw.
    PELVO_HOOK_SLOT(runMainCycle, void());
    PELVO_HOOK_SLOT(overlayRedraw, void());
    // The replay over: the clock shows the computer's day and time again.
    PELVO_HOOK_SLOT(showClock, void());
    // The report viewer's boxes while it is hidden (a generator's failure, a
    // saved PDF); they come out of the second's poll, so they must not hold it.
    PELVO_HOOK_SLOT(message, void(const std::string& caption, const std::string& text));

    const std::filesystem::path& folder() const override { return folder_; }
    void ReportMessage(const std::string& caption, const std::string& text) override {
        if (message) message(caption, text);
    }
    reports::ReplayWriter* writer() { return writer_.get(); }
    reports::ReplayPlayer& player() override { return player_; }
    reports::ReplayStateSink& replaySink() override { return *sink_; }

    // The day a replay plays when no replay dialog names it (the demo voyage's).
    void SetReplayDay(int year, int month, int day) override { replayDay_ = {year, month, day}; }
    // The replayed time (UTC seconds) of the minute played last; -1 when
    // nothing has been replayed yet or its day is unknown.
    int64_t ReplayClockSeconds() const override;

private:
    void WriteReplay(const std::tm& local);
    void RecordEncUsage(const std::tm& local);
    void ShowReplayTime(int minuteOfDay);
    bool CentreOn(const GeoPoint& position);
    void ClearTargets();
    void StopReplay();
    void BuildLogPage();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow& window_;
    std::filesystem::path folder_;
    std::unique_ptr<reports::ReplayWriter> writer_;
    reports::ReplayPlayer player_;
    std::unique_ptr<reports::ReplayStateSink> sink_;
    bool started_ = false;
    int lastMinute_ = -1;  // of the ENC usage record; -1 before the first pass
    QPointer<reports::ui::LogPage> logPage_;  // owned by the main window's right-hand panel
    struct Day {
        int year = 0, month = 0, day = 0;
    } replayDay_;
    int replayMinute_ = -1;
};

}  // namespace pelvo3
