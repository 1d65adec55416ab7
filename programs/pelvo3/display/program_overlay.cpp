#include "programs/pelvo3/display/program_overlay.h"

#include <QCursor>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include <ctime>
#include <syslog.h>

#include "alerts/alarm_manager.h"
#include "interaction/edit_overlay.h"
#include "chart/view/map_view.h"
#include "chart/view/pelvo_map_grid.h"
#include "display/map_config.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/context/program_target_filter.h"
#include "display/map_configs.h"
#include "chart/view/widget/frame_fingerprint.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/commands/ebl_vrm.h"
#include "mainwindow/commands/target_settings.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "overlay/chart_layer_drawings.h"
#include "overlay/chart_notices.h"
#include "overlay/chart_layer_key.h"
#include "overlay/cursor_advance.h"
#include "platform/win/caught_failure.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_anti_grounding_check.h"
#include "interaction/interaction_state.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "programs/pelvo3/context/program_console.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_route_planner.h"
#include "routeplanning/route_times.h"
#include "programs/pelvo3/display/program_orientation.h"
#include "routemonitor/monitor_types.h"
#include "programs/pelvo3/context/program_target_control.h"
#include "targets/target_dialog_state.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "overlay/user_objects.h"
#include "overlay/bearing_lines.h"
#include "programs/pelvo3/sensors/program_own_ship.h"
#include "platform/geodesy/geodesy.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/store_files.h"
#include "weather/ui/navtex_window.h"
#include "sensors/own_ship.h"
#include "shell/sensor_slots.h"
#include "shell/geometry/route_geometry.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

constexpr const char* kOverlayLayerName = "overlay pass";
constexpr int kOverlayLayerOrder = 500;  // above the chart markers

// Pixels per nautical mile along the centre row: half the width over the
// distance it covers.
double PixelsPerNm(chart::view::ChartViewport& view, int width, int height) {
    GeoPoint left, centre;
    if (!view.ToGeo(0, height / 2, &left) || !view.ToGeo(width / 2, height / 2, &centre)) return 0;
    double distance = 0;
    InvPosComputation(left, centre, &distance, nullptr);
    return distance > 0 ? (width / 2.0) / distance : 0;
}

// The turns and leg lengths of a route as its waypoints stand now; the
// leg drawing reads them (a route drawn or loaded has none before).
void PrepareTurns(shell::R_typ& route, const shell::geometry::TurnContext& turns) {
    const int count = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    // Twice: a turn's checks look at the next waypoint's turn start.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i) shell::geometry::ComputeWheelOver(&route, i, turns);
    shell::geometry::RouteFlagOpenWaypoint(&route);
    for (int i = 0; i < count; ++i) shell::geometry::ComputeLegLength(&route, i);
}

// What the turns of a route are computed from, and the turns it holds:
// when neither changed since they were computed, they stand (the view
// moving changes none of it; a route loaded afresh has none).
uint64_t TurnInputs(const shell::R_typ& route, const shell::geometry::TurnContext& turns) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](int64_t v) { h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull; };
    mix(route.routeId);
    mix(route.count);
    mix(route.mode);
    mix(route.defaultTurnRadius);
    mix(turns.trackControl);
    mix(turns.minTurnRadius);
    const int count = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    for (int i = 0; i < count; ++i) {
        const shell::WP_typ& w = route.wp[i];
        mix(w.lon);
        mix(w.lat);
        int32_t course = 0;
        std::memcpy(&course, &w.legCourse, sizeof course);
        mix(course);
        mix(w.turnRadius);
        mix(w.delay);
        mix(w.legMode);
        for (const shell::ChartPoint& p : {w.turnStart, w.turnEnd, w.turnCentre}) {
            mix(p.lon);
            mix(p.lat);
        }
    }
    return h;
}

}  // namespace

