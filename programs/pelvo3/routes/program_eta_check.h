#pragma once

// The ETA and speed-to-go check panel in the running program: the pair of
// route points the chart's right clicks choose, the primary route and the
// route monitoring give its figures; its page clicks, buttons, speed
// up-downs and typed speeds; it is refilled when it shows, when the pair
// changes, once a minute and, while one end is the own ship, every second.
// Main thread only.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "programs/pelvo3/context/program_steps.h"
#include "mainwindow/eta_check_panel.h"
#include "mainwindow/qt_controls.h"
#include "shell/cycles/hook_list.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}
class QWidget;

namespace pelvo3 {

struct ProgramContext;

class ProgramEtaCheck : public QObject, public shell::HookOwner {
public:
    ProgramEtaCheck(ProgramContext& context, mainwindow::MainWindow& window);
    ~ProgramEtaCheck() override;
    ProgramEtaCheck(const ProgramEtaCheck&) = delete;
    ProgramEtaCheck& operator=(const ProgramEtaCheck&) = delete;

    // From Start to Stop the panel is refreshed with the program's one-second cycle.
    void Start();
    void Stop();

    // The local date-time the panel computes with (the computer's clock).
    PELVO_HOOK_SLOT(now, double());
    // The two points of the check (waypoint index, the own ship 2048, or
    // -1 for none); the chart's right clicks choose them.
    PELVO_HOOK_SLOT(points, std::pair<int, int>());
    // The ETA at a waypoint of the primary route, for the pair's start and
    // end times; 0 when it cannot be had.
    PELVO_HOOK_SLOT(etaAtWaypoint, double(int waypoint));

    // Refills the page shown (the overrides as mainwindow::etapanel::EtaCheck::Refresh)
    // and fits the panel to it.
    void Refresh(int speedOverride = -1, int stgOverride = -1);
    // Every second: a new pair of points, the minute's or the own ship's refresh.
    void SecondTick();
    // A new pair from the chart: the speed-to-go times start at the pair's
    // ETAs, a date entry open is cancelled, the panel is refilled.
    void PairChanged();

    mainwindow::etapanel::CheckInput Input() const;
    mainwindow::etapanel::EtaCheck* Check() { return check_.get(); }
    QWidget* Panel() const { return panel_; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Wire();
    void Typed(const char* edit);
    void PointTimes();
    void SyncSpeedEdits(bool typing);

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow& window_;
    QPointer<QWidget> panel_;
    std::unique_ptr<mainwindow::QtControls> controls_;  // the panel's own controls
    std::unique_ptr<mainwindow::etapanel::EtaCheck> check_;
    cycles::ListedHook second_;
    int from_ = -1, to_ = -1;  // the pair last shown
    int minute_ = -1;
    int32_t routeId_ = 0;  // the route whose default speed the up-downs took
    bool wired_ = false;
};

}  // namespace pelvo3
