#include "programs/pelvo3/userobjects/program_user_objects.h"

#include "interaction/command_sink.h"

#include <QMessageBox>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <syslog.h>

#include "chart/view/map_view.h"
#include "interaction/route_loading.h"
#include "mainwindow/controls.h"
#include "mainwindow/eta_check_panel.h"
#include "mainwindow/main_window.h"
#include "programs/pelvo3/context/program_notice.h"
#include "mainwindow/route_activation_request.h"
#include "mainwindow/window_names.h"
#include "platform/geodesy/geodesy.h"
#include "platform/win/ole_date.h"
#include "platform/win/registry.h"
#include "platform/win/system_id.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_dates.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "programs/pelvo3/context/program_voyage_replay.h"
#include "programs/pelvo3/context/program_route_standards.h"
#include "rtz/ui/rtz_transfer_dialog.h"
#include "sensors/autopilot_input.h"
#include "sensors/output/output_state_capture.h"
#include "sensors/own_ship.h"
#include "sensors/ui/replay_dialog.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/startup/startup_values.h"
#include "overlay/user_objects.h"
#include "userobjects/object_copy.h"
#include <utility>
#include "userobjects/object_info.h"
#include "userobjects/object_painter.h"
#include "userobjects/overlay_painters.h"
#include "userobjects/route_export.h"
#include "userobjects/route_files.h"
#include "userobjects/store_geo.h"
#include "userobjects/track_dialog.h"
#include "userobjects/ui/ais_database_window.h"
#include "userobjects/ui/mariner_objects_window.h"
#include "userobjects/ui/object_info_window.h"
#include "userobjects/ui/past_tracks_window.h"
#include "userobjects/ui/route_list_window.h"
#include "userobjects/ui/text_viewer_window.h"
#include "userobjects/ui/window_host.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace uo = userobjects;

using sensors::output::CopyField;

// The AIS ship database: one record per MMSI in the AIS static-data file.
struct ProgramUserObjects::ShipDatabase : targets::ShipDatabase {
    explicit ShipDatabase(uo::TDbObj& s) : store(s) {}
    bool Find(uint32_t mmsi, targets::ShipDatabaseRecord& out) override {
        uo::AisInfoRecord r;
        const int32_t key = static_cast<int32_t>(mmsi);
        if (store.engine().Equal(uo::kAisMmsiIndex, std::string(reinterpret_cast<const char*>(&key), 4), &r,
                                 sizeof r) != isam::kOk)
            return false;
        shell::AisStaticData& s = out.stat;
        s.mmsi = static_cast<uint32_t>(r.mmsi);
        s.imo = r.imo;
        CopyField(s.callSign, r.callSign);
        CopyField(s.shipName, r.vesselName);
        CopyField(s.destination, r.destination);
        s.shipType = r.shipType;
        s.etaMonth = r.etaMonth;
        s.etaDay = r.etaDay;
        s.etaHour = r.etaHour;
        s.etaMinute = r.etaMinute;
        s.toBow = r.toBow;
        s.toStern = r.toStern;
        s.toPort = r.toPort;
        s.toStarboard = r.toStarboard;
        s.draught = r.draught;
        s.storedTime = r.updated;
        s.dte = r.staticBytes[0];
        s.spare2 = r.staticBytes[1];
        out.navStatus = r.targetFlag;
        out.imo = r.imo;
        return true;
    }
    void Store(uint32_t mmsi, const targets::ShipDatabaseRecord& in) override {
        uo::AisInfoRecord r;
        const shell::AisStaticData& s = in.stat;
        r.mmsi = static_cast<int32_t>(mmsi);
        r.imo = in.imo ? in.imo : s.imo;
        CopyField(r.callSign, s.callSign);
        CopyField(r.vesselName, s.shipName);
        CopyField(r.destination, s.destination);
        r.shipType = s.shipType;
        r.etaMonth = s.etaMonth;
        r.etaDay = s.etaDay;
        r.etaHour = s.etaHour;
        r.etaMinute = s.etaMinute;
        r.toBow = s.toBow;
        r.toStern = s.toStern;
        r.toPort = s.toPort;
        r.toStarboard = s.toStarboard;
        r.draught = s.draught;
        r.updated = static_cast<int32_t>(std::time(nullptr));
        r.staticBytes[0] = s.dte;
        r.staticBytes[1] = s.spare2;
        r.targetFlag = in.navStatus;
        uo::AisInfoRecord existing;
        const int32_t key = r.mmsi;
        if (store.engine().Equal(uo::kAisMmsiIndex, std::string(reinterpret_cast<const char*>(&key), 4), &existing,
                                 sizeof existing) == isam::kOk) {
            store.engine().Rewrite(uo::kAisFile, &r, sizeof r);
        } else {
            store.engine().Add(uo::kAisFile, &r, sizeof r);
        }
    }
    uo::TDbObj& store;
};