ProgramOverlay::ProgramOverlay(ProgramContext& context)
    : context_(context),
      track_(context.records.settings),
      targetPainter_(context.records.targets, vectors_,
                     [this](int slot, bool ignoreHorizontal) { return TargetShownNow(slot, ignoreHorizontal); }),
      targets_(context.records.targets, targetPainter_) {
    targets_.alert = [this](int code, int instance, bool raise) {
        alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
        if (!manager) return;
        if (raise) {
            manager->RaiseAlert(instance, code);
        } else {
            manager->ClearAlert(instance, code);
        }
    };
    legs_.settings.primary = &context.records.primaryRoute;
    context.overlay = this;
    context.services.overlayLayers = this;
    readouts_.ownShipAt = [this](GeoPoint* at) { return OwnShipAt(at); };

    using overlay::OverlayCanvas;
    pass_.cyclicWork = [this](OverlayCanvas& c) { track_.Record(c, trackInputs_); };
    pass_.SetLayer(overlay::kLayerOwnTrack, "own track", [this](OverlayCanvas& c) {
        timeMarks_.Forget();
        track_.DrawRing(c, trackInputs_, trackInputs_.clock - 604800);
        track_.DrawNewest(c, trackInputs_);
    });
    // The legs coloured by the weather along them, under the routes.
    pass_.SetLayer(overlay::kLayerRouteTimePositions, "weather legs", [this](OverlayCanvas& c) { DrawWeatherLegs(c); });
    // The routes lie under the targets and the own ship. They belong to the
    // chart layer: drawn again only when the view, the routes or the
    // monitored leg changed, else the layer drawn last is laid down.
    pass_.SetLayer(overlay::kLayerRouteTimePositions, "routes", [this](OverlayCanvas& c) {
        const overlay::ChartLayerKey key = RouteLayerKey(c);
        const QSize size(c.measures.Width(), c.measures.Height());
        if (!(key == routeKey_) || routeLayer_.size() != size) {
            routeKey_ = key;
            ++routeLayerDraws_;
            if (routeLayer_.size() != size) routeLayer_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
            routeLayer_.fill(Qt::transparent);
            QPainter painter(&routeLayer_);
            painter.setFont(c.p.font());
            overlay::DirtyRect dirty;
            dirty.SetScreen(size.width(), size.height());
            // The labels of this drawing only, for the mouse to find.
            infoLabels_.clear();
            OverlayCanvas layer{painter, c.view, c.measures, c.colours, dirty, c.cyclic, nullptr, &infoLabels_};
            // Zones, fields, position lines, route-linked lines and lines under the routes.
            DrawStoredObjects(layer, {106, 107, 108, 110, 103});
            painter.setFont(c.p.font());
            const interaction::InteractionState* edit = EditState();
            auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
            const shell::geometry::TurnContext turns = interaction ? interaction->TurnRules() : shell::geometry::TurnContext{};
            int slot = 0;
            for (shell::R_typ* route : {&context_.records.secondaryRoute, &context_.records.primaryRoute}) {
                uint64_t& inputs = routeTurnInputs_[slot++];
                if (route->count < 2) continue;
                overlay::PlaceRouteOnScreen(layer, *route);
                if (TurnInputs(*route, turns) != inputs) {
                    PrepareTurns(*route, turns);
                    inputs = TurnInputs(*route, turns);
                }
                for (int i = 0; i + 1 < route->count && i + 1 < shell::kRouteMaxWaypoints; ++i) {
                    // The legs next to a point that follows the cursor are the editing overlay's.
                    if (edit && interaction::EditOverlayDrawsLeg(*edit, *route, i)) continue;
                    legs_.DrawRouteLegs(layer, *route, i, 0, 0, true, false);
                }
            }
            // The stored tracks, then the symbols on top.
            DrawStoredObjects(layer, {101, 105});
            routeKey_ = RouteLayerKey(c);  // with the turns just computed
        }
        if (key.routes == kNoRoutes && key.objects == kNoObjects) return;
        c.p.drawImage(0, 0, routeLayer_);
        c.dirty.Add(0, 0, size.width(), size.height());
    });
    // The bearing tool (EBL and VRM of the mouse) while its button is down.
    pass_.SetLayer(overlay::kLayerBearingTool, "bearing tool", [this](OverlayCanvas& c) { DrawBearingTool(c); });
    pass_.SetLayer(overlay::kLayerReceivedBearing, "received bearing",
                   [this](OverlayCanvas& c) { DrawReceivedBearing(c); });
    pass_.SetLayer(overlay::kLayerIndexLine, "index line", [this](OverlayCanvas& c) { DrawIndexLine(c); });
    // The function keyboard's EBLs and VRMs with their read-outs.
    pass_.SetLayer(overlay::kLayerEbl, "keyboard EBLs", [this](OverlayCanvas& c) { DrawKeyboardLines(c, false); });
    pass_.SetLayer(overlay::kLayerVrm, "keyboard VRMs", [this](OverlayCanvas& c) { DrawKeyboardLines(c, true); });
    pass_.SetLayer(overlay::kLayerWeatherPanel + 3, "keyboard line read-outs",
                   [this](OverlayCanvas& c) { DrawKeyboardLinePanels(c); });
    pass_.SetLayer(overlay::kLayerRouteTimePositions, "north arrow", [this](OverlayCanvas& c) { DrawNorthArrow(c); });
    pass_.SetLayer(overlay::kLayerRouteTimePositions, "picked position",
                   [this](OverlayCanvas& c) { DrawPickedPosition(c); });
    // NAVTEX positions over the routes, under the own ship and the targets.
    pass_.SetLayer(overlay::kLayerRouteTimePositions, "navtex", [this](OverlayCanvas& c) { DrawNavtex(c); });
    // The lat/long grid with its labels and the scale bar at the lower left.
    pass_.SetLayer(overlay::kLayerRouteTimePositions, "grid", [this](OverlayCanvas& c) { DrawGrid(c); });
    // The activated targets' trails of history dots, under the targets.
    pass_.SetLayer(overlay::kLayerRouteTimePositions, "target trails", [this](OverlayCanvas& c) {
        overlay::TrailSettings trails =
            TargetTrailSettings(context_.records.settings, context_.records.inputFlags.replayMode);
        const overlay::TargetButtons buttons = TargetButtonsDown();
        trails.ais = buttons.ais;
        trails.arpa1 = buttons.arpa1;
        trails.arpa2 = buttons.arpa2;
        if (trails.dots == 0) return;
        overlay::DrawTargetTrails(c, context_.records.targets, trails, [this](int slot, bool ignoreHorizontal) {
            return TargetShownNow(slot, ignoreHorizontal);
        });
    });
    pass_.SetLayer(
        overlay::kLayerTargets, "targets",
        [this](OverlayCanvas& c) {
            targets_.Draw(c, targetView_, vectorSettings_, TargetButtonsDown(), noMotionData_);
        },
        [this](OverlayCanvas&) { targets_.CountOnly(); });
    // The label under the mouse written again on top, readable where labels overlap.
    pass_.SetLayer(overlay::kLayerInfoLabelHover, "info label hover", [this](OverlayCanvas& c) { DrawHoveredLabel(c); });
    pass_.SetLayer(overlay::kLayerOwnShipSymbols, "own ship",
                   [this](OverlayCanvas& c) { ownShipPainter_.DrawSymbols(c, ship_, shipOptions_); });
    pass_.SetLayer(overlay::kLayerOwnShipLines, "own ship lines",
                   [this](OverlayCanvas& c) { ownShipPainter_.DrawLines(c, ship_, shipOptions_, vectorSettings_); });
    pass_.SetLayer(overlay::kLayerRangeBearingCross, "range and bearing",
                   [this](OverlayCanvas& c) { ownShipPainter_.DrawRangeBearingCross(c, ship_); });
    // The depth unit at the chart's lower right.
    pass_.SetLayer(overlay::kLayerWeatherPanel + 2, "depth unit", [](OverlayCanvas& c) {
        overlay::DrawDepthUnitBox(c, c.measures.Width(), c.measures.Height());
    });
    track_.drawTimeMark = [this](OverlayCanvas& c, int x, int y, int kind, int courseX10, int32_t time) {
        timeMarks_.Draw(c, courseX10, kind, time, x, y);
    };
    // Own ship, targets and routes over the chart, repainted every main cycle.
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kOverlay, "overlay", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(steps.tick, TickOrder::kOverlay, "overlay", [this] { MainTick(); });
    steps_.Join(steps.stop, StopOrder::kOverlay, "overlay", [this] { Stop(); });
}

