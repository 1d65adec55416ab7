#include "reports/replay_apply.h"

#include <algorithm>

#include "sensors/own_ship.h"
#include "shell/geometry/route_geometry.h"
#include "sensors/targets/target_store.h"

namespace reports {

namespace {

constexpr uint16_t kAisHeadingNotTransmitted = 4094;
constexpr int16_t kReplayPositionSource = 12;

}  // namespace

void ClearReplayTargets(targets::TargetInput& in) {
    const int slots = std::min<int>(targets::kTargetSearchSlots, static_cast<int>(in.table.size()));
    for (int slot = 0; slot < slots; ++slot)
        if (in.table[std::size_t(slot)].slotInUse != -1) targets::FreeTargetSlot(in, slot);
}

ReplayStateSink::ReplayStateSink(sensors::OwnShipState& own, sensors::InputFlags& flags, targets::TargetInput& targets,
                                 ReplayStateHooks hooks)
    : own_(own), flags_(flags), targets_(targets), hooks_(std::move(hooks)) {}

void ReplayStateSink::ShowTime(int minuteOfDay) {
    if (hooks_.showTime) hooks_.showTime(minuteOfDay);
}

void ReplayStateSink::Apply(const ReplayRecord& record) {
    switch (KindOfTag(record.tag)) {
        case ReplayRecordKind::OwnShip: ApplyOwnShip(record); break;
        case ReplayRecordKind::ChartView:
        case ReplayRecordKind::Offset: break;
        case ReplayRecordKind::RadarTarget: ApplyRadarTarget(record); break;
        case ReplayRecordKind::AisTarget: ApplyAisTarget(record); break;
    }
}

void ReplayStateSink::MinuteDone() {
    if (hooks_.runMainCycle) hooks_.runMainCycle();
    flags_.ownShipDataChanged = true;
}

void ReplayStateSink::ApplyOwnShip(const ReplayRecord& r) {
    own_.ownPosition = {r.a, r.b};
    own_.ownPositionValid = true;
    flags_.replayDataSeen = true;
    // A replayed fix counts as a valid position: the own ship and its track are drawn.
    flags_.positionValid = true;
    own_.sog = static_cast<float>(r.c * 0.1);
    own_.cog = static_cast<float>(r.d * 0.1);
    own_.heading = static_cast<float>(r.e * 0.1);
    own_.compassHeading = own_.heading;
    if (flags_.replayMode) positionSourceCode = kReplayPositionSource;
    positionModeIndicator = ' ';
    if (r.e != 0)
        displayHeading = own_.heading;
    else
        displayHeading = r.d > 5 ? own_.cog : own_.heading;

    // Targets are placed relative to the replayed own ship; the radar
    // antenna is taken to be at the ship's position.
    targets::OwnShipView& view = targets_.own;
    view.lon = r.a;
    view.lat = r.b;
    view.positionValid = true;
    view.cog = own_.cog;
    view.sog = own_.sog;
    view.compassHeading = own_.heading;
    for (int i = 0; i < 2; ++i) {
        view.antennaLon[i] = r.a;
        view.antennaLat[i] = r.b;
    }
}

void ReplayStateSink::ApplyRadarTarget(const ReplayRecord& r) {
    targets::RadarTargetReport& report = targets_.radarReport;
    report = targets::RadarTargetReport{};
    report.num = static_cast<int32_t>(r.tag);
    report.bearingRef = 'T';
    report.status = 'T';
    report.speedRef = 'T';
    report.speed = static_cast<float>(r.c * 0.1);
    report.course = static_cast<float>(r.d * 0.1);
    double distance = 0, bearing = 0;
    shell::geometry::RhumbDistBearing(&distance, &bearing, shell::ChartPoint{r.a, r.b}, shell::ChartPoint{own_.ownPosition.lon, own_.ownPosition.lat});
    if (bearing < 0) bearing += 360.0;
    report.distance = static_cast<float>(distance);
    report.bearing = static_cast<float>(bearing);
    targets_.ttdFlags.Clear();
    if (targets::StoreTargetReport(targets_, targets::kReportRadar) != 0) flags_.targetsChanged = true;
}

void ReplayStateSink::ApplyAisTarget(const ReplayRecord& r) {
    if (aisBrowserMmsi != -1 && static_cast<uint32_t>(aisBrowserMmsi) == r.tag) {
        aisBrowserMmsi = -1;
        if (hooks_.centreOnTarget) hooks_.centreOnTarget(GeoPoint{r.a, r.b});
    }
    shell::AisTargetData& report = targets_.aisReport;
    report = shell::AisTargetData{};
    report.mmsi = r.tag;
    report.aisLon = r.a;
    report.aisLat = r.b;
    report.cog = r.d;
    report.sog = r.c;
    if (r.e <= 359) {
        report.heading = static_cast<uint16_t>(r.e * 10);
    } else {
        report.heading = kAisHeadingNotTransmitted;
        if (r.e == kReplaySarAircraftHeading) {
            report.navStatus = kNavStatusSarAircraft;
            // An aircraft's speed is held in whole knots, not tenths.
            report.sog = static_cast<uint16_t>(r.c / 10);
        }
    }
    targets_.radarReport = targets::RadarTargetReport{};
    targets_.radarReport.num = static_cast<int32_t>(r.tag);
    if (targets::StoreTargetReport(targets_, targets::kReportAisDynamic) != 0) flags_.targetsChanged = true;
}

}  // namespace reports
