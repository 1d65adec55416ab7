#pragma once

// The route-monitoring window of the running program and the off-track
// question at activation: the window comes up when monitoring starts, shows
// the monitor's panel every main cycle while it is visible, and goes when
// monitoring ends; the question is a top-most OK/Cancel box in the
// language's texts, asked with the waypoint dialog and the route-check
// results out of its way and the mouse beside its buttons. Main thread only.

#include <functional>
#include <string>

#include "routemonitor/monitor_panel_view.h"

class QWidget;

namespace pelvo3 {

struct ProgramContext;

class ProgramMonitorWindow {
public:
    static constexpr char kWindowName[] = "RouteMonitorWindow";
    static constexpr int kEtaRow = 6;  // the next stop's ETA row of the panel
    static constexpr char kWaypointDialog[] = "TWpDlg";

    explicit ProgramMonitorWindow(ProgramContext& context);
    ~ProgramMonitorWindow();
    ProgramMonitorWindow(const ProgramMonitorWindow&) = delete;
    ProgramMonitorWindow& operator=(const ProgramMonitorWindow&) = delete;

    // Registers the window and puts the question into the running monitor.
    void Start(QWidget* mainWindow);
    void Stop();
    // Every main cycle.
    void Tick();

    // Asks the question; true for OK. A message box unless replaced (tests).
    std::function<bool(const routemonitor::QuestionTexts&)> ask;
    // The language's message texts by key; built-in texts while empty.
    std::function<std::string(int key)> auxText;
    // The next stop's row ("wp N" and its ETA) pressed: the ETA list.
    std::function<void()> etaRowClicked;

private:
    // Before the off-track question: the windows that would hide it go, the
    // mouse moves to where the box's buttons come up.
    void ClearForQuestion();

    ProgramContext& context_;
    QWidget* mainWindow_ = nullptr;
    bool started_ = false;
    bool shownMonitoring_ = false;
};

}  // namespace pelvo3
