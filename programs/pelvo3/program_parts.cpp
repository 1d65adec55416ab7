#include "programs/pelvo3/program_parts.h"

#include <QScreen>
#include <QStatusBar>

#include "mainwindow/main_window.h"
#include "mainwindow/splash_window.h"
#include "programs/pelvo3/context/program_notice.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "shell/globals.h"
#include "shell/startup/startup_values.h"

namespace pelvo3 {

namespace {

void ShowStatus(mainwindow::MainWindow& window, const std::string& text) {
    if (text.empty()) window.statusBar()->clearMessage();
    else window.statusBar()->showMessage(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

ProgramParts::ProgramParts(ProgramContext& context, mainwindow::MainWindow& window, mainwindow::SplashWindow* splash)
    : context(context),
      window(window),
      routeCheck(context, [&window](const std::string& text) { ShowStatus(window, text); }),
      cycles(context, window, splash),
      panelLayout(context, window, cycles, splash),
      buttons([this] {
          chartSets.ConnectMainWindow(this->window);
          // The AIS and radar target buttons, before the frame gives the side bar its twins.
          BuildTargetButtons(this->window);
          // The radar picture, conning, bearing, event mark and position buttons beside them.
          BuildToolButtons(this->window, this->context);
      }),
      messageBox(programLanguage.language(), window, cycles, splash) {
    // The chart interaction looks at the service-mode marker again when a
    // volume comes or goes (after the installer's own start, same rank).
    context.steps.start.Add(StartOrder::kChartInstaller, "volume watch",
                            [this] { interaction.WatchVolumes(chartInstaller); });
    programLanguage.stationAddress = [this](int station) { return network.StationAddress(station); };
    context.services.messages = &messageBox;
    // Settings that failed while being applied are not written back.
    context.steps.stop.Add(StopOrder::kSettings, "settings", [this] {
        if (!cycles.StartFailed()) SaveProgramStateTold();
    });
}

ProgramStartSteps ProgramParts::StartSteps() {
    ProgramStartSteps steps;
    steps.notice = ShowNotice;
    steps.programFolder = [] { return LoadedProgramFolder(); };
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
    steps.languages = [this] { return programLanguage.Scan(LoadedProgramFolder()); };
    steps.applyLanguage = [this](const std::string& name) { programLanguage.ApplyOrTell(name); };
    steps.save = [this] {
        bridgeTools.Save();
        SaveProgramStateTold();
    };
    steps.miniViewDrawn = [this] { miniMap.MiniViewDrawn(); };
    return steps;
}

}  // namespace pelvo3
