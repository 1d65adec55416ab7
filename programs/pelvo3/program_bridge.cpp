#include "programs/pelvo3/program_bridge.h"

#include <QAbstractButton>

#include "overlay/chart_layer_drawings.h"
#include "shell/text/screenshot.h"
#include "shell/text/ship_time.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPainter>
#include <QScreen>
#include <QToolBar>

#include <chrono>
#include <cmath>
#include <ctime>

#include <syslog.h>

#include "alerts/alarm_manager.h"
#include "bridge/bearing_files.h"
#include "bridge/bridge_sentences.h"
#include "bridge/chart_drawing.h"
#include "bridge/companion_start.h"
#include "bridge/screenshot_list.h"
#include "bridge/skin_art.h"
#include "bridge/sprintf.h"
#include "bridge/skin_pack.h"
#include "bridge/ui/autopilot_window.h"
#include "bridge/ui/bearing_list_window.h"
#include "bridge/ui/calculator_window.h"
#include "bridge/ui/conning_window.h"
#include "bridge/ui/dialog_frame.h"
#include "bridge/ui/dr_panel.h"
#include "bridge/ui/gnss_log_window.h"
#include "bridge/ui/gnss_panel.h"
#include "bridge/ui/screenshot_window.h"
#include "bridge/ui/symbol_name_dialog.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "platform/win/ole_date.h"
#include "programs/pelvo3/program_alerts.h"
#include "programs/pelvo3/program_tool_buttons.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_reports.h"
#include "programs/pelvo3/program_display.h"
#include "programs/pelvo3/program_interaction.h"
#include "programs/pelvo3/program_output.h"
#include "programs/pelvo3/program_route_monitor.h"
#include "programs/pelvo3/program_user_objects.h"
#include "sensors/output/autopilot_commands.h"
#include "sensors/autopilot_input.h"
#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "sensors/sentence_dispatch.h"
#include "sensors/sentence_identity.h"
#include "sensors/sensor_sources.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/ui/text_viewer_window.h"

namespace pelvo3 {

namespace {

constexpr int kBridgeLayer = 60;  // over the chart, under the alert box
constexpr int kAcrSensorFunction = 25;
constexpr int kEpSymbol = 54, kEpSymbolColour = 4;  // the user-object symbol of an estimated position
constexpr int kEpPickPixels = 10;   // how near a click must be to pick an EP symbol
constexpr const char* kBridgeLayerName = "bridge tools";

ProgramBridge* BridgeOf(ProgramContext& context) { return context.bridge; }

void CalcCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleCalculator();
}
void BearingCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleBearingList();
}
void ConningCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleConning(false);
}
void AnchorWatchCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleConning(true);
}
// Any mouse button but the left on the conning buttons (their twins follow the first).
void ConningMouseDownCommand(ProgramContext& c, mainwindow::Controls& controls) {
    if (auto* b = BridgeOf(c)) b->ConningButtonPress(controls.Has("ConningBtn") && controls.IsChecked("ConningBtn"));
}
void PipVideoCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->TogglePipVideo();
}
void ScreenshotsCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleScreenshots();
}
void GnssPanelCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleGnssPanel();
}
void GnssLogCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleGnssLog();
}
// The keyboard's dead-reckoning key ('S').
void DeadReckoningKeyCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleDeadReckoningFromKeyboard();
}

// A name for the main view's projection: equal while nothing that moves a
// chart point on the screen has changed, so drawings can keep their screen
// geometry between overlay passes.
uint64_t ProjectionKey(chart::view::MapView& view) {
    double scale = 0, rotation = 0;
    int32_t lon = 0, lat = 0;
    uint32_t dataScale = 0;
    view.GetView(&scale, &lon, &lat, &rotation, &dataScale);
    const chart::view::ClientRect area = view.ScreenArea();
    uint64_t key = 1469598103934665603ull;  // FNV-1a over the values' bytes
    auto mix = [&key](const auto& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof value; ++i) key = (key ^ bytes[i]) * 1099511628211ull;
    };
    mix(scale), mix(rotation), mix(lon), mix(lat), mix(area.left), mix(area.top), mix(area.right), mix(area.bottom);
    mix(view.PixelsPerMetre());
    return key == 0 ? 1 : key;
}

// The publication buttons, by index.
constexpr const char* kPublicationCommands[bridge::kPublications] = {
    "btnADPShowTTClick", "btnADPShowLLClick", "btnADPShowRS2Click", "btnADPShowRS6Click", "btnADPShowRS1345Click"};
template <int Index>
void PublicationCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->publications().ShowPublication(Index, true);
}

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
    const auto now = [] { return win::NowLocalDateTime(); };
    lops_.now = now;
    bearings_.now = now;
    anchor_.redraw = [this] { Redraw(); };
}

