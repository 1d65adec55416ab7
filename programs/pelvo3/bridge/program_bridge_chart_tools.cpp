// The bridge tools on the chart: the EP symbols, the bearing tool and lines, their drawing and their clicks.
#include "programs/pelvo3/bridge/program_bridge.h"

#include "overlay/chart_layer_drawings.h"
#include "shell/text/ship_time.h"

#include <QPainter>

#include <cmath>

#include <syslog.h>

#include "bridge/chart_drawing.h"
#include "bridge/sprintf.h"
#include "bridge/ui/bearing_list_window.h"
#include "bridge/ui/calculator_window.h"
#include "bridge/ui/conning_window.h"
#include "bridge/ui/symbol_name_dialog.h"
#include "chart/view/map_view.h"
#include "mainwindow/main_window.h"
#include "platform/win/ole_date.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "sensors/own_ship.h"
#include "shell/globals.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "mainwindow/chart_overlay.h"
#include "shell/settingsfile/settings_file_values.h"

namespace pelvo3 {

namespace {

constexpr int kEpSymbol = 54, kEpSymbolColour = 4;  // the user-object symbol of an estimated position
constexpr int kEpPickPixels = 10;   // how near a click must be to pick an EP symbol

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

}  // namespace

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
    if (BearingTool* tool = context_.services.bearingTool) tool->StartBearingLine(at, x, y);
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

}  // namespace pelvo3
