#include "programs/pelvo3/bridge/program_bridge.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <cmath>

#include <syslog.h>

#include "bridge/bearing_files.h"
#include "bridge/bridge_sentences.h"
#include "bridge/skin_art.h"
#include "bridge/ui/calculator_window.h"
#include "bridge/ui/conning_window.h"
#include "bridge/ui/symbol_name_dialog.h"
#include "mainwindow/main_window.h"
#include "platform/win/ole_date.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/output/autopilot_commands.h"
#include "sensors/autopilot_input.h"
#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "sensors/sensor_sources.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/globals.h"
#include "platform/panels/panel_libraries.h"
#include "shell/settings_block.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "programs/pelvo3/context/program_voyage_replay.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_output_control.h"
#include "routemonitor/monitor_panel_texts.h"
#include "routemonitor/monitor_types.h"
#include "routemonitor/nav_sources.h"
#include "routemonitor/route_activation.h"
#include "shell/settingsfile/settings_file_values.h"
#include "bridge/frame_look.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

constexpr int kAcrSensorFunction = 25;

GeoPoint Offset(const GeoPoint& from, double bearingDeg, double metres) {
    GeoPoint out = from;
    if (metres != 0) DirPosComputation(from, &out, deg2rad(bearingDeg), std::abs(metres) / kMetresPerNauticalMile, 0);
    if (metres < 0) DirPosComputation(from, &out, deg2rad(bearingDeg + 180), -metres / kMetresPerNauticalMile, 0);
    return out;
}

}  // namespace

// The mariner's use of mouse or keyboard anywhere in the program.
class ProgramBridge::ActivityWatch : public QObject {
public:
    ActivityWatch() {
        if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    }
    ~ActivityWatch() override {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    }
    int IdleSeconds() const {
        if (!used_) return -1;
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - last_).count());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
                used_ = true;
                last_ = std::chrono::steady_clock::now();
                break;
            default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool used_ = false;
    std::chrono::steady_clock::time_point last_;
};

ProgramBridge::ProgramBridge(ProgramContext& context)
    : context_(context),
      lops_(lopTable_, bridge::LopHooks{[this] { ReleaseBearingTool(); }, [this] { Redraw(); }, [this] {
                                            if (dr_) dr_->AutoDr(DrShipNow(), true);
                                        }}),
      deadReckoning_(context),
      autopilot_(pilot_, [this](unsigned kind, float value) { SendAutopilot(kind, value); }),
      autopilotPorts_(context.sensors.ports),
      emptyRoute_(std::make_unique<sensors::output::RouteOutput>()) {
    context_.bridge = this;
    context_.services.anchorWatch = this;
    const auto now = [] { return win::NowLocalDateTime(); };
    lops_.now = now;
    bearings_.now = now;
    anchor_.redraw = [this] { Redraw(); };
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kBridge, "bridge tools", [this] {
        Start(win::ProgramFolder());
        ConnectMainWindow(*context_.mainWindow);
    });
    steps_.Join(steps.second, SecondOrder::kBridge, "bridge tools", [this] { Tick1s(); });
    steps_.Join(steps.tick, TickOrder::kBridge, "bridge tools", [this] { Tick100ms(); });
    steps_.Join(steps.stop, StopOrder::kBridge, "bridge tools", [this] { Stop(); });
    // Its bearings and anchor watch go into the settings the save writes.
    steps_.Join(steps.save, SaveOrder::kBridge, "bridge tools", [this] { Save(); });
    windowOpener_ = context_.services.windowOpeners.Add([this](const std::string& name) { return OpenWindow(name); });
}

ProgramBridge::~ProgramBridge() {
    // Connected and never stopped: the bridge windows hold references to
    // this object's parts and must go first.
    if (window_) Stop();
    if (context_.bridge == this) context_.bridge = nullptr;
    if (context_.services.anchorWatch == this) context_.services.anchorWatch = nullptr;
}

GeoPoint ProgramBridge::OwnPosition() const {
    const auto& p = context_.records.ownShip.ownPosition;
    return GeoPoint{p.lon, p.lat};
}

