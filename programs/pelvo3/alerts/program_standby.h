#pragma once

// Standby (harbour) mode of the running program: the "Standby Mode" switch
// (`ckNoAlarm`, on the alert panel and on the Safety page, and the standby
// panel that ends it) saves the look-ahead and sector of the anti-grounding
// check and checks at the harbour values while it is on, restoring them
// when it ends; the alert manager, the chart-area check and the alarm
// contact read it from here; the main cycle ends it above the maximum speed
// or after the maximum time. Main thread only.

#include <ctime>

#include "mainwindow/commands/safety_settings.h"
#include "programs/pelvo3/context/program_standby_mode.h"

namespace mainwindow {
class CommandRegistry;
class MainWindow;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;
struct ChartAlertSwitches;

// The chart-area check's switches as the settings, standby and the anchor
// watch hold them now.
ChartAlertSwitches ChartAlertSwitchesFrom(const ProgramContext& context);

class ProgramStandby : public StandbyMode {
public:
    static constexpr char kCommand[] = "ckNoAlarmClick";

    ProgramStandby(ProgramContext& context, mainwindow::MainWindow& window);
    ~ProgramStandby();
    ProgramStandby(const ProgramStandby&) = delete;
    ProgramStandby& operator=(const ProgramStandby&) = delete;

    // Registers the switch's command and binds the switch; the context has
    // the standby from now on.
    void Connect();

    bool On() const override { return standby_.on; }
    // What the switch asks for; refused (and the switch unchecked) above the
    // maximum speed.
    void Set(bool on) override;
    // The main cycle's step: the maximum speed and time.
    void LimitsStep() override;
    // A clock for the tests; the computer's otherwise.
    std::time_t (*clock)(std::time_t*) = std::time;

private:
    void ShowSwitch();

    ProgramContext& context_;
    mainwindow::MainWindow& window_;
    mainwindow::safetysettings::Standby standby_;
    std::time_t since_ = 0;
};

}  // namespace pelvo3