// Meteorological reports of AIS stations and received AIS text messages.
struct ProgramUserObjects::MetStore : targets::MetStore {
    explicit MetStore(uo::TDbObj& s) : store(s) {}
    bool Find(int32_t key, targets::AisMetData& data) override {
        bool found = false;
        const std::string bytes = store.ReadMetRecord(key, &found);
        if (!found || bytes.size() < sizeof data) return false;
        std::memcpy(&data, bytes.data(), sizeof data);
        return true;
    }
    void Store(int32_t key, const targets::AisMetData& data) override {
        store.WriteMetRecord(key, std::string(reinterpret_cast<const char*>(&data), sizeof data));
    }
    uo::TDbObj& store;
};

ProgramUserObjects::ProgramUserObjects(ProgramContext& context) : context_(context) {
    windowOpener_ = context_.services.windowOpeners.Add(
        [this](const std::string& name) { return OpenWindow(QString::fromStdString(name)); });
    // The objects' redraws: at once, or when the second's countdown ends.
    requestRedraw = [this](int seconds) {
        if (CycleControl* cycles = context_.services.cycles) cycles->RequestOverlayRedrawIn(seconds);
    };
    // A conversion of tracks into routes changes texts of the language's.
    reapplyLanguage = [this] {
        if (LanguageTexts* texts = context_.services.texts) texts->ApplyChosen();
    };
    // The active route's file goes to the second station when it has an address.
    openDataTransfer = [this](const std::filesystem::path& file) {
        StationTransfer* transfer = context_.services.stationTransfer;
        return transfer && transfer->OpenDataTransfer(file, 0);
    };
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.second, SecondOrder::kUserObjects, "user objects", [this] { Tick1s(); });
    steps_.Join(steps.stop, StopOrder::kUserObjects, "user objects", [this] { Stop(); });
}

ProgramUserObjects::~ProgramUserObjects() { Stop(); }

uo::OwnShipSample ProgramUserObjects::OwnShip() const {
    const sensors::OwnShipState& own = context_.records.ownShip;
    uo::OwnShipSample s;
    if (own.ownPositionValid) s.position = shell::ChartPoint{own.ownPosition.lon, own.ownPosition.lat};
    const sensors::PositionSource& source = own.positionSource[own.primaryPositionSource == 1 ? 1 : 0];
    s.sog = source.sog;
    s.cog = source.cog;
    s.depth = own.depth;
    s.waterTemp = own.waterTemperature;
    s.windSpeed = own.trueWindSpeed;
    s.windDir = own.trueWindDirection;
    return s;
}

void ProgramUserObjects::ShowImportMessage() {
    const int code = std::exchange(pendingImportMessage_, 0);
    if (code == 0 || !store_) return;
    const uo::PendingErrorText box = uo::PendingErrorMessage(*store_, code);
    if (box.caption.empty()) return;
    store_->Message(box.warning ? uo::BoxKind::kWarning : uo::BoxKind::kError, box.caption, box.text);
}