ProgramBridge::~ProgramBridge() {
    // Connected and never stopped: the bridge windows hold references to
    // this object's parts and must go first.
    if (window_) Stop();
    if (context_.bridge == this) context_.bridge = nullptr;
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
        if (context_.routeMonitor) context_.routeMonitor->RequestSentenceResend();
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

void ProgramBridge::AskEpName() {
    if (!window_ || lastEpId_ == 0) return;
    if (!nameDialog_) {
        nameDialog_ = new bridge::ui::SymbolNameDialog(window_);
        nameDialog_->named = [this](int32_t id, const std::string& name) { RenameSymbol(id, name); };
    }
    nameDialog_->Ask(lastEpId_, "");
}

bool ProgramBridge::RenameSymbol(int32_t id, const std::string& name) {
    userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
    if (!store || !store->IsOpen()) return false;
    userobjects::ObjectRecord rec;
    if (store->ReadObject(userobjects::kSymbol, id, &rec) != 0) return false;
    rec.SetName(name);
    if (const int rc = store->RewriteObject(rec); rc != 0) {
        syslog(LOG_WARNING, "pelvo3: the symbol's name could not be stored (store error %d)", rc);
        return false;
    }
    Redraw();
    return true;
}

std::optional<GeoPoint> ProgramBridge::EpSymbolAt(int x, int y) const {
    userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
    chart::view::MapView* view = context_.mainView;
    if (!store || !store->IsOpen() || !view) return std::nullopt;
    std::optional<GeoPoint> found;
    int best = kEpPickPixels * kEpPickPixels + 1;
    store->ForEachObject(userobjects::kSymbol, [&](const userobjects::ObjectRecord& r) {
        if (r.valueB != kEpSymbol) return true;
        const GeoPoint at{userobjects::FromStoreUnits(r.lon1), userobjects::FromStoreUnits(r.lat1)};
        int32_t sx = 0, sy = 0;
        if (!view->ToScreen(at, &sx, &sy)) return true;
        const int dx = sx - x, dy = sy - y, d = dx * dx + dy * dy;
        if (std::abs(dx) <= kEpPickPixels && std::abs(dy) <= kEpPickPixels && d < best) {
            best = d;
            found = at;
        }
        return true;
    });
    return found;
}

GeoPoint ProgramBridge::SaveEpSymbol(const GeoPoint& at, double when) {
    userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
    if (!store || !store->IsOpen()) return at;
    userobjects::ObjectRecord rec;
    rec.type = userobjects::kSymbol;
    rec.id = store->NewObjectId(userobjects::kSymbol);
    rec.lat1 = rec.lat2 = userobjects::ToStoreUnits(at.lat);
    rec.lon1 = rec.lon2 = userobjects::ToStoreUnits(at.lon);
    rec.time = static_cast<int32_t>(when > 0 ? shell::text::DateTimeToUnix(when, false) : store->Now());
    rec.style = kEpSymbolColour;
    rec.valueB = kEpSymbol;
    if (const int rc = store->AddObject(&rec); rc != 0) {
        syslog(LOG_WARNING, "pelvo3: the EP symbol could not be stored (store error %d)", rc);
        return at;
    }
    Redraw();
    lastEpId_ = rec.id;
    // Where the store keeps it (its units are coarser than the chart's).
    return GeoPoint{userobjects::FromStoreUnits(rec.lon1), userobjects::FromStoreUnits(rec.lat1)};
}

void ProgramBridge::ShowNewSymbols() {
    if (!context_.userObjects || !context_.userObjects->painter()) return;
    userobjects::ObjectFilter& filter = context_.userObjects->painter()->env.objects;
    const int64_t now = std::time(nullptr);
    if (filter.after > now && (filter.from > now || filter.to < now)) filter.after = now;
    Redraw();
}

// Dead reckoning from the running fix shows the EP it stored.
void ProgramBridge::SymbolButtonsDown() {
    if (!window_) return;
    mainwindow::Controls& controls = window_->WindowControls();
    for (const char* name : {"SymbolBtn", "SymbolBtn2"})
        if (controls.Has(name)) controls.SetChecked(name, true);
    if (window_->Commands().Has("UpdateDataCopyOptions"))
        window_->Commands().Run("UpdateDataCopyOptions", context_, controls);
}

void ProgramBridge::ReleaseBearingTool() {
    if (!window_) return;
    mainwindow::Controls& controls = window_->WindowControls();
    const bool wasDown = controls.Has("BearingBtn") && controls.IsChecked("BearingBtn");
    for (const char* name : {"BearingBtn", "BearingBtn2"}) {
        if (!controls.Has(name)) continue;
        controls.SetChecked(name, false);
        controls.SetEnabled(name, true);
    }
    // The bearing command reads its button: up, it ends the bearing tool.
    if (wasDown && window_->Commands().Has("BearingExecute"))
        window_->Commands().Run("BearingExecute", context_, controls);
    for (const char* panel : {"CrossPanel", "EtaPanel", "CpaPanel"})
        if (controls.Has(panel)) controls.SetVisible(panel, false);
}

void ProgramBridge::StartBearingToolAt(const GeoPoint& at, int x, int y) {
    if (!window_) return;
    mainwindow::Controls& controls = window_->WindowControls();
    if (controls.Has("BearingBtn") && !controls.IsChecked("BearingBtn")) {
        for (const char* name : {"BearingBtn", "BearingBtn2"})
            if (controls.Has(name)) controls.SetChecked(name, true);
        if (window_->Commands().Has("BearingExecute")) window_->Commands().Run("BearingExecute", context_, controls);
    }
    // The tool's line runs from the LOP's first point to the cursor.
    if (auto* interaction = dynamic_cast<ProgramInteraction*>(context_.interaction)) {
        interaction::InteractionState& s = interaction->State();
        s.bearingOriginSet = true;
        s.bearingEndFixed = false;
        s.anchorGeo = at;
        s.anchorScreen.x = x;
        s.anchorScreen.y = y;
    }
}

int ProgramBridge::OperatorIdleSeconds() const { return activity_ ? activity_->IdleSeconds() : -1; }

void ProgramBridge::StartPip() {
    // The program file is "OrdPIP" in the program folder; nothing when it is
    // missing or runs already. Failures are logged, never shown.
    const auto started = bridge::StartCompanion(folder_ / "OrdPIP", "/proc", [](const std::filesystem::path& p) {
        return QProcess::startDetached(QString::fromStdString(p.string()), {},
                                       QString::fromStdString(p.parent_path().string()));
    });
    if (started == bridge::CompanionStart::kFailed)
        syslog(LOG_WARNING, "pelvo3: the picture-in-picture program could not be started");
}

void ProgramBridge::PostPipChartArea(bool always) {
    if (!window_ || !pip_.IsConnected()) return;
    const QRect area = ChartAreaOnScreen();
    if (!always && area == pipChartArea_) return;
    pipChartArea_ = area;
    // Right and bottom exclusive, as a window rectangle has them.
    pip_.PostChartArea(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
}

bool ProgramBridge::AlarmWaiting() const {
    if (!context_.alerts || !context_.alerts->manager()) return false;
    alerts::AlarmManager::DisplayedAlert shown;
    return context_.alerts->manager()->GetDisplayedAlert(&shown) && shown.unacknowledgedAlarm;
}

void ProgramBridge::StartVdr() {
    // The screen sender listens in the program's Temp folder; this side
    // sends from a socket of its own there. Reports are posted, never waited on.
    vdrSender_ = (folder_ / "Temp" / "screensender.sock").string();
    if (!vdrSocket_.Bind((folder_ / "Temp" / "pelvo3.vdr").string())) return;
    vdr_.findSender = [this] {
        std::error_code ec;
        return std::filesystem::is_socket(vdrSender_, ec);
    };
    vdr_.post = [this](const std::vector<uint8_t>& block) {
        return vdrSocket_.SendDataTo(vdrSender_, bridge::kVdrCopyDataTag, block.data(), block.size());
    };
    vdr_.cellsInUse = [this] {
        std::vector<bridge::ChartInUse> cells;
        if (context_.display)
            for (const chart::view::TMapLegendData& row : context_.display->Legend().Rows())
                cells.push_back({row.cellName, row.edition, row.issueDate, row.updateNumber, row.updateIssueDate});
        return cells;
    };
    vdr_.operatorIdleSeconds = [this] { return OperatorIdleSeconds(); };
    vdr_.utc = [this] {
        // The position sensor's date and time while it gives a whole date, else the computer's.
        const sensors::SensorUtcTime& z = context_.records.ownShip.utcTime;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        bridge::VdrClock c;
        if (z.year != 0 && z.month != 0 && z.day != 0)
            c = {z.year, z.month, z.day, z.hours, z.minutes, z.seconds, 0};
        else
            c = {now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
                 now.time().second(), 0};
        c.milliseconds = now.time().msec();
        return c;
    };
    vdr_.FindSender();
}

void ProgramBridge::VdrTick100ms() {
    PumpVdr();
    if (!vdr_.senderKnown || !context_.display) return;
    // A report each time the cells in use change.
    std::string cells;
    for (const chart::view::TMapLegendData& row : context_.display->Legend().Rows())
        cells += row.cellName + '/' + std::to_string(row.edition) + '/' + std::to_string(row.updateNumber) + ';';
    if (cells == cellsInUse_) return;
    cellsInUse_ = std::move(cells);
    vdr_.SendChartsInUse();
}

void ProgramBridge::PumpVdr() {
    // The screen sender tells whether it can take the screen: 2052 lost, 2051 back.
    ipc::WindowMessage m;
    for (int i = 0; i < 64 && vdrSocket_.IsOpen() && vdrSocket_.Receive(&m); ++i) {
        alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
        if (!manager) continue;
        if (m.message == kVdrContactLostMessage)
            manager->RaiseAlert(kVdrContactAlertKey, kVdrContactAlert);
        else if (m.message == kVdrContactBackMessage)
            manager->ClearAlert(kVdrContactAlertKey, kVdrContactAlert);
    }
}

void ProgramBridge::VdrTick1s() {
    const int minute = QTime::currentTime().minute();
    if (minute != vdrMinute_) {
        // A screen sender started later is found within a minute.
        if (vdrMinute_ >= 0) vdr_.FindSender();
        vdrMinute_ = minute;
    }
    // The activity byte's changes go out at once: activity after a pause,
    // and the pause reaching beyond 30 seconds.
    const int idle = OperatorIdleSeconds();
    const bool restarted = idle >= 0 && (previousIdle_ < 0 || idle < previousIdle_);
    const bool pause = previousIdle_ >= 0 && previousIdle_ <= 30 && idle > 30;
    previousIdle_ = idle;
    if (restarted || pause) vdr_.SendChartsInUse();
}

void ProgramBridge::PumpPip() {
    ipc::WindowMessage m;
    std::string from;
    // The socket lives in the program folder, which only this user can reach.
    for (int i = 0; i < 64 && pipSocket_.Receive(&m, &from); ++i) pip_.Dispatch(m.message, m.wParam, m.lParam, from, true);
}

bool ProgramBridge::TakeScreenshot() {
    std::error_code ec;
    std::filesystem::create_directories(folder_ / "Screens", ec);
    std::string error;
    if (shell::text::SaveScreenshot(folder_, &error)) return true;
    syslog(LOG_WARNING, "pelvo3: screenshot not saved: %s", error.c_str());
    return false;
}

void ProgramBridge::ConnectMainWindow(mainwindow::MainWindow& window) {
    window_ = &window;
    // The screenshot key works over every window of the program.
    screenshotKey_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Print), &window);
    screenshotKey_->setObjectName("ScreenshotKey");
    screenshotKey_->setContext(Qt::ApplicationShortcut);
    QObject::connect(screenshotKey_, &QShortcut::activated, [this] { TakeScreenshot(); });
    mainwindow::WindowRegistry& windows = window.Windows();
    const std::filesystem::path pack = folder_ / bridge::kSkinPackName;
    windows.Register(bridgewindow::kCalculator, [this]() -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<bridge::ui::CalculatorWindow>(calculator_, lops_, *dr_, window_);
        w->ownShip = [this] { return OwnPosition(); };
        w->speedOverGround = [this] { return context_.records.ownShip.sog; };
        w->drShip = [this] { return DrShipNow(); };
        w->centreChart = [this](const GeoPoint& p) { return context_.mainView && context_.mainView->SetCentre(p); };
        w->chartCentre = [this] { return context_.mainView ? context_.mainView->Centre() : OwnPosition(); };
        // Hidden, it drops its lines of position and EP marks from the chart.
        w->hidden = [this] { Redraw(); };
        w->chartPanel = [this] { return ChartAreaOnScreen(); };
        w->rightPanel = [this] {
            QWidget* panel = window_->findChild<QWidget*>("MainPanel");
            if (!panel || !panel->isVisible()) return QRect();
            return QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        };
        return w;
    });
    windows.Register(bridgewindow::kBearingList, [this]() -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<bridge::ui::BearingListWindow>(bearings_, window_);
        w->redraw = [this] { Redraw(); };
        w->saveEp = [this, raw = w.get()] {
            auto toScreen = [this](const GeoPoint& g) {
                int32_t x = 0, y = 0;
                if (context_.mainView) context_.mainView->ToScreen(g, &x, &y);
                return bridge::ScreenPoint{x, y};
            };
            auto toGeo = [this](bridge::ScreenPoint s) {
                GeoPoint g;
                if (context_.mainView) context_.mainView->ToGeo(s.x, s.y, &g);
                return g;
            };
            // The EP is stored at the time of its latest bearing and shown.
            const auto saveMark = [this](const GeoPoint& at, double when) {
                SaveEpSymbol(at, when);
                ShowNewSymbols();
                SymbolButtonsDown();
            };
            bearings_.SaveEp(toScreen, toGeo, drLog_.get(), context_.records.ownShip.cog, context_.records.ownShip.sog,
                             saveMark);
            raw->FillGrid();
        };
        w->exportOrImport = [this, raw = w.get()] {
            const QString dir = QString::fromStdString((folder_ / "Log").string());
            if (bearings_.entries.empty()) {
                const QString file = QFileDialog::getOpenFileName(raw, QString(), dir, "Excel CSV file (*.csv)");
                if (!file.isEmpty() &&
                    bridge::LoadBearingCsv(file.toStdString(), true, bearings_) == bridge::BearingLoad::kWrongHeader)
                    QMessageBox::warning(raw, "Kestra", bridge::kBearingFormatError);
            } else {
                const QString file = QFileDialog::getSaveFileName(raw, QString(), dir, "Excel CSV file (*.csv)");
                if (!file.isEmpty()) bridge::SaveBearingCsv(file.toStdString(), bearings_, false);
            }
        };
        w->print = [this] {
            // The print text beside the other logs (the folder is "Log" on a
            // case-sensitive file system too), shown in the text viewer to print from.
            const QDateTime now = QDateTime::currentDateTime();
            const QString when = QLocale::system().toString(now.date(), QLocale::LongFormat) + "  " +
                                 QLocale::system().toString(now.time(), QLocale::ShortFormat);
            const std::filesystem::path file = folder_ / "Log" / "bearings.txt";
            bridge::WriteBearingPrintText(file, bearings_, when.toLatin1().toStdString());
            if (auto* viewer = window_ ? window_->Windows().Get<userobjects::ui::TextViewerWindow>(
                                             mainwindow::windowname::kTextViewer)
                                       : nullptr) {
                viewer->resize(755, 400);
                viewer->ShowFile(QString::fromStdString(file.string()), 4);
            }
        };
        return w;
    });
    windows.Register(bridgewindow::kConning, [this, pack]() -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<bridge::ui::ConningWindow>(anchor_, pack, window_);
        w->shipAnchorPoint = [this] { return ShipAnchorPoint(); };
        w->etaShowsStgChanged = [this](bool on) {
            if (context_.routeMonitor) context_.routeMonitor->speedToGoDisplay = on;
        };
        w->anchorChanged = [this] {
            Redraw();
            Save();
        };
        return w;
    });
    windows.Register(bridgewindow::kAutopilot, [this, pack]() -> std::unique_ptr<QWidget> {
        return std::make_unique<bridge::ui::AutopilotWindow>(autopilot_, pack, window_);
    });
    windows.Register(bridgewindow::kScreenshots, [this]() -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<bridge::ui::ScreenshotWindow>(folder_ / "Screens", window_);
        // The program's one screenshot writer: a second shot in the same second is kept beside the first.
        w->takeScreenshot = [this] { return TakeScreenshot(); };
        w->askTarget = [raw = w.get()](const std::string& suggested) {
            return QFileDialog::getSaveFileName(raw, QString(), QString::fromStdString(suggested),
                                                "Jpg Image (*.jpg)")
                .toStdString();
        };
        w->message = [raw = w.get()](const std::string& caption, const std::string& text) {
            QMessageBox::information(raw, QString::fromStdString(caption), QString::fromStdString(text));
        };
        // The chosen screenshot in the picture window, which follows the list while it shows.
        w->showPicture = [this, raw = w.get()](const std::string& file) {
            std::string error;
            if (context_.display && !context_.display->ShowScreenshot(file, &error) && !error.empty() && raw->message)
                raw->message("Screenshots", error);
        };
        w->pictureShown = [this] { return context_.display && context_.display->PictureShown(); };
        return w;
    });
    windows.Register(bridgewindow::kGnssLog, [this]() -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<bridge::ui::GnssLogWindow>(*gnss_, window_);
        gnss_->logChanged = [raw = w.get()] {
            if (raw->isVisible()) raw->Refresh();
        };
        return w;
    });

    mainwindow::CommandRegistry& commands = window.Commands();
    commands.Register("CalcBtnClick", CalcCommand);
    commands.Register("BearingBtnClick", BearingCommand);
    commands.Register("ConningBtnClick", ConningCommand);
    commands.Register("AnchorWatchClick", AnchorWatchCommand);
    commands.Register("ConningBtnMouseDown", ConningMouseDownCommand);
    commands.Register("TogglePipVideo", PipVideoCommand);
    commands.Register("btnScreenshotsClick", ScreenshotsCommand);
    commands.Register("txGPSClick", GnssPanelCommand);
    commands.Register("btnSecSyncLogClick", GnssLogCommand);
    commands.Register("ToggleDeadReckoning", DeadReckoningKeyCommand);
    commands.Register(kPublicationCommands[0], PublicationCommand<0>);
    commands.Register(kPublicationCommands[1], PublicationCommand<1>);
    commands.Register(kPublicationCommands[2], PublicationCommand<2>);
    commands.Register(kPublicationCommands[3], PublicationCommand<3>);
    commands.Register(kPublicationCommands[4], PublicationCommand<4>);
    window.BindClick("txGPS", "txGPSClick");

    // "Calc" on the main tool bar (the frame gives the side bar its twin),
    // down while the calculator shows. The Log page's "Screenshots" runs
    // "btnScreenshotsClick". The anchor watch opens from the conning
    // buttons (any mouse button but the left).
    constexpr ToolButton kCalcButton[] = {{"CalcBtn", "Calc", "Maritime calculations", "CalcBtnClick"}};
    if (!window.findChild<QAbstractButton*>(kCalcButton[0].name)) AddToolBarButtons(window, kCalcButton, false);
    // The picture-in-picture program's picture: a right press on either
    // radar overlay button toggles it; without those buttons a tool bar's "Video" does.
    if (context_.records.settingsFile.program.ordpip_enabled && !window.findChild<QWidget*>("RadarBtn")) {
        auto* bar = window.addToolBar("Video");
        bar->setObjectName("VideoToolBar");
        bar->addAction("Video", [this] { window_->RunCommand("TogglePipVideo"); })->setObjectName("actPipVideo");
    }

    window.Overlay().AddLayer(kBridgeLayerName, kBridgeLayer, [this](QPainter& p) { PaintChart(p); });
    mainwindow::ChartOverlay::Pointer pointer;
    pointer.click = [this](int x, int y) { return ChartClick(x, y); };
    // A picked line of position, bearing or anchor follows the cursor until placed.
    pointer.move = [this](int x, int y) {
        cursor_ = QPoint(x, y);
        return lops_.pickedLop >= 0 || bearings_.picked >= 0 || anchor_.anchorPicked;
    };
    window.Overlay().AddPointer(kBridgeLayerName, std::move(pointer));
    // The GNSS security panel, at the chart area's top right corner.
    gnssPanel_ = new bridge::ui::GnssPanel(*gnss_, &window.ChartArea());
    gnssPanel_->showLog = [this] { ToggleGnssLog(); };
    gnss_->panel.exists = true;
    gnss_->layoutPanels = [this] {
        if (gnssPanel_) gnssPanel_->Refresh();
        LayoutPanels();
    };
    // Every dialog draws the window look's frame while the look is on.
    bridge::ui::WatchDialogs(&window);
    // The DR panel below the own-ship sensor values.
    auto* drPanel = new bridge::ui::DrPanel;
    QWidget* mainPanel = window.findChild<QWidget*>("MainPanel");
    QWidget* gpsPanel = window.findChild<QWidget*>("GpsPanel");
    auto* column = mainPanel ? qobject_cast<QBoxLayout*>(mainPanel->layout()) : nullptr;
    if (column) {
        const int at = gpsPanel ? column->indexOf(gpsPanel) : -1;
        column->insertWidget(at + 1, drPanel);
    } else {
        drPanel->setParent(&window.ChartArea());
        drPanel->move(8, 8);
    }
    drPanel->hide();
    deadReckoning_.SetPanel(drPanel);
    ConnectInputs();
}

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

