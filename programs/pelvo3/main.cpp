// pelvo3: the ECDIS. Runs once per workstation, shows its splash, makes its
// main window and hands the start to the window's start-up timer: the
// start-up procedure and the user-object store, the chart side, the sensors
// and outputs, the alerts, the network input, the weather and tide managers
// and the route exchange start on its first run, and the window's timers
// drive them from then on. On close everything stops in reverse and the
// settings are written back.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "chart/view/map_view.h"
#include "mainwindow/language/language.h"
#include "mainwindow/language/lng_text.h"
#include "mainwindow/language/qt_text_targets.h"
#include "mainwindow/main_window.h"
#include "mainwindow/splash_window.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/program_main.h"
#include "programs/pelvo3/program_parts.h"
#include "programs/pelvo3/program_wiring_writer.h"
#include "sensors/input_hooks.h"
#include "shell/common/math_errors.h"
#include "shell/globals.h"
#include "shell/settingsfile/main_settings.h"
#include "shell/startup/program_entry.h"
#include "shell/startup/single_instance.h"
#include "shell/startup/startup_values.h"
#include "shell/text/ship_time.h"
#include "weather/ui/weather_window.h"

namespace pelvo3 {

namespace {

std::vector<std::string> Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

// A running setup program stops the start, and so does a second instance
// on the workstation (the one running keeps its window); each says why.
bool MayStartHere(const QString& runtimeFolder, startup::SingleInstance& instance) {
    if (startup::SingleInstance::IsRunning(startup::kSetupInstanceName, runtimeFolder)) {
        std::fprintf(stderr, "pelvo3: the setup program is running; this start stops. %s\n",
                     startup::kSetupRunningText);
        QMessageBox box(QMessageBox::Warning, startup::kSetupRunningCaption, startup::kSetupRunningText,
                        QMessageBox::Ok);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
        return false;
    }
    if (instance.Acquire() == startup::SingleInstance::Claim::AlreadyRunning) {
        std::fprintf(stderr, "pelvo3: %s is already running on this workstation; this second start stops.\n",
                     startup::kInstanceName);
        return false;
    }
    return true;
}

// The splash, unless the start asks for none ("/NOSPLASH").
std::unique_ptr<mainwindow::SplashWindow> ShowSplash(int argc, char** argv) {
    if (startup::HasNoSplashOption(Arguments(argc, argv))) return nullptr;
    auto splash = std::make_unique<mainwindow::SplashWindow>();
    splash->show();
    QApplication::processEvents();
    return splash;
}

// Closing the main window ends the program, whatever notices or dialogs
// are still open.
class QuitOnClose : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

std::function<void(RunningProgram&)> whenRunning;

// The whole run, from the single-instance check to the saved settings.
int RunProgram(int argc, char** argv) {
    // A maths error never stops the run, in this thread or any it starts.
    shell::common::QuietMathErrors();
    std::unique_ptr<QApplication> ownApp;
    if (!qApp) ownApp = std::make_unique<QApplication>(argc, argv);

    // A second instance ends and says why; a running setup program stops the start.
    // PELVO3_RUNTIME_DIR names another runtime folder (tests run side by side).
    const QString runtimeFolder = qEnvironmentVariable("PELVO3_RUNTIME_DIR");
    startup::SingleInstance instance(startup::kInstanceName, runtimeFolder);
    if (!MayStartHere(runtimeFolder, instance)) return 0;
    std::unique_ptr<mainwindow::SplashWindow> splash = ShowSplash(argc, argv);
    QApplication::setApplicationName(startup::kInstanceName);
    shell::frameLookSwitch =
        startup::ReadFrameLook(win::ResolveProgramFolder(win::kPelvo3Folder.programName, win::kPelvo3Folder.envVar) /
                               settingsfile::kMainSettingsFileName);
    if (splash) splash->SetInfoText("Create UI forms");

    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    window.setWindowTitle("DIDidazo Kestra");
    window.resize(1280, 800);
    window.SetContext(&context);
    context.mainWindow = &window;
    context.windows = &window.Windows();
    QuitOnClose quitOnClose;
    window.installEventFilter(&quitOnClose);

    ProgramParts parts(context, window, splash.get());
    ProgramCycles& cycles = parts.cycles;
    ProgramStartSteps steps = parts.StartSteps();

    cycles.ShowMaximised();
    if (splash) splash->SetInfoText("Run application");
    cycles.Start(std::move(steps));
    // For the wiring test: once the initial state is in, what the program left unbound.
    WiringReportWriter wiringReport(context, cycles, parts.programLanguage.language(), window);
    context.steps.shown.Run();

    // Lets tests and scripted runs start the program and have it close itself.
    const int exitAfterMs = qEnvironmentVariableIntValue("PELVO3_EXIT_AFTER_MS");
    if (exitAfterMs > 0) QTimer::singleShot(exitAfterMs, &window, &QMainWindow::close);

    RunningProgram running{window, context, parts.interaction, parts.chartInstaller, parts.routeMonitor,
                           cycles, parts.chartSets};
    if (whenRunning) QTimer::singleShot(0, &window, [&running] { whenRunning(running); });
    const int result = QApplication::exec();
    cycles.Stop();
    // The run's end, part by part in the order of StopOrder, after the cycles stopped.
    context.steps.stop.Run();
    // The parts go in reverse of their making: none reaches a service that went before it.
    context.services = {};
    // A start-up procedure that could not run ends the program as a failure.
    return cycles.exitRequested && !cycles.StartupCompleted() ? 1 : result;
}

}  // namespace pelvo3

#ifndef PELVO3_NO_MAIN
int main(int argc, char** argv) {
    // Before any thread: a later change of the ship's zone must not move the environment.
    shell::text::KeepTimeZoneInEnvironment();
    return pelvo3::RunProgram(argc, argv);
}
#endif
