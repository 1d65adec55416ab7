#include "chart/view/map_view_danger_checks.h"

#include <algorithm>
#include <exception>
#include <cstdio>
#include <set>

#include "chart/manager/danger_geometry.h"
#include "chart/view/colorref.h"

namespace chart::view {

namespace {

QColor FromColorRef(uint32_t c, const QColor& fallback) { return c == 0 ? fallback : ColorRefColour(c); }

}  // namespace

MapViewDangerChecks::MapViewDangerChecks(MapView& view, chart::dangers::OwnShipDangerData* shared)
    : view_(view), shared_(shared ? shared : &chart::dangers::MapAGNDData()), ownShip_(*this, shared_), route_(*this) {}

MapViewDangerChecks::~MapViewDangerChecks() {
    ownShip_.StopWorker();
    route_.StopWorker();
}

chartkernel::HRESULT MapViewDangerChecks::Init(const chart::dangers::SafetyKernelMaker& maker) {
    const chartkernel::HRESULT own = ownShip_.Init(maker);
    const chartkernel::HRESULT route = route_.Init(maker);
    return own < 0 ? own : route;
}

int32_t MapViewDangerChecks::SetOwnShip(int32_t lon, int32_t lat, double course, double speed, uint8_t chartSelection,
                                        double turn) {
    const int32_t result = view_.Dangers().SetOwnShip(lon, lat, course, speed, chartSelection, turn);
    if (result == 0) {
        chart::dangers::OwnShipBlock ship;
        ship.set = true;
        ship.position = GeoPoint{lon, lat};
        ship.course = course;
        ship.speed = speed;
        ownShip_.SetOwnShip(ship);
    }
    return result;
}

void MapViewDangerChecks::ClearOwnShip() {
    view_.Dangers().ClearOwnShip();
    ownShip_.SetOwnShip(chart::dangers::OwnShipBlock{});
}

int32_t MapViewDangerChecks::SetZoneDangerParams(int32_t shipHeight, int32_t lookAheadSeconds, double halfWidthNm,
                                                 int32_t holdSeconds, double minimumSpeed, uint8_t skipNonEnc) {
    if (!view_.IsReady()) return 1;
    try {
        chart::dangers::ZoneCheckParams params = ownShip_.Params();
        params.shipHeight = shipHeight;
        params.lookAheadSeconds = lookAheadSeconds;  // 0 keeps the worker's value
        params.halfWidthNm = halfWidthNm;            // out of range: kept
        params.holdSeconds = holdSeconds;            // clamped to 0..60
        params.minimumSpeed = minimumSpeed;
        params.skipNonEnc = skipNonEnc != 0;
        ownShip_.SetParams(params);
        route_.SetShipHeight(shipHeight);
        route_.SetSkipNonEnc(skipNonEnc != 0);
        size_t dropped = 0;
        {
            ordan::util::AutoLockCritSection lock(shared_->lock);
            dropped = shared_->collector->ReferenceCount();
            shared_->collector->Clear();
        }
        if (dropped > 0) Redraw();
        return 0;
    } catch (const std::exception&) { return chartkernel::E_UNEXPECTED; }
}

int32_t MapViewDangerChecks::StartZoneDangerCheck(int32_t intervalMs) {
    if (!view_.IsReady()) return 1;
    chart::dangers::ZoneCheckParams params = ownShip_.Params();
    params.halfWidthNm = 0;
    ownShip_.SetParams(params);
    ownShip_.SetInterval(intervalMs);
    return ownShip_.StartWorker() ? 0 : 1;
}

std::vector<GeoPoint> MapViewDangerChecks::GetZoneDangerPoints() {
    if (!view_.IsReady()) return {};
    ordan::util::AutoLockCritSection lock(shared_->lock);
    return shared_->collector->polygon.points;
}

bool MapViewDangerChecks::CentreOnDangerObject(const chartkernel::GUID& object, bool firstList, int32_t source,
                                               int32_t leg, int32_t piece) {
    if (!view_.IsReady()) return false;
    try {
        chartkernel::ComPtr<chart::dangers::ZoneDangerObjects> collector;
        if (source == 0) {
            ordan::util::AutoLockCritSection lock(shared_->lock);
            collector = shared_->collector;
        } else {
            const chart::dangers::RouteDangerSet set = route_.CopyDangerSet(source == 2 ? 2 : 1);
            auto l = set.find(leg);
            if (l == set.end()) return false;
            auto p = l->second.find(piece);
            if (p == l->second.end()) return false;
            collector = p->second;
        }
        chartkernel::ComPtr<chartkernel::IGeoObject> found;
        TGeoPolygone zone;
        {
            // The shared collector changes only under its lock.
            ordan::util::cLock lock(source == 0 ? &shared_->lock : nullptr);
            zone = collector->polygon;
            for (const chart::dangers::goGUID& ref : firstList ? collector->first : collector->second)
                if (ref.guid == object && ref.database &&
                    ref.database->GetObject(object, found.Put()) == chartkernel::S_OK && found)
                    break;
        }
        if (!found) return false;
        // The part of the object that lies in the searched zone.
        std::vector<shell::ChartPoint> zonePoints;
        zonePoints.reserve(zone.points.size());
        for (const GeoPoint& p : zone.points) zonePoints.push_back(shell::ChartPoint{p.lon, p.lat});
        shell::ChartPoint near;
        if (!chart::manager::GeometryNearObject(zonePoints, found.Get(), collector->safetyValue, &near)) return false;
        const GeoPoint best{near.lon, near.lat};
        if (view_.Centre() == best) return true;
        return view_.SetCentre(best);
    } catch (const std::exception&) { return false; }
}

void MapViewDangerChecks::SetReportHook(std::function<void(const chart::dangers::DangerCheckReport&)> hook) {
    std::lock_guard<std::mutex> lock(hookMutex_);
    hook_ = std::move(hook);
}

bool MapViewDangerChecks::IsDangerHighlighted(const chartkernel::GUID& object, int32_t mask, int32_t classCode,
                                              const std::string& database) {
    constexpr int32_t kRestrictedArea = 112;
    if (!view_.IsReady()) return true;
    if (classCode != 0 && classCode != kRestrictedArea)
        return chart::dangers::DangerHighlightBit(nullptr, mask, classCode);
    try {
        std::vector<chart::dangers::DangerDatabase> databases = DangerDatabases();
        std::stable_partition(databases.begin(), databases.end(),
                              [&database](const chart::dangers::DangerDatabase& d) { return d.name == database; });
        for (const chart::dangers::DangerDatabase& d : databases) {
            chartkernel::ComPtr<chartkernel::IGeoObject> found;
            if (!d.database || d.database->GetObject(object, found.Put()) != chartkernel::S_OK || !found) continue;
            return chart::dangers::DangerHighlightBit(found.Get(), mask, classCode);
        }
    } catch (const std::exception&) {}
    return true;
}

std::vector<chart::dangers::DangerDatabase> MapViewDangerChecks::DangerDatabases() {
    std::vector<chart::dangers::DangerDatabase> out;
    for (const TMapViewDatabase& record : view_.Databases()) {
        chart::dangers::DangerDatabase entry;
        entry.name = record.name;
        // A manual-update wrapper answers with the database behind it.
        if (record.database) chartkernel::QueryAs(record.database.Get(), &entry.database);
        out.push_back(std::move(entry));
    }
    return out;
}

chartkernel::HRESULT MapViewDangerChecks::GetKernelProperty(int32_t id, chartkernel::Variant* out) {
    return view_.GetKernelProperty(id, out);
}

void MapViewDangerChecks::Redraw() {
    view_.BeginUpdate();
    view_.EndUpdate();
}

void MapViewDangerChecks::Report(const chart::dangers::DangerCheckReport& report) {
    if (report.status == chart::dangers::DangerCheckStatus::Failed || report.status == chart::dangers::DangerCheckStatus::NotRun) {
        char text[200];
        std::snprintf(text, sizeof text, "<MapView::%s> Check failed (%d): %s",
                      report.code == chart::dangers::kRouteCheckReport ? "RouteCheck" : "ZoneDangerCheck", report.failures,
                      report.reason.c_str());
        view_.Log(0, text);
    }
    std::function<void(const chart::dangers::DangerCheckReport&)> hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex_);
        hook = hook_;
    }
    if (hook) hook(report);
}