void ProgramBridge::TakeBearingLine(int device, double dayFraction, float trueBearing) {
    // A sentence without its own time is taken as observed now.
    if (dayFraction < 0) {
        const double now = win::NowLocalDateTime();
        dayFraction = now - std::floor(now);
    }
    const auto& own = context_.records.ownShip;
    auto* calc = window_ ? window_->Windows().Find<bridge::ui::CalculatorWindow>(bridgewindow::kCalculator) : nullptr;
    if (calc && calc->isVisible() && calc->LopPageActive()) {
        lops_.AddObdBearing(device, dayFraction, trueBearing, LopShipNow());
        calc->RefreshLops();
    } else {
        bridge::BearingInputs in;
        in.ownShip = OwnPosition();
        in.headingDeg = own.heading;
        in.sogKn = own.sog;
        in.sentenceBearing = trueBearing;
        in.sentenceTarget = device;
        const bridge::LopShip ship = LopShipNow();
        in.screenHeight = ship.screenHeight;
        in.pixelsPerNm = ship.pixelsPerNm;
        bearings_.AddBearing(bridge::kBearingSentence, dayFraction, in);
        if (window_) {
            window_->Windows().Show(bridgewindow::kBearingList);
            if (auto* list = window_->Windows().Find<bridge::ui::BearingListWindow>(bridgewindow::kBearingList))
                list->FillGrid();
        }
    }
    Redraw();
}

