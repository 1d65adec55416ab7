#include "programs/pelvo3/routes/program_track_control.h"

#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <syslog.h>

#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_autopilot_command.h"
#include "programs/pelvo3/context/program_context.h"
#include "routemonitor/monitor_types.h"
#include "sensors/output/output_publisher.h"
#include "sensors/output/output_state.h"
#include "routemonitor/monitor_types.h"
#include "sensors/autopilot_input.h"
#include "sensors/input_hooks.h"
#include "sensors/output/autopilot_commands.h"
#include "sensors/output/output_state.h"
#include "sensors/own_ship.h"
#include "shell/sensor_slots.h"
#include "shell/cycles/initial_settings.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

ProgramTrackControl* commandTarget = nullptr;

void TrackCommand(ProgramContext&, mainwindow::Controls&) {
    if (commandTarget) commandTarget->Track();
}
void HeadingCommand(ProgramContext&, mainwindow::Controls&) {
    if (commandTarget) commandTarget->Heading(true);
}

// The mode panel's colours: standard, track control, warning.
void Colour(QLabel& label, int colourState) {
    static const char* const kStyles[] = {"", "background: rgb(0, 160, 0); color: white;",
                                          "background: rgb(230, 140, 0); color: black;"};
    label.setStyleSheet(kStyles[colourState >= 0 && colourState <= 2 ? colourState : 0]);
}

}  // namespace

ProgramTrackControl::ProgramTrackControl(ProgramContext& context)
    : context_(context), ports_(context.sensors.ports) {
    ReportHooks("AutopilotHooks", sensors::ApHooks());
    auxText = [this](int number) {
        const LanguageTexts* texts = context_.services.texts;
        return texts ? texts->AuxText(number) : std::string();
    };
    context_.services.autopilot = this;
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kTrackControl, "track control", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(steps.second, SecondOrder::kTrackControl, "track control", [this] { SecondTick(); });
    steps_.Join(steps.stop, StopOrder::kTrackControl, "track control", [this] { Stop(); });
}

ProgramTrackControl::~ProgramTrackControl() {
    Stop();
    if (context_.services.autopilot == this) context_.services.autopilot = nullptr;
}

mainwindow::trackcontrol::Settings ProgramTrackControl::SettingsNow() const {
    const shell::SettingsRecord& b = context_.records.settings;
    mainwindow::trackcontrol::Settings s;
    s.apType = b.tcApType;
    s.courseDelta = b.tcCrsDelta;
    s.laneDelta = b.tcLaneDelta;
    s.speedMin = b.tcSpeedMin;
    s.turnStd = b.tcTurnStd;
    s.classAW = b.tcClassAW != 0;
    return s;
}

// The sensors' countdowns, the speed over ground and the leg being sailed:
// from the waypoint before the steered one to the steered one.
mainwindow::trackcontrol::Situation ProgramTrackControl::SituationNow() const {
    mainwindow::trackcontrol::Situation s;
    const std::span<int32_t> timeouts = context_.records.sensorTimeouts;
    auto timeout = [&](int slot) { return slot < static_cast<int>(timeouts.size()) ? timeouts[slot] : -1; };
    s.position1 = timeout(shell::kTimeoutPosition1);
    s.position2 = timeout(shell::kTimeoutPosition2);
    s.heading1 = timeout(shell::kTimeoutHeading1);
    s.heading2 = timeout(shell::kTimeoutHeading2);
    s.waterSpeed = timeout(shell::kTimeoutSpeedLog);
    const sensors::OwnShipState& own = context_.records.ownShip;
    s.speedOverGround = own.sog;
    const shell::R_typ& route = context_.records.primaryRoute;
    s.openWaypoint = route.hasOpenWaypoint != 0;
    const MonitoredRoute* monitor = context_.services.routeMonitoring;
    if (!monitor) return s;
    const routemonitor::MonitorState& state = monitor->state();
    const routemonitor::MonitorResults& results = monitor->results();
    s.courseDeviation = results.courseDeviation;
    s.crossTrack = results.crossTrack;
    const int current = state.fromWaypoint;
    if (current >= 1 && current < route.count && current < shell::kRouteMaxWaypoints) {
        const shell::WP_typ& start = route.wp[current - 1];
        double distance = 0, bearing = 0;
        RL_InvPosComputation(GeoPoint{start.lon, start.lat}, GeoPoint{own.ownPosition.lon, own.ownPosition.lat},
                             &distance, &bearing);
        s.bearingFromLegStart = bearing * 180.0 / M_PI;
        s.legCourse = start.legCourse;
        s.laneLimit = route.wp[current].lane != 0 ? route.wp[current].lane : route.defaultLane;
    }
    return s;
}