bool ProgramUserObjects::Start(const std::filesystem::path& programFolder) {
    UserObjectsHost host;
    host.mainWindow = context_.mainWindow;
    host.notice = ShowNotice;
    // The store's questions and notices in the mariner's language, once one is read.
    host.languageText = [this](const char* section, const char* key, const char* fallback) {
        const LanguageTexts* texts = context_.services.texts;
        std::string text = texts ? texts->Text(section, key) : std::string();
        return text.empty() ? std::string(fallback) : text;
    };
    // The store's warnings (a failed write, then its rebuild) open once the
    // writing step returned: track recording writes inside the second's
    // cycle. Its errors end the run and stop the cycles at once.
    host.numberedMessage = [this](const std::string& caption, int number, int flags) {
        PostedMessages* messages = context_.services.messages;
        if (!messages) return;
        if (flags == uo::kNumberedError)
            messages->Show(caption, number, flags);
        else
            messages->Post(caption, number, flags);
    };
    return Start(programFolder, host);
}

bool ProgramUserObjects::Start(const std::filesystem::path& programFolder, const UserObjectsHost& host) {
    if (store_) return true;
    uo::StoreHooks hooks;
    QWidget* parent = host.mainWindow;
    hooks.message =
        host.message ? host.message : [parent](uo::BoxKind kind, const std::string& caption, const std::string& text) {
            const QString c = QString::fromLatin1(caption.c_str());
            const QString t = QString::fromLatin1(text.c_str());
            if (kind == uo::BoxKind::kInformation) {
                QMessageBox::information(parent, c, t);
            } else if (kind == uo::BoxKind::kWarning) {
                QMessageBox::warning(parent, c, t);
            } else {
                QMessageBox::critical(parent, c, t);
            }
        };
    hooks.askYesNo = host.askYesNo ? host.askYesNo : [parent](const std::string& caption, const std::string& text) {
        return QMessageBox::question(parent, QString::fromLatin1(caption.c_str()), QString::fromLatin1(text.c_str())) ==
               QMessageBox::Yes;
    };
    hooks.numberedMessage = host.numberedMessage;
    hooks.notice = host.notice;
    hooks.languageText = host.languageText;
    // Every route load asks the settings as they are then.
    hooks.waypointStandards = [&block = context_.records.settings] { return WaypointStandardsOf(block); };
    hooks.routeCheckInForce = [&block = context_.records.settings] { return RouteCheckInForceOf(block); };
    uo::StoreSettings settings;
    settings.programFolder = programFolder;
    const auto& file = context_.records.settingsFile;
    settings.routeReplication =
        file.program.unit_3 || std::filesystem::exists(programFolder / "SetRtReplicateActive.txt");
    // Replicated route ids start at this installation's base; the system id
    // is given here when the workstation has none yet.
    win::Registry registry(programFolder / win::Registry::kFileName);
    win::EnsureSystemId(registry);
    settings.unitNumber = startup::SystemNumber(win::ReadSystemId(registry));
    auto store = std::make_unique<uo::TDbObj>(settings, hooks);
    if (!store->OpenDatabase()) return false;
    store_ = std::move(store);
    context_.userObjects = this;
    context_.services.userObjectStore = this;
    store_->ownShip = [this] { return OwnShip(); };

    painters_ = std::make_unique<overlay::ChartObjectPainters>();  // the chart's own marks and objects
    painter_ = std::make_unique<uo::UserObjectPainter>(*store_, *painters_);
    painter_->env.active = &context_.records.primaryRoute;
    painter_->env.primary = &context_.records.primaryRoute;
    painter_->routeLoaded = [this](shell::R_typ& route) { OfferLoadedRoute(route); };
    // The primary route loaded is the one the next start selects again, in its direction.
    painter_->loader.rememberPrimary = [this](int32_t id, bool forward) {
        auto& info = context_.records.settingsFile.mainWindow;
        info.last_sel_r1_route = id;
        info.last_sel_r1_wptour = !forward;
    };
    // The ETA check's speeds start at the route's default speed.
    painter_->loader.defaultSpeedLoaded = [this](int16_t speed) {
        if (!context_.mainWindow) return;
        mainwindow::Controls& controls = context_.mainWindow->WindowControls();
        controls.SetValue(mainwindow::etapanel::kSpeed, speed);
        controls.SetValue(mainwindow::etapanel::kStg, speed);
    };
    // A stored line or route whose points make no line stays stored; the
    // log names it once, so the mariner's support can find it.
    painter_->reportUnusable = [this](const uo::ObjectRecord& object, const char* why) {
        if (!unusableLogged_.emplace(object.type, object.id).second) return;
        syslog(LOG_WARNING, "pelvo3: user object %d of type %d is not drawn: %s", static_cast<int>(object.id),
               static_cast<int>(object.type), why);
    };
    exporter_ = std::make_unique<uo::RouteExporter>(*store_);
    context_.routeExporter = exporter_.get();
    infoModel_ = std::make_unique<uo::ObjectInfoModel>(*store_);
    // A critical point added or taken off in the information window: the
    // route shown is read again from the store, in the direction it has.
    infoModel_->reloadRoute = [this] {
        shell::R_typ* route = infoModel_->Route();
        if (!route || route->routeId == 0 || !store_) return;
        const int mode = route->mode;
        const bool forward = route->count == 0 || route->wp[0].forward != 0;
        interaction::LoadStoredRoute(*store_, *route, route->routeId, forward, context_.mainView);
        route->mode = mode;
        if (requestRedraw) requestRedraw(1);
    };
    receiver_ = std::make_unique<uo::SerialObjectReceiver>(*store_);
    windowHost_ = std::make_unique<uo::ui::WindowHost>();
    windowHost_->programFolder = QString::fromStdString(programFolder.string());
    windowHost_->redraw = [this](int seconds) {
        if (requestRedraw) requestRedraw(seconds);
    };
    trackSettings_ = std::make_unique<uo::ui::PastTrackSettings>();
    LoadTrackSettings();
    shipDatabase_ = std::make_unique<ShipDatabase>(*store_);
    metStore_ = std::make_unique<MetStore>(*store_);
    InstallSensorHooks();
    RegisterWindows();
    return true;
}