void ProgramBridge::PaintChart(QPainter& painter) {
    chart::view::MapView* view = context_.mainView;
    if (!view) return;
    const bridge::ToScreenFn toScreen = [view](const GeoPoint& g) {
        int32_t x = 0, y = 0;
        view->ToScreen(g, &x, &y);
        return QPoint(x, y);
    };
    const bridge::ChartColours colours;
    bridge::DrawLops(painter, lopTable_, lops_.view, toScreen, colours, lops_.extend);
    if (cursor_ && lops_.pickedLop >= 0)
        bridge::DrawLopDrag(painter, lopTable_, lops_.pickedLop, *cursor_, toScreen, colours, lops_.extend);
    if (window_ && window_->Windows().Find(bridgewindow::kBearingList) &&
        window_->Windows().Find(bridgewindow::kBearingList)->isVisible()) {
        bridge::DrawBearings(painter, bearings_, toScreen, colours, &labels_);
        GeoPoint at;
        if (cursor_ && bearings_.picked >= 0 && view->ToGeo(cursor_->x(), cursor_->y(), &at))
            bridge::DrawMovingBearing(painter, bearings_, *cursor_, at, toScreen, colours);
    }
    if (anchor_.mode >= 1 && context_.records.ownShip.ownPositionValid) {
        // A picked anchor is on its way elsewhere: the watch waits for it.
        if (!anchor_.anchorPicked)
            anchor_.Update(OwnPosition(), context_.records.ownShip.heading, HullPoints(), ShipAnchorPoint());
        // A picked anchor follows the cursor until the next click drops it.
        const GeoPoint kept = anchor_.anchor;
        GeoPoint held;
        if (anchor_.anchorPicked && cursor_ && view->ToGeo(cursor_->x(), cursor_->y(), &held)) anchor_.anchor = held;
        if (bridge::DrawAnchorWatch(painter, anchor_, toScreen, colours)) {
            painter.setPen(anchor_.alertActive ? colours.alert : colours.anchor);
            overlay::DrawAnchorSymbol(&painter, toScreen(anchor_.anchor), view->PixelsPerMetre());
        }
        anchor_.anchor = kept;
    }
    if (context_.records.settingsFile.program.new_dezeza_format) {
        bridge::DezEzaView dv;
        view->VisibleArea(&dv.visible);
        dv.toScreen = toScreen;
        dv.key = ProjectionKey(*view);
        dezeza_.Draw(&painter, dv, {});
    }
}

