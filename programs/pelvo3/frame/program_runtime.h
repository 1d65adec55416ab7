#pragma once

// The running program's subsystems behind the main window's timers: the
// bridge panel libraries, the sensor input with the target handlers, the
// output threads, the alert manager with its windows and the chart-area
// check, and the IEC 61162-450 input with its utilities window.
// Start after the stored settings are loaded, tick from the main thread's
// 100 ms and one-second timers, Stop before the settings are saved. Every
// part works on the program context it is made with and enters itself there
// while it runs.

#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/alerts/program_alerts_chart.h"
#include "programs/pelvo3/alerts/program_alerts_windows.h"
#include "programs/pelvo3/network/program_net450_environment.h"
#include "programs/pelvo3/sensors/program_output.h"

namespace chart::view {
class MapView;
}  // namespace chart::view
class QWidget;
namespace mainwindow {
class WindowRegistry;
}  // namespace mainwindow
namespace net450::ui {
class TManage450Win;
}

namespace sensors {
class ReceiverQueueSource;
}

namespace pelvo3 {

struct ProgramContext;

struct RuntimeHost {
    // Start-up progress texts ("Open Comport %d").
    std::function<void(const std::string&)> progress;
    // A serial port that did not open ("Error open port: %d").
    std::function<void(const std::string&)> portFailed;
    // The main window the network utilities window opens beside; may be null.
    QWidget* mainWindow = nullptr;
    // The program folder: panel libraries, the receiver log, alert sounds.
    QString programFolder;
    // Where alert sounds go; null: the machine's sound output.
    platform::sound::SoundSink* sound = nullptr;
    // The alert set changed: the alarm indication is due.
    std::function<void()> alertsChanged;
};

class ProgramRuntime {
public:
    explicit ProgramRuntime(ProgramContext& context);
    ~ProgramRuntime();
    ProgramRuntime(const ProgramRuntime&) = delete;
    ProgramRuntime& operator=(const ProgramRuntime&) = delete;

    // Once; a second call does nothing. Needs a QApplication (the network
    // utilities window is made hidden at once). The program's dialogs go into
    // the context's window registry; without one the runtime keeps its own.
    void Start(const RuntimeHost& host);
    void Tick100ms();
    void Tick1s();
    // Ends everything Start began, in reverse; safe to call twice.
    void Stop();

    // The main chart view's anti-grounding check feeds the chart-area
    // alerts from now on; the view must outlive Stop. False, with the
    // reason, when the check could not be plugged in.
    bool AttachChartView(chart::view::MapView& view, std::string* why);

    bool StartupComplete() const { return startupComplete_; }
    int OpenedPorts() const { return openedPorts_; }
    // A route received from other equipment changed the primary route;
    // cleared by the reader.
    bool TakeReceivedRouteChanged();

    ProgramOutput& output() { return output_; }
    ProgramNet450Environment& networkEnvironment() { return netEnvironment_; }
    ProgramAlerts& alerts() { return alerts_; }
    ChartAlertCheck& chartAlerts() { return chartAlerts_; }
    // Null before Start and after Stop.
    ProgramAlertWindows* alertWindows() { return alertWindows_.get(); }
    // Null before Start and after Stop.
    net450::ui::TManage450Win* networkWindow() { return networkWindow_; }

private:
    void StartAlerts(const RuntimeHost& host);
    void StartNetworkInput(const RuntimeHost& host);
    void PublishNetworkQueues();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    bool started_ = false;
    bool startupComplete_ = false;
    bool receivedRouteChanged_ = false;
    std::function<void()> alertsChanged_;
    int openedPorts_ = 0;
    ProgramOutput output_;
    ProgramAlerts alerts_;
    ChartAlertCheck chartAlerts_;
    std::unique_ptr<ProgramAlertWindows> alertWindows_;
    ProgramNet450Environment netEnvironment_;
    net450::ui::TManage450Win* networkWindow_ = nullptr;  // in the window registry
    std::unique_ptr<mainwindow::WindowRegistry> ownWindows_;  // when the context brought none
    std::unique_ptr<sensors::ReceiverQueueSource> queueSource_;
};

}  // namespace pelvo3