GeoPoint ProgramBridge::ShipAnchorPoint() const {
    const shell::SettingsRecord& s = context_.records.settings;
    const auto& mw = context_.records.settingsFile.mainWindow;
    const double heading = context_.records.ownShip.heading;
    const int16_t connBow = s.connBow, connStbd = s.connStbd;
    const GeoPoint along = Offset(OwnPosition(), heading, connBow - mw.anchor_bow);
    return Offset(along, heading + 90, mw.anchor_stbd - connStbd);
}

std::array<bridge::HullPoint, 5> ProgramBridge::HullPoints() const {
    const shell::SettingsRecord& s = context_.records.settings;
    const int16_t length = s.boatLength > 0 ? s.boatLength : 100, connBow = s.connBow;
    const double ahead = connBow / kMetresPerNauticalMile, astern = (length - connBow) / kMetresPerNauticalMile;
    const double half = length / 16.0 / kMetresPerNauticalMile;  // half the beam, taken as an eighth of the length
    return {bridge::HullPoint{ahead, 0}, bridge::HullPoint{std::hypot(ahead * 0.6, half), std::atan2(half, ahead * 0.6)},
            bridge::HullPoint{std::hypot(ahead * 0.6, half), -std::atan2(half, ahead * 0.6)},
            bridge::HullPoint{std::hypot(astern, half), M_PI - std::atan2(half, astern)},
            bridge::HullPoint{std::hypot(astern, half), -M_PI + std::atan2(half, astern)}};
}

bridge::DrShip ProgramBridge::DrShipNow() const {
    bridge::DrShip ship;
    ship.position = OwnPosition();
    ship.cog = context_.records.ownShip.cog;
    ship.sog = context_.records.ownShip.sog;
    if (context_.mainView) {
        int32_t x = 0, y = 0;
        context_.mainView->ToScreen(ship.position, &x, &y);
        ship.screen = {x, y};
    }
    const auto& src = context_.records.ownShip.positionSource;
    if (context_.records.ownShip.ownPositionValid) ship.gps = GeoPoint{src[0].position.lon, src[0].position.lat};
    return ship;
}

bridge::LopShip ProgramBridge::LopShipNow() const {
    bridge::LopShip ship;
    ship.position = OwnPosition();
    ship.headingDeg = context_.records.ownShip.heading;
    ship.sogKn = context_.records.ownShip.sog;
    if (window_) ship.screenHeight = window_->ChartArea().height();
    if (context_.mainView) {
        GeoPoint a = ship.position, b = ship.position;
        DirPosComputation(a, &b, 0, 1.0, 0);
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        context_.mainView->ToScreen(a, &x1, &y1);
        context_.mainView->ToScreen(b, &x2, &y2);
        const double ppn = std::hypot(double(x2 - x1), double(y2 - y1));
        if (ppn > 0) ship.pixelsPerNm = ppn;
    }
    return ship;
}