bool ProgramBridge::ChartClick(int x, int y) {
    chart::view::MapView* view = context_.mainView;
    if (!view) return false;
    GeoPoint at;
    if (!view->ToGeo(x, y, &at)) return false;
    auto toScreen = [view](const GeoPoint& g) {
        int32_t sx = 0, sy = 0;
        view->ToScreen(g, &sx, &sy);
        return bridge::ScreenPoint{sx, sy};
    };
    auto* calc = window_ ? window_->Windows().Find<bridge::ui::CalculatorWindow>(bridgewindow::kCalculator) : nullptr;
    const bool lopPage = calc && calc->LopPageActive();
    bool taken = false;
    int& taking = lopTable_.takingState;
    if (lopPage && taking >= 1 && taking <= 6) {
        // The first click places both points of the armed line.
        bridge::LopSlot& slot = lopTable_.slot[taking - 1];
        slot.anchor = slot.farPoint = at;
        slot.advAnchor.lat = slot.advFarPoint.lat = 0;
        slot.age = 0;
        taking += 6;
        StartBearingToolAt(at, x, y);
        taken = true;
    } else if (lopPage && taking >= 7 && taking <= 12) {
        bridge::LopSlot& slot = lopTable_.slot[taking - 7];
        slot.farPoint = at;
        ReleaseBearingTool();
        slot.anchorMark = 1;
        double d = 0, b = 0;
        RL_InvPosComputation(slot.anchor, slot.farPoint, &d, &b);
        lops_.view[taking - 7].value =
            taking - 7 < bridge::kLopBearingSlots ? bridge::Sprintf(" %05.1f \xB0", rad2deg(b < 0 ? b + 2 * M_PI : b))
                                                 : bridge::Sprintf(" %.1f NM", d);
        lops_.StampLopTime(0);
        taken = true;
    } else if (lopPage && lops_.IsLopEditActive()) {
        lops_.PickOrMoveLop({x, y}, at, toScreen);
        taken = true;
    } else if (dr_ && dr_->selectEp) {
        // "Select EP for DR": an EP symbol under the click starts dead
        // reckoning there; any other click goes on to the object query.
        if (const std::optional<GeoPoint> ep = EpSymbolAt(x, y)) {
            dr_->EpSelected(*ep, DrShipNow());
            taken = true;
        }
    } else if (dr_ && dr_->markEp) {
        // "Mark EP": the EP symbol goes into the user objects, then the DR log.
        dr_->EpPlaced(SaveEpSymbol(at), DrShipNow());
        AskEpName();  // the object query: the mariner may name the mark
        taken = true;
    } else if (auto* conning =
                   window_ ? window_->Windows().Find<bridge::ui::ConningWindow>(bridgewindow::kConning) : nullptr;
               conning && conning->isVisible() && conning->MoveDown()) {
        // "Move": the first click picks the anchor symbol, the next drops it there.
        if (!anchor_.anchorPicked) {
            const bridge::ScreenPoint a = toScreen(anchor_.anchor);
            anchor_.anchorPicked = std::abs(a.x - x) <= 10 && std::abs(a.y - y) <= 10;
            taken = anchor_.anchorPicked;
        } else {
            anchor_.anchor = at;
            anchor_.Clear();
            conning->ReleaseMove();
            Save();
            taken = true;
        }
    } else if (auto* list = window_ ? window_->Windows().Find<bridge::ui::BearingListWindow>(bridgewindow::kBearingList)
                                    : nullptr;
               list && list->isVisible() && list->ReAnchorDown()) {
        taken = bearings_.PickOrPlace({x, y}, at, toScreen);
        if (taken) list->FillGrid();
    }
    if (taken) {
        if (calc) calc->RefreshLops();
        Redraw();
    }
    return taken;
}

