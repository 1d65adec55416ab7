// The cycles' ship and sensor work: the sensor panel and the wind, the ends of
// sensor data, track control's alerts, the sensors compared, the targets aged
// and the own-ship update.
#include "programs/pelvo3/frame/program_cycles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <span>

#include <syslog.h>

#include "alerts/alarm_manager.h"
#include "mainwindow/wind_rose.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/own_ship.h"
#include "shell/cycles/draught_safety.h"
#include "shell/cycles/sensor_panel_texts.h"
#include "shell/cycles/ship_offsets.h"
#include "sensors/targets/target_store.h"
#include "shell/cycles/target_ageing.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "chart/view/widget/map_view_widget.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_output_control.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "programs/pelvo3/context/program_target_control.h"
#include "programs/pelvo3/context/program_target_filter.h"
#include "mainwindow/commands/target_settings.h"
#include "sensors/output/output_publisher.h"
#include "sensors/output/output_state.h"
#include "sensors/targets/target_sentence_router.h"

namespace pelvo3 {

void ProgramCycles::UpdateSensorPanel() {
    const sensors::OwnShipState& ship = context_.records.ownShip;
    const int source = std::clamp(ship.primaryPositionSource, 0, 1);
    cycles::SensorPanelInput in;
    in.positionReceived = Valid(shell::kTimeoutPosition1) || Valid(shell::kTimeoutPosition2);
    in.fixQuality = ship.fixQuality;
    in.satellites = ship.positionSource[source].satellites;
    in.positionType = ship.primaryPositionSource == 2 ? 11 : ship.ownPositionValid ? 1 : 0;  // 11 "D.R."
    in.position1Monitored = shell::sensorTimeouts[shell::kTimeoutPosition1] >= 0;
    // Where the ship is drawn and checked: its reference position.
    in.lat = reference_ ? reference_->reference.lat : ship.ownPosition.lat;
    in.lon = reference_ ? reference_->reference.lon : ship.ownPosition.lon;
    in.cogSogValid = Valid(shell::kTimeoutCogSog1) || Valid(shell::kTimeoutCogSog2) ||
                     context_.records.inputFlags.replayMode;
    in.cog = ship.cog;
    in.sog = ship.sog;
    in.cogFromSecond = shell::sensorTimeouts[shell::kTimeoutCogSog1] == -1 && shell::sensorTimeouts[shell::kTimeoutCogSog2] >= 0;
    in.headingValid = Valid(shell::kTimeoutHeading1) || Valid(shell::kTimeoutHeading2);
    in.heading = ship.heading;
    in.stwValid = Valid(shell::kTimeoutSpeedLog);
    in.stw = ship.waterSpeed;
    const cycles::SensorPanelTexts t = cycles::MakeSensorPanelTexts(in);
    mainwindow::Controls& c = window_.WindowControls();
    c.SetText("txSats", t.sats);
    c.SetText("txGPS", t.gps);
    c.SetText("txLat", t.lat);
    c.SetText("txLon", t.lon);
    c.SetText("txCOG", t.cog);
    c.SetText("txSOG", t.sog);
    c.SetText("txCOGref", t.cogSource);
    c.SetText("txSOGref", t.sogSource);
    c.SetText("txHDT", t.hdt);
    c.SetText("txSTW", t.stw);
    char log[24];
    std::snprintf(log, sizeof log, "%.1f", settingsfile::settingsFileValues.mainWindow.distance_odometer);
    c.SetText("iOdometer1", log);
    UpdateWind();
}

// The wind read-out and its rose, redrawn when speed, direction or heading
// moved (the true wind's too while the rose shows it).
void ProgramCycles::UpdateWind() {
    if (!Valid(shell::kTimeoutRelativeWind)) return;
    const sensors::OwnShipState& ship = context_.records.ownShip;
    mainwindow::Controls& c = window_.WindowControls();
    const bool relative = !c.Has("btnTR") || c.Text("btnTR") == "R";
    const bool knots = window_.State().readoutUnits.windKnots;
    // A new unit counts as a new value: the readout shows it at once.
    double sum = ship.windSpeedMs + ship.relativeWindAngle + ship.heading + (knots ? 1000.0 : 0.0);
    if (!relative) sum += ship.trueWindSpeed + ship.trueWindDirection;
    if (std::abs(sum - lastWindSum_) < 0.1) return;
    lastWindSum_ = sum;
    c.SetText("txWndSpd", mainwindow::windrose::SpeedText(ship.windSpeedMs, knots));
    c.SetText("txWndDir", mainwindow::windrose::DirectionText(ship.relativeWindAngle));
    if (auto* rose = shell::NamedChild<mainwindow::WindRose*>(window_, "pbWind")) {
        mainwindow::windrose::Wind wind;
        wind.relative = relative;
        wind.speed = relative ? ship.windSpeedMs : ship.trueWindSpeed;
        wind.direction = relative ? ship.relativeWindAngle : ship.trueWindDirection;
        wind.heading = ship.heading;
        wind.knots = knots;
        wind.scheme = shell::colourScheme;
        rose->SetWind(wind);
    }
}

// The bridge watch alarm: operator activity after a quiet spell resets it,
// and the output side reports the idle time and the backup-navigator call.
void ProgramCycles::WatchAlarmSecond() {
    if (!context_.output) return;
    const bool reset = console_.WatchAlarmReset().exchange(false);
    context_.output->publisher().state().operatorIdleCounter = console_.Activity().idleCounter();
    if (reset) context_.output->requests().watchAlarmEvent.store(true);
}

// What a slot does once when its data stop.
void ProgramCycles::SlotEnded(int slot) {
    sensors::OwnShipState& ship = context_.records.ownShip;
    mainwindow::Controls& c = window_.WindowControls();
    switch (slot) {
        case shell::kTimeoutDepth:
            c.SetText("txDpt", "---");
            lastDepthText_ = "---";
            break;
        case shell::kTimeoutRelativeWind:
            c.SetText("txWndSpd", "---");
            ship.windSpeedMs = -1.0f;
            lastWindSum_ = -1e9;
            break;
        case shell::kTimeoutAutopilot:
            // The autopilot went offline: its panel can no longer steer.
            c.SetEnabled("btnApTrack", false);
            c.SetEnabled("btnApHdg", false);
            c.SetText("pnApMode", "Offline");
            ship.autopilotMode = '-';
            ship.apHeadingValue = 0.0f;
            ship.apCourseToSteer = -1.0f;
            break;
        case shell::kTimeoutAutopilotAlerts:
            c.SetEnabled("btnApTrack", false);
            break;
        default:
            break;
    }
}

// Once a minute: ten minutes of track mode with a lost steering sensor
// take the autopilot back to heading mode, and the mariner is told.
void ProgramCycles::TrackControlMinute() {
    if (shell::SettingsBlock.tcApType >= 2) return;
    const auto lost = [](int slot) { return shell::sensorTimeouts[slot] < 0; };
    cycles::SteeringSensorsLost steering;
    steering.position1 = lost(shell::kTimeoutPosition1);
    steering.position2 = lost(shell::kTimeoutPosition2);
    steering.heading1 = lost(shell::kTimeoutHeading1);
    steering.heading2 = lost(shell::kTimeoutHeading2);
    steering.log = lost(shell::kTimeoutSpeedLog);
    steering.monitor = lost(shell::kTimeoutDisplayMonitor);
    const bool settled = ProgramSupervision::TrackModeSettled(context_);
    const auto message = trackControl_.Minute(settled, steering);
    if (!message) return;
    window_.RunCommand("btnApHdgClick");
    if (steps_.notice) steps_.notice("Track Control not allowed", *message);
}

// Track control below its minimum speed.
void ProgramCycles::LowSpeedAlert() {
    alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
    if (!manager || !shell::initialsLoaded || shell::SettingsBlock.tcApType == 3) return;
    const bool settled = ProgramSupervision::TrackModeSettled(context_);
    const auto alert =
        cycles::LowSpeedCheck(shell::SettingsBlock.tcApType, settled, context_.records.ownShip.sog, shell::SettingsBlock.tcSpeedMin);
    if (alert.raise)
        manager->RaiseAlert(alert.key, alert.code);
    else
        manager->ClearAlert(alert.key, alert.code);
}

// The two heading sensors and the two position sensors against each other,
// while track control is on the bridge.
void ProgramCycles::CompareSensors() {
    alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
    if (!manager || !shell::initialsLoaded || shell::SettingsBlock.tcApType == 3) return;
    const sensors::OwnShipState& ship = context_.records.ownShip;
    const auto apply = [manager](cycles::DifferenceSupervision::Action action, int32_t key, int32_t code) {
        if (action == cycles::DifferenceSupervision::Action::Raise) manager->RaiseAlert(key, code);
        if (action == cycles::DifferenceSupervision::Action::Clear) manager->ClearAlert(key, code);
    };
    const int32_t h1 = shell::sensorTimeouts[shell::kTimeoutHeading1], h2 = shell::sensorTimeouts[shell::kTimeoutHeading2];
    apply(headingComparison_.Step(h1 > 6 && h2 > 6, h1 == 0 || h2 == 0,
                                  cycles::HeadingDifference(ship.heading, ship.heading2), shell::SettingsBlock.tcHeadingDiff),
          1268, 268);
    const int32_t p1 = shell::sensorTimeouts[shell::kTimeoutPosition1], p2 = shell::sensorTimeouts[shell::kTimeoutPosition2];
    double distance = 0, bearing = 0;
    const sensors::ChartPosition a = ship.positionSource[0].position, b = ship.positionSource[1].position;
    RL_InvPosComputation(GeoPoint{a.lon, a.lat}, GeoPoint{b.lon, b.lat}, &distance, &bearing);
    apply(positionComparison_.Step(p1 > 6 && p2 > 6, p1 == 0 || p2 == 0, distance, shell::SettingsBlock.tcPositionDiff * 0.01),
          1272, 272);
}

void ProgramCycles::AgeTargets() {
    {
        const sensors::OwnShipState& ship = context_.records.ownShip;
        targets::OwnShipView own;
        own.lon = ship.ownPosition.lon;
        own.lat = ship.ownPosition.lat;
        own.positionValid = ship.ownPositionValid;
        targets::RangeBearingOfTargets(std::span<shell::Arpa_typ>(shell::targetTable, shell::kAgedTargetSlots), own,
                                       context_.sensors.targetRouter.in.settings.conningRadar);
    }
    cycles::AgeingContext ageing;
    ageing.clockSeconds = second_->ClockSeconds();
    // A target lost beyond the mariner's lost-target range goes at once ("0 (off)": no limit).
    ageing.displayRange = std::max<float>(0.0f, context_.records.settings.aisLostTime);
    const QSize area = window_.ChartArea().size();
    ageing.onChart = [area](const shell::Arpa_typ& t) {
        return t.screenX >= 0 && t.screenY >= 0 && t.screenX < area.width() && t.screenY < area.height();
    };
    // The links of a target lost or removed are taken anew, and the target
    // dialog goes with the target it shows; without the targets part there
    // are no links and no dialog, which the counter tells.
    if (TargetControl* targets = context_.targets) {
        ageing.associationChanged = [targets](int slot) { targets->AssociationChanged(slot); };
        ageing.removed = [targets](int slot) { targets->TargetRemoved(slot); };
    }
    const auto result = cycles::AgeTargets(std::span<shell::Arpa_typ>(shell::targetTable, shell::kAgedTargetSlots), ageing);
    if (result.untold > 0 && untoldAgeing_ == 0)
        syslog(LOG_WARNING, "pelvo3: target ageing runs without the targets part: links and dialog not kept");
    untoldAgeing_ += result.untold;
    if (result.redraw) requests_.overlayRepaint.Set();
}

// The minute's points of the targets' past tracks, each target placed on the
// chart first; the radar-to-AIS links are taken anew after them, and a new
// dot the chart shows is painted at once.
void ProgramCycles::TargetHistoryMinute() {
    const shell::SettingsRecord& b = context_.records.settings;
    targets::HistoryMinute minute;
    minute.now = second_->ClockSeconds();
    minute.minutesBetween = std::max<int>(0, b.aisTrackDel) + 1;
    minute.trailLength = mainwindow::targetsettings::PastTrackAt(b.aisTrack).length;
    chart::view::MapView* view = context_.mainView;
    std::function<void(shell::Arpa_typ&)> place;
    if (view) place = [view](shell::Arpa_typ& t) { view->GeoToScreen(t.lat, t.lon, &t.screenX, &t.screenY); };
    RadarButtons radars;
    if (auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction)) {
        radars.radar1 = interaction->ButtonDown("Arpa1Btn");
        radars.radar2 = interaction->ButtonDown("Arpa2Btn");
    }
    static const targets::TargetConnector kNoLinks;
    const targets::TargetConnector& links = context_.targets ? context_.targets->Connector() : kNoLinks;
    const std::span<shell::Arpa_typ> table = context_.records.targets.first(shell::kAgedTargetSlots);
    const targets::HistoryMinuteResult result =
        targetHistory_.Minute(table, minute, TargetFilterSettings(context_, radars), links, place);
    if (context_.targets) context_.targets->RefreshAssociations();
    if (result.dotsShown > 0) requests_.overlayRepaint.Set();
}