chart::dangers::HighlightColours MapViewDangerChecks::Colours() {
    chart::dangers::HighlightColours colours;
    colours.chblk = FromColorRef(view_.GetPaletteColour(2), colours.chblk);
    colours.chgrf = FromColorRef(view_.GetPaletteColour(4), colours.chgrf);
    colours.lityw = FromColorRef(view_.GetPaletteColour(16), colours.lityw);
    colours.dnghl = FromColorRef(view_.GetPaletteColour(18), colours.dnghl);
    return colours;
}

std::vector<chart::dangers::RouteDangerSet> MapViewDangerChecks::ShownRouteSets() {
    std::vector<chart::dangers::RouteDangerSet> sets;
    if (route_.AlwaysHighlightRoutes()) {
        sets.push_back(route_.CopyDangerSet(1));
        sets.push_back(route_.CopyDangerSet(2));
    } else {
        sets.push_back(route_.CopyDangerSet(route_.ActiveDangerSet()));
    }
    return sets;
}

// The scene's drawn-object record is not asked: at this point of the pass it
// does not yet hold the chart's objects, and asking it would hide every
// highlight.
void MapViewDangerChecks::DrawRouteDangersThroughPresentation(MapView& view, chartkernel::GeoCanvas& canvas,
                                                              const chartkernel::CMDispParams& pass, chart::manager::Scene& /*scene*/) {
    const int32_t mask = view.Dangers().RouteHighlightMask() & route_.RouteHighlightMask();
    if (mask == 0 || !view.Dangers().RouteCheckOverlay() || view.RadarOverlay()) return;
    chartkernel::ComPtr<chartkernel::IGeoPresentation> presentation;
    chartkernel::ComPtr<chartkernel::IGeoProperties> properties;
    if (!view.SecondPresentation() || chartkernel::QueryAs(view.SecondPresentation(), &presentation) < 0 ||
        presentation.As(&properties) < 0)
        return;
    // The highlight entries first, then the pass's own table.
    chart::dangers::HighlightDisplayParams params;
    chart::dangers::BuildHighlightDisplayParams(&params);
    const uint32_t passCount = pass.idCount ? pass.idCount : pass.valueCount;
    for (uint32_t i = 0; i < passCount && pass.ids && pass.values; ++i)
        if (!params.Find(pass.ids[i])) params.Add(pass.ids[i], pass.values[i]);
    chartkernel::CMDispParams table = params.Table();

    chart::dangers::DangerHighlighter highlighter(canvas, view.PixelsPerMetre(), view.State().PaletteScheme() == 0, Colours());
    std::set<chartkernel::GUID> highlighted;  // an object on several legs is drawn once
    properties->SetProperty(5, chartkernel::Variant::I4(1));
    try {
        for (const chart::dangers::RouteDangerSet& set : ShownRouteSets())
            for (const auto& [leg, pieces] : set)
                for (const auto& [piece, collector] : pieces) {
                    QPolygonF zone;
                    if (collector->failed || !highlighter.ZoneOnScreen(*collector, &zone)) continue;
                    for (int list = 0; list < 2; ++list) {
                        const bool first = list == 1;
                        if (first ? !(mask & chart::dangers::kHighlightSafetyContour) : !(mask & ~chart::dangers::kHighlightSafetyContour)) continue;
                        for (const chart::dangers::goGUID& ref : first ? collector->first : collector->second) {
                            if (!ref.database || highlighted.count(ref.guid)) continue;
                            chartkernel::ComPtr<chartkernel::IGeoObject> object;
                            if (ref.database->GetObject(ref.guid, object.Put()) != chartkernel::S_OK || !object)
                                continue;
                            if (!chart::dangers::DangerHighlightBit(object.Get(), mask, 0)) continue;
                            presentation->DrawObject(object.Get(), &canvas, &table);
                            highlighted.insert(ref.guid);
                        }
                    }
                }
    } catch (const std::exception&) {}
    properties->SetProperty(5, chartkernel::Variant::I4(0));
}