ProgramOverlay::~ProgramOverlay() {
    Stop();
    if (context_.overlay == this) context_.overlay = nullptr;
    if (context_.services.overlayLayers == this) context_.services.overlayLayers = nullptr;
}

void ProgramOverlay::ConnectMainWindow(mainwindow::MainWindow& window) {
    if (window_) return;
    window_ = &window;
    mainwindow::ChartOverlay& overlay = window.Overlay();
    overlay.AddLayer(kOverlayLayerName, kOverlayLayerOrder, [this](QPainter& painter) { Paint(painter); });
    mainwindow::ChartOverlay::Pointer pointer;
    pointer.move = [this](int x, int y) { return PointerMove(x, y); };
    overlay.AddPointer(kOverlayLayerName, std::move(pointer));
    readouts_.Attach(window);
    RegisterKeyboardLineCommands(window);
}

void ProgramOverlay::Stop() {
    if (!window_) return;
    window_->Overlay().Remove(kOverlayLayerName);
    window_ = nullptr;
}

void ProgramOverlay::MainTick() {
    // Unacknowledged alarm targets change their pen width about once a second.
    if (++blinkTicks_ >= kBlinkTicks) {
        blinkTicks_ = 0;
        targetView_.alarmBlink = !targetView_.alarmBlink;
    }
    if (!window_) return;
    AdvanceCursorWhileDrawing();
    cyclicPending_ = true;
    // The pass runs each cycle (the track records in it); the window
    // repaints when its picture changed.
    window_->Overlay().RepaintIfChanged();
    readouts_.Refresh();  // the own ship moved
}

// A waypoint just placed on the route being drawn: the pointer goes a
// little ahead of it along its leg.
void ProgramOverlay::AdvanceCursorWhileDrawing() {
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    if (!interaction || !context_.mainView) return;
    const interaction::InteractionState& s = interaction->State();
    // One point more: a click placed it (continuing a route sets the count at once).
    const bool placed = s.pointCount == lastPointCount_ + 1;
    lastPointCount_ = s.pointCount;
    if (!placed || !s.editedRoute || s.lineEditMode == 2) return;
    const std::optional<GeoPoint> at = overlay::CursorAdvance(*s.editedRoute, s.pointCount);
    int32_t x = 0, y = 0;
    if (!at || !context_.mainView->ToScreen(*at, &x, &y)) return;
    if (moveCursor) {
        moveCursor(QPoint(x, y));
    } else {
        QCursor::setPos(window_->ChartArea().mapToGlobal(QPoint(x, y)));
    }
}