void ProgramUserObjects::CheckOwnTrackRecord(shell::SettingsRecord& settings) {
    settings.ownTrackDbId = 0;
    if (!store_) return;
    uo::ObjectRecord record;
    if (store_->ReadObject(uo::kTrack, settings.ownTrackDbId, &record) == isam::kOk) return;
    store_->DeleteObject(uo::kTrack, settings.ownTrackDbId);
    settings.initialStateWork = -1;
}

void ProgramUserObjects::TakeSelectionDates(const shell::SettingsRecord& settings, const cycles::SelectionTimes& times) {
    if (!store_) return;
    uo::ObjectFilter& objects = painter_->env.objects;
    objects.from = times.objectFrom;
    objects.to = times.objectTo;
    objects.after = times.objectAfter;
    trackSettings_->from = DateOfDateTime(settings.trkSelFrom);
    trackSettings_->to = DateOfDateTime(settings.trkSelTo);
    trackSettings_->after = DateOfDateTime(settings.trkSelAfter);
}

void ProgramUserObjects::LoadTrackSettings() {
    const shell::SettingsRecord& b = context_.records.settings;
    const auto& file = context_.records.settingsFile;
    uo::ui::PastTrackSettings& t = *trackSettings_;
    t.presentationMode = b.presMode;
    t.exportSoundings = file.program.export_track_soundings;
    t.pastTrackHours = file.mainWindow.tracks_hours_option_value;
    t.spanMode = b.trkSelFixed != 0;
    t.lastDays = file.program.trackSelectDays;
    t.showNames = b.trkShowNamedate != 0;
    t.timeMarks = b.trkShowMark != 0;
    t.markInterval = std::clamp<int>(b.trkShowTimestep, 0, 6);
    t.secondVisible = b.trkShowVisible2 != 0;
    t.secondSpan12h = b.trkShowLong2 != 0;
    t.secondTimeMarks = b.trkShowMark2 != 0;
    t.secondMarkInterval = std::clamp<int>(b.trkShowTimestep2, 0, 6);
    t.conversionAllowed = b.track2route != 0;
    t.deviation = std::clamp<int>(b.t2rUd, 0, 100);
}

