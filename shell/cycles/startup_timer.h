#pragma once

// The one-second timer's first runs: the program's start-up, then the
// maximised window, then the one-second cycle on every later run. Plain
// logic over the steps it is given, so its order and its gates are tested
// without a window.
//
// First run: the start-up procedure, the NAVTEX store, the chart side; when
// the procedure ran to its end, the initial state and what follows it with
// the start-up gate closed. Later runs: the maximise step while the window
// is not maximised, then the one-second cycle.

#include <functional>
#include <string_view>

namespace cycles {

struct StartupSteps {
    // True when it ran to its end (start-up completed).
    std::function<bool()> startupProcedure;
    std::function<bool()> navtexEnabled;
    std::function<void()> readNavtex;
    std::function<void()> startChartSide;
    std::function<void()> loadInitialState;
    // Cursors, language, palette, views, route restore, servers.
    std::function<void()> afterInitialState;
    std::function<bool()> isMaximised;
    std::function<void()> maximise;
    std::function<void()> closeSplash;
    std::function<void(std::string_view)> splash;
    std::function<void()> secondCycle;
};

class StartupTimer {
public:
    // `gate` is the start-up gate every timer waits for; `exitRequested` is
    // set when the program is closed during its start.
    StartupTimer(StartupSteps steps, bool& gate, const bool& exitRequested)
        : steps_(std::move(steps)), gate_(gate), exitRequested_(exitRequested) {}

    void Tick();

    bool StartupDone() const { return startupDone_; }
    bool StartupCompleted() const { return startupCompleted_; }
    bool InitialsLoaded() const { return initialsLoaded_; }
    bool Created() const { return created_; }
    // Seconds after the initial state that the overlay waits for; 10 at first.
    int SettleCountdown() const { return settle_; }

private:
    void StartupStep();
    void LoadInitials();
    void Splash(std::string_view text) const {
        if (steps_.splash) steps_.splash(text);
    }

    StartupSteps steps_;
    bool& gate_;
    const bool& exitRequested_;
    bool startupDone_ = false;
    bool startupCompleted_ = false;
    bool initialsLoaded_ = false;
    bool created_ = false;
    bool maximisedOnce_ = false;
    int settle_ = 0;
};

}  // namespace cycles
