#include "programs/pelvo3/alerts/program_alerts_chart.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/view/map_view_danger_checks.h"
#include "chart/view/map_view.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "userobjects/object_store.h"

namespace pelvo3 {

static_assert(sizeof(chartkernel::GUID) == 16, "object identifiers are 16 bytes");

namespace {

constexpr int32_t kLookAheadSeconds[] = {1, 10, 20, 30, 60, 120, 180, 240, 300, 360, 600, 900, 1200, 1800};
constexpr double kHalfWidthNm[] = {1 / 1852.0,   5 / 1852.0, 10 / 1852.0, 20 / 1852.0, 50 / 1852.0, 100 / 1852.0,
                                   150 / 1852.0, 0.1,        0.2,         0.3,         0.5,         1.0};
constexpr double kMinimumSpeedKn = 0.2;

template <class T, std::size_t N>
T ByIndex(const T (&table)[N], int index) {
    return table[std::clamp<int>(index, 0, static_cast<int>(N) - 1)];
}

}  // namespace

std::array<uint8_t, 16> GuidBytes(const chartkernel::GUID& guid) {
    std::array<uint8_t, 16> out{};
    std::memcpy(out.data(), &guid, out.size());
    return out;
}

chartkernel::GUID GuidFromBytes(const std::array<uint8_t, 16>& bytes) {
    chartkernel::GUID guid;
    std::memcpy(&guid, bytes.data(), bytes.size());
    return guid;
}

alerts::DangerObject ToAlertDanger(const chart::dangers::TDangerObject& record) {
    alerts::DangerObject d;
    d.objectId = GuidBytes(record.guid);
    d.database = record.name;
    d.objectClass = record.objectClass;
    return d;
}

alerts::RouteCheckRecord ToRouteCheckRecord(const chart::dangers::TDangerObject& record) {
    alerts::RouteCheckRecord r;
    r.objectId = GuidBytes(record.guid);
    r.databaseName = record.name;
    r.objectClass = record.objectClass;
    r.isDanger = record.flags[0] != 0;
    r.isCaution = record.flags[1] != 0;
    r.isArea = record.flags[2] != 0;
    r.notUpToDate = record.flags[3] != 0;
    r.isS63 = record.flags[6] != 0;
    r.isS57 = record.flags[7] != 0;
    r.valueText = record.valueText;
    r.foundAt = record.time;
    r.leg = record.leg;
    r.part = record.piece == 0 ? 0 : 1;
    r.inTurn = record.turn != 0;
    r.rowIndex = record.rowTag;
    r.soundings.reserve(record.indexes.size());
    for (uint32_t i : record.indexes) r.soundings.push_back(static_cast<int32_t>(i));
    return r;
}

void MarkFailedCheck(chart::dangers::DangerCheckStatus status, std::vector<alerts::DangerObject>& areas) {
    if (status != chart::dangers::DangerCheckStatus::Failed && status != chart::dangers::DangerCheckStatus::NotRun) return;
    const auto isFailure = [](const alerts::DangerObject& d) { return alerts::IsCheckFailureClass(d.objectClass); };
    if (std::any_of(areas.begin(), areas.end(), isFailure)) return;
    alerts::DangerObject marker;
    marker.objectId = GuidBytes(chart::dangers::CheckFailureMarkerGuid());
    marker.objectClass = alerts::kCheckFailureClass;
    areas.push_back(marker);
}

int32_t LookAheadSeconds(int index) { return ByIndex(kLookAheadSeconds, index); }
double ZoneHalfWidthNm(int index) { return ByIndex(kHalfWidthNm, index); }

ChartAlertCheck::ChartAlertCheck(ProgramContext& context) : context_(context) {}

ChartAlertCheck::~ChartAlertCheck() { Detach(); }

bool ChartAlertCheck::Attach(chart::view::MapView& view, std::string* why, int32_t intervalMs) {
    auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (view_) return true;
    if (!view.IsReady()) return fail("The chart view is not ready for the anti-grounding check");
    auto checks = std::make_shared<chart::view::MapViewDangerChecks>(view);
    if (checks->Init() < 0) return fail("The anti-grounding check objects could not be made");
    checks->SetReportHook([this](const chart::dangers::DangerCheckReport& report) {
        if (report.code == chart::dangers::kRouteCheckReport) routeCheckEnded_.store(true);
        if (report.code != chart::dangers::kOwnShipCheckReport) return;
        lastStatus_.store(static_cast<int32_t>(report.status));
        reports_.fetch_add(1);
        published_.store(true);
    });
    view.Dangers().SetDangerPlugin(checks);
    view_ = &view;
    checks_ = std::move(checks);

    context_.chartAlerts = this;
    const shell::SettingsRecord& b = context_.records.settings;
    checks_->SetZoneDangerParams(b.boatHeight, LookAheadSeconds(b.safeFwd), 0, 0, kMinimumSpeedKn, b.agWorld == 0);
    checks_->StartZoneDangerCheck(intervalMs);
    // The start puts the half-width to 0 until the parameters come again.
    ApplySettings();
    return true;
}

void ChartAlertCheck::ApplySettings() {
    if (!checks_) return;
    const shell::SettingsRecord& b = context_.records.settings;
    checks_->SetZoneDangerParams(b.boatHeight, LookAheadSeconds(b.safeFwd), ZoneHalfWidthNm(b.safeSector), 0,
                                 kMinimumSpeedKn, b.agWorld == 0);
}

void ChartAlertCheck::MarinerDangerCheck(alerts::AlarmManager& manager, const chart::view::OwnShipState& ship) {
    UserObjectStore* objects = context_.services.userObjectStore;
    userobjects::TDbObj* store = objects ? objects->store() : nullptr;
    if (!store || !ship.set) return;
    const shell::SettingsRecord& b = context_.records.settings;
    const int32_t seconds = LookAheadSeconds(b.safeFwd);
    const double lookAhead = seconds == 1 ? 0.1 : seconds;  // the first choice is a tenth of a second
    const double length = std::max(lookAhead * ship.speed / 3600.0, 1.0 / 1852.0);
    const double half = ZoneHalfWidthNm(b.safeSector);
    const double course = deg2rad(ship.course);
    GeoPoint p0, p1, p2, p3;
    DirPosComputation(ship.position, &p0, course - M_PI / 2, half);
    DirPosComputation(p0, &p1, course, length);
    DirPosComputation(ship.position, &p3, course + M_PI / 2, half);
    DirPosComputation(p3, &p2, course, length);
    const shell::ChartPoint area[4] = {{p0.lon, p0.lat}, {p1.lon, p1.lat}, {p2.lon, p2.lat}, {p3.lon, p3.lat}};
    if (store->LegCrossesUserLines(area, true))
        manager.RaiseAlert(kUserDangerKey, kUserDangerCode, "Mariners danger object");
    else
        manager.ClearAlert(kUserDangerKey, kUserDangerCode);
}

void ChartAlertCheck::Detach() {
    if (!view_) return;
    if (context_.chartAlerts == this) context_.chartAlerts = nullptr;
    // The view keeps the checks plugged in (its drawing thread may be in
    // them and its release stops them); they stop checking and reporting.
    checks_->SetReportHook(nullptr);
    checks_->OwnShip().StopWorker();
    checks_.reset();
    view_ = nullptr;
    published_.store(false);
}

void ChartAlertCheck::SetOwnShip(bool valid, int32_t lon, int32_t lat, double course, double speed) {
    if (!checks_) return;
    if (!valid) {
        if (view_->Dangers().OwnShip().set) checks_->ClearOwnShip();
        return;
    }
    checks_->SetOwnShip(lon, lat, course, speed, 0, 0.0);
}

void ChartAlertCheck::SetOwnShipFromSensors() {
    if (ownShipFromUpdate_) return;
    const sensors::OwnShipState& own = context_.records.ownShip;
    SetOwnShip(own.ownPositionValid, own.ownPosition.lon, own.ownPosition.lat, own.cog, own.sog);
}

void ChartAlertCheck::TakeOwnShip(bool show, int32_t lon, int32_t lat, double course, double speed, bool picksChart,
                                  double turn) {
    ownShipFromUpdate_ = true;
    if (!checks_) return;
    if (!show) {
        if (view_->Dangers().OwnShip().set) checks_->ClearOwnShip();
        return;
    }
    checks_->SetOwnShip(lon, lat, course, speed, picksChart ? 1 : 0, turn);
}

bool ChartAlertCheck::TakeResults(alerts::AlarmManager* manager, const ChartAlertSwitches& switches) {
    if (!checks_ || !published_.exchange(false)) return false;
    std::vector<chart::dangers::TDangerObject> first, second;
    checks_->OwnShip().TakeZoneDangerLists(&first, &second);
    zone_.contourDangers = first.size();
    zone_.areaDangers = second.size();
    // Fewer than five points leave the outline as it was.
    if (const std::vector<GeoPoint> points = checks_->GetZoneDangerPoints(); points.size() >= zone_.points.size()) {
        std::copy_n(points.begin(), zone_.points.size(), zone_.points.begin());
        zone_.known = true;
    }

    std::vector<alerts::DangerObject> contour, areas;
    contour.reserve(first.size());
    areas.reserve(second.size() + 1);
    for (const chart::dangers::TDangerObject& r : first) contour.push_back(ToAlertDanger(r));
    for (const chart::dangers::TDangerObject& r : second) areas.push_back(ToAlertDanger(r));
    MarkFailedCheck(static_cast<chart::dangers::DangerCheckStatus>(lastStatus_.load()), areas);

    if (manager) {
        alerts::ChartCheckContext context;
        context.checkNonEncBases = switches.checkNonEncBases;
        context.standbyMode = switches.standbyMode;
        context.chartViewExists = view_ != nullptr;
        context.chartDatabasesOpen = !view_->Databases().empty();
        const chart::view::OwnShipState ship = view_->Dangers().OwnShip();
        context.ownShip.valid = ship.set;
        context.ownShip.lat = nrm2deg(ship.position.lat);
        context.ownShip.lon = nrm2deg(ship.position.lon);
        context.ownShip.course = ship.course;
        context.ownShip.speed = ship.speed;
        context.anchorWatchOn = switches.anchorWatchWindow;
        context.anchorAlertRaised = switches.anchorAlertRaised;
        manager->CheckChartAreaAlerts(&contour, &areas, context);
        MarinerDangerCheck(*manager, ship);
    }

    if (ownShipResults) {
        std::vector<alerts::RouteCheckRecord> records1, records2;
        records1.reserve(first.size());
        records2.reserve(second.size());
        for (const chart::dangers::TDangerObject& r : first) records1.push_back(ToRouteCheckRecord(r));
        for (const chart::dangers::TDangerObject& r : second) records2.push_back(ToRouteCheckRecord(r));
        ownShipResults(records1, records2);
    }
    return true;
}

bool ChartAlertCheck::CentreOnObject(const std::array<uint8_t, 16>& objectId, bool firstList, int32_t source,
                                     int32_t leg, int32_t part) {
    if (!checks_) return false;
    return checks_->CentreOnDangerObject(GuidFromBytes(objectId), firstList, source, leg, part);
}

void ChartAlertCheck::ClearHighlight() {
    if (view_) view_->SelectObject(nullptr, 1, nullptr, 0);
}

bool ChartAlertCheck::HighlightObject(const std::array<uint8_t, 16>& objectId, bool redraw,
                                      const std::vector<int32_t>* soundings) {
    if (!view_) return false;
    std::vector<uint32_t> parts;
    if (soundings)
        for (int32_t index : *soundings)
            if (index >= 0) parts.push_back(static_cast<uint32_t>(index));
    return view_->Search().SelectObjectById(GuidFromBytes(objectId), redraw, soundings ? &parts : nullptr) == 1;
}

}  // namespace pelvo3