bool ProgramOverlay::PointerMove(int x, int y) {
    targetView_.cursor = QPoint(x, y);
    readouts_.CursorAt(x, y);
    int hovered = -1;
    for (int i = 0; i < overlay::kCountedTargetSlots; ++i) {
        const shell::Arpa_typ& t = context_.records.targets[static_cast<std::size_t>(i)];
        if (t.slotInUse != -1 && std::abs(t.screenX - x) < 12 && std::abs(t.screenY - y) < 12) {
            hovered = i;
            break;
        }
    }
    const bool changed = hovered != hoveredSlot_;
    hoveredSlot_ = hovered;
    return changed;
}

userobjects::UserObjectPainter* ProgramOverlay::ObjectPainter() const {
    MarinerObjects* objects = context_.userObjects;
    return objects && objects->store() ? objects->painter() : nullptr;
}

void ProgramOverlay::DrawStoredObjects(overlay::OverlayCanvas& layer, std::initializer_list<int> codes) {
    userobjects::UserObjectPainter* objects = ObjectPainter();
    auto* painters = objects ? dynamic_cast<overlay::ChartObjectPainters*>(context_.userObjects->painters()) : nullptr;
    if (!objects || !painters) return;
    userobjects::DrawEnvironment& env = objects->env;
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    context_.userObjects->PrepareTrackDrawing(!interaction || interaction->ButtonDown("TrackBtn"));
    env.view = &layer.view;
    env.displayScale = state_.displayScale;
    env.zoomLevel = layer.measures.zoomLevel;
    env.pixelsPerNm = layer.measures.pixelsPerNm;
    env.screenScale = layer.measures.textScale;
    env.mapRect = layer.measures.mapRect;
    env.viewBounds = kWholeWorldGeoRect;
    layer.view.VisibleArea(&env.viewBounds);
    env.primary = &context_.records.primaryRoute;
    env.secondary = &context_.records.secondaryRoute;
    for (int code = 1; code <= 6; ++code) env.colours[static_cast<std::size_t>(code)] = layer.colours.User(code);
    env.colours[23] = layer.colours.Of(overlay::Token::PSTRK);
    env.colours[24] = layer.colours.Of(overlay::Token::SYTRK);
    env.colours[26] = layer.colours.Of(overlay::Token::NINFO);
    env.colours[29] = layer.colours.Of(overlay::Token::DNGHL);
    env.colours[53] = layer.colours.Of(overlay::Token::ADINF);
    painters->canvas = &layer;
    painters->sheet = &SymbolSheet(layer.colours);
    painters->timeMarks = &timeMarks_;
    painters->primary = &context_.records.primaryRoute;
    painters->secondary = &context_.records.secondaryRoute;
    userobjects::TDbObj* store = context_.userObjects->store();
    painters->recordTime = [store] { return store->ObjectBuffer.time; };
    // The store's drawing is the layer's edge: a failing kind is counted and
    // the kinds after it are still drawn.
    for (int code : codes) {
        try {
            objects->DrawObjectsOfType(&layer.p, code);
        } catch (...) {
            const win::CaughtFailure failure = win::CurrentFailure();
            if (failures_.Add(failure.kind))
                syslog(LOG_ERR, "stored objects %d not drawn (%s): %s", code, win::FailureKindName(failure.kind),
                       failure.what.c_str());
        }
    }
    painters->canvas = nullptr;
    painters->recordTime = nullptr;
}

const QImage& ProgramOverlay::SymbolSheet(const overlay::OverlayColours& colours) {
    if (!symbolSheet_.isNull() && sheetScheme_ == colours.Scheme()) return symbolSheet_;
    sheetScheme_ = colours.Scheme();
    const std::filesystem::path file = win::ProgramFolder() / "symbols4.bmp";
    symbolSheet_ = QImage(QString::fromStdString(file.string()));
    // Without the maker's sheet every symbol still shows, as a plain shape.
    if (symbolSheet_.isNull()) symbolSheet_ = overlay::DefaultSymbolSheet(colours);
    return symbolSheet_;
}