void ProgramTrackControl::ConnectMainWindow(mainwindow::MainWindow& window) {
    window_ = &window;
    commandTarget = this;
    if (!shell::OptionalNamedChild<QWidget*>(window, "ApPanel")) {  // made here, once
        if (QWidget* main = shell::NamedChild<QWidget*>(window, "MainPanel"); main && main->layout()) {
            auto* panel = new QFrame(main);
            panel->setObjectName("ApPanel");
            panel->setFrameShape(QFrame::StyledPanel);
            auto* row = new QHBoxLayout(panel);
            row->setContentsMargins(4, 2, 4, 2);
            row->addWidget(new QLabel("AP mode:", panel));
            auto* track = new QPushButton("Track", panel);
            track->setObjectName("btnApTrack");
            track->setToolTip("Activate Trackcontrol");
            auto* heading = new QPushButton("Heading", panel);
            heading->setObjectName("btnApHdg");
            heading->setToolTip("Set Heading mode");
            auto* mode = new QLabel("Offline", panel);
            mode->setObjectName("pnApMode");
            mode->setAlignment(Qt::AlignCenter);
            mode->setMinimumWidth(80);
            mode->setAutoFillBackground(true);
            row->addWidget(track);
            row->addWidget(heading);
            row->addWidget(mode, 1);
            // At the foot of the column, below the mini map and the route-monitoring panel.
            main->layout()->addWidget(panel);
            panel_ = panel;
            mode_ = mode;
        }
    }
    // An autopilot worked by hand, or track control switched off, has no panel.
    const int apType = context_.records.settings.tcApType;
    if (panel_) panel_->setVisible(apType != 1 && apType != 3 && !context_.records.settingsFile.trackControl.trackControlOff);
    window.Commands().Register("btnApTrackClick", TrackCommand);
    window.Commands().Register("btnApHdgClick", HeadingCommand);
    window.BindClick("btnApTrack", "btnApTrackClick");
    window.BindClick("btnApHdg", "btnApHdgClick");
    InstallHooks();
}

void ProgramTrackControl::Stop() {
    RemoveHooks();
    if (commandTarget == this) commandTarget = nullptr;
    window_ = nullptr;
}

void ProgramTrackControl::InstallHooks() {
    if (hooksInstalled_) return;
    hooksInstalled_ = true;
    // The input may run off the main thread: the window is touched on it only.
    sensors::AutopilotHooks& hooks = sensors::ApHooks();
    QPointer<QWidget> panel = panel_;
    hooks.showMode = [this, panel](char, const std::string& text, int colourState) {
        if (!panel) return;
        QMetaObject::invokeMethod(panel, [this, text, colourState] { ShowMode(text, colourState); }, Qt::QueuedConnection);
    };
    auto enable = [panel](const char* name) {
        return [panel, name](bool on) {
            if (!panel) return;
            QMetaObject::invokeMethod(panel, [panel, name, on] {
                if (auto* b = shell::NamedChild<QPushButton*>(*panel, name)) b->setEnabled(on);
            }, Qt::QueuedConnection);
        };
    };
    hooks.setTrackButton = enable("btnApTrack");
    hooks.setHeadingButton = enable("btnApHdg");
    // Outside track mode the wheel-over distance is the Safe page's up-down:
    // the mariner's value, not the one track mode last wrote to the setting.
    hooks.wheelOverControl = [this] {
        return static_cast<int>(
            settingsfile::WheelOverControl(context_.records.settingsFile.mainWindow, context_.records.settings.wolDist));
    };
    sensors::Hooks().sendHeadingModeCommand = [this, panel] {
        if (!panel) return;
        QMetaObject::invokeMethod(panel, [this] { Heading(false); }, Qt::QueuedConnection);
    };
}

