#pragma once

// The program's numbered messages: text `number` of the chosen language
// file under the caller's caption, in the localised message box. A warning
// returns once closed; an error stops the cycles, marks the run as ended by
// an error and, once closed, ends the program the normal way (settings
// saved, never a switch-off of the workstation). Main thread only.

#include <string_view>

#include "mainwindow/language/qt_message_box.h"

namespace language {
class Language;
}
namespace mainwindow {
class MainWindow;
class SplashWindow;
}  // namespace mainwindow

namespace pelvo3 {

class ProgramCycles;

class ProgramMessageBox {
public:
    ProgramMessageBox(language::Language& language, mainwindow::MainWindow& window, ProgramCycles& cycles,
                      mainwindow::SplashWindow* splash);

    // `flags`: 16 an error box (the program ends), 48 a warning box.
    void Show(std::string_view caption, int number, int flags);

private:
    language::Language& language_;
    language::QtMessageBoxHost host_;
};

}  // namespace pelvo3
