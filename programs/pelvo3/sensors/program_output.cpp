#include "programs/pelvo3/sensors/program_output.h"

#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/context/program_context.h"
#include "routemonitor/monitor_snapshot.h"
#include "sensors/output/autopilot_commands.h"
#include "sensors/output/output_hooks.h"
#include "sensors/ports/port.h"
#include "sensors/sentence_dispatch.h"
#include "shell/settings_block.h"

namespace pelvo3 {

ProgramOutput::ProgramOutput(ProgramContext& context)
    : context_(context), ports_(context.sensors.ports), publisher_(store_) {}

ProgramOutput::~ProgramOutput() { Stop(); }

void ProgramOutput::Start() {
    if (threads_) return;
    sensors::SerialPortTable& ports = context_.sensors.ports;
    sensors::output::ComposerLinks links;
    links.outputLock = &ports.OutputLock();
    links.radar = radarLink_;
    links.acr = acrSource_;
    links.backupNavigator = &backupNavigator_;
    threads_ = std::make_unique<sensors::output::OutputThreads>(store_, requests_, ports_, links);
    // The threads read the store from their first run on.
    Publish();
    // The alarm sound and the warning repeat reach the alert side once it runs.
    threads_->StartAll(context_.records.settings.tcApType, ProgramAlerts::SoundLinks());

    sensors::output::MonitorReplyLinks replyLinks;
    replyLinks.ports = &ports_;
    replyLinks.monitorThread = threads_->monitorThread();
    replyLinks.forwardThread = threads_->forwardThread();
    replyLinks.setSensorTimeout = [](int id, int seconds) { sensors::SetSensorTimeout(id, seconds); };
    replies_ = std::make_unique<sensors::output::MonitorReplyHandler>(monitorState_, replyLinks);
    sensors::output::InstallOutputHooks(replies_.get(), &store_, nullptr, &ports.OutputLock());

    sensors::output::programOutputThreads.store(threads_.get());
    ticksToComOut_ = kComOutTicks;
    context_.output = this;
    context_.outputRequests = &requests_;
    context_.outputState = &publisher_;
    context_.outputStore = &store_;
    context_.services.outputLines = this;
}

void ProgramOutput::Publish() {
    publisher_.CaptureProgramState(&context_.records.primaryRoute);
    if (const MonitoredRoute* monitor = context_.services.routeMonitoring)
        CopyMonitorSnapshot(monitor->snapshots().Read(), publisher_.state().monitor);
    publisher_.Publish();
}

void ProgramOutput::Tick100ms() {
    if (!threads_) return;
    Publish();
    if (--ticksToComOut_ <= 0) {
        ticksToComOut_ = kComOutTicks;
        sensors::output::TriggerComOut();
    }
}

void ProgramOutput::Stop() {
    if (!threads_) return;
    if (context_.output == this) {
        context_.output = nullptr;
        context_.outputRequests = nullptr;
        context_.outputState = nullptr;
        context_.outputStore = nullptr;
    }
    if (context_.services.outputLines == this) context_.services.outputLines = nullptr;
    // Nothing may reach the threads or the reply handler once they go.
    sensors::output::programOutputThreads.store(nullptr);
    sensors::output::InstallOutputHooks(nullptr, nullptr, nullptr, nullptr);
    threads_->StopAll();
    threads_.reset();
    replies_.reset();
}

void CopyMonitorSnapshot(const routemonitor::MonitorSnapshot& from, sensors::output::RouteMonitorOutput& to) {
    // Without a valid position the results are not the ship's: no route sentences.
    to.monitoring = from.monitoring && !from.positionLost;
    to.toWaypoint = from.fromWaypoint;  // the output names the leg by its destination
    to.turnFlag = from.inTurn;
    to.courseToSteer = from.results.courseToSteer;
    to.nextCourse = from.results.nextLegCourse;
    to.distanceToGo = from.results.distanceToWheelOver;
    to.timeToGo = from.results.hoursToWheelOver;
    to.courseDeviation = from.results.courseDeviation;
    to.distanceToFinal = from.results.distanceToGo;
    to.arrived = from.finalPassed;
    to.crossTrackError = from.results.crossTrack;
    to.trackModeCountdown = from.autopilotTurnCounter;
}

}  // namespace pelvo3
