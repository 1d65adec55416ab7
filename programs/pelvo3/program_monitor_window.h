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
#include "shell/common/hook_slots.h"

class QWidget;

namespace pelvo3 {

struct ProgramContext;

class ProgramMonitorWindow : public shell::HookOwner {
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
    PELVO_HOOK_SLOT(ask, bool(const routemonitor::QuestionTexts&));
    // The language's message texts by key; built-in texts while empty.
    PELVO_HOOK_SLOT(auxText, std::string(int key));
    // The next stop's row ("wp N" and its ETA) pressed: the ETA list.
    PELVO_HOOK_SLOT(etaRowClicked, void());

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
