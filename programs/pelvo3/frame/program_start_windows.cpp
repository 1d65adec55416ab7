#include "programs/pelvo3/frame/program_start_windows.h"

#include <QApplication>
#include <QStatusBar>

#include "mainwindow/main_window.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

ProgramStartWindows::ProgramStartWindows(ProgramContext& context) : context_(context) {
    steps_.Join(context_.steps.start, StartOrder::kStartWindows, "start windows", [this] { Open(); });
}

void ProgramStartWindows::Open() {
    // "--window=routes" (tracks, lines, objects, pasttracks, viewer) opens a
    // user-object window at start.
    for (const QString& argument : QApplication::arguments()) {
        if (!argument.startsWith("--window=")) continue;
        const QString name = argument.mid(9);
        if (!context_.services.windowOpeners.Open(name.toStdString()) && context_.mainWindow)
            context_.mainWindow->statusBar()->showMessage("Unknown window: " + name);
    }
}

}  // namespace pelvo3
