#include "interaction/edit_commands.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "interaction/route_loading.h"
#include "platform/win/ini_file.h"
#include "platform/win/path_inside.h"
#include "shell/geometry/route_geometry.h"
#include "userobjects/info_text.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"
#include "userobjects/route_files.h"
#include "userobjects/store_geo.h"
#include "userobjects/waypoint_record.h"

namespace interaction {

using userobjects::ObjectRecord;
using userobjects::PointRecord;

namespace {

std::string RouteName(const shell::R_typ& r) { return std::string(r.name, strnlen(r.name, sizeof r.name)); }

}  // namespace

EditCommands::EditCommands(InteractionState& state, userobjects::TDbObj& store, chart::view::ChartViewport& view,
                           ChartHost& host, RouteSlots routeSlots)
    : s_(state), store_(store), view_(view), host_(host), slots_(routeSlots) {}

int64_t EditCommands::Now() const {
    const int64_t now = host_.Now();
    return now != 0 ? now : store_.Now();
}

bool EditCommands::Reload(shell::R_typ& route, bool forward) {
    const int mode = route.mode;
    const bool ok = LoadStoredRoute(store_, route, route.routeId, forward, &view_);
    route.mode = mode;
    return ok;
}

// ---- routes ----

void EditCommands::RtDrawExecute(bool sender) {
    shell::R_typ& r = Active();
    if (sender && r.mode == kRouteDrawing) return RtOkExecute(sender);
    if (!MayEndMonitoring()) return;
    s_.editActive = true;
    host_.SetDown("AutoBtn", false);
    s_.deleteMode = 0;
    s_.selectMode = 0;
    s_.pointCount = 0;
    s_.movingPoint = s_.insertLeg = s_.turnDragIndex = s_.laneDragIndex = -1;
    ResetRoute(r);
    r.mode = kRouteDrawing;
    r.loadPending = 0;
    r.appendMode = 0;
    if (IsPrimary()) s_.fromWaypoint = 0;
    s_.routeForward = true;
    s_.redrawRequested = true;
    host_.SetDown("btnDrawRt", true);
    host_.SetDown("BearingBtn", false);
}

void EditCommands::RtDrawPlusExecute(bool sender) {
    shell::R_typ& r = Active();
    if (sender && r.mode == kRouteDrawing) return RtOkExecute(sender);
    if (r.routeId == 0 || r.count < 1) return;
    if (userobjects::SaveRouteSnapshot(store_, r, "continue draw") && snapshotSaved) snapshotSaved();
    s_.editActive = true;
    host_.SetDown("AutoBtn", false);
    host_.SetDown("btnDrawPlusRt", true);
    s_.etaCheckFrom = s_.etaCheckTo = -1;
    r.mode = kRouteDrawing;
    Reload(r, s_.routeForward);
    s_.pointCount = r.count;
    const shell::WP_typ& last = r.wp[std::max(0, r.count - 1)];
    s_.anchorGeo = GeoPoint{last.lon, last.lat};
    view_.SetCentre(s_.anchorGeo);
    int32_t x = 0, y = 0;
    if (view_.ToScreen(s_.anchorGeo, &x, &y)) s_.anchorScreen = ScreenPoint{x, y};
    s_.redrawRequested = true;
    host_.SetShown("RoutePanel", true);
}

void EditCommands::RtEditExecute(bool sender) {
    shell::R_typ& r = Active();
    if (sender && r.mode == kRouteEditing) return RtOkExecute(sender);
    if (r.routeId == 0) return;
    if (userobjects::SaveRouteSnapshot(store_, r, "edit") && snapshotSaved) snapshotSaved();
    if (IsPrimary() && s_.monitoringActive && host_.AutopilotTrackMode()) {
        // The autopilot steers along the primary route: it is never changed
        // in place. The change works on a copy in route 2 until OK.
        s_.routeEditOnCopy = true;
        *slots_.secondary = *slots_.primary;
        Rt2Execute();
    }
    host_.SetDown("btnApTrack", false);
    return EditActiveRoute();
}

void EditCommands::EditActiveRoute() {
    shell::R_typ& r = Active();
    s_.editActive = true;
    r.mode = kRouteEditing;
    s_.movingPoint = s_.insertLeg = s_.turnDragIndex = s_.laneDragIndex = -1;
    if (r.routeId != shell::geometry::kExternalRouteId) Reload(r, s_.routeForward);
    s_.pointCount = r.count;
    host_.SetDown("btnChangeRt", true);
    host_.RefreshRouteTable();
    s_.redrawRequested = true;
}

// What follows the mouse when the edit ends is put down where it shows:
// the route reloaded from the store keeps what the mariner saw.
void EditCommands::KeepWhatFollowsTheMouse() {
    const shell::R_typ* r = s_.editedRoute;
    if (!r || r->mode != kRouteEditing || r->routeId == shell::geometry::kExternalRouteId) return;
    if (s_.turnDragIndex >= 0) {
        if (s_.turnDragIndex < r->count - 1) StoreWaypointValue(store_, s_, s_.turnDragIndex, WaypointValue::kTurnRadius);
    } else if (s_.laneDragIndex >= 0) {
        if (s_.laneDragIndex < r->count - 1) StoreWaypointValue(store_, s_, s_.laneDragIndex, WaypointValue::kLaneWidth);
    } else if (s_.movingPoint >= 1 && s_.lineEditMode != 3) {
        // Put down as a click puts it down: the index lines beside it go.
        if (StoreWaypointValue(store_, s_, s_.movingPoint - 1, WaypointValue::kPosition))
            DeleteIndexLinesAround(store_, r->routeId, s_.movingPoint - 1);
    }
}

void EditCommands::RtOkExecute(bool sender) {
    KeepWhatFollowsTheMouse();
    if (s_.routeEditOnCopy) {
        s_.routeEditOnCopy = false;
        shell::R_typ& copy = *slots_.secondary;
        shell::geometry::RouteFlagOpenWaypoint(&copy);
        if (copy.hasOpenWaypoint) {
            host_.Message("Route", "A waypoint of the changed route stops without a delay: the change stays in route 2.");
        } else {
            *slots_.primary = copy;
            ResetRoute(copy);
            Rt1Execute();
        }
    }
    shell::R_typ& r = Active();
    host_.SetShown("RoutePanel", false);
    s_.redrawRequested = true;
    if (s_.editActive) {
        s_.editActive = false;
        host_.SetDown("btnDelRt", false);
        if (host_.IsDown("btnDrawPlusRt") || host_.IsDown("btnRtIndex")) {
            ObjectRecord rec;
            if (r.routeId != 0 && store_.ReadObject(userobjects::kRoute, r.routeId, &rec) == 0) {
                rec.time = static_cast<int32_t>(Now());
                if (host_.IsDown("btnDrawPlusRt")) rec.valueA = rec.valueB = 0;
                store_.RewriteObject(rec);
            }
        }
        for (const char* b : {"btnDrawPlusRt", "btnDrawRt", "btnChangeRt", "btnRtIndex"}) host_.SetDown(b, false);
        s_.selectMode = 0;
        if (s_.deleteMode == 2) s_.deleteMode = 0;
        r.loadPending = 0;
        r.modified = 1;
    } else {
        // The bar and its button agree: a loaded route stays loaded, and the
        // button shows the bar again.
        host_.SetShown("RouteBar", false);
        host_.SetDown("RouteBtn", false);
    }
    const int mode = r.mode;
    if (mode == kRouteDrawing && r.routeId != 0) {
        // The flag bytes of the stored points follow the waypoints.
        for (const PointRecord& p : store_.Points(r.routeId)) {
            if (p.number < 1 || p.number > r.count) continue;
            const shell::WP_typ& wp = r.wp[StoredPointNumber(s_, 0) == 1 ? p.number - 1 : r.count - p.number];
            if (p.depthScale != wp.legFlags) {
                PointRecord q = p;
                q.depthScale = wp.legFlags;
                store_.SavePoint(q);
            }
        }
    }
    if (mode == kRouteEditing) {
        if (r.routeId == shell::geometry::kExternalRouteId) {
            r.mode = kRouteLoaded;
            r.recompute = 1;
            s_.pointCount = 0;
            return;
        }
        ObjectRecord rec;
        if (store_.ReadObject(userobjects::kRoute, r.routeId, &rec) == 0) {
            rec.valueB = static_cast<uint16_t>(r.count);
            rec.valueA = 0;
            rec.time = static_cast<int32_t>(Now());
            store_.RewriteObject(rec);
        }
        r.recompute = 1;
    }
    if (mode == kRouteDrawing || mode == kRouteEditing) {
        r.routeLength = 0;
        const int points = mode == kRouteDrawing ? s_.pointCount : r.count;
        if (points < 2) {
            if (r.routeId != 0) store_.DeleteObject(userobjects::kRoute, r.routeId);
            ResetRoute(r);
        } else {
            r.recompute = 1;
            r.mode = kRouteLoaded;
            Reload(r, s_.routeForward);
            r.mode = kRouteLoaded;
            host_.StartRouteCheck();
        }
    }
    s_.pointCount = 0;
    s_.movingPoint = s_.insertLeg = s_.turnDragIndex = s_.laneDragIndex = -1;
    s_.indexLineMode = 0;
    (void)sender;
}

void EditCommands::DeleteRoutingFiles(const std::string& requestName) {
    // The name comes from stored text: only files inside the routing folder
    // are ever deleted, whatever the name holds.
    if (requestName.empty()) return;
    const std::filesystem::path folder = store_.settings().programFolder / "Routing";
    for (const char* ext : {".req", ".rsp"}) {
        const std::filesystem::path file = folder / (requestName + ext);
        if (file.filename() != std::filesystem::path(requestName + ext)) continue;
        if (!win::LiesInside(folder, file)) continue;
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
}

void EditCommands::RtDelExecute(bool sender) {
    shell::R_typ& r = Active();
    s_.editActive = true;
    if (r.routeId != 0) {
        const std::string question = auxText ? auxText(9) : std::string();
        if (host_.AskYesNo(RouteName(r), question)) {
            if (userobjects::SaveRouteSnapshot(store_, r, "delete") && snapshotSaved) snapshotSaved();
            std::string from, weatherRouting, tag, owner, to;
            if (r.routeId != shell::geometry::kExternalRouteId &&
                store_.ReadObjectInfo(r.routeId, &from, &weatherRouting, &tag, &owner, &to))
                DeleteRoutingFiles(weatherRouting);
            if (r.routeId != shell::geometry::kExternalRouteId) store_.DeleteObject(userobjects::kRoute, r.routeId);
            ResetRoute(r);
            s_.pointCount = 0;
            s_.redrawRequested = true;
        }
        host_.SetDown("btnDelRt", false);
        s_.deleteMode = 0;
        s_.editActive = false;
        return;
    }
    // No route in the slot: the next route picked on the chart is loaded for deleting.
    s_.deleteMode = 2;
    s_.selectMode = 2;
    (void)sender;
}

void EditCommands::RtSelectExecute(bool sender) {
    shell::R_typ& r = Active();
    if (!MayEndMonitoring()) return;
    if (s_.selectMode == 2) {
        s_.selectMode = 0;
        s_.editActive = false;
        return;
    }
    s_.editActive = true;
    s_.savedRouteId = r.routeId;
    ResetRoute(r);
    s_.routeForward = true;
    s_.selectMode = 2;
    s_.redrawRequested = true;
    (void)sender;
}

void EditCommands::btnRtBackExecute() {
    shell::R_typ& r = Active();
    if (r.routeId == 0 || !MayEndMonitoring()) return;
    s_.routeForward = !s_.routeForward;
    r.mode = kRouteLoaded;
    Reload(r, s_.routeForward);
    r.recompute = 1;
    s_.redrawRequested = true;
}

void EditCommands::btnRtUndoClick() {
    const std::filesystem::path folder = store_.settings().programFolder / "Data";
    const std::filesystem::path idFile = folder / "RouteSnapshot.id", lstFile = folder / "RouteSnapshot.lst";
    std::error_code ec;
    if (!std::filesystem::exists(idFile, ec) || !std::filesystem::exists(lstFile, ec)) {
        host_.Message("Kestra", "No route snapshots have been made yet, there is nothing to undo.");
        return;
    }
    win::IniFile ini(idFile.string());
    const int32_t id = ini.ReadInteger("RouteSnapshot", "route_num", 0);
    const std::string name = ini.ReadString("RouteSnapshot", "route_name", "");
    const std::string operation = ini.ReadString("RouteSnapshot", "route_operation", "");
    if (id == 0) return;
    char text[256];
    if (!name.empty()) {
        std::snprintf(text, sizeof text, "Undo %s operation on the route '%s'?\nThe restored route will be selected.",
                      operation.c_str(), name.c_str());
    } else {
        std::snprintf(text, sizeof text,
                      "Undo %s operation on the route with id '%d'?\nThe restored route will be selected.",
                      operation.c_str(), id);
    }
    if (!host_.AskYesNo("Undo route operation?", text)) return;
    if (!MayEndMonitoring()) return;

    // The snapshot goes in first, beside what is stored; only when it is in
    // is the route it replaces deleted.
    auto scratch = std::make_unique<shell::R_typ>();
    userobjects::CopyResult result;
    try {
        userobjects::CopyOptions options;
        options.routes = true;
        options.singleRoute = true;
        userobjects::CopyContext context;
        context.file = lstFile;
        context.activeRoute = scratch.get();
        context.showMessages = false;
        result = userobjects::CopyUserObjects(store_, options, context);
    } catch (const std::exception&) { result = {}; }
    if (result.importedRouteId == 0) {
        host_.Message("Undo route operation?",
                      "The route could not be restored from its snapshot; the current route is kept.");
        return;
    }
    if (result.importedRouteId != id) store_.DeleteObject(userobjects::kRoute, id);
    shell::R_typ& r = Active();
    ResetRoute(r);
    r.routeId = result.importedRouteId;
    s_.routeForward = true;
    r.mode = kRouteLoaded;
    Reload(r, true);
    r.mode = kRouteLoaded;
    r.recompute = 1;
    s_.redrawRequested = true;
    ini.WriteBool("RouteSnapshot", "route_restored", true);
    ini.UpdateFile();
    if (snapshotUsed) snapshotUsed();
}

void EditCommands::btnRtIndexExecute(bool sender) {
    // Released by the click: the edit ends.
    if (sender && !host_.IsDown("btnRtIndex")) {
        host_.SetDown("btnRtIndex", true);
        return RtOkExecute(sender);
    }
    shell::R_typ& r = Active();
    if (r.routeId == 0) return host_.SetDown("btnRtIndex", false);
    if (userobjects::SaveRouteSnapshot(store_, r, "parallel index line edit") && snapshotSaved) snapshotSaved();
    s_.editActive = true;
    host_.SetDown("btnRtIndex", true);
    host_.SetDown("BearingBtn", false);
    for (const char* panel : {"edCross", "CrossPanel", "EtaPanel", "CpaPanel", "pnBrgHint"}) host_.SetShown(panel, false);
    s_.redrawRequested = true;
}

void EditCommands::SelectSlot(int slot) {
    host_.SetShown("WpDlg", false);
    *slots_.active = slot == 1 ? slots_.primary : slots_.secondary;
    s_.editedRoute = *slots_.active;
    host_.SetDown("btnR1", slot == 1);
    host_.SetDown("btnR2", slot == 2);
    host_.SetShown("DangerResults", false);
    s_.redrawRequested = true;
    if (slotSelected) slotSelected(slot);
}

void EditCommands::Rt1Execute() { SelectSlot(1); }
void EditCommands::Rt2Execute() { SelectSlot(2); }

void EditCommands::RtSwapExecute() {
    host_.SetShown("WpDlg", false);
    // The copy of the steered route must go back to route 1 before the routes can change places.
    if (s_.routeEditOnCopy) return host_.Message("Route", "Finish the change of the route first.");
    // The end of monitoring is asked under the monitored route's name.
    if (s_.monitoringActive && !host_.AskYesNo(RouteName(*slots_.primary), auxText ? auxText(17) : std::string()))
        return;
    host_.SetShown("DangerResults", false);
    if (!IsPrimary()) Rt1Execute();
    if (exchangeRoutes) {
        exchangeRoutes();
    } else {
        auto held = std::make_unique<shell::R_typ>(std::move(*slots_.primary));
        *slots_.primary = std::move(*slots_.secondary);
        *slots_.secondary = std::move(*held);
    }
    host_.SetShown("WpPanel", false);
    s_.redrawRequested = true;
    s_.monitoringActive = false;
    if (routesSwapped) routesSwapped();
}

void EditCommands::RtAddExecute(bool sender) {
    shell::R_typ& r = Active();
    if (sender && host_.IsDown("btnAddRt") && s_.selectMode == 2 && s_.routeToExtend != 0) return RtOkExecute(sender);
    if (r.routeId == 0 || r.count < 1) return;
    s_.editActive = true;
    s_.routeToExtend = r.routeId;
    r.routeId = 0;
    r.mode = kRouteEmpty;
    r.loadPending = 1;
    s_.selectMode = 2;
    s_.savedRouteId = s_.routeToExtend;
    host_.SetDown("btnAddRt", true);
    s_.redrawRequested = true;
}

int32_t EditCommands::RtCopyExecute() {
    shell::R_typ& r = Active();
    const auto release = [this] { host_.SetDown("btnCopyRt", false); };
    if (!host_.AskYesNo("???", auxText ? auxText(13) : std::string())) return release(), 0;
    const int count = std::min(r.count, shell::kRouteMaxWaypoints);
    if (count < 1) return release(), 0;

    ObjectRecord rec;
    rec.type = userobjects::kRoute;
    rec.id = store_.NewObjectId(userobjects::kRoute);
    rec.lat1 = userobjects::ToStoreUnitsRounded(r.wp[0].lat);
    rec.lon1 = userobjects::ToStoreUnitsRounded(r.wp[0].lon);
    rec.time = static_cast<int32_t>(Now());
    const bool sync = routeSyncActive && routeSyncActive();
    rec.style = static_cast<int16_t>(sync ? 27 : 2);
    if (sync && store_.armSyncCountdown) store_.armSyncCountdown(30);
    // The copy is stored whole or not at all, also when the program is killed on the way.
    userobjects::ObjectSave save(store_, rec.id);
    // A taken first position moves the new route one longitude unit on per collision.
    if (const int rc = store_.AddObject(&rec); rc != 0) {
        save.Undo();
        host_.Message("Route", "The copy of the route could not be stored (error " + std::to_string(rc) + ").");
        return release(), 0;
    }
    const int32_t id = rec.id;

    // Great-circle legs are stored by their end waypoints; the waypoints the
    // loader put between them are left out. A route loaded in reverse has
    // its leg values one waypoint back: the sections are paired again.
    std::vector<int> numberOfSlot(static_cast<std::size_t>(count), 0);
    bool inSection = false;
    int number = 0;
    for (int i = 0; i < count; ++i) {
        shell::WP_typ& wp = r.wp[i];
        bool leftOut = false;
        if (s_.routeForward) {
            leftOut = wp.legMode == 2;
        } else if (!inSection) {
            if (wp.legMode != 0) {
                inSection = true;
                if (wp.legMode == 2) wp.legMode = 1;
            }
        } else {
            if (wp.legMode == 1) {
                wp.legMode = 2;
                inSection = false;
            }
            leftOut = wp.legMode == 2;
        }
        if (leftOut) continue;
        numberOfSlot[static_cast<std::size_t>(i)] = ++number;
        const PointRecord p = userobjects::WaypointPointRecord(r, wp, id, number, rec.time);
        store_.SavePoint(p);
        PointRecord check;
        if (store_.ReadPoint(id, p.number, &check) != 0) {
            // A half-written copy is no route: it goes again.
            save.Undo();
            host_.Message("Route", "Waypoint " + std::to_string(number) + " of the copy could not be stored.");
            return release(), 0;
        }
        // The first text carries the route's header texts before the note.
        std::string text = wp.name;
        if (number == 1) {
            userobjects::RouteInfoTags tags;
            tags.from = r.from;
            tags.to = r.to;
            tags.owner = r.owner;
            tags.tags = r.tags;
            text = userobjects::RouteTagLines(tags) + text;
        }
        if (!text.empty()) store_.WriteInfo(id, number, text.substr(0, userobjects::kInfoTextMax));
    }
    CopyRouteLinkedRecords(r, id, numberOfSlot);
    if (const int rc = save.Commit(); rc != 0) {
        host_.Message("Route", "The copy of the route could not be stored (error " + std::to_string(rc) + ").");
        return release(), 0;
    }

    ObjectRecord stored;
    if (store_.ReadObject(userobjects::kRoute, id, &stored) == 0) host_.ShowObjectQuery(stored);
    r.routeId = id;
    s_.routeForward = true;
    release();
    return id;
}

void EditCommands::CopyRouteLinkedRecords(const shell::R_typ& r, int32_t newId, const std::vector<int>& numberOfSlot) {
    std::vector<ObjectRecord> copies;
    store_.ForEachObject(userobjects::kRouteLinked, [&](const ObjectRecord& linked) {
        const int32_t owner = linked.time;
        bool belongs = owner != 0 && owner == r.routeId;
        int reversed = 0;
        // A drawn route's waypoints carry no owner yet: they are the route's own.
        const auto ownedBy = [&](const shell::WP_typ& wp) { return wp.dbId == owner || (wp.dbId == 0 && owner == r.routeId); };
        for (std::size_t i = 0; i < numberOfSlot.size(); ++i) {
            const shell::WP_typ& wp = r.wp[i];
            if (!ownedBy(wp)) continue;
            if (r.appendMode) belongs = true;
            if (wp.dbId != 0 && wp.forward == 0) reversed = 1;  // loaded in reverse
            break;
        }
        if (!belongs) return true;
        const int wanted = linked.style + reversed;
        for (std::size_t i = 0; i < numberOfSlot.size(); ++i) {
            const shell::WP_typ& wp = r.wp[i];
            if (!ownedBy(wp) || wp.number != wanted) continue;
            // The record names the waypoint by its number in the new route.
            if (numberOfSlot[i] == 0) break;
            ObjectRecord copy = linked;
            copy.style = static_cast<int16_t>(numberOfSlot[i]);
            copy.time = newId;
            copies.push_back(copy);
            break;
        }
        return true;
    });
    for (ObjectRecord& copy : copies) {
        copy.id = store_.NewObjectId(userobjects::kSymbol);
        store_.AddObject(&copy);
    }
}

// ---- symbols ----

void EditCommands::sy_drawExecute() {
    s_.editActive = true;
    s_.symbolPlaceMode = true;
    s_.symbolMoveMode = false;
    s_.deleteMode = 0;
}

void EditCommands::sy_editExecute() {
    s_.editActive = true;
    s_.symbolMoveMode = true;
    s_.symbolPlaceMode = false;
    s_.deleteMode = 0;
    s_.heldSymbolId = 0;
}

void EditCommands::sy_delExecute() {
    s_.editActive = true;
    s_.symbolPlaceMode = s_.symbolMoveMode = false;
    s_.deleteMode = 5;
    s_.redrawRequested = true;
}

void EditCommands::SyOkExecute() {
    host_.SetDown("btnSyOk", false);
    if (s_.editActive) {
        s_.editActive = false;
        s_.symbolPlaceMode = s_.symbolMoveMode = false;
        s_.deleteMode = 0;
        s_.heldSymbolId = 0;
        s_.redrawRequested = true;
        return;
    }
    host_.SetShown("SymbBar", false);
    host_.SetShown("SymbSelection", false);
    host_.SetDown("SymbSelBtn", false);
    host_.SetShown("RoutePanel", false);
    s_.redrawRequested = true;
}

// ---- lines ----

void EditCommands::LiDrawExecute() {
    s_.editActive = true;
    s_.deleteMode = 0;
    s_.pointCount = 0;
    s_.lineEditMode = 2;
    s_.editedObjectId = 0;
    s_.linePoints.clear();
}

void EditCommands::LiEditExecute() {
    s_.editActive = true;
    s_.deleteMode = 0;
    s_.lineEditMode = 3;
    s_.selectMode = 3;
    s_.movingPoint = -1;
}

void EditCommands::LiDdelExecute() {
    s_.editActive = true;
    s_.deleteMode = 3;
    s_.lineEditMode = 0;
}

void EditCommands::LiOkExecute() {
    if (s_.lineEditMode == 3 && s_.lineType < 2 && s_.deleteMode == 0 && s_.editedObjectId != 0) {
        ObjectRecord rec;
        if (store_.ReadObject(userobjects::kLine, s_.editedObjectId, &rec) == 0) {
            rec.style = static_cast<int16_t>(s_.lineColour + (rec.style >= 11 ? 10 : 0));
            rec.valueA = 0;
            rec.time = static_cast<int32_t>(Now());
            store_.RewriteObject(rec);
        }
    }
    if (s_.lineEditMode == 2 && s_.editedObjectId != 0) {
        if (s_.pointCount == 1) {
            // A line of one point is no line.
            store_.DeleteObject(userobjects::kLine, s_.editedObjectId);
        }
    }
    host_.SetDown("btnLiOk", false);
    host_.SetDown("btnLiList", false);
    host_.SetShown("LineList", false);
    if (s_.editActive) {
        s_.editActive = false;
        s_.deleteMode = 0;
        s_.selectMode = 0;
        s_.editedObjectId = 0;
        s_.pointCount = 0;
        s_.movingPoint = -1;
        if (s_.lineEditMode > 1) {
            s_.lineEditMode = 0;
            s_.redrawRequested = true;
        }
        s_.linePoints.clear();
    } else {
        host_.SetShown("LineBar", false);
        s_.redrawRequested = true;
    }
    host_.SetShown("CrossPanel", false);
    host_.SetShown("RoutePanel", false);
}

}  // namespace interaction
