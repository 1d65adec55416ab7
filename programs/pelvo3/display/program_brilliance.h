#pragma once

// The brilliance panel in the running program: the palette lists open it
// on a monitor the program steers, a palette change puts its slider on the
// scheme's stored brightness, the slider sets the monitor's brilliance and
// "Cal" sends the scheme's calibrated level again; it hides ten seconds
// after the last touch. Main thread only.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "programs/pelvo3/context/program_steps.h"
#include "mainwindow/brilliance_panel.h"
#include "programs/pelvo3/context/program_console.h"
#include "mainwindow/qt_controls.h"
#include "shell/cycles/hook_list.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}
namespace sensors::output {
struct ConsoleControls;
}
class QWidget;

namespace pelvo3 {

struct ProgramContext;

class ProgramBrilliance : public QObject, public shell::HookOwner, public BrilliancePanel {
public:
    ProgramBrilliance(ProgramContext& context, mainwindow::MainWindow& window);
    ~ProgramBrilliance() override;
    ProgramBrilliance(const ProgramBrilliance&) = delete;
    ProgramBrilliance& operator=(const ProgramBrilliance&) = delete;

    // From Start to Stop the program's one-second cycle hides the panel in time.
    void Start();
    void Stop();

    // A monitor command with the slider's brightness; by default through
    // the alert side's monitor, which knows the monitor's port.
    PELVO_HOOK_SLOT(sendMonitor, void(int command, int brightness));
    // Whether the monitor's control port is open.
    PELVO_HOOK_SLOT(monitorPortOpen, bool());

    // The console's brilliance knob: its slider position is kept equal to
    // the panel's; a turn opens the panel and sends the monitor the level.
    void SetConsole(sensors::output::ConsoleControls* console) { console_ = console; }
    void KnobOpened() override;
    void KnobCommand(int command) override;

    // The stored brightness of the current colour scheme.
    int StoredBrightness() const;
    // The palette list dropped down.
    void DropDown();
    void SecondTick();
    mainwindow::brilliancepanel::BrilliancePanel* Panel() { return panel_.get(); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Wire();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow& window_;
    QPointer<QWidget> box_;
    std::unique_ptr<mainwindow::QtControls> controls_;  // the panel's own controls
    std::unique_ptr<mainwindow::brilliancepanel::BrilliancePanel> panel_;
    void SliderMoved();
    void ShowSlider(int position);

    // The function keyboard's controls: those handed by SetConsole, else the cycles'.

    sensors::output::ConsoleControls* Console() const;

    sensors::output::ConsoleControls* console_ = nullptr;
    cycles::ListedHook second_;
    bool wired_ = false;
};

}  // namespace pelvo3