void MapViewDangerChecks::DrawRouteDangerHighlights(MapView& view, QPainter& dc, chartkernel::GeoCanvas& canvas) {
    const int32_t mask = view.Dangers().RouteHighlightMask() & route_.RouteHighlightMask();
    if (mask == 0) return;
    const std::vector<chart::dangers::RouteDangerSet> sets = ShownRouteSets();
    chartkernel::GeoCanvas local = canvas;
    local.dc = &dc;
    chart::dangers::DangerHighlighter highlighter(local, view.PixelsPerMetre(), view.State().PaletteScheme() == 0, Colours());
    bool wide = false;
    for (const chart::dangers::RouteDangerSet& set : sets)
        for (const auto& [leg, pieces] : set)
            for (const auto& [piece, collector] : pieces)
                wide = wide || highlighter.ZoneCorridorPixels(*collector) >= kMinCorridorPixels;
    if (!wide) return;
    // Areas under the points: first the outside-danger lists, then the dangers.
    for (bool first : {true, false})
        for (const chart::dangers::RouteDangerSet& set : sets)
            for (const auto& [leg, pieces] : set)
                for (const auto& [piece, collector] : pieces) {
                    if (collector->failed && collector->ReferenceCount() == 0)
                        highlighter.DrawZoneHatch(*collector);
                    else
                        highlighter.DrawDangerHighlights(*collector, first, mask);
                }
}

bool MapViewDangerChecks::DrawPresentDangers(MapView& view, QPainter& dc, chartkernel::GeoCanvas& canvas) {
    const int32_t mask = view.Dangers().GroundingHighlightMask();
    if (mask == 0 || !view.Dangers().OwnShip().set) return false;
    chartkernel::GeoCanvas local = canvas;
    local.dc = &dc;
    chart::dangers::DangerHighlighter highlighter(local, view.PixelsPerMetre(), view.State().PaletteScheme() == 0, Colours());
    ordan::util::AutoLockCritSection lock(shared_->lock);
    const chart::dangers::ZoneDangerObjects& collector = *shared_->collector;
    if (collector.ReferenceCount() > 0) {
        int32_t drawn = 0;
        if (!collector.first.empty()) drawn += highlighter.DrawDangerHighlights(collector, true, mask);
        if (!collector.second.empty()) drawn += highlighter.DrawDangerHighlights(collector, false, mask);
        return drawn > 0;
    }
    // A failed check with nothing found: the unchecked zone is hatched.
    return collector.failed && highlighter.DrawZoneHatch(collector);
}

void MapViewDangerChecks::AfterDrawingPass(MapView&) { route_.AfterDrawingPass(); }

void MapViewDangerChecks::Stop(MapView&) {
    ownShip_.StopWorker();
    route_.StopWorker();
}

}  // namespace chart::view
