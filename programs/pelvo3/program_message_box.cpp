#include "programs/pelvo3/program_message_box.h"

#include <QTimer>

#include "mainwindow/language/language.h"
#include "mainwindow/language/message_box.h"
#include "mainwindow/main_window.h"
#include "mainwindow/splash_window.h"
#include "programs/pelvo3/program_cycles.h"
#include "programs/pelvo3/program_state.h"

namespace pelvo3 {

namespace {

language::MessageBoxActions Actions(mainwindow::MainWindow& window, ProgramCycles& cycles,
                                    mainwindow::SplashWindow* splash) {
    language::MessageBoxActions actions;
    actions.mainWindow = &window;
    actions.closeSplash = [splash] {
        if (splash) splash->Done();
    };
    // The start-up stops too: it tests the same mark after each step.
    actions.stopCyclicWork = [&cycles] {
        cycles.Stop();
        cycles.exitRequested = true;
    };
    // Closing the main window is the program's one way out; from the event
    // loop, so the caller of the box returns first.
    actions.exitAfterError = [&window](const language::MessageBoxText&) {
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    };
    return actions;
}

}  // namespace

ProgramMessageBox::ProgramMessageBox(language::Language& language, mainwindow::MainWindow& window,
                                     ProgramCycles& cycles, mainwindow::SplashWindow* splash)
    : language_(language), host_(Actions(window, cycles, splash)) {}

void ProgramMessageBox::Show(std::string_view caption, int number, int flags) {
    // A box before the language list is read still finds the program's files.
    if (language_.folder().empty()) language_.SetFolder(LoadedProgramFolder());
    language::LngMessageBox(language_, host_, caption, number, flags);
}

}  // namespace pelvo3