void ProgramUserObjects::StoreTrackSettings() {
    shell::SettingsRecord& b = context_.records.settings;
    const uo::ui::PastTrackSettings& t = *trackSettings_;
    if (t.from.isValid()) b.trkSelFrom = DateTimeOfDate(t.from);
    if (t.to.isValid()) b.trkSelTo = DateTimeOfDate(t.to);
    if (t.after.isValid()) b.trkSelAfter = DateTimeOfDate(t.after);
    b.trkSelFixed = t.spanMode;
    context_.records.settingsFile.program.trackSelectDays = t.lastDays;
    b.trackSelectPeriod = static_cast<int16_t>(std::max(0, uo::PeriodItemOfDays(t.lastDays, 11)));
    b.trkShowNamedate = t.showNames;
    b.trkShowMark = t.timeMarks;
    b.trkShowTimestep = static_cast<int16_t>(t.markInterval);
    b.trkShowVisible2 = t.secondVisible;
    b.trkShowLong2 = t.secondSpan12h;
    b.trkShowMark2 = t.secondTimeMarks;
    b.trkShowTimestep2 = static_cast<int16_t>(t.secondMarkInterval);
    b.track2route = t.conversionAllowed;
    b.t2rUd = static_cast<int16_t>(t.deviation);
}

void ProgramUserObjects::PrepareTrackDrawing(bool trackButtonDown) {
    if (!painter_) return;
    const uo::ui::PastTrackSettings& t = *trackSettings_;
    uo::TrackFilter& f = painter_->env.tracks;
    uo::SetTrackWindow(&f, t.spanMode, DateTimeOfDate(t.from), DateTimeOfDate(t.to), DateTimeOfDate(t.after),
                       t.lastDays, win::NowLocalDateTime(), static_cast<int64_t>(std::time(nullptr)));
    f.showNames = t.showNames;
    f.timeMarks = t.timeMarks;
    f.displayDays = t.spanMode ? 0 : t.lastDays;
    const QWidget* dialog = Windows().Find(mainwindow::windowname::kPastTracks);
    f.dialogVisible = dialog && dialog->isVisible();
    painter_->env.trackButtonDown = trackButtonDown;
}

void ProgramUserObjects::InstallSensorHooks() {
    targets::TargetSentenceRouter& router = context_.sensors.targetRouter;
    router.hooks.objectTransfer = [this](std::string_view sentence, bool fromObjectInput) {
        receiver_->ParseReceivedObjectSentence(std::string(sentence), fromObjectInput);
    };
    router.in.hooks.legCrossesUserLines = [this](int32_t lon1, int32_t lat1, int32_t lon2, int32_t lat2) {
        const shell::ChartPoint a{lon1, lat1}, b{lon2, lat2};
        const shell::ChartPoint p[4] = {a, a, b, a};
        return store_->LegCrossesUserLines(p, false);
    };
    router.in.hooks.storeTextMessage = [this](const char* record) {
        store_->WriteMetRecord(static_cast<int32_t>(std::time(nullptr)), record);
    };
    router.in.shipDatabase = shipDatabase_.get();
    router.in.metStore = metStore_.get();
    // The old navigation-peer format sends a line as its two end points.
    sensors::ApHooks().peerLineRecord = [this](const char* line, bool named, int) {
        if (!named || context_.records.settingsFile.program.new_dezeza_format) return;
        int number = 0;
        float lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
        if (std::sscanf(line, "%*6s   %*s%d %f %f %f %f", &number, &lat1, &lon1, &lat2, &lon2) != 5) return;
        if (std::abs(lat1) > 90 || std::abs(lat2) > 90 || std::abs(lon1) > 180 || std::abs(lon2) > 180) return;
        uo::ObjectRecord rec;
        rec.type = uo::kLine;
        rec.id = store_->NewObjectId(uo::kLine);
        rec.lat1 = static_cast<int32_t>(lat1 * 600000);
        rec.lon1 = static_cast<int32_t>(lon1 * 600000);
        rec.lat2 = static_cast<int32_t>(lat2 * 600000);
        rec.lon2 = static_cast<int32_t>(lon2 * 600000);
        rec.time = static_cast<int32_t>(std::time(nullptr));
        rec.style = 1;
        if (store_->AddObject(&rec) != isam::kOk) return;
        for (int k = 1; k <= 2; ++k) {
            uo::PointRecord p;
            p.objectId = rec.id;
            p.number = static_cast<int16_t>(k);
            p.lat = k == 1 ? rec.lat1 : rec.lat2;
            p.lon = k == 1 ? rec.lon1 : rec.lon2;
            p.time = rec.time;
            store_->SavePoint(p);
        }
    };
}

