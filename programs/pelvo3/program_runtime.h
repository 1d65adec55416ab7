#pragma once

// The running program's subsystems behind the main window's timers: the
// bridge panel libraries, the sensor input with the target handlers, the
// output threads and the IEC 61162-450 input with its utilities window.
// Start after the stored settings are loaded, tick from the main thread's
// 100 ms and one-second timers, Stop before the settings are saved.

#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "programs/pelvo3/program_net450_environment.h"
#include "programs/pelvo3/program_output.h"

class QWidget;
class TManage450Win;

namespace sensors {
class ReceiverQueueSource;
}

struct RuntimeHost {
    // Start-up progress texts ("Open Comport %d").
    std::function<void(const std::string&)> progress;
    // A serial port that did not open ("Error open port: %d").
    std::function<void(const std::string&)> portFailed;
    // The main window the network utilities window opens beside; may be null.
    QWidget* mainWindow = nullptr;
    // The program folder: panel libraries and the receiver log.
    QString programFolder;
};

class ProgramRuntime {
public:
    ProgramRuntime();
    ~ProgramRuntime();
    ProgramRuntime(const ProgramRuntime&) = delete;
    ProgramRuntime& operator=(const ProgramRuntime&) = delete;

    // Once; a second call does nothing. Needs a QApplication (the network
    // utilities window is created hidden).
    void Start(const RuntimeHost& host);
    void Tick100ms();
    void Tick1s();
    // Ends everything Start began, in reverse; safe to call twice.
    void Stop();

    bool StartupComplete() const { return startupComplete_; }
    int OpenedPorts() const { return openedPorts_; }
    // A route received from other equipment changed the primary route;
    // cleared by the reader.
    bool TakeReceivedRouteChanged();

    ProgramOutput& output() { return output_; }
    ProgramNet450Environment& networkEnvironment() { return netEnvironment_; }
    // Null before Start and after Stop.
    TManage450Win* networkWindow() { return networkWindow_.get(); }

private:
    void StartNetworkInput(const RuntimeHost& host);
    void PublishNetworkQueues();

    bool started_ = false;
    bool startupComplete_ = false;
    bool receivedRouteChanged_ = false;
    int openedPorts_ = 0;
    ProgramOutput output_;
    ProgramNet450Environment netEnvironment_;
    std::unique_ptr<TManage450Win> networkWindow_;
    std::unique_ptr<sensors::ReceiverQueueSource> queueSource_;
};
