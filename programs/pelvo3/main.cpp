// pelvo3: the ECDIS. Loads its stored settings, opens its main window,
// starts the sensor input, the output threads, the alerts, the network
// input, the weather managers and the route exchange, runs them from the main window's timers,
// and on close stops them and writes the settings back.
#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include "chart/view/map_view.h"
#include "mainwindow/main_window.h"
#include "programs/pelvo3/chart_display.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_rtz.h"
#include "programs/pelvo3/program_runtime.h"
#include "programs/pelvo3/program_state.h"
#include "programs/pelvo3/program_user_objects.h"
#include "programs/pelvo3/program_tides.h"
#include "programs/pelvo3/program_weather.h"

namespace {

// Start-up boxes have no owner window and stay on top.
void ShowTopmostWarning(const ProgramStartMessage& message) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(message.caption), QString::fromLatin1(message.text),
                    QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestra");

    if (!LoadProgramState(ShowTopmostWarning)) return 1;

    ProgramContext context = MakeProgramContext();
    MainWindow window;
    window.setWindowTitle("Kestra");
    window.resize(1280, 800);
    window.SetContext(&context);
    context.windows = &window.Windows();
    window.show();

    // The mariner's objects; a store that cannot be opened ends the program.
    ProgramUserObjects userObjects(context);
    UserObjectsHost objectsHost;
    objectsHost.mainWindow = &window;
    if (!userObjects.Start(LoadedProgramFolder(), objectsHost)) return 1;
    ChartDisplay chart(context);
    std::string chartProblem;
    const bool chartShown = chart.Start(LoadedProgramFolder(), BundledDemoEncRoot(), window.ChartArea(), &chartProblem);
    if (!chartShown) window.statusBar()->showMessage(QString::fromStdString(chartProblem));

    ProgramRuntime runtime(context);
    RuntimeHost host;
    host.portFailed = [](const std::string& text) { ShowTopmostWarning({"Serial COM", text}); };
    host.mainWindow = &window;
    host.programFolder = QString::fromStdString(LoadedProgramFolder().string());
    runtime.Start(host);
    // The anti-grounding check of the main chart feeds the chart-area alerts.
    if (MapView* view = context.mainView; chartShown && view) {
        std::string why;
        if (!runtime.AttachChartView(*view, &why)) window.statusBar()->showMessage(QString::fromStdString(why));
    }

    // "--window=routes" (tracks, lines, objects, pasttracks, viewer) opens a
    // user-object window at start.
    for (const QString& argument : QApplication::arguments()) {
        if (argument.startsWith("--window=") && !userObjects.OpenWindow(argument.mid(9)))
            window.statusBar()->showMessage("Unknown window: " + argument.mid(9));
    }

    // The weather managers, after the chart side.
    ProgramWeather weather(context);
    weather.Start(LoadedProgramFolder());
    // The tide manager, with the chart side: station caches and the chart data worker.
    ProgramTides tides(context);
    tides.Start();

    // The route exchange with the other station runs from start-up, its
    // window hidden until the mariner opens it.
    ProgramRtz routeExchange(context);
    routeExchange.Start(LoadedProgramFolder(), &window);
    // RTZ import and export of the route library go through the route exchange.
    routeExchange.ConnectRouteLibrary(userObjects.store());

    // The main thread's cycles.
    QTimer cycle100ms;
    cycle100ms.setInterval(100);
    QObject::connect(&cycle100ms, &QTimer::timeout, [&runtime, &routeExchange] {
        runtime.Tick100ms();
        routeExchange.Tick100ms();
    });
    QTimer cycle1s;
    cycle1s.setInterval(1000);
    QObject::connect(&cycle1s, &QTimer::timeout, [&runtime, &routeExchange, &userObjects] {
        runtime.Tick1s();
        routeExchange.Tick1s();
        userObjects.Tick1s();
    });
    cycle100ms.start();
    cycle1s.start();

    // Lets tests and scripted runs start the program and have it close itself.
    const int exitAfterMs = qEnvironmentVariableIntValue("PELVO3_EXIT_AFTER_MS");
    if (exitAfterMs > 0) QTimer::singleShot(exitAfterMs, &window, &QMainWindow::close);

    const int result = QApplication::exec();
    cycle100ms.stop();
    cycle1s.stop();
    tides.Stop();
    routeExchange.Stop();
    weather.Stop();
    runtime.Stop();
    // The day's track is closed with a last point, then the store.
    userObjects.Stop();
    chart.Stop();
    SaveProgramState();
    return result;
}