// The draught the mariner last set, and a safety contour no shallower.
void ProgramCycles::ApplyDraughtAndSafety() {
    shell::SettingsRecord& b = context_.records.settings;
    const cycles::DraughtSafety d =
        cycles::StartDraughtAndSafety(b.draught, b.draughtMin, b.draughtMax, b.safety, b.safeDepth);
    b.draught = d.draught;
    b.safety = d.safety;
    // The setup page and the safety settings page show the block's values
    // each time they are shown: the main window has neither control.
}

// The own-ship block's positions and current: the reference position
// after latency and antenna offset, and the set and drift while no current
// sensor gives them. The equator is a position like any other; a value that
// cannot be computed shows as not available.
void ProgramCycles::OwnShipUpdate() {
    sensors::OwnShipState& ship = context_.records.ownShip;
    const bool newData = ship.ownPosition != lastOwnPosition_;
    if (!ship.ownPositionValid) ownShip_.PositionLost();
    if (!ownShipGate_.Tick(newData, ship.ownPositionValid)) return;
    const int32_t drOrigin = steps_.ownShipSources ? steps_.ownShipSources() : -1;
    lastOwnPosition_ = ship.ownPosition;
    const shell::SettingsRecord& b = context_.records.settings;
    cycles::ShipGeometryInput geometry;
    geometry.length = b.boatLength;
    geometry.beam = b.boatWidth;
    geometry.conning = {b.connBow, b.connStbd};
    geometry.antenna1 = {b.gpsBow1, b.gpsStbd1};
    geometry.antenna2 = {b.gpsBow2, b.gpsStbd2};
    geometry.radar1 = {b.radarBow1, b.radarStbd1};
    geometry.radar2 = {b.radarBow2, b.radarStbd2};
    geometry.echoSounderBow = b.dptBow;
    geometry.anchor = {settingsfile::settingsFileValues.mainWindow.anchor_bow,
                       settingsfile::settingsFileValues.mainWindow.anchor_stbd};
    geometry.radar1Selected = shell::radar1Selected;
    geometry.primarySource = std::clamp(ship.primaryPositionSource, 0, 2);
    geometry.drOriginSource = drOrigin;
    const int source = geometry.primarySource;
    const bool headingValid = Valid(shell::kTimeoutHeading1) || Valid(shell::kTimeoutHeading2);
    const cycles::ShipGeometry offsets = cycles::UpdateSensorOffsets(geometry);
    cycles::ReferenceInput in;
    in.lon = nrm2deg(ship.ownPosition.lon);
    in.lat = nrm2deg(ship.ownPosition.lat);
    in.sog = ship.sog;
    in.displayHeading = headingValid ? ship.heading : ship.cog;
    in.antenna = offsets.antenna[source];
    reference_ = cycles::ReferencePosition(in);
    // A replay moves its ship and targets on between the recorded minutes.
    const bool replay = context_.records.inputFlags.replayMode;
    double replayStep = 0;
    if (replay && steps_.replayDeadReckoning)
        replayStep = cycles::ReplayStepSeconds(steps_.replayDeadReckoning(), context_.records.inputFlags.replayDataSeen);
    ownShip_.replayStepSeconds = replayStep;
    if (reference_) ownShip_.Handover(*reference_, offsets, in.displayHeading);
    if (replayStep > 0) {
        const GeoPoint at = cycles::AdvanceAlongCourse(GeoPoint{ship.ownPosition.lon, ship.ownPosition.lat}, ship.cog,
                                                       ship.sog, replayStep);
        ship.ownPosition = sensors::ChartPosition{at.lon, at.lat};
    }

    if (shell::sensorTimeouts[shell::kTimeoutCurrentSensor] > 0) return;
    mainwindow::Controls& c = window_.WindowControls();
    const auto drift = drift_.Step(ship.waterSpeed, ship.sog, ship.heading, ship.cog);
    if (!drift.valid) {
        c.SetText("txDriftSpd", "-.-");
        c.SetText("txDriftDir", "---");
        return;
    }
    ship.currentDrift = drift.speed;
    ship.currentSet = drift.set;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", drift.speed);
    c.SetText("txDriftSpd", text);
    std::snprintf(text, sizeof text, "%03.0f\xB0", drift.set);
    c.SetText("txDriftDir", text);
}

}  // namespace pelvo3