void ProgramBridge::AddRadarLop(const GeoPoint& reference, float bearingDeg, float rangeHundredths,
                                const std::string& radarName) {
    lops_.AddRadarLop(reference, bearingDeg, rangeHundredths, radarName, LopShipNow());
    if (auto* calc = window_ ? window_->Windows().Find<bridge::ui::CalculatorWindow>(bridgewindow::kCalculator) : nullptr)
        calc->RefreshLops();
    Redraw();
}

void ProgramBridge::Redraw() {
    if (window_) window_->Overlay().update();
}

bool ProgramBridge::OpenWindow(const std::string& name) {
    if (name == "calculator") ToggleCalculator();
    else if (name == "bearings") ToggleBearingList();
    else if (name == "conning") ToggleConning(false);
    else if (name == "anchorwatch") ToggleConning(true);
    else if (name == "autopilot") window_ && window_->Windows().Show(bridgewindow::kAutopilot);
    else if (name == "screenshots") ToggleScreenshots();
    else if (name == "gnsslog") ToggleGnssLog();
    else return false;
    return true;
}

static void Toggle(mainwindow::MainWindow* window, const char* name) {
    if (!window) return;
    QWidget* w = window->Windows().Find(name);
    if (w && w->isVisible())
        window->Windows().Hide(name);
    else
        window->Windows().Show(name);
}

