#include "chart/dangers/map_view_danger_checks.h"

#include <cstdio>

namespace {

QColor FromColorRef(uint32_t c, const QColor& fallback)
{
    if (c == 0)
        return fallback;
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

MapViewDangerChecks::MapViewDangerChecks(MapView& view, OwnShipDangerData* shared)
    : view_(view), shared_(shared ? shared : &MapAGNDData()), ownShip_(*this, shared_), route_(*this)
{
}

MapViewDangerChecks::~MapViewDangerChecks()
{
    ownShip_.StopWorker();
    route_.StopWorker();
}

chartkernel::HRESULT MapViewDangerChecks::Init(const SafetyKernelMaker& maker)
{
    const chartkernel::HRESULT own = ownShip_.Init(maker);
    const chartkernel::HRESULT route = route_.Init(maker);
    return own < 0 ? own : route;
}

int32_t MapViewDangerChecks::SetOwnShip(int32_t lon, int32_t lat, double course, double speed, uint8_t chartSelection,
                                        double turn)
{
    const int32_t result = view_.SetOwnShip(lon, lat, course, speed, chartSelection, turn);
    if (result == 0) {
        OwnShipBlock ship;
        ship.set = true;
        ship.position = GeoPoint{lon, lat};
        ship.course = course;
        ship.speed = speed;
        ownShip_.SetOwnShip(ship);
    }
    return result;
}

void MapViewDangerChecks::ClearOwnShip()
{
    view_.ClearOwnShip();
    ownShip_.SetOwnShip(OwnShipBlock{});
}

void MapViewDangerChecks::SetReportHook(std::function<void(const DangerCheckReport&)> hook)
{
    std::lock_guard<std::mutex> lock(hookMutex_);
    hook_ = std::move(hook);
}

std::vector<DangerDatabase> MapViewDangerChecks::DangerDatabases()
{
    std::vector<DangerDatabase> out;
    for (const TMapViewDatabase& record : view_.Databases()) {
        DangerDatabase entry;
        entry.name = record.name;
        // A manual-update wrapper answers with the database behind it.
        if (record.database)
            chartkernel::QueryAs(record.database.Get(), &entry.database);
        out.push_back(std::move(entry));
    }
    return out;
}

chartkernel::HRESULT MapViewDangerChecks::GetKernelProperty(int32_t id, chartkernel::Variant* out)
{
    return view_.GetKernelProperty(id, out);
}

void MapViewDangerChecks::Redraw()
{
    view_.BeginUpdate();
    view_.EndUpdate();
}

void MapViewDangerChecks::Report(const DangerCheckReport& report)
{
    if (report.status == DangerCheckStatus::Failed || report.status == DangerCheckStatus::NotRun) {
        char text[200];
        std::snprintf(text, sizeof text, "<MapView::%s> Check failed (%d): %s",
                      report.code == kRouteCheckReport ? "RouteCheck" : "ZoneDangerCheck", report.failures,
                      report.reason.c_str());
        view_.Log(0, text);
    }
    std::function<void(const DangerCheckReport&)> hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex_);
        hook = hook_;
    }
    if (hook)
        hook(report);
}

HighlightColours MapViewDangerChecks::Colours()
{
    HighlightColours colours;
    colours.chblk = FromColorRef(view_.GetPaletteColour(2), colours.chblk);
    colours.chgrf = FromColorRef(view_.GetPaletteColour(4), colours.chgrf);
    colours.lityw = FromColorRef(view_.GetPaletteColour(16), colours.lityw);
    colours.dnghl = FromColorRef(view_.GetPaletteColour(18), colours.dnghl);
    return colours;
}

void MapViewDangerChecks::DrawRouteDangerHighlights(MapView& view, QPainter& dc, chartkernel::GeoCanvas& canvas)
{
    const int32_t mask = view.RouteHighlightMask() & route_.RouteHighlightMask();
    if (mask == 0)
        return;
    std::vector<RouteDangerSet> sets;
    if (route_.AlwaysHighlightRoutes()) {
        sets.push_back(route_.CopyDangerSet(1));
        sets.push_back(route_.CopyDangerSet(2));
    } else {
        sets.push_back(route_.CopyDangerSet(route_.ActiveDangerSet()));
    }
    chartkernel::GeoCanvas local = canvas;
    local.dc = &dc;
    DangerHighlighter highlighter(local, view.pixelsPerMetreY, view.PaletteScheme() == 0, Colours());
    bool wide = false;
    for (const RouteDangerSet& set : sets)
        for (const auto& [leg, pieces] : set)
            for (const auto& [piece, collector] : pieces)
                wide = wide || highlighter.ZoneCorridorPixels(*collector) >= kMinCorridorPixels;
    if (!wide)
        return;
    // Areas under the points: first the outside-danger lists, then the dangers.
    for (bool first : {true, false})
        for (const RouteDangerSet& set : sets)
            for (const auto& [leg, pieces] : set)
                for (const auto& [piece, collector] : pieces) {
                    if (collector->failed && collector->ReferenceCount() == 0)
                        highlighter.DrawZoneHatch(*collector);
                    else
                        highlighter.DrawDangerHighlights(*collector, first, mask);
                }
}

bool MapViewDangerChecks::DrawPresentDangers(MapView& view, QPainter& dc, chartkernel::GeoCanvas& canvas)
{
    const int32_t mask = view.GroundingHighlightMask();
    if (mask == 0 || !view.OwnShipSet())
        return false;
    chartkernel::GeoCanvas local = canvas;
    local.dc = &dc;
    DangerHighlighter highlighter(local, view.pixelsPerMetreY, view.PaletteScheme() == 0, Colours());
    ordan::util::AutoLockCritSection lock(shared_->lock);
    const ZoneDangerObjects& collector = *shared_->collector;
    if (collector.ReferenceCount() > 0) {
        int32_t drawn = 0;
        if (!collector.first.empty())
            drawn += highlighter.DrawDangerHighlights(collector, true, mask);
        if (!collector.second.empty())
            drawn += highlighter.DrawDangerHighlights(collector, false, mask);
        return drawn > 0;
    }
    // A failed check with nothing found: the unchecked zone is hatched.
    return collector.failed && highlighter.DrawZoneHatch(collector);
}

void MapViewDangerChecks::AfterDrawingPass(MapView&) { route_.AfterDrawingPass(); }

void MapViewDangerChecks::Stop(MapView&)
{
    ownShip_.StopWorker();
    route_.StopWorker();
}