void ProgramBridge::Start(const std::filesystem::path& folder) {
    folder_ = folder;
    bridge::WriteDefaultSkinFiles(folder);
    bridge::FrameLook::Enabled() = shell::frameLookSwitch;  // [Options] win95_look_enabled, for the whole run
    drLog_ = std::make_unique<bridge::DrLog>(folder / "Log");
    drLog_->putMessage = [this](const std::string& text) { PutEventLog(text); };
    bridge::DrHooks hooks;
    // Dead reckoning from a chosen point: the origin, then the start.
    hooks.setDrOrigin = [this](const GeoPoint& at) { drOrigin_ = at; };
    hooks.startDr = [this] { deadReckoning_.StartAt(drOrigin_); };
    hooks.setPositionSource = [this](int source) {
        if (source == routemonitor::kDeadReckoningSource)
            context_.records.primarySource = source;
        else
            deadReckoning_.Stop();
    };
    hooks.redraw = [this] { Redraw(); };
    hooks.toScreen = [this](const GeoPoint& g) {
        int32_t x = 0, y = 0;
        if (context_.mainView) context_.mainView->ToScreen(g, &x, &y);
        return bridge::ScreenPoint{x, y};
    };
    hooks.toGeo = [this](bridge::ScreenPoint s) {
        GeoPoint g;
        if (context_.mainView) context_.mainView->ToGeo(s.x, s.y, &g);
        return g;
    };
    hooks.saveEpSymbol = [this](const GeoPoint& at) {
        const GeoPoint stored = SaveEpSymbol(at);
        // Straight after "Auto 2xLOP" with "Auto DR" ticked nothing asks for a name.
        if (!(lops_.autoLop && lops_.autoDrTicked)) AskEpName();
        return stored;
    };
    hooks.showNewSymbols = [this] { ShowNewSymbols(); };
    hooks.symbolButtonsDown = [this] { SymbolButtonsDown(); };
    hooks.queryButtons = [this](bool down) {
        if (!window_) return;
        window_->WindowControls().SetChecked("QueryBtn", down);
        window_->WindowControls().SetChecked("QueryBtn2", down);
    };
    // A DR log entry may have made the picked day's file: "DR fix" follows.
    hooks.logDateChanged = [this] {
        if (context_.reports) context_.reports->RefreshLogButtons();
    };
    dr_ = std::make_unique<bridge::DrControl>(lops_, *drLog_, hooks);
    dr_->now = [] { return win::NowLocalDateTime(); };
    bridge::LoadBearingCsv(folder / "Log" / "bearings.csv", false, bearings_);

    const shell::SettingsRecord& s = context_.records.settings;
    anchor_.blankFile = (folder / bridge::kAnchorPlotFile).string();
    const int32_t mode = s.anchorMode, range = s.anchorRange;
    anchor_.mode = (mode == 1 || mode == 3) ? 2 : mode;
    anchor_.anchor = GeoPoint{s.anchorLon, s.anchorLat};
    anchor_.anchorUp = anchor_.mode == 0;
    anchor_.SetRange(std::clamp(range, 1, 100));
    if (context_.alerts) anchor_.SetAlarmManager(context_.alerts->manager());

    const int32_t statusWord = s.conning;  // kept across runs in the settings block
    context_.records.ownShip.conningStatusWord = static_cast<uint32_t>(statusWord);
    gnss_ = std::make_unique<bridge::ZUderidSyncManager>(folder / "Log");
    const auto& options = context_.records.settingsFile.program;
    gnss_->enabled = options.enable_zuderidsync;
    gnss_->antennaFromBow = options.zuderidsync_m_from_bow;
    gnss_->antennaToStbd = options.zuderidsync_m_to_stbd;
    gnss_->UpdateAntennaOffset(s.connBow, s.connStbd);
    gnss_->utcNow = [] { return win::NowUtcDateTime(); };
    gnss_->panel.exists = false;  // until the main window's panel is there
    deadReckoning_.resendRouteSentences = [this] {
        if (RouteMonitorReadouts* monitor = context_.services.routeReadouts) monitor->RequestSentenceResend();
    };
    deadReckoning_.emergencyInUse = [this] {
        return gnss_ && gnss_->enabled && gnss_->useEmergencyPosition && gnss_->HasEmergencyPosition();
    };
    acr_.utcNow = [] { return win::NowUtcDateTime(); };
    // The ACR output's sentence comes from the kind character of sensor function 25.
    acr_.SetMode(true, bridge::ACRManager::ModeForOutputType(static_cast<char>(s.sensorId[kAcrSensorFunction - 1])));
    publications_.log = [](const std::string& text) { syslog(LOG_WARNING, "pelvo3 publications: %s", text.c_str()); };
    std::error_code ec;
    std::filesystem::create_directories(folder / "Temp", ec);
    if (options.ordpip_enabled && pipSocket_.Bind((folder / "Temp" / "pelvo3.pip").string())) {
        pip_.post = [this](const std::string& peer, uint32_t message, int32_t wParam, int64_t lParam) {
            return pipSocket_.SendTo(peer, ipc::WindowMessage{message, wParam, lParam});
        };
        // A program that (re)connects learns where the chart is at once.
        pip_.notify = [this](int state) {
            if (state == pip::kConnected) {
                PostPipChartArea(true);
                pipAlarm_ = -1;
            }
        };
    }
    if (options.ordpip_enabled) StartPip();
    activity_ = std::make_unique<ActivityWatch>();
    StartVdr();
}

int ProgramBridge::OperatorIdleSeconds() const { return activity_ ? activity_->IdleSeconds() : -1; }