uint64_t ProgramOverlay::ObjectsFingerprint() const {
    const userobjects::UserObjectPainter* objects = ObjectPainter();
    if (!objects) return kNoObjects;
    // The past-tracks window's choice is part of what the layer shows.
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    context_.userObjects->PrepareTrackDrawing(!interaction || interaction->ButtonDown("TrackBtn"));
    const userobjects::ObjectFilter& f = objects->env.objects;
    const userobjects::TrackFilter& t = objects->env.tracks;
    // Mixed as the route fingerprint mixes: FNV-1a over the values.
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * 1099511628211ull;
    };
    // The objects, their points and their texts (names); not the ship
    // database or the met reports, which busy AIS traffic writes all the time.
    const isam::IsamEngine& engine = context_.userObjects->store()->engine();
    for (int file : {userobjects::kObjectFile, userobjects::kPointFile, userobjects::kInfoFile})
        mix(engine.WriteCount(file));
    mix(f.on | f.symbols << 1 | f.lines << 2 | f.showTime << 3 | uint64_t{f.colourMask} << 8);
    mix(static_cast<uint64_t>(f.from));
    mix(static_cast<uint64_t>(f.to));
    mix(static_cast<uint64_t>(f.after));
    mix(static_cast<uint64_t>(t.from) ^ static_cast<uint64_t>(t.to) << 1 ^ static_cast<uint64_t>(t.after) << 2);
    mix(t.showNames | t.timeMarks << 1 | objects->env.trackButtonDown << 2 | objects->env.symbolButtonDown << 3);
    mix(static_cast<uint64_t>(objects->env.selectedLine));
    return h == kNoObjects ? kNoObjects + 1 : h;
}

void ProgramOverlay::DrawBearingTool(overlay::OverlayCanvas& c) {
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    if (!interaction || !interaction->ButtonDown("BearingBtn") || !window_) return;
    interaction::InteractionState& s = interaction->State();
    if (!s.bearingOriginSet && !ship_.known) return;
    overlay::BearingToolInputs in;
    in.originSet = s.bearingOriginSet;
    in.endFixed = s.bearingEndFixed;
    in.anchorGeo = s.anchorGeo;
    in.ownGeo = ship_.geo;
    in.cursorGeo = s.cursorGeo;
    in.secondGeo = s.secondGeo;
    in.ownScreen = ship_.screen;
    in.cursorScreen = QPoint(s.cursorPoint.x, s.cursorPoint.y);
    in.heading = ship_.displayHeading;
    // The bearing and cross-bearing panels, where the window has them.
    mainwindow::Controls& controls = window_->WindowControls();
    const auto shown = [&controls](const char* name) { return controls.Has(name) && controls.IsVisible(name); };
    if (shown("BrgPanelY")) {
        const std::optional<double> ebl = mainwindow::eblvrm::ParseEblEdit(controls.Text("edEBL"));
        const mainwindow::eblvrm::ReadoutUnits& units = window_->State().readoutUnits;
        const bool kilometres = controls.Has("btnEblNmY") && controls.Text("btnEblNmY") == "km";
        const std::optional<double> vrm =
            mainwindow::eblvrm::ParseVrmEdit(controls.Text("edVRM"), units.eblMetres, kilometres);
        in.panel = ebl && vrm;
        in.panelEbl = ebl.value_or(0);
        in.panelVrm = vrm.value_or(0);
        in.eblRelative = units.eblRelative;
    }
    if (shown("CrossPanel") && controls.Has("edCross")) {
        in.crossPanel = true;
        in.crossText = controls.Text("edCross");
        in.crossIsDistance = s.lopPointStep >= 10;
    }
    const overlay::BearingToolGeometry g = overlay::BearingToolEnds(c.view, in);
    if (g.secondSet) s.secondGeo = g.secondGeo;
    if (g.clearCrossText) controls.SetText("edCross", "");
    overlay::DrawBearingTool(c, g.origin, g.end, s.bearingOriginSet, g.centre, g.radiusNm, g.bearing);
}

weather::NavtexWindow* ProgramOverlay::NavtexWindow() {
    if (!navtexWindow_ && window_) navtexWindow_ = window_->findChild<weather::NavtexWindow*>();
    return navtexWindow_.data();
}

void ProgramOverlay::DrawNavtex(overlay::OverlayCanvas& c) {
    const std::span<shell::navtexmsgtyp> ring = context_.records.navtex;
    if (ring.empty() || !window_) return;
    weather::NavtexWindow* navtex = NavtexWindow();
    const bool visible = navtex && navtex->isVisible();
    const bool button = window_->WindowControls().Has("NavtexBtn") && window_->WindowControls().IsChecked("NavtexBtn");
    if (!overlay::NavtexMarkersShown(context_.records.settings.showNavtex != 0, button, c.measures.zoomLevel, visible))
        return;
    overlay::DrawNavtexMarkers(c, ring, visible ? navtex->list().selectedMessage() : -1);
}

overlay::TrailSettings TargetTrailSettings(const shell::SettingsRecord& settings, bool replay) {
    overlay::TrailSettings trails;
    // The past-track choice holds the list item; its length is the dot count.
    trails.dots =
        std::clamp(mainwindow::targetsettings::PastTrackAt(settings.aisTrack).length, 0, shell::kTargetHistoryPoints);
    trails.replay = replay;
    trails.trackLine = settings.aisTrackLine != 0;
    trails.int1 = settings.presMode == 1;
    return trails;
}

