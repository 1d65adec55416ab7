#include "programs/pelvo3/program_parts.h"

#include <QScreen>

#include "mainwindow/main_window.h"
#include "mainwindow/splash_window.h"
#include "programs/pelvo3/context/program_notice.h"
#include "shell/globals.h"
#include "shell/startup/startup_values.h"

namespace pelvo3 {

ProgramParts::ProgramParts(ProgramContext& context, mainwindow::MainWindow& window, mainwindow::SplashWindow* splash)
    : context(context),
      window(window),
      routeCheck(context),
      cycles(context, window, splash),
      panelLayout(context, window, cycles, splash),
      buttons([this] {
          chartSets.ConnectMainWindow(this->window);
          // The AIS and radar target buttons, before the frame gives the side bar its twins.
          BuildTargetButtons(this->window);
          // The radar picture, conning, bearing, event mark and position buttons beside them.
          BuildToolButtons(this->window, this->context);
      }),
      messageBox(context, programLanguage.language(), window, cycles, splash) {}

ProgramStartSteps ProgramParts::StartSteps() {
    ProgramStartSteps steps;
    steps.startupProcedure = [this] {
        // The screen's size first: the monitor file depends on it.
        const QScreen* screen = window.screen();
        if (screen) {
            shell::screenWidth = screen->size().width();
            shell::screenHeight = screen->size().height();
        }
        if (!LoadProgramState([](const ProgramStartMessage& m) { ShowNotice(m.caption, m.text); })) return false;
        if (screen)
            if (const auto small = startup::ScreenCheck(shell::screenWidth, shell::screenHeight))
                ShowNotice(small->caption, small->text);
        // The mariner's objects; a store that cannot be opened ends the program.
        return userObjects.Start(LoadedProgramFolder());
    };
    return steps;
}

}  // namespace pelvo3