void ProgramBridge::ToggleCalculator() { Toggle(window_, bridgewindow::kCalculator); }
void ProgramBridge::ToggleBearingList() {
    Toggle(window_, bridgewindow::kBearingList);
    Redraw();
}
void ProgramBridge::ToggleScreenshots() { Toggle(window_, bridgewindow::kScreenshots); }
void ProgramBridge::ToggleGnssLog() { Toggle(window_, bridgewindow::kGnssLog); }

void ProgramBridge::ToggleDeadReckoningFromKeyboard() {
    // Without a chart there is no centre to start from; stopping needs none.
    if (!deadReckoning_.Running() && !context_.mainView) return;
    const GeoPoint centre = context_.mainView ? context_.mainView->Centre() : GeoPoint{};
    if (deadReckoning_.ToggleFromKeyboard(centre) != ProgramDeadReckoning::KeyResult::kRefused) Redraw();
}
void ProgramBridge::ToggleGnssPanel() {
    if (gnss_ && gnss_->enabled) gnss_->ShowPanel(!gnss_->panel.visible);
}

bool ProgramBridge::AnchorWatchWindowShown() const {
    return anchor_.mode == 2 && window_ && window_->Windows().Find(bridgewindow::kConning) != nullptr;
}

void ProgramBridge::ToggleConning(bool anchorWatch) {
    auto* w = window_ ? window_->Windows().Get<bridge::ui::ConningWindow>(bridgewindow::kConning) : nullptr;
    if (!w) return;
    if (w->isVisible() && w->conningMode == !anchorWatch)
        w->hide();
    else
        ShowConning(*w, anchorWatch);
    FollowConningButtons(*w);
    Redraw();
}

