#include "sensors/targets/target_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/geodesy/geodesy.h"
#include "shell/geometry/route_geometry.h"

namespace targets {

namespace {

constexpr uint8_t kNavStatusClassB = 9;
constexpr uint8_t kNavStatusSarAircraft = 109;
constexpr int kRangeTestFromSlot = 500;

bool IsSarAircraft(const shell::AisTargetData& report) { return report.navStatus == kNavStatusSarAircraft; }

void UpdateDialogFor(TargetInput& in, int slot) {
    if (in.hooks.dialogShows && in.hooks.dialogUpdate && in.hooks.dialogShows(slot)) in.hooks.dialogUpdate();
}

void Project(TargetInput& in, shell::Arpa_typ& t) {
    if (!in.hooks.geoToScreen) return;
    int32_t x = 0, y = 0;
    if (in.hooks.geoToScreen(t.lon, t.lat, x, y)) {
        t.screenX = x;
        t.screenY = y;
    }
}

// A radar report's name: report names "0" and short names starting with '9'
// are placeholders of the radar, not names.
void SetReportName(shell::Arpa_typ& t, const char* reportName, int kind) {
    char name[33];
    CopyText(name, sizeof name, reportName);
    const std::size_t n = std::strlen(name);
    const bool placeholder = std::strcmp(name, "0") == 0 || (n >= 1 && n <= 2 && name[0] == '9');
    if (kind == kReportAisDynamic || placeholder)
        t.name[0] = '\0';
    else
        CopyText(t.name, sizeof t.name, name);
}

// A slot's key, in the table and in the index.
void SetSlotKey(TargetInput& in, int slot, int32_t key) {
    in.table[std::size_t(slot)].slotInUse = key;
    detail::ReadyIndex(in).SetKey(slot, key);
}

void SetSlotAis(TargetInput& in, int slot, const shell::AisTargetData& ais) {
    in.table[std::size_t(slot)].ais = ais;
    detail::ReadyIndex(in).SetMmsi(slot, ais.mmsi);
}

// The first slot that holds the key, or for AIS reports the MMSI.
int FindSlot(TargetInput& in, int kind, int32_t num) {
    const auto any = [](const shell::Arpa_typ&) { return true; };
    int slot = FirstTargetWithKey(in, num, any);
    if (kind >= kReportAisDynamic) {
        const int byMmsi = FirstTargetWithMmsi(in, static_cast<uint32_t>(num), any);
        if (byMmsi >= 0 && (slot < 0 || byMmsi < slot)) slot = byMmsi;
    }
    return slot;
}

// The first free slot; AIS targets beyond the range limits only below 501.
int FindFreeSlot(TargetInput& in, int kind) {
    const int slot = FirstFreeTarget(in);
    if (slot > kRangeTestFromSlot && kind == kReportAisDynamic) {
        float range = 0, bearing = 0;
        RangeBearingFromOwn(in, in.aisReport.aisLon, in.aisReport.aisLat, range, bearing);
        if (range > in.settings.aisRangeNm && range > in.settings.aisRangeReal) return -1;
    }
    return slot;
}

void InitialiseSlot(TargetInput& in, int slot, int kind) {
    shell::Arpa_typ& t = in.table[std::size_t(slot)];
    SetSlotKey(in, slot, in.radarReport.num);
    t.kind = static_cast<uint8_t>(kind);
    SetReportName(t, in.radarReport.name, kind);
    t.historyCount = t.storedTrackCount = 0;  // a new target starts its past track afresh
    t.alarmState = 0;
    t.colour = 3;
    t.displayFlag = 1;
    t.speed = t.course = t.cpa = t.tcpa = kNotAvailable;
    t.ttdFlags = 0;
    t.acquisition = 'N';
    t.assocFlags = 0;
    t.activeLocked = 0;
    shell::AisTargetData ais;
    ais.heading = 4095;
    ais.repeat = 3;
    SetSlotAis(in, slot, ais);
}

void LookUpShip(TargetInput& in, shell::Arpa_typ& t, int kind) {
    if (in.radarReport.num < 100000000) {
        t.shipDbPending = 0;
        return;
    }
    t.shipDbPending = 1;
    ShipDatabaseRecord record;
    if (in.shipDatabase && in.shipDatabase->Find(static_cast<uint32_t>(in.radarReport.num), record)) {
        if (kind == kReportAisDynamic && !IsSarAircraft(in.aisReport)) in.aisReport.rot = -128;
        in.aisReport.timeStamp = 0;
        in.aisReport.stat.imo = record.imo;
        t.ais.stat = record.stat;
        CopyText(t.name, sizeof t.name, record.stat.shipName);
    } else {
        t.ais.stat.epfd = 99;
    }
    if (in.aisReport.navStatus == kNavStatusClassB)
        CopyText(t.ais.stat.destination, sizeof t.ais.stat.destination, "AiS class B");
}

void NameEmergencyDevice(shell::Arpa_typ& t, const shell::AisTargetData& report) {
    if (report.navStatus != 14 && report.navStatus != 15) return;
    const uint32_t m = report.mmsi;
    const char* device = nullptr;
    if (m >= 970000000u && m <= 970999999u)
        device = "SART";
    else if (m >= 972000000u && m <= 972999999u)
        device = "MOB";
    else if (m >= 974000000u && m <= 974999999u)
        device = "EPIRB";
    if (!device) return;
    std::snprintf(t.name, sizeof t.name, "%s %s", device, report.navStatus == 14 ? "ACTIVE" : "TEST");
}

void VesselWatch(TargetInput& in, int slot, shell::Arpa_typ& t) {
    if (in.settings.aisVesselWatch <= 0 || !in.settings.aisButtonDown) return;
    if (t.speed >= kNotAvailable || t.course >= kNotAvailable) return;
    if (!in.hooks.raiseAlert || !in.hooks.legCrossesUserLines) return;
    GeoPoint end;
    DirPosComputation_f(GeoPoint{t.lon, t.lat}, &end, static_cast<float>(deg2rad(t.course)),
                        t.speed * static_cast<float>(in.settings.vectorMinutes) / 60.0f);
    const int code = in.settings.aisVesselWatch == 1 ? 550 : 282;
    if (in.hooks.legCrossesUserLines(t.lon, t.lat, end.lon, end.lat)) {
        char text[64];
        std::snprintf(text, sizeof text, "Ais vessel watch\n %s", t.ais.stat.shipName);
        in.hooks.raiseAlert(slot + 1000, code, text);
    } else if (in.hooks.clearAlert) {
        in.hooks.clearAlert(slot + 1000, code);
    }
}

int UpdateAis(TargetInput& in, int slot, shell::Arpa_typ& t, int kind, bool isNew) {
    shell::AisTargetData& r = in.aisReport;
    if (t.ais.repeat < r.repeat) return 0;
    const uint8_t oldStatus = t.status;
    shell::AisTargetData ais = r;
    ais.stat = t.ais.stat;
    SetSlotAis(in, slot, ais);
    t.lon = t.refLon = r.aisLon;
    t.lat = t.refLat = r.aisLat;
    Project(in, t);

    const bool sar = IsSarAircraft(r);
    if (r.sog < 1023)
        t.speed = sar ? static_cast<float>(r.sog) : r.sog * 0.1f;
    else
        t.speed = kNotAvailable;
    t.course = r.cog < 3600 ? r.cog * 0.1f : kNotAvailable;
    t.status = 'T';
    RangeBearingFromOwn(in, t.lon, t.lat, t.range, t.bearing);

    if (kind == kReportAisDynamic) {
        if (sar) {
            t.active = 1;
            t.activeLocked = 1;
        } else if (!t.activeLocked) {
            t.active = t.range < in.settings.activeRangeNm ? 1 : 0;
        }
    }
    NameEmergencyDevice(t, r);
    if (kind == kReportAisOther) {
        CopyText(t.name, sizeof t.name, r.stat.shipName);
        if (t.ais.stat.epfd > 97) r.stat.epfd = t.ais.stat.epfd;
        t.ais.stat = r.stat;
    }
    if (kind == kReportAisDynamic && sar) t.ais.stat.dte = r.stat.dte;
    UpdateDialogFor(in, slot);
    if (kind == kReportAisDynamic && !sar) VesselWatch(in, slot, t);
    if (kind == kReportAisDynamic && !sar && (isNew || oldStatus != t.status) && in.hooks.updateTarget)
        in.hooks.updateTarget(slot);
    return kResultTargets;
}

int RadarIndexOfKey(int32_t key) {
    if (key >= 1000 && key <= 2999) return 0;
    if (key >= 3000 && key <= 4999) return 1;
    return -1;
}

int UpdateRadar(TargetInput& in, int slot, shell::Arpa_typ& t) {
    RadarTargetReport& r = in.radarReport;
    const TtdReportFlags& f = in.ttdFlags;
    const uint8_t oldStatus = t.status;
    const uint8_t oldFlags = t.ais.aisFlags;
    const int radar = RadarIndexOfKey(r.num);
    static const RadarOwnShipData kNoRadar{};
    const RadarOwnShipData& rd = radar >= 0 ? in.radar[radar] : kNoRadar;
    if (!t.activeLocked) t.active = t.range < in.settings.activeRangeNm ? 1 : 0;

    if (!f.fromTtd && (t.ttdFlags & 0x10)) {
        if (rd.ttdCountdown > 0) {
            t.cpa = r.cpa;
            t.tcpa = r.tcpa;
            t.ttdFlags = static_cast<uint8_t>((t.ttdFlags & ~0x01) | (f.reference ? 0x01 : 0));
            t.acquisition = f.acquisition;
            return kResultTargets;
        }
        t.ttdFlags &= static_cast<uint8_t>(~(0x02 | 0x10 | 0x20 | 0x40 | 0x80));
        t.ais.aisFlags = 0;
    }
    if (f.fromTtd && (rd.ttmCountdown < 1 || t.acquisition == 'N')) {
        t.acquisition = 'N';
        t.ttdFlags &= static_cast<uint8_t>(~0x01);
        if (in.aisReport.heading == 4095) t.cpa = t.tcpa = kNotAvailable;
    }

    float bearing = r.bearing;
    if (r.bearingRef == 'R') {
        bearing += (rd.osdCountdown > 0 && rd.headingValid) ? rd.heading : in.own.compassHeading;
        if (bearing > 360.0f) bearing -= 360.0f;
    }

    if (in.settings.conningRadar) {
        for (int i = 0; i < 2; ++i) {
            in.own.antennaLon[i] = in.own.lon;
            in.own.antennaLat[i] = in.own.lat;
        }
    }
    int antenna = r.num <= 2999 ? 1 : 0;
    if (in.settings.radarSwap) antenna = 1 - antenna;
    const GeoPoint origin{in.own.antennaLon[antenna], in.own.antennaLat[antenna]};
    GeoPoint pos = origin;
    if (r.distance > 0 && r.distance < kNotAvailable && bearing < kNotAvailable)
        DirPosComputation_f(origin, &pos, static_cast<float>(deg2rad(bearing)), r.distance);
    t.lon = t.refLon = pos.lon;
    t.lat = t.refLat = pos.lat;
    Project(in, t);

    if (!in.settings.conningRadar) {
        double distance = 0, azimuth = 0;
        InvPosComputation(GeoPoint{in.own.lon, in.own.lat}, pos, &distance, &azimuth);
        double deg = rad2deg(azimuth);
        if (deg < 0) deg += 360.0;
        t.range = static_cast<float>(distance);
        t.bearing = static_cast<float>(deg);
    } else {
        t.range = r.distance;
        t.bearing = bearing;
    }

    if (r.speedRef == 'R' && (r.speed >= kNotAvailable || r.course >= kNotAvailable)) {
        t.speed = t.course = kNotAvailable;
        t.ais.sog = 1023;
        t.ais.cog = 4095;
    } else {
        if (r.speedRef == 'R') ConvertRelativeVector(in, radar, (t.ttdFlags & 0x04) != 0, (t.ttdFlags & 0x08) != 0);
        t.speed = r.speed;
        t.course = r.course;
        const float sog = std::trunc(t.speed * 10.0f);
        t.ais.sog = static_cast<uint16_t>(sog > 1022.0f ? 1022.0f : (sog < 0 ? 0 : sog));
        const float cog = std::trunc(t.course * 10.0f);
        t.ais.cog = (cog > 3599.0f || cog < 0) ? 4095 : static_cast<uint16_t>(cog);
    }

    if (!f.fromTtd) {
        t.cpa = r.cpa;
        t.tcpa = r.tcpa;
    }
    t.status = static_cast<uint8_t>(r.status);
    if (!f.fromTtd) {
        t.ttdFlags = static_cast<uint8_t>((t.ttdFlags & ~0x01) | (f.reference ? 0x01 : 0));
        t.acquisition = f.acquisition;
        t.ais.heading = 4095;
        if (rd.osdCountdown > 0) {
            t.ttdFlags = static_cast<uint8_t>((t.ttdFlags & ~0x0C) | (rd.courseRef == 'W' ? 0x08 : 0) |
                                              (rd.speedRef == 'W' ? 0x04 : 0));
        }
    } else {
        uint8_t flags = static_cast<uint8_t>(t.ttdFlags & 0x01);
        flags |= 0x10;
        if (f.waterStabilised) flags |= 0x0C;
        if (f.testTarget) flags |= 0x02;
        if (f.cpaAlarm == 1)
            flags |= 0x20;
        else if (f.cpaAlarm == 2)
            flags |= 0x60;
        if (f.acquiring) flags |= 0x80;
        t.ttdFlags = flags;
        t.ais.heading = in.aisReport.heading;
        t.ais.aisFlags = in.aisReport.aisFlags;
    }
    if ((t.ais.aisFlags != oldFlags || t.status != oldStatus) && in.hooks.updateTarget) in.hooks.updateTarget(slot);
    UpdateDialogFor(in, slot);
    return kResultTargets;
}

int StoreStatic(TargetInput& in, int slot, shell::Arpa_typ& t) {
    const shell::AisStaticData& s = in.aisReport.stat;
    if (s.imo == 1) {
        CopyText(t.ais.stat.shipName, sizeof t.ais.stat.shipName, s.shipName);
        CopyText(t.name, sizeof t.name, s.shipName);
    } else if (s.imo == 2) {
        shell::AisStaticData& d = t.ais.stat;
        std::memcpy(d.callSign, s.callSign, sizeof d.callSign);
        std::memcpy(d.destination, s.destination, sizeof d.destination);
        d.shipType = s.shipType;
        d.toBow = s.toBow;
        d.toStern = s.toStern;
        d.toPort = s.toPort;
        d.toStarboard = s.toStarboard;
        d.draught = s.draught;
    } else {
        t.ais.stat = s;
        CopyText(t.name, sizeof t.name, s.shipName);
    }
    UpdateDialogFor(in, slot);
    if (t.shipDbPending) {
        t.shipDbPending = 0;
        if (in.shipDatabase) {
            ShipDatabaseRecord record;
            in.shipDatabase->Find(t.ais.mmsi ? t.ais.mmsi : static_cast<uint32_t>(in.radarReport.num), record);
            record.imo = t.ais.stat.imo;
            record.navStatus = t.ais.navStatus;
            record.stat = s;
            record.stat.epfd = 99;
            record.stat.storedTime = in.timeStamp;
            in.shipDatabase->Store(static_cast<uint32_t>(in.radarReport.num), record);
        }
    }
    return 0;
}

}  // namespace

namespace detail {

TargetIndex& ReadyIndex(TargetInput& in) {
    if (!in.index.BuiltFor(in.table)) in.index.Rebuild(in.table);
    return in.index;
}

int SearchedSlots(const TargetInput& in) {
    return std::min<int>(kTargetSearchSlots, static_cast<int>(in.table.size()));
}

}  // namespace detail

int FirstFreeTarget(TargetInput& in) {
    TargetIndex& index = detail::ReadyIndex(in);
    int slot = index.FirstFree();
    if (slot >= 0 && in.table[std::size_t(slot)].slotInUse != -1) {
        ++in.counters.indexRepairs;
        index.Rebuild(in.table);
        slot = index.FirstFree();
    }
    return slot;
}

void FreeTargetSlot(TargetInput& in, int slot) {
    if (slot < 0 || slot >= detail::SearchedSlots(in)) return;
    SetSlotKey(in, slot, -1);
}

void RebuildTargetIndex(TargetInput& in) { in.index.Rebuild(in.table); }

bool TargetIndexAgrees(const TargetInput& in) { return in.index.Agrees(in.table); }

void CopyText(char* dest, std::size_t size, const char* text) {
    if (size == 0) return;
    std::size_t n = 0;
    if (text) {
        while (n + 1 < size && text[n] != '\0') ++n;
        std::memcpy(dest, text, n);
    }
    dest[n] = '\0';
}

void RangeBearingFromOwn(const OwnShipView& own, int32_t lon, int32_t lat, float& range, float& bearing) {
    double d = 0, b = 0;
    shell::geometry::RhumbDistBearing(&d, &b, shell::ChartPoint{lon, lat}, shell::ChartPoint{own.lon, own.lat});
    if (b < 0) b += 360.0;
    range = static_cast<float>(d);
    bearing = static_cast<float>(b);
}

void RangeBearingOfTargets(std::span<shell::Arpa_typ> table, const OwnShipView& own, bool conningRadar) {
    if (!own.positionValid) return;
    for (shell::Arpa_typ& t : table) {
        if (t.slotInUse == -1 || (conningRadar && t.kind < 4)) continue;
        RangeBearingFromOwn(own, t.lon, t.lat, t.range, t.bearing);
    }
}

void RangeBearingFromOwn(TargetInput& in, int32_t lon, int32_t lat, float& range, float& bearing) {
    RangeMemo& m = in.lastRange;
    if (!(m.valid && m.lon == lon && m.lat == lat && m.ownLon == in.own.lon && m.ownLat == in.own.lat)) {
        RangeBearingFromOwn(in.own, lon, lat, m.range, m.bearing);
        m = RangeMemo{true, in.own.lon, in.own.lat, lon, lat, m.range, m.bearing};
    }
    range = m.range;
    bearing = m.bearing;
}

void ConvertRelativeVector(TargetInput& in, int radar, bool useWaterSpeed, bool useHeading) {
    RadarTargetReport& r = in.radarReport;
    double ownCourse = in.own.cog;
    double ownSpeed = in.own.sog;
    if (radar < 0 || radar > 1 || in.radar[radar].osdCountdown < 1) {
        if (useHeading) ownCourse = in.own.compassHeading;
        if (useWaterSpeed && in.own.waterSpeedAge != 0) ownSpeed = in.own.waterSpeed;
    } else {
        const RadarOwnShipData& rd = in.radar[radar];
        if (rd.courseRef != 'N') ownCourse = rd.course;
        if (rd.speedRef != 'N') ownSpeed = rd.speed;
    }
    const double ownNorth = ownSpeed * std::cos(deg2rad(ownCourse));
    const double ownEast = ownSpeed * std::sin(deg2rad(ownCourse));
    const double relNorth = r.speed * std::cos(deg2rad(r.course));
    const double relEast = r.speed * std::sin(deg2rad(r.course));
    const double north = ownNorth + relNorth;
    const double east = ownEast + relEast;
    const double squares = north * north + east * east;
    double course;
    if (squares > 1e-12) {
        r.speed = static_cast<float>(std::sqrt(squares));
        course = rad2deg(std::atan2(east, north));
    } else {
        // The target lies still: no speed, and the course is the own one
        // as the relative vector shows it.
        r.speed = 0.0f;
        course = r.course - 180.0;
    }
    if (course < 0) course += 360.0;
    r.course = static_cast<float>(course);
}

int StoreTargetReport(TargetInput& in, int kind, double lonDeg, double latDeg) {
    if (!in.cycleHasRun || in.table.size() < std::size_t(kTargetSearchSlots)) return 0;
    const int32_t num = in.radarReport.num;
    if (kind >= kReportAisDynamic && static_cast<uint32_t>(num) == in.settings.ownMmsi) {
        ++in.counters.ignored;
        return 0;
    }
    if (kind != kReportRadar) in.ttdFlags.Clear();

    int slot = FindSlot(in, kind, num);
    // A freed AIS slot keeps its MMSI: the station comes back into it.
    if (slot >= 0 && kind >= kReportAisDynamic && in.table[std::size_t(slot)].slotInUse == -1)
        SetSlotKey(in, slot, num);

    if (in.radarReport.status == 'L' || in.radarReport.status == 'E') {
        if (slot < 0) {
            in.currentTargetIndex = 0;
            ++in.counters.ignored;
            return 0;
        }
        in.currentTargetIndex = slot;
        in.table[std::size_t(slot)].ageSeconds = 61;
        if (kind == kReportRadar) UpdateDialogFor(in, slot);
        return kResultTargets;
    }
    if (kind == kReportAisStatic && slot < 0) {
        ++in.counters.ignored;
        return 0;
    }

    bool isNew = false;
    if (slot < 0) {
        if (kind != kReportRadar && kind != kReportAisDynamic && kind != kReportAisOther && kind != kReportPositioned)
            return 0;
        slot = FindFreeSlot(in, kind);
        if (slot < 0) {
            ++in.counters.tableFull;
            return 0;
        }
        if (slot == in.selectedTargetIndex) in.selectedTargetIndex = -1;
        InitialiseSlot(in, slot, kind);
        LookUpShip(in, in.table[std::size_t(slot)], kind);
        isNew = true;
    }
    in.currentTargetIndex = slot;
    shell::Arpa_typ& t = in.table[std::size_t(slot)];

    if (kind == kReportAisStatic) return StoreStatic(in, slot, t);

    if (!(in.aisReport.repeat > t.ais.repeat)) t.ageSeconds = 0;
    if (t.alarmState == 2)
        t.alarmState = 0;
    else if (t.alarmState == -2 || t.alarmState == 3)
        t.alarmState = 1;

    int result = 0;
    switch (kind) {
        case kReportAisDynamic:
        case kReportAisOther: result = UpdateAis(in, slot, t, kind, isNew); break;
        case kReportRadar: result = UpdateRadar(in, slot, t); break;
        case kReportPositioned: {
            t.lon = t.refLon = deg2nrm(lonDeg);
            t.lat = t.refLat = deg2nrm(latDeg);
            t.speed = in.radarReport.speed;
            t.course = in.radarReport.course;
            RangeBearingFromOwn(in, t.lon, t.lat, t.range, t.bearing);
            t.status = 'T';
            SetReportName(t, in.radarReport.name, kind);
            Project(in, t);
            result = kResultTargets;
            break;
        }
        default: break;
    }
    if (result)
        ++in.counters.stored;
    else
        ++in.counters.ignored;
    return result;
}

}  // namespace targets
