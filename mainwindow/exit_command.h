#pragma once

// The exit command of the exit buttons: asked with the button's hint text,
// then whether the computer is to be switched off as well. Closing the
// window by the system asks nothing and never switches off; an exit that
// is already under way refuses a second one. The program always ends
// cleanly (settings saved by the normal way out), whatever the answers.

#include <functional>
#include <string>

namespace mainwindow {

struct ExitQuestions {
    // Yes/No questions; true for Yes.
    std::function<bool(const std::string& text)> confirmExit;
    std::function<bool()> confirmSwitchOff;
    // Records the switch-off request with the platform layer.
    std::function<void()> recordSwitchOff;
    // Ends the program the normal way.
    std::function<void()> close;
    bool serviceMode = false;
};

class ExitCommand {
public:
    enum class Result { Refused, Cancelled, Closed, ClosedForSwitchOff };

    // `asked`: run from a button (with questions), not by the system.
    Result Run(bool asked, const std::string& hint, const ExitQuestions& questions);
    bool InProgress() const { return inProgress_; }

private:
    bool inProgress_ = false;
};

}  // namespace mainwindow
