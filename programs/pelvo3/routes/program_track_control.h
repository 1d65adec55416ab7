#pragma once

// The main window's autopilot panel ("AP mode:" with "Track" and "Heading"
// and the mode read-out) in the running program: the track request's
// readiness check over the sensors, the ship and the monitored leg, the
// refusals told in the language's texts, the commands to the autopilot
// through the output side's autopilot port, the heading request, and the
// sensor input's mode, button and heading-command hooks.

#include <QPointer>

#include <functional>
#include <string>

#include "mainwindow/commands/track_control.h"
#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_steps.h"
#include "sensors/output/com_port_output.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
class QLabel;
class QWidget;

namespace pelvo3 {

struct ProgramContext;

class ProgramTrackControl : public shell::HookOwner, public AutopilotCommands {
public:
    explicit ProgramTrackControl(ProgramContext& context);
    ~ProgramTrackControl();
    ProgramTrackControl(const ProgramTrackControl&) = delete;
    ProgramTrackControl& operator=(const ProgramTrackControl&) = delete;

    // Builds the panel into the main window's right-hand panel, registers
    // "btnApTrackClick" and "btnApHdgClick" and takes the sensor input's
    // autopilot hooks.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();

    // The "Track" button; true when the request went out.
    bool Track();
    // The "Heading" button (fromButton) or the input's heading-mode command.
    void Heading(bool fromButton);
    // One autopilot command of `kind` with no letter and 0 (route monitoring
    // and activation send kind 5 when track control is available).
    void SendAutopilotCommand(unsigned kind) override { Send({kind, 0, 0.0f}); }
    // Runs the request countdowns down and applies the output side's word
    // on the track button.
    void SecondTick();

    // A refusal box (caption, text); empty: a warning message box.
    // Test seam: the program leaves it empty.
    std::function<void(const std::string&, const std::string&)> box;
    // The language's AuxText texts.
    PELVO_HOOK_SLOT(auxText, std::string(int));
    // Every command as sent, for the tests; the commands go to the port regardless.
    // Test seam: the program leaves it empty.
    std::function<void(const mainwindow::trackcontrol::Command&)> sent;

    const mainwindow::trackcontrol::ModeCountdowns& countdowns() const { return countdowns_; }
    // What the check reads now.
    mainwindow::trackcontrol::Situation SituationNow() const;
    mainwindow::trackcontrol::Settings SettingsNow() const;

private:
    void Send(const mainwindow::trackcontrol::Command& command);
    void ShowMode(const std::string& text, int colourState);
    void PublishCountdowns();
    void InstallHooks();
    void RemoveHooks();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* window_ = nullptr;
    QPointer<QWidget> panel_;
    QPointer<QLabel> mode_;
    mainwindow::trackcontrol::ModeCountdowns countdowns_;
    sensors::output::ComPortTableOutput ports_;  // the autopilot's port among them
    bool hooksInstalled_ = false;
};

}  // namespace pelvo3