void ProgramUserObjects::RemoveSensorHooks() {
    targets::TargetSentenceRouter& router = context_.sensors.targetRouter;
    router.hooks.objectTransfer = nullptr;
    router.in.hooks.legCrossesUserLines = nullptr;
    router.in.hooks.storeTextMessage = nullptr;
    if (router.in.shipDatabase == shipDatabase_.get()) router.in.shipDatabase = nullptr;
    if (router.in.metStore == metStore_.get()) router.in.metStore = nullptr;
    sensors::ApHooks().peerLineRecord = nullptr;
}

bool ProgramUserObjects::PositionKnown() const {
    const uo::OwnShipSample own = OwnShip();
    return own.position.lat != 0 || own.position.lon != 0;
}

void ProgramUserObjects::NewTrackDay() {
    if (!store_) return;
    store_->FinishTrack();
    store_->StartTrack();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    lastPointMinute_ = local.tm_hour * 60 + local.tm_min;
}

bool ProgramUserObjects::AutosaveRoute(const shell::R_typ& route, bool primary) {
    if (!store_ || route.routeId == 0 || route.count < 1) return false;
    const std::filesystem::path folder = store_->settings().programFolder / "Data";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / (primary ? "PrimaryRoute.lst" : "SecondaryRoute.lst");
    if (!uo::WriteRouteLst(*store_, route, file)) {
        syslog(LOG_WARNING, "pelvo3: the route autosave could not write %s", file.c_str());
        return false;
    }
    // The second station gets the file itself (kept there as
    // "ReceivedPrimaryRoute.lst" or "ReceivedSecondaryRoute.lst"), and the
    // route with the next synchronisation step.
    if (openDataTransfer) openDataTransfer(file);
    if (store_->routeSync && store_->armSyncCountdown) store_->armSyncCountdown(1);
    return true;
}

void ProgramUserObjects::Tick1s() {
    if (!store_) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const uo::OwnShipSample own = OwnShip();
    const bool position = own.position.lat != 0 || own.position.lon != 0;
    const int minute = local.tm_hour * 60 + local.tm_min;
    if (store_->CurrentTrackId != 0 && position && own.sog > 0.5f && minute != lastPointMinute_) {
        lastPointMinute_ = minute;
        store_->AddTrackPoint();
    }
}

void ProgramUserObjects::Stop() {
    if (!store_) return;
    UnregisterWindows();
    RemoveSensorHooks();
    store_->FinishTrack();
    store_->CloseDatabase();
    painter_.reset();
    store_.reset();
    if (context_.userObjects == this) context_.userObjects = nullptr;
    if (context_.services.userObjectStore == this) context_.services.userObjectStore = nullptr;
    if (context_.routeExporter == exporter_.get()) context_.routeExporter = nullptr;
}

