#pragma once

// The main window's frame in the running program: the "Hide" switches of
// the tool bars and the right-hand panel (with the compact cursor panel in
// its place), the tool bars fitted to the screen, the switches and the log
// day applied once the start is complete, the sensor read-outs arranged in
// the right-hand panel, the notice bar with its countdown, the standby and
// service-mode panels, the function keyboard's EBL and VRM read-outs and
// the bearing tool's panels. Main thread only.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <string_view>
#include <string>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_services.h"
#include "mainwindow/commands/ebl_vrm.h"
#include "mainwindow/message_panel.h"
#include "mainwindow/toolbar_fit.h"
#include "shell/cycles/hook_list.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
class QWidget;

namespace sensors::output {
struct ConsoleControls;
}

namespace panels {
class PanelLibraries;
}

namespace pelvo3 {

struct ProgramContext;

// Which bridge keyboards answer through the console library: the function
// keyboard when its status reads 2, a keypad when its status entry exists
// and the status's low byte reads 4. None without the library.
struct BridgeKeyboards {
    bool functionKeyboard = false;
    bool keypad = false;
    bool keypad2 = false;
};
BridgeKeyboards DetectBridgeKeyboards(const panels::PanelLibraries& libraries);

class ProgramFrame : public QObject, public shell::HookOwner, public PanelMessages {
public:
    ProgramFrame(ProgramContext& context, mainwindow::MainWindow& window);
    ~ProgramFrame() override;
    ProgramFrame(const ProgramFrame&) = delete;
    ProgramFrame& operator=(const ProgramFrame&) = delete;

    // Whether the start is complete; the switches apply once it is.
    PELVO_HOOK_SLOT(startupCompleted, bool());
    // The log day's buttons follow the day (run once the start is complete).
    PELVO_HOOK_SLOT(logDayChanged, void());
    // The console whose knobs turn the function keyboard's EBLs and VRMs.
    void SetConsole(sensors::output::ConsoleControls* console) { console_ = console; }
    // The language's numbered texts (section "AuxText"): the unit buttons' hints.
    PELVO_HOOK_SLOT(auxText, std::string(int key));

    // From Start to Stop `SecondTick` runs with the program's one-second cycle.
    void Start();
    void Stop();
    // The switches and the log day were applied after the start.
    bool Applied() const { return applied_; }

    // The tool bars fitted to the window's screen; what was fitted.
    mainwindow::toolbarfit::Fit FitToolbarsToScreen();
    // The sensor read-outs of the right-hand panel, one expanded on request.
    void ArrangeSensorPanels(int expand);

    // The notice bar over the chart; a notice replaces the one shown.
    // `taken` runs when button 1 takes an offered route or loads new charts.
    void ShowPanelMessage(const mainwindow::messagepanel::Notice& notice, std::function<void()> taken = {}) override;
    void HidePanelMessage();
    const mainwindow::messagepanel::MessagePanel& PanelMessage() const { return message_; }
    // Every ten seconds: the offers of the ten-second cycle.
    PELVO_HOOK_SLOT(tenSecondTick, void());
    // Button 1's caption while a countdown notice runs out (the language's word).
    std::string countdownCaption = "Close";

    // One second: the notice's countdown, the standby and service-mode
    // panels, the read-outs copied into the stand-in panels.
    void SecondTick();
    // The function keyboard's EBL and VRM read-outs.
    void RefreshKeyboardLines();
    // A click on the GPS panel (on its "GPS" label or elsewhere).
    void GpsPanelClick(bool onGpsLabel);
    // A click on the bearing read-out: its next form (the plain read-out, the
    // values at a glance, the typed EBL and VRM); the sensor panels are
    // arranged after it.
    void BrgPanelXClick();
    const mainwindow::eblvrm::TypedBearing& TypedBearing() const { return typedBearing_; }
    // A unit or true/relative button of the readouts pressed: every copy
    // relabelled, the readouts "---" until the next refresh, the typed EBL
    // and VRM shown again in the new unit.
    void UnitButtonClick(mainwindow::eblvrm::UnitToggle toggle);
    // VRM 1 or 2 (0, 1) of the function keyboard between metres and NM.
    void VrmUnitClick(int vrm);
    // A click on the distance log: asked "Zero", it starts again from 0.
    void OdometerClick();
    // The question; a message box near the window centre unless a test sets its own.
    // Test seam: the program leaves it empty.
    std::function<bool()> confirmZeroOdometer;

private:
    // A control of the window by name, found once and kept: the cycles
    // below run every second or faster and search the window's tree only
    // for a name not found yet, and then only on the ten-second tick.
    QWidget* Widget(std::string_view name);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ApplyAtStart();
    void ApplyPanelMessage();
    void PlaceBesideMainPanel(QWidget* panel);
    void PlaceSlavePanel();
    void PlaceStdButton();
    void WireBearingEntry();
    void WireUnitButtons();
    // The typed EBL and VRM in their edits and on the knob (a control the
    // mariner works in is left alone).
    void ShowTypedBearing();
    void MirrorReadouts();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow& window_;
    // The function keyboard's controls: those handed by SetConsole, else the cycles'.
    sensors::output::ConsoleControls* Console() const;
    sensors::output::ConsoleControls* console_ = nullptr;
    mainwindow::messagepanel::MessagePanel message_;
    std::function<void()> messageTaken_;
    QTimer startTimer_, fastTimer_;
    cycles::ListedHook second_;
    int seconds_ = 0;
    int paintedScheme_ = -1;  // the colour scheme the notice panels were painted in
    // The typed bearing panel's EBL, VRM and the EBL control pressed last.
    mainwindow::eblvrm::TypedBearing typedBearing_;
    std::map<std::string, QPointer<QWidget>, std::less<>> widgets_;
    bool lookUpMissing_ = true;  // names not found are searched for again
    bool replayShown_ = false;
    bool applied_ = false;
    bool wired_ = false;
};

}  // namespace pelvo3