void ProgramTrackControl::RemoveHooks() {
    if (!hooksInstalled_) return;
    hooksInstalled_ = false;
    sensors::AutopilotHooks& hooks = sensors::ApHooks();
    hooks.showMode = nullptr;
    hooks.setTrackButton = nullptr;
    hooks.setHeadingButton = nullptr;
    hooks.wheelOverControl = nullptr;
    sensors::Hooks().sendHeadingModeCommand = nullptr;
}

void ProgramTrackControl::ShowMode(const std::string& text, int colourState) {
    if (!mode_) return;
    mode_->setText(QString::fromLatin1(text.c_str()));
    Colour(*mode_, colourState);
}

bool ProgramTrackControl::Track() {
    const mainwindow::trackcontrol::Settings settings = SettingsNow();
    const MonitoredRoute* monitor = context_.services.routeMonitoring;
    const bool monitoring = monitor && monitor->state().monitoring;
    const int current = monitoring ? monitor->state().fromWaypoint : 0;
    const shell::SettingsRecord& block = context_.records.settings;
    const int warnSeconds = cycles::EndOfTrackWarningTimes(block.tcWarning, block.tcApType).firstSeconds;
    mainwindow::trackcontrol::Readiness ready;
    if (monitoring && current >= 1 && current < context_.records.primaryRoute.count) {
        ready = mainwindow::trackcontrol::RequestTrackControl(
            settings, SituationNow(), current, context_.records.primaryRoute.count, warnSeconds, countdowns_,
            [this](const mainwindow::trackcontrol::Command& c) { Send(c); });
        // A type 2 autopilot has just been given the waypoints ahead: no leg
        // change waits for its confirmation.
        if (ready.Ready() && settings.apType == 2) sensors::routeMonitorLink.trackModeConfirm = 0;
    } else {
        // No monitored leg to steer along: nothing goes to the autopilot.
        ready.texts.push_back(mainwindow::trackcontrol::kRefused);
    }
    for (int key : ready.texts) {
        const std::string text = auxText ? auxText(key) : std::string();
        syslog(LOG_NOTICE, "track control refused: %s", text.c_str());
        if (box) {
            box("Track Control", text);
        } else if (window_) {
            // The pointer near the window centre, where the box comes up.
            QCursor::setPos(window_->Layout().MessageAnchor());
            QMessageBox::warning(window_, "Track Control", QString::fromLatin1(text.c_str()));
        }
    }
    PublishCountdowns();
    return ready.Ready();
}

void ProgramTrackControl::Heading(bool fromButton) {
    Send(mainwindow::trackcontrol::HeadingRequest(countdowns_, fromButton));
    PublishCountdowns();
}

void ProgramTrackControl::SecondTick() {
    auto down = [](int& countdown) {
        if (countdown > 0) --countdown;
    };
    down(countdowns_.trackRequest);
    down(countdowns_.headingRequest);
    down(countdowns_.headingHold);
    PublishCountdowns();
    // The output side's word on the track button (the autopilot's mode and the turn).
    if (!context_.outputRequests || !panel_) return;
    const int word = context_.outputRequests->trackButtonState.exchange(-1);
    if (word < 0) return;
    if (auto* b = shell::NamedChild<QPushButton*>(*panel_, "btnApTrack")) b->setEnabled(word == 1);
}

// The heading request's countdown reaches the output side's track sentences.
void ProgramTrackControl::PublishCountdowns() {
    if (!context_.outputState) return;
    context_.outputState->state().monitor.headingModeCountdown = countdowns_.headingRequest;
}

void ProgramTrackControl::Send(const mainwindow::trackcontrol::Command& command) {
    if (sent) sent(command);
    SendProgramAutopilotCommand(context_, ports_, command.kind, command.letter, command.value);
}

}  // namespace pelvo3
