#pragma once

// The route-monitoring panel of the running program ("WpPanel", the course
// deviation panel at the foot of the main window's side panel) and the
// off-track question at activation: an activation that switches monitoring
// on shows the panel, it shows the monitor's figures every main cycle while
// it is visible, and it goes when monitoring ends (other parts hide it by
// its name too). Each time it comes or goes the chart's highlight masks
// follow. The question is a top-most OK/Cancel box in the language's texts,
// asked with the waypoint dialog and the route-check results out of its way
// and the mouse beside its buttons. Main thread only.

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "routemonitor/monitor_panel_view.h"
#include "routemonitor/ui/monitor_panel_window.h"
#include "shell/common/hook_slots.h"

class QWidget;

namespace pelvo3 {

struct ProgramContext;

class ProgramMonitorWindow : public shell::HookOwner {
public:
    static constexpr auto& kPanelName = kMonitorPanel;
    static constexpr int kEtaRow = 6;  // the next stop's ETA row of the panel
    static constexpr char kWaypointDialog[] = "TWpDlg";

    explicit ProgramMonitorWindow(ProgramContext& context);
    ~ProgramMonitorWindow();
    ProgramMonitorWindow(const ProgramMonitorWindow&) = delete;
    ProgramMonitorWindow& operator=(const ProgramMonitorWindow&) = delete;

    // Makes the panel (in the side panel's column, else in the window
    // itself) and puts the panel and the question into the running monitor.
    void Start(QWidget* mainWindow);
    void Stop();
    // Every main cycle.
    void Tick();
    // Monitoring switched on: the panel shows.
    void ShowPanel();
    // The ETA speed switch (btnWpSpd) pressed: the ETAs change between the
    // planned speeds and the current speed for legs without one
    // (wp_eta_curr); the ETA list and the waypoint tide panel follow.
    void SpeedSwitchClick();
    // The switch's caption and colours from the setting and the scheme.
    void ShowSpeedSwitch();
    routemonitor::ui::MonitorPanelWindow* Panel() const;

    // Asks the question; true for OK. A message box unless replaced (tests).
    PELVO_HOOK_SLOT(ask, bool(const routemonitor::QuestionTexts&));
    // The language's message texts by key; built-in texts while empty.
    PELVO_HOOK_SLOT(auxText, std::string(int key));
    // The next stop's row ("wp N" and its ETA) pressed: the ETA list.
    PELVO_HOOK_SLOT(etaRowClicked, void());
    // The panel came or went, by whichever part: the highlight masks follow it.
    PELVO_HOOK_SLOT(panelShownChanged, void());

private:
    // Before the off-track question: the windows that would hide it go, the
    // mouse moves to where the box's buttons come up.
    void ClearForQuestion();

    class ShownWatch;

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    QWidget* mainWindow_ = nullptr;
    QPointer<routemonitor::ui::MonitorPanelWindow> panel_;
    std::unique_ptr<ShownWatch> watch_;
    bool started_ = false;
    bool monitoring_ = false;
    int speedSwitchScheme_ = -1;  // the scheme the switch was coloured in
};

// The ETA speed switch's colours: the scheme's highlight pair while the
// current speed times the legs, else the button face and window text.
void ColourSpeedSwitch(QWidget& button, bool currentSpeed, int scheme);

}  // namespace pelvo3
