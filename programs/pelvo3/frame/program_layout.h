#pragma once

// The main window's panel layout in the running program: what the layout
// needs beyond the controls (whether the main timers run, the tool bar
// switch, the conning display's and the calculator's state, the first chart
// drawing and the splash), the window centre it leaves for the message
// boxes, and the first layout once the start is complete. Main thread only.

#include <QTimer>

#include "programs/pelvo3/context/program_steps.h"
#include "mainwindow/panel_layout.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
namespace mainwindow {
class SplashWindow;
}  // namespace mainwindow

namespace pelvo3 {

class ProgramCycles;
struct ProgramContext;

class ProgramLayout {
public:
    ProgramLayout(ProgramContext& context, mainwindow::MainWindow& window, ProgramCycles& cycles,
                  mainwindow::SplashWindow* splash);
    ~ProgramLayout();
    ProgramLayout(const ProgramLayout&) = delete;
    ProgramLayout& operator=(const ProgramLayout&) = delete;

    // Hands the window its layout's inputs and waits for the start to complete.
    void Start();
    void Stop();

    mainwindow::panellayout::LayoutInput Input() const;

private:
    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow& window_;
    ProgramCycles& cycles_;
    mainwindow::SplashWindow* splash_;
    QTimer firstLayout_;
};

}  // namespace pelvo3