void ProgramUserObjects::RegisterWindows() {
    mainwindow::WindowRegistry& windows = Windows();
    auto keep = [](auto window) {
        window->setAttribute(Qt::WA_QuitOnClose, false);
        return std::unique_ptr<QWidget>(std::move(window));
    };
    windows.Register(mainwindow::windowname::kRouteList, [this, keep] {
        auto w = std::make_unique<uo::ui::RouteListWindow>(*store_, *painter_, *exporter_, *windowHost_);
        // The slot being edited: the primary route unless route 2 is chosen.
        w->activeRoute = [this] {
            return context_.records.editedRoute ? context_.records.editedRoute : &context_.records.primaryRoute;
        };
        // Its OK finishes the edit as the route bar's OK does.
        w->finishRouteEditing = [this] {
            if (context_.interaction) context_.interaction->RunInteractionCommand("RtOkExecute");
        };
        w->chartPickEnded = [this] {
            if (endChartPick) endChartPick();
        };
        w->routeChanged = [this] {
            mainwindow::RequestRouteOffer(context_.records.routeExchange);
            // Loaded already by the window's own drawing: offered now.
            const shell::R_typ& route = context_.records.primaryRoute;
            if (route.routeId != 0 && !route.loadPending) OfferLoadedRoute(route);
        };
        return keep(std::move(w));
    });
    windows.Register(mainwindow::windowname::kMarinerObjects, [this, keep] {
        auto w = std::make_unique<uo::ui::MarinerObjectsWindow>(painter_->env.objects);
        w->changed = [this](int seconds) {
            if (requestRedraw) requestRedraw(seconds);
        };
        w->lineSelected = [this] { return SelectedLine() != 0; };
        w->printLine = [this] { PrintSelectedLine(); };
        return keep(std::move(w));
    });
    windows.Register(mainwindow::windowname::kPastTracks, [this, keep] {
        auto w = std::make_unique<uo::ui::PastTracksWindow>(*store_, *trackSettings_, *windowHost_);
        w->trackTool = [this](uo::ui::TrackToolMode mode) {
            if (mode == uo::ui::TrackToolMode::kSelect) OpenWindow("tracks");
            if (trackTool) trackTool(mode);
        };
        w->hideTracks = [this] {
            if (releaseTrackTool) releaseTrackTool();
        };
        w->totals = [this] {
            return QString::asprintf("%d tracks %.1f NM", painter_->shownTrackCount, painter_->shownTrackLength);
        };
        w->settingsChanged = [this] { StoreTrackSettings(); };
        w->conversionChanged = [this] {
            if (reapplyLanguage) reapplyLanguage();
        };
        return keep(std::move(w));
    });
    windows.Register(mainwindow::windowname::kObjectInfo, [this, keep] {
        auto w = std::make_unique<uo::ui::ObjectInfoWindow>(*infoModel_);
        // The linked picture in the program's picture window.
        w->showPicture = [this](const std::string& file, std::function<void()> removeLink) {
            PictureWindow* pictures = context_.services.pictures;
            return pictures && pictures->ShowLinkedPicture(file, std::move(removeLink), nullptr);
        };
        w->redraw = [this] {
            if (requestRedraw) requestRedraw(0);
        };
        w->queryChart = [this](const uo::PickedItem& item) { QueryChart(item); };
        return keep(std::move(w));
    });
    windows.Register(mainwindow::windowname::kTextViewer, [this, keep] {
        auto w = std::make_unique<uo::ui::TextViewerWindow>(*store_, *exporter_, *windowHost_);
        // A route listing is saved in the route formats from the route it lists.
        w->editedRoute = [this] {
            return context_.records.editedRoute ? context_.records.editedRoute : &context_.records.primaryRoute;
        };
        return keep(std::move(w));
    });
    windows.Register(mainwindow::windowname::kAisDatabase, [this, keep] {
        auto w = std::make_unique<uo::ui::AisDatabaseWindow>(*store_);
        w->showReplayAt = [this](int64_t seconds) { ReplayAt(seconds); };
        return keep(std::move(w));
    });
}

// Presses the replay button, sets the replay dialog's pickers to the
// moment (the replay files are by local time) and shows the positions.
void ProgramUserObjects::ReplayAt(int64_t seconds) {
    if (!context_.reports) return;
    if (!context_.reports->Replaying()) context_.reports->SetReplay(true);
    auto* dialog = Windows().Find<sensors::ui::ReplayDialog>(mainwindow::windowname::kReplay);
    if (!dialog) return;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds);
    dialog->SetReplayTime(at.date(), QTime(at.time().hour(), at.time().minute()));
    dialog->ShowPositions();
}

void ProgramUserObjects::UnregisterWindows() {
    // Closing a window writes what the mariner changed in it, while the store is open.
    for (const char* name :
         {mainwindow::windowname::kAisDatabase, mainwindow::windowname::kTextViewer, mainwindow::windowname::kObjectInfo,
          mainwindow::windowname::kPastTracks,
          mainwindow::windowname::kMarinerObjects, mainwindow::windowname::kRouteList})
        Windows().Unregister(name);
}

