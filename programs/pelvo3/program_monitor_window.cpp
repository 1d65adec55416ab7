#include "programs/pelvo3/program_monitor_window.h"

#include <QCursor>
#include <QMessageBox>
#include <QWidget>

#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_route_monitor.h"
#include "routemonitor/ui/monitor_panel_window.h"

namespace pelvo3 {

namespace {

bool AskWithBox(const routemonitor::QuestionTexts& q) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(q.caption), QString::fromStdString(q.text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Ok;
}

}  // namespace

ProgramMonitorWindow::ProgramMonitorWindow(ProgramContext& context) : ask(AskWithBox), context_(context) {}

ProgramMonitorWindow::~ProgramMonitorWindow() { Stop(); }

void ProgramMonitorWindow::ClearForQuestion() {
    // The waypoint dialog and the route-check results would cover the question.
    if (context_.windows)
        for (const char* name : {kWaypointDialog, mainwindow::windowname::kDangerResults})
            if (context_.windows->IsRegistered(name)) context_.windows->Hide(name);
    // The mouse near the box's buttons: 25 pixels left of and 60 below the
    // window centre the panel layout keeps, where the box comes up.
    if (auto* main = dynamic_cast<mainwindow::MainWindow*>(mainWindow_))
        QCursor::setPos(main->Layout().MessageAnchor());
    else if (mainWindow_) QCursor::setPos(mainWindow_->mapToGlobal(mainWindow_->rect().center()) + QPoint(-25, 60));
}

void ProgramMonitorWindow::Start(QWidget* mainWindow) {
    if (started_) return;
    started_ = true;
    mainWindow_ = mainWindow;
    if (context_.windows) {
        context_.windows->Register(kWindowName, [this, mainWindow] {
            auto window = std::make_unique<routemonitor::ui::MonitorPanelWindow>();
            window->rowClicked = [this](int row) {
                if (row == kEtaRow && etaRowClicked) etaRowClicked();
            };
            // Closing the main window ends the program even while this one is open.
            window->setAttribute(Qt::WA_QuitOnClose, false);
            if (mainWindow) window->move(mainWindow->geometry().topRight() - QPoint(280, -80));
            return window;
        });
    }
    if (context_.routeMonitor) {
        context_.routeMonitor->hooks().askOffTrack = [this] {
            ClearForQuestion();
            return ask && ask(routemonitor::OffTrackQuestion(auxText));
        };
    }
}

void ProgramMonitorWindow::Stop() {
    if (!started_) return;
    started_ = false;
    if (context_.routeMonitor) context_.routeMonitor->hooks().askOffTrack = nullptr;
    if (context_.windows) context_.windows->Unregister(kWindowName);
    shownMonitoring_ = false;
}

void ProgramMonitorWindow::Tick() {
    if (!started_ || !context_.windows) return;
    const ProgramRouteMonitor* monitor = context_.routeMonitor;
    const bool monitoring = monitor && monitor->panelView().monitoring;
    if (monitoring && !shownMonitoring_) context_.windows->Show(kWindowName);
    if (!monitoring && shownMonitoring_) context_.windows->Hide(kWindowName);
    shownMonitoring_ = monitoring;
    if (!monitoring) return;
    auto* window = context_.windows->Find<routemonitor::ui::MonitorPanelWindow>(kWindowName);
    if (window && window->isVisible()) window->Show(monitor->panelView());
}

}  // namespace pelvo3