void ProgramBridge::ConningButtonPress(bool buttonsDown) {
    auto* w = window_ ? window_->Windows().Get<bridge::ui::ConningWindow>(bridgewindow::kConning) : nullptr;
    if (!w) return;
    if (!buttonsDown) {
        ShowConning(*w, true);
    } else if (w->conningMode) {
        w->SetAnchorMode(true);  // laid out again where it is
    } else {
        w->SetAnchorMode(false);
        w->hide();
    }
    FollowConningButtons(*w);
    Redraw();
}

void ProgramBridge::ShowConning(bridge::ui::ConningWindow& w, bool anchorWatch) {
    w.SetAnchorMode(anchorWatch);
    if (!w.isVisible()) {
        // Shown afresh: at the main window's bottom, placed by the layout.
        w.userPlaced = false;
        const QRect main = window_->frameGeometry();
        w.move(w.x(), main.top() + main.height() - w.height());
    }
    w.show();
    w.raise();
    LayoutPanels();
}

void ProgramBridge::FollowConningButtons(const bridge::ui::ConningWindow& w) {
    // Down while the display shows, in either mode; the twin follows.
    if (window_->WindowControls().Has("ConningBtn")) window_->WindowControls().SetChecked("ConningBtn", w.isVisible());
}

void ProgramBridge::LayoutPanels() {
    // The main window's layout places the conning display (docked beside the
    // tool bar unless the mariner dragged it) and the GNSS panel.
    if (window_) window_->Layout().LayoutPanels();
}

QRect ProgramBridge::ChartAreaOnScreen() const {
    if (window_->Layout().Last().ran) return window_->Layout().ChartAreaOnScreen();
    QWidget& chart = window_->ChartArea();
    return QRect(chart.mapToGlobal(QPoint(0, 0)), chart.size());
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
    if (acr_.Active() && context_.routeMonitor) {
        const routemonitor::AcrRouteData r = context_.routeMonitor->AcrRoute();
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
    in.routeTurn = context_.routeMonitor && context_.routeMonitor->state().inTurn;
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
    if (!context_.routeMonitor || !context_.routeMonitor->state().monitoring) return r;
    const routemonitor::MonitorPanelTexts& t = context_.routeMonitor->panelTexts();
    const shell::R_typ& route = context_.records.primaryRoute;
    const int to = context_.routeMonitor->state().toWaypoint;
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
    const double stg = context_.routeMonitor->results().speedToGo;
    if (context_.routeMonitor->speedToGoDisplay && stg >= 0) r.eta = QString::asprintf("%.1f kt", stg);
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
    bridge::SaveBearingCsv(folder_ / "Log" / "bearings.csv", bearings_, true);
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