void ProgramBridge::ConnectInputs() {
    sensors::AutopilotHooks& hooks = sensors::ApHooks();
    // "$PRTNS" line records go to the DezEza lines in the new format; the
    // older layout stays with whoever took it before.
    previousLineRecord_ = hooks.peerLineRecord;
    hooks.peerLineRecord = [this](const char* line, bool named, int slot) {
        if (context_.records.settingsFile.program.new_dezeza_format) {
            if (bridge::ApplyPrtnsLineRecord(line, dezeza_)) Redraw();
        } else if (previousLineRecord_ && named) {
            previousLineRecord_(line, named, slot);
        }
    };
    hooks.integrityStatus = [this](const char letters[4]) {
        if (gnss_ && gnss_->enabled) gnss_->SetStatus(letters[0], letters[1], letters[2], letters[3]);
    };
    hooks.autopilotWindowVisible = [this] {
        QWidget* w = window_ ? window_->Windows().Find(bridgewindow::kAutopilot) : nullptr;
        return w && w->isVisible();
    };
    hooks.showAutopilotWindow = [this](bool visible) {
        if (!window_) return;
        if (visible)
            window_->Windows().Show(bridgewindow::kAutopilot);
        else
            window_->Windows().Hide(bridgewindow::kAutopilot);
    };
    // "$POLOP" bearings come read and checked by the target input.
    context_.sensors.targetRouter.hooks.bearingLine = [this](const targets::BearingLine& line) {
        TakeBearingLine(line.number, line.time, static_cast<float>(line.bearing));
    };
    context_.sensors.hooks.hideDeadReckoningPanel = [this] { deadReckoning_.SensorFixCame(); };
}

void ProgramBridge::Tick100ms() {
    // The lines of position age and advance once a second.
    if (++positionTicks_ >= 10) {
        positionTicks_ = 0;
        const auto& own = context_.records.ownShip;
        bridge::AgeAndAdvanceLops(lopTable_, own.cog, own.sog, &lops_.view);
        if (window_)
            if (auto* calc = window_->Windows().Find<bridge::ui::CalculatorWindow>(bridgewindow::kCalculator);
                calc && calc->isVisible())
                calc->RefreshLops();
    }
    const auto& own = context_.records.ownShip;
    if (own.apCourseToSteer >= 0 && own.apCourseToSteer != pilot_.course) autopilot_.CourseReported(own.apCourseToSteer);
    bridge::AcrSensorValues acr;
    acr.ncsId = context_.records.settingsFile.program.ncs_ecdis_id.empty()
                    ? ' '
                    : context_.records.settingsFile.program.ncs_ecdis_id[0];
    acr.steeringMode = own.autopilotMode != '-' ? own.autopilotMode : 0;
    acr.sogValid = own.ownPositionValid;
    acr.sog = own.sog;
    acr.waterSpeedValid = own.waterSpeedAge > 0;
    acr.waterSpeed = own.waterSpeed;
    acr.headingValid = own.headingAge > 0;
    acr.heading = own.heading;
    acr.relativeWindValid = own.relativeWindSpeed != 0 || own.relativeWindAngle != 0;
    acr.relativeWindAngle = own.relativeWindAngle;
    acr.relativeWindSpeed = own.relativeWindSpeed;
    acr_.SetSensorValues(acr);
    if (context_.records.settingsFile.program.ordpip_enabled) {
        // The alarm state reaches the picture-in-picture program as it changes.
        const bool alarm = AlarmWaiting();
        if (int(alarm) != pipAlarm_) {
            pip_.PostAlarmState(alarm);
            pipAlarm_ = alarm;
        }
    }
    VdrTick100ms();
    if (RouteMonitorReadouts* monitor = context_.services.routeReadouts; acr_.Active() && monitor) {
        const routemonitor::AcrRouteData r = monitor->AcrRoute();
        acr_.SetRouteData(bridge::AcrRouteData{r.routeValid, r.monitoringValid, r.totalDistance, r.remainingDistance,
                                               r.timeToGo});
    }
}