int32_t ProgramUserObjects::SelectedLine() const { return painter_ ? painter_->env.selectedLine : 0; }

bool ProgramUserObjects::PrintSelectedLine() {
    if (!store_) return false;
    if (!store_->WriteLinePoints(SelectedLine())) {
        store_->Message(uo::BoxKind::kWarning, "Line", "The position list of the line could not be written.");
        return false;
    }
    auto* viewer = Windows().Get<uo::ui::TextViewerWindow>(mainwindow::windowname::kTextViewer);
    if (!viewer) return false;
    viewer->resize(305, 300);
    viewer->ShowFile(windowHost_->programFolder + "/Log/line.txt", 3);
    return true;
}

bool ProgramUserObjects::QueryChart(const uo::PickedItem& item) {
    ChartQueries* queries = context_.services.chartQueries;
    if (!queries) return false;
    shell::ChartPoint at = item.at ? *item.at : uo::StoreToChart(item.object.lat1, item.object.lon1);
    // With the waypoint list up the query is about the waypoint picked.
    const QWidget* list = Windows().Find(kWaypointListWindow);
    const shell::R_typ* route = context_.records.editedRoute ? context_.records.editedRoute : &context_.records.primaryRoute;
    const int number = item.waypointNumber;
    if (list && list->isVisible() && item.object.type == uo::kRoute && route->routeId == item.object.id &&
        number >= 1 && number <= route->count) {
        const shell::WP_typ& wp = route->wp[number - 1];
        at = shell::ChartPoint{wp.lon, wp.lat};
    }
    return queries->PickAtPosition(GeoPoint{at.lon, at.lat});
}

void ProgramUserObjects::OfferLoadedRoute(const shell::R_typ& route) {
    rtz::TRTZTransferDlg* transfer = context_.rtzTransfer;
    if (mainwindow::TakeRouteOffer(context_.records.routeExchange, route, transfer != nullptr))
        transfer->QueueRouteForSend(&route, false, 0);
}

mainwindow::WindowRegistry& ProgramUserObjects::Windows() {
    if (context_.windows) return *context_.windows;
    if (!ownWindows_) ownWindows_ = std::make_unique<mainwindow::WindowRegistry>();
    return *ownWindows_;
}

bool ProgramUserObjects::OpenWindow(const QString& name) {
    if (!store_) return false;
    // The main chart view, once it runs, is where objects are drawn and picked.
    if (context_.mainView) {
        painter_->env.view = context_.mainView;
        painter_->env.viewBounds = kWholeWorldGeoRect;
        context_.mainView->VisibleArea(&painter_->env.viewBounds);
        painter_->env.displayScale = context_.mainView->Scale();
    }
    mainwindow::WindowRegistry& windows = Windows();
    if (name == "routes" || name == "tracks" || name == "lines") {
        auto* list = windows.Get<uo::ui::RouteListWindow>(mainwindow::windowname::kRouteList);
        if (!list) return false;
        list->ShowFor(name == "routes" ? uo::ui::ListKind::kRoutes
                                       : (name == "tracks" ? uo::ui::ListKind::kTracks : uo::ui::ListKind::kLines));
        return true;
    }
    if (name == "objects") return windows.Show(mainwindow::windowname::kMarinerObjects);
    if (name == "pasttracks") return windows.Show(mainwindow::windowname::kPastTracks);
    if (name == "info") {
        uo::PickedItem item;
        item.object = store_->PickBuffer;
        if (item.object.id == 0) return false;
        auto* info = windows.Get<uo::ui::ObjectInfoWindow>(mainwindow::windowname::kObjectInfo);
        if (!info) return false;
        info->ShowItem(item, &context_.records.primaryRoute);
        return true;
    }
    if (name == "viewer") {
        auto* viewer = windows.Get<uo::ui::TextViewerWindow>(mainwindow::windowname::kTextViewer);
        if (!viewer) return false;
        viewer->ShowFile(windowHost_->programFolder + "/Log/line.txt", 3);
        return true;
    }
    return false;
}

}  // namespace pelvo3