void ApplyTargetDisplayChoices(const shell::SettingsRecord& settings, const settingsfile::SettingsFileValues& file,
                               overlay::TargetView* view, overlay::VectorSettings* vectors) {
    view->relativeCog = file.targets.targets_show_relcrs;
    view->targetNames = file.targets.targets_show_name;
    // "Dangers" shows the CPA of dangerous targets, "All active" also of every active one.
    view->cpaDangers = settings.aisShowCpa != 0;
    view->cpaAllActive = settings.aisShowCpa != 0 && file.targets.targets_cpa_pos_all;
    view->shipOutline = settings.shipoutline != 0;
    view->int1 = settings.presMode == 1;
    view->aisTrackLine = settings.aisTrackLine != 0;
    vectors->relativeCogVectors = file.targets.targets_show_relcrs;
}

bool ProgramOverlay::OwnShipAt(GeoPoint* at) const {
    const sensors::OwnShipState& own = context_.records.ownShip;
    // The ship as the main cycle handed it to the views (the cycles', or the
    // own-ship update a test hands), else the own-ship record as it stands.
    const OwnShipView* viewShip = context_.services.ownShipView;
    if (!ownShipUpdate_ && !viewShip) {
        *at = GeoPoint{own.ownPosition.lon, own.ownPosition.lat};
        return own.ownPositionValid;
    }
    const cycles::ViewOwnShip& handed = ownShipUpdate_ ? ownShipUpdate_->ViewShip() : viewShip->ViewShip();
    *at = handed.at;
    return own.ownPositionValid && handed.show;
}

void ProgramOverlay::FillInputs() {
    const sensors::OwnShipState& own = context_.records.ownShip;
    const sensors::InputFlags& flags = context_.records.inputFlags;
    const shell::SettingsRecord& settings = context_.records.settings;
    const settingsfile::SettingsFileValues& file = context_.records.settingsFile;
    const auto timeout = [this](int slot) {
        return slot < static_cast<int>(context_.records.sensorTimeouts.size())
                   ? context_.records.sensorTimeouts[static_cast<std::size_t>(slot)]
                   : 0;
    };
    chart::view::ChartViewport& view = *context_.mainView;

    ship_.known = OwnShipAt(&ship_.geo);
    int32_t x = 0, y = 0;
    view.ToScreen(ship_.geo, &x, &y);
    ship_.screen = QPoint(x, y);
    ship_.cog = own.cog;
    ship_.sog = own.sog;
    ship_.heading = own.heading;
    ship_.headingValid = timeout(shell::kTimeoutHeading1) >= 1 || timeout(shell::kTimeoutHeading2) >= 1;
    // The hull turns as the own-ship update turns the ship: by the heading, or the course without one.
    ship_.displayHeading = ship_.headingValid ? own.heading : own.cog;
    ship_.rateOfTurn = own.rateOfTurn;
    // The own-ship check's zone while its last results hold a danger.
    ship_.lookAheadValid = context_.chartAlerts && context_.chartAlerts->Zone().Shown();
    if (ship_.lookAheadValid) {
        ship_.lookAhead = context_.chartAlerts->Zone().points;
        ship_.dangerCount = static_cast<int>(context_.chartAlerts->Zone().contourDangers);
    }
    ship_.positionInputFresh = timeout(shell::kTimeoutPosition1) >= 1 || timeout(shell::kTimeoutPosition2) >= 1;
    const double length = settings.boatLength > 0 ? settings.boatLength : 100;
    const double beam = settings.boatWidth > 0 ? settings.boatWidth : 16;
    // The hull around the conning position, the reference position the ship stands at.
    overlay::HullFromDimensions(&ship_, length, beam, settings.connBow, beam / 2 + settings.connStbd);

    shipOptions_.shipsign = settings.shipsign != 0;
    shipOptions_.shipoutline = settings.shipoutline != 0;
    shipOptions_.longHeadLine = file.mainWindow.long_heading_line;
    shipOptions_.replay = flags.replayMode;

    vectorSettings_.vectorMinutes = settings.boatVectorMinutes > 0 ? settings.boatVectorMinutes : 6;
    vectorSettings_.curvedVector = settings.curvedVector != 0;
    vectorSettings_.aisSymbolLights = file.targets.ais_symbol_lights;
    vectorSettings_.rateOfTurn = own.rateOfTurn;
    vectorSettings_.ownHeading = own.heading;
    vectorSettings_.ownSpeed = own.sog;

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    trackInputs_.ownGeo = ship_.geo;
    trackInputs_.ownScreen = ship_.screen;
    trackInputs_.cog = own.cog;
    trackInputs_.sog = own.sog;
    trackInputs_.positionValid = flags.positionValid && ship_.known;
    trackInputs_.clock = static_cast<int32_t>(now);
    trackInputs_.minute = local.tm_hour * 60 + local.tm_min;
    trackInputs_.trackButton = settings.trackBtnDown != 0;
    trackInputs_.replay = flags.replayMode;
    trackInputs_.increasePrecision = file.program.increase_track_precision;

    targetView_.ownGeo = ship_.geo;
    targetView_.ownScreen = ship_.screen;
    targetView_.ownCog = own.cog;
    targetView_.ownSog = own.sog;
    targetView_.replay = flags.replayMode;
    targetView_.aisSymbolLights = file.targets.ais_symbol_lights;
    ApplyTargetDisplayChoices(settings, file, &targetView_, &vectorSettings_);
    // The target dialog's selection: brackets and the graphic CPA.
    if (const TargetControl* targets = context_.targets) {
        targetView_.dialogVisible = targets->DialogVisible();
        targetView_.dialogCpa = targets->DialogCpa();
        targetView_.selectedTarget = targets->dialog().selectedTarget;
        targetView_.associatedTarget = targets->dialog().associatedTarget;
    }
    noMotionData_ = !flags.replayMode && timeout(shell::kTimeoutCogSog1) < 1 && timeout(shell::kTimeoutCogSog2) < 1 &&
                    timeout(shell::kTimeoutHeading1) < 1 && timeout(shell::kTimeoutHeading2) < 1;

    state_.startupComplete = flags.startupCompleted;
    state_.displayScale = static_cast<int>(view.Scale());
    state_.replayActive = flags.replayMode;
    state_.trackHoldSeconds = 0;
    state_.positionValid = flags.positionValid;
    state_.ownShipScreen = ship_.screen;

    // The leg route monitoring is on gets its wheel-over line.
    const MonitoredRoute* monitor = context_.services.routeMonitoring;
    overlay::RouteLegSettings& legs = legs_.settings;
    legs.monitoring = monitor && monitor->state().monitoring;
    legs.fromWaypoint = legs.monitoring ? monitor->state().fromWaypoint : -1;
    // The setting route monitoring works with (the autopilot's in track mode).
    legs.wheelOverDistance = settings.wolDist;
    legs.wheelOverTime = -1;
    legs.showLanes = !context_.routePlanning || context_.routePlanning->EditorState().showLanes;
    if (legs.monitoring && monitor->results().hoursToWheelOver >= 0) {
        const std::time_t at = now + static_cast<std::time_t>(monitor->results().hoursToWheelOver * 3600);
        std::tm wo{};
        localtime_r(&at, &wo);
        legs.wheelOverTime = wo.tm_hour * 100 + wo.tm_min;
    }
    legs_.ownShip = ship_.geo;
}