void ProgramBridge::Tick1s() {
    auto& own = context_.records.ownShip;
    const shell::SettingsRecord& s = context_.records.settings;
    bridge::ConningInputs in;
    in.heading = own.heading;
    in.cog = own.cog;
    in.sog = own.sog;
    const int16_t length = s.boatLength;
    in.boatLength = length > 0 ? length : 100;
    in.rotFresh = own.rateOfTurnAge;
    in.alongFresh = own.groundSpeedLongAge;
    in.bowFresh = own.groundSpeedTransAge;
    in.sternFresh = own.sternSpeedAge;
    in.along = own.groundSpeedLong;
    in.bow = own.groundSpeedTrans;
    in.stern = own.sternGroundSpeedTrans;
    const MonitoredRoute* monitor = context_.services.routeMonitoring;
    in.routeTurn = monitor && monitor->state().inTurn;
    // Only the second position sensor is assigned: its own status bit.
    const auto entry = [](int function) {
        const uint8_t port = sensors::sensorSources[function].port;
        return port == 0 ? -1 : static_cast<int>(port);
    };
    in.sourceEntry13 = entry(sensors::kFnPosition1);
    in.sourceEntry14 = entry(sensors::kFnPosition2);
    // The conning bits of the status word go out in "$PODNC"; the other writers' bits stay.
    const bridge::ConningMotionResult r = conning_.Update(in, &own.conningStatusWord);
    headingRot_ = r.headingRot;
    // Only a full window of headings gives a rate: no start-up spike reaches the own ship.
    if (own.rateOfTurnAge <= 0 && r.headingRot) own.rateOfTurn = static_cast<float>(*r.headingRot);
    if (r.alongComputed) own.groundSpeedLong = static_cast<float>(r.along);
    if (r.bowComputed) own.groundSpeedTrans = static_cast<float>(r.bow);
    if (r.sternComputed) own.sternGroundSpeedTrans = static_cast<float>(r.stern);

    if (window_)
        if (auto* w = window_->Windows().Find<bridge::ui::ConningWindow>(bridgewindow::kConning); w && w->isVisible()) {
            bridge::ui::ConningValues v;
            v.headingFresh = own.headingAge > 0;
            v.trueHeading = own.heading;
            v.heading = own.heading;
            v.cog = own.cog;
            v.sog = own.sog;
            v.waterSpeedFresh = own.waterSpeedAge > 0;
            v.waterSpeed = own.waterSpeed;
            v.along = r.along;
            v.bow = r.bow;
            v.stern = r.stern;
            v.headingRot = r.headingRot;
            v.trueWindDirection = own.trueWindDirection;
            v.trueWindSpeed = own.trueWindSpeed;
            v.relativeWindAngle = own.relativeWindAngle;
            v.relativeWindSpeed = own.relativeWindSpeed;
            const int8_t scheme = s.colourScheme;
            v.scheme = scheme;
            w->Show(v);
            if (w->conningMode && w->transitPage) w->ShowRoute(ConningRouteNow());
        }
    if (gnss_ && gnss_->enabled) gnss_->Tick();
    const bool alarmWaiting = AlarmWaiting();
    if (context_.records.settingsFile.program.ordpip_enabled) {
        PumpPip();
        pip_.Tick();
        PostPipChartArea(false);
        pip_.PostAlarmState(alarmWaiting);
        pipAlarm_ = alarmWaiting;
    }
    VdrTick1s();
    // Publication windows only over the day palette and while no alarm waits.
    const int8_t scheme = s.colourScheme;
    publications_.SetShowAllowed(scheme == 0 && !alarmWaiting);
    if (window_) {
        // Publication windows stay inside the chart area and first open at its lower left.
        const QRect area = ChartAreaOnScreen();
        if (area != publicationArea_) {
            publicationArea_ = area;
            publications_.SetPlacementPoint(area.left(), area.top() + area.height());
            publications_.SetChartArea(area);
        }
    }
    publications_.KeepShownInChartArea();
    // The set course goes to the autopilot once a second while its panel shows.
    if (autopilot_.visible && pilot_.setCourse >= 0)
        SendAutopilot(2, autopilot_.controlsFree ? pilot_.setCourse : pilot_.course);
}

