#pragma once

// The route-monitoring window of the running program and the off-track
// question at activation: the window comes up when monitoring starts, shows
// the monitor's panel every main cycle while it is visible, and goes when
// monitoring ends; the question is a top-most OK/Cancel box in the
// language's texts. Main thread only.

#include <functional>
#include <string>

#include "routemonitor/monitor_panel_view.h"

class QWidget;
struct ProgramContext;

class ProgramMonitorWindow {
public:
    static constexpr char kWindowName[] = "RouteMonitorWindow";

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

private:
    ProgramContext& context_;
    bool started_ = false;
    bool shownMonitoring_ = false;
};
