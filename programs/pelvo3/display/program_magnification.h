#pragma once

// The symbol magnification of the running program: the up-down beside the
// symbol set buttons steps it from x0.5 to x1.5, the edit shows it, each
// symbol set keeps its own, and two seconds after the last step the chart
// manager reloads the presentations with it. The mariner's choice is stored
// while the user display is on. Main thread only.

#include "mainwindow/commands/display_commands.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;

class ProgramMagnification {
public:
    ProgramMagnification(ProgramContext& context, mainwindow::MainWindow& window) : context_(context), window_(window) {}
    ProgramMagnification(const ProgramMagnification&) = delete;
    ProgramMagnification& operator=(const ProgramMagnification&) = delete;

    // Follows the up-down and the symbol set buttons.
    void Connect();
    // The stored magnification for the set in use, shown; the chart takes it
    // when the countdown ends.
    void Restore();
    // Once a second; true when the countdown ended (the settings are to be saved).
    bool SecondTick();

    const mainwindow::displaycommands::SymbolMagnification& Model() const { return model_; }

private:
    bool Int1() const;
    bool UserDisplay() const;
    // Shows a position in the up-down and the edit without counting it as a step.
    void Show(int position);
    void Stepped(int position);

    ProgramContext& context_;
    mainwindow::MainWindow& window_;
    mainwindow::displaycommands::SymbolMagnification model_;
    bool connected_ = false;
};

}  // namespace pelvo3