bridge::ui::ConningRoute ProgramBridge::ConningRouteNow() const {
    bridge::ui::ConningRoute r;
    const MonitoredRoute* monitor = context_.services.routeMonitoring;
    const RouteMonitorReadouts* readouts = context_.services.routeReadouts;
    if (!monitor || !readouts || !monitor->state().monitoring) return r;
    const routemonitor::MonitorPanelTexts& t = readouts->panelTexts();
    const shell::R_typ& route = context_.records.primaryRoute;
    const int to = monitor->state().toWaypoint;
    r.shown = true;
    r.waypoint = QString::fromStdString(t.ctsCaption);
    r.name = QString::fromLatin1(route.name, static_cast<int>(strnlen(route.name, sizeof route.name)));
    r.cts = QString::fromStdString(t.ctsShort);
    r.ttg = QString::fromStdString(t.timeToGoClock);
    r.dtg = QString::fromStdString(t.distanceToWol);
    r.rot = QString::fromStdString(t.rateOfTurn);
    if (to >= 0 && to < route.count && to < shell::kRouteMaxWaypoints) {
        // The radius of the turn at the next waypoint (0.01 NM; 0 takes the route's default).
        const int radius = route.wp[to].turnRadius != 0 ? route.wp[to].turnRadius : route.defaultTurnRadius;
        r.turn = QString::number(radius * 0.01, 'f', 2);
    }
    r.cts2 = QString::fromStdString(t.nextCourse);
    r.etaLabel = QString::fromStdString(t.etaLabel);
    r.eta = QString::fromStdString(t.eta);
    const double stg = monitor->results().speedToGo;
    if (readouts->SpeedToGoShown() && stg >= 0) r.eta = QString::asprintf("%.1f kt", stg);
    return r;
}

void ProgramBridge::SendAutopilot(unsigned kind, float value) {
    // "$IIHSC" (kind 2) and "$IIHTR" (kind 3) to the autopilot's port, as
    // the output side's settings name it; nothing without an output side.
    if (!context_.output) return;
    sensors::output::OutputSettings cfg;
    context_.output->store().ReadSettings(cfg);
    sensors::output::AutopilotLinks links;
    links.ports = &autopilotPorts_;
    sensors::output::SendAutopilotCommand(kind, ' ', value, cfg, *emptyRoute_, 0, links);
}

void ProgramBridge::Save() {
    if (folder_.empty()) return;
    bridge::SaveBearingListFile(folder_ / "Log" / "bearings.csv", bearings_,
                                [this](const std::string& text) { PutEventLog(text); });
    shell::SettingsRecord& s = context_.records.settings;
    s.anchorMode = anchor_.mode;
    s.anchorRange = anchor_.range;
    s.anchorLon = anchor_.anchor.lon;
    s.anchorLat = anchor_.anchor.lat;
    s.anchorUp = anchor_.anchorUp ? 1 : 0;
    s.conning = static_cast<int32_t>(context_.records.ownShip.conningStatusWord);
    context_.records.settingsFile.anchor.anchor_N = nrm2deg(anchor_.anchor.lat);
    context_.records.settingsFile.anchor.anchor_E = nrm2deg(anchor_.anchor.lon);
}

void ProgramBridge::PutEventLog(const std::string& text) const { context_.sensors.panels.PutLogMessage(text); }

void ProgramBridge::Stop() {
    Save();
    if (window_) {
        sensors::AutopilotHooks& hooks = sensors::ApHooks();
        hooks.peerLineRecord = previousLineRecord_;
        hooks.integrityStatus = nullptr;
        hooks.autopilotWindowVisible = nullptr;
        hooks.showAutopilotWindow = nullptr;
        context_.sensors.targetRouter.hooks.bearingLine = nullptr;
        context_.sensors.hooks.hideDeadReckoningPanel = nullptr;
    }
    if (gnss_) gnss_->layoutPanels = nullptr;
    gnssPanel_ = nullptr;  // a child of the chart area, which frees it
    if (nameDialog_) nameDialog_->named = nullptr;
    if (window_) window_->Overlay().Remove(kBridgeLayerName);
    delete screenshotKey_.data();
    anchor_.SetAlarmManager(nullptr);
    pipSocket_.Close();
    vdrSocket_.Close();
    activity_.reset();
    // The bridge windows hold references to this object's parts: they close
    // and go now, not when the main window closes them after these are gone.
    if (window_)
        for (const char* name : {bridgewindow::kCalculator, bridgewindow::kBearingList, bridgewindow::kConning,
                                 bridgewindow::kAutopilot, bridgewindow::kScreenshots, bridgewindow::kGnssLog})
            window_->Windows().Unregister(name);
    window_ = nullptr;
}

}  // namespace pelvo3
