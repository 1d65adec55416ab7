#include "mainwindow/exit_command.h"

namespace mainwindow {

ExitCommand::Result ExitCommand::Run(bool asked, const std::string& hint, const ExitQuestions& questions) {
    if (inProgress_) return Result::Refused;
    if (asked && (!questions.confirmExit || !questions.confirmExit(hint))) return Result::Cancelled;
    inProgress_ = true;
    // A "no" to the switch-off still ends the program: it never stays
    // behind half shut down.
    const bool switchOff = asked && !questions.serviceMode && questions.confirmSwitchOff && questions.confirmSwitchOff();
    if (switchOff && questions.recordSwitchOff) questions.recordSwitchOff();
    if (questions.close) questions.close();
    return switchOff ? Result::ClosedForSwitchOff : Result::Closed;
}

}  // namespace mainwindow