namespace {

uint32_t ColorRef(const QColor& colour) {
    return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8 |
           static_cast<uint32_t>(colour.blue()) << 16;
}

}  // namespace

// The graticule while the display settings' lat/long grid is on (never over
// the base display, only north up), and the scale bar always.
void ProgramOverlay::DrawGrid(overlay::OverlayCanvas& c) {
    chart::view::MapView* view = context_.mainView;
    if (!view || &c.view != static_cast<chart::view::ChartViewport*>(view)) return;
    chart::view::MapGridInputs in;
    if (context_.display) in.gridLines = context_.display->Configs().Current().GetBool(display::cfg::kGridLines);
    if (window_) {
        const mainwindow::Controls& controls = window_->WindowControls();
        in.baseDisplaySelected = controls.Has("rbBase") && controls.IsChecked("rbBase");
        in.displayMode = controls.Has("DispMode") ? controls.Value("DispMode") : 0;
    }
    in.chartArea = chart::view::ClientRect{0, 0, c.measures.Width() - 1, c.measures.Height() - 1};
    if (!view->ScreenRectToGeo(&in.chartArea, &in.chartAreaGeo)) in.gridLines = false;
    const overlay::OverlayColours& colours = c.colours;
    in.gridColour = ColorRef(colours.Of(overlay::Token::CHGRD));
    in.smallSegment = ColorRef(colours.Of(overlay::Token::SCLBR));
    in.largeSegment = ColorRef(colours.Of(overlay::Token::SCLBR));
    in.smallFrame = ColorRef(colours.Of(overlay::Token::CHWHT));
    in.labelColour = ColorRef(colours.Of(overlay::Token::CHBLK));
    in.windowColour = colours.Of(overlay::Token::CHWHT);
    view->SetOverlayFontScale(static_cast<float>(c.measures.textScale));
    QFont font = c.p.font();
    font.setFamily(QStringLiteral("Arial Narrow"));
    font.setPixelSize(std::max(1, c.measures.OverlayPointSize()));
    c.p.save();
    c.p.setFont(font);
    chart::view::DrawMapGrid(in, view, c.p);
    c.p.restore();
    c.dirty.Add(0, 0, c.measures.Width(), c.measures.Height());
}

// The AIS and radar target buttons as the window shows them; without the
// interaction (no window yet) every kind of target is drawn.
bool ProgramOverlay::TargetShownNow(int slot, bool ignoreHorizontal) const {
    const overlay::TargetButtons buttons = TargetButtonsDown();
    return TargetShown(context_, slot, ignoreHorizontal, {buttons.arpa1, buttons.arpa2});
}

