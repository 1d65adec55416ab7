#include "programs/pelvo3/alerts/program_standby.h"

#include <QAbstractButton>
#include <QSignalBlocker>

#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "programs/pelvo3/alerts/program_alerts_chart.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

namespace pelvo3 {

namespace {

void StandbySwitchCommand(ProgramContext& context, mainwindow::Controls& controls) {
    if (context.standby) context.standby->Set(controls.IsChecked("ckNoAlarm"));
}

}  // namespace

ChartAlertSwitches ChartAlertSwitchesFrom(const ProgramContext& context) {
    ChartAlertSwitches s;
    s.checkNonEncBases = context.records.settings.agWorld != 0;
    s.standbyMode = context.standby && context.standby->On();
    if (const AnchorWatchState* anchor = context.services.anchorWatch) {
        s.anchorWatchWindow = anchor->AnchorWatchWindowShown();
        s.anchorAlertRaised = anchor->AnchorAlertActive();
    }
    return s;
}

ProgramStandby::ProgramStandby(ProgramContext& context, mainwindow::MainWindow& window)
    : context_(context), window_(window) {}

ProgramStandby::~ProgramStandby() {
    if (context_.standby == this) context_.standby = nullptr;
}

void ProgramStandby::Connect() {
    context_.standby = this;
    window_.Commands().Register(kCommand, StandbySwitchCommand);
    window_.BindClick("ckNoAlarm", kCommand);
}

void ProgramStandby::Set(bool on) {
    namespace safety = mainwindow::safetysettings;
    shell::SettingsRecord& settings = context_.records.settings;
    const auto& program = context_.records.settingsFile.program;
    safety::CheckSettings check;
    check.lookAheadIndex = settings.safeFwd;
    check.sectorIndex = settings.safeSector;
    if (on) {
        const int harbourContour = std::clamp(program.harbour_mode_safety_contour, 0, safety::kMaxSafetyContour);
        if (safety::TurnStandbyOn(standby_, check, harbourContour, program.harbourModeMaxSpeed,
                                  context_.records.ownShip.sog))
            since_ = clock(nullptr);
    } else {
        safety::TurnStandbyOff(standby_, check);
    }
    settings.safeFwd = static_cast<int16_t>(check.lookAheadIndex);
    settings.safeFwdValue = static_cast<int16_t>(safety::LookAheadAt(check.lookAheadIndex).seconds);
    settings.safeSector = static_cast<int16_t>(check.sectorIndex);
    if (context_.chartAlerts) context_.chartAlerts->ApplySettings();
    ShowSwitch();
}

void ProgramStandby::LimitsStep() {
    if (!context_.records.settings.alarmLane) return;
    const auto& program = context_.records.settingsFile.program;
    const double minutesOn = standby_.on ? std::difftime(clock(nullptr), since_) / 60.0 : 0.0;
    const auto check = mainwindow::safetysettings::CheckStandbyLimits(
        standby_.on, context_.records.ownShip.sog, program.harbourModeMaxSpeed, program.harbourModeMaxTime, minutesOn);
    if (check.switchEnabled) window_.WindowControls().SetEnabled("ckNoAlarm", *check.switchEnabled);
    if (check.end) Set(false);
}

// Every switch of the program shows what standby is.
void ProgramStandby::ShowSwitch() {
    for (QAbstractButton* box : shell::NamedChildren<QAbstractButton*>(window_, "ckNoAlarm")) {
        const QSignalBlocker block(box);
        box->setChecked(standby_.on);
    }
}

}  // namespace pelvo3