overlay::TargetButtons ProgramOverlay::TargetButtonsDown() const {
    overlay::TargetButtons buttons;
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    if (!interaction) return buttons;
    buttons.ais = interaction->ButtonDown("AisBtn");
    buttons.arpa1 = interaction->ButtonDown("Arpa1Btn");
    buttons.arpa2 = interaction->ButtonDown("Arpa2Btn");
    return buttons;
}

const interaction::InteractionState* ProgramOverlay::EditState() const {
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    return interaction ? &interaction->State() : nullptr;
}

overlay::ChartLayerKey ProgramOverlay::RouteLayerKey(const overlay::OverlayCanvas& c) const {
    overlay::ChartLayerKey key;
    overlay::KeyFromView(c.view, key);
    if (context_.mainView) key.pictures = context_.mainView->Renderer().SwapCount();
    key.width = c.measures.Width();
    key.height = c.measures.Height();
    key.zoomLevel = c.measures.zoomLevel;
    key.scheme = context_.records.settings.colourScheme;
    const shell::R_typ& primary = context_.records.primaryRoute;
    const shell::R_typ& secondary = context_.records.secondaryRoute;
    // A route being drawn counts without its last waypoint, whose turn follows the cursor.
    const interaction::InteractionState* edit = EditState();
    // While a waypoint is dragged, what the drag changes is the editing layers' alone.
    const auto fingerprint = [edit](const shell::R_typ& r, uint64_t seed) {
        if (!edit) return overlay::RouteFingerprint(r, seed);
        int from = -1, to = -2;
        interaction::DraggedWaypoints(*edit, r, &from, &to);
        return overlay::RouteFingerprint(r, seed, interaction::ChartLayerWaypoints(*edit, r), from, to);
    };
    key.routes = primary.count < 2 && secondary.count < 2
                     ? kNoRoutes
                     : fingerprint(primary, fingerprint(secondary, overlay::kFingerprintSeed));
    // The legs the editing layers draw are left out of the layer.
    if (edit && key.routes != kNoRoutes) key.routes = (key.routes ^ interaction::EditedLegsSignature(*edit)) | 1;
    const overlay::RouteLegSettings& legs = legs_.settings;
    key.objects = ObjectsFingerprint();
    key.monitoring = legs.monitoring;
    key.monitoredLeg = legs.fromWaypoint;
    key.wheelOverTime = legs.wheelOverTime;
    key.wheelOverDistance = legs.wheelOverDistance;
    return key;
}

void ProgramOverlay::Paint(QPainter& widgetPainter) {
    const bool cyclic = cyclicPending_;
    cyclicPending_ = false;
    if (!context_.mainView || !window_) return;
    chart::view::MapView& view = *context_.mainView;
    const QSize size = window_->ChartArea().size();
    if (size.isEmpty()) return;
    overlay::DisplayMeasures m;
    m.mapRect = QRect(QPoint(0, 0), size);
    m.chartRotation = DrawnRotation(view);
    m.pixelsPerMetre = view.PixelsPerMetre() > 0 ? view.PixelsPerMetre() : 3937;
    m.pixelsPerNm = PixelsPerNm(view, size.width(), size.height());
    m.zoomLevel = window_->State().zoomIndex;
    if (m.pixelsPerNm <= 0) return;
    lastMeasures_ = m;
    const int scheme = context_.records.settings.colourScheme;
    const overlay::OverlayColours colours = OverlayColoursOf(scheme);
    // On a fingerprint the pass paints straight on it: a picture composed
    // first would count as new at every pass. On a picture (the chart
    // overlay keeps the layers' one) it paints straight as well: composed
    // first, it would only be copied over.
    const QPaintDevice* device = widgetPainter.device();
    const bool fingerprint = chart::view::FrameFingerprint::Records(widgetPainter);
    const bool straight = fingerprint || (device && device->devType() == QInternal::Image);
    if (!straight) {
        if (work_.size() != size) work_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        work_.fill(Qt::transparent);
    }
    // The pass's edge: a failing layer ends this pass only; the next one runs again.
    try {
        FillInputs();
        if (straight) {
            widgetPainter.setFont(QFont());
            pass_.Paint(widgetPainter, view, m, colours, state_, cyclic, nullptr, nullptr, nullptr);
            return;
        }
        QPainter painter(&work_);
        pass_.Paint(painter, view, m, colours, state_, cyclic, nullptr, nullptr, nullptr);
    } catch (...) {
        const win::CaughtFailure failure = win::CurrentFailure();
        if (failures_.Add(failure.kind))
            syslog(LOG_ERR, "overlay pass failed (%s): %s", win::FailureKindName(failure.kind), failure.what.c_str());
        return;
    }
    widgetPainter.drawImage(0, 0, work_);
}

}  // namespace pelvo3
