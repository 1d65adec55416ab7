#include "sensors/targets/target_handlers.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/geodesy/geodesy.h"
#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "sensors/sensor_sources.h"
#include "sensors/targets/ais_decoder.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/text/ship_time.h"
#include "shell/navtex/navtex_store.h"

namespace targets {

namespace {

constexpr int kKindVdoPosition = 4;
constexpr int kKindVdoCourse = 13;
constexpr int kKindVdoHeading = 23;
constexpr int kAisTalkerIndex = 10;

// The computer's clock as a date-time (days since 1899-12-30, UTC).
double ClockNow() {
    const auto seconds = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return shell::text::kUnixEpochDateTime + seconds / 86400.0;
}

// Own-ship values the target input reads, taken fresh for every sentence.
void RefreshOwnView(TargetInput& in) {
    const sensors::OwnShipState& s = sensors::ownShip;
    in.own.lon = s.ownPosition.lon;
    in.own.lat = s.ownPosition.lat;
    in.own.positionValid = sensors::inputFlags.positionValid || s.ownPositionValid;
    in.own.compassHeading = s.compassHeading;
    in.own.cog = s.cog;
    in.own.sog = s.sog;
    in.own.waterSpeed = s.waterSpeed;
    in.own.waterSpeedAge = s.waterSpeedAge;
    // The antenna positions follow the own position (the cyclic update that
    // would apply the antenna offsets is not part of the input).
    for (int i = 0; i < 2; ++i) {
        in.own.antennaLon[i] = in.own.lon;
        in.own.antennaLat[i] = in.own.lat;
    }
    in.settings.ownMmsi = static_cast<uint32_t>(shell::SettingsBlock.mmsi);  // as the settings hold it now
    in.settings.ttdTargetMode = sensors::sensorSources[sensors::kFnRadarTargets1].kind == kRadarKindTtd;
}

// The radar cursor of the shown radar into the own-ship state.
void ApplyRadarCursor(int, float range, float bearing, double, char) {
    sensors::ownShip.cursorRange = range;
    sensors::ownShip.cursorBearing = bearing;
    sensors::ownShip.cursorAge = 20;
}

// The own fix for the NMEA output server: the position text and the time
// of the computer's clock.
void PublishOwnFix(double lonDeg, double latDeg) {
    sensors::OwnShipState& s = sensors::ownShip;
    const double aLat = std::fabs(latDeg), aLon = std::fabs(lonDeg);
    const int latD = static_cast<int>(aLat), lonD = static_cast<int>(aLon);
    std::snprintf(s.positionText, sizeof s.positionText, "%02d%06.3f,%c,%03d%06.3f,%c", latD % 100,
                  (aLat - latD) * 60.0, latDeg < 0 ? 'S' : 'N', lonD % 1000, (aLon - lonD) * 60.0,
                  lonDeg < 0 ? 'W' : 'E');
    const double day = ClockNow();
    const int second = static_cast<int>((day - std::floor(day)) * 86400.0) % 86400;
    s.utcTime.hours = second / 3600;
    s.utcTime.minutes = second / 60 % 60;
    s.utcTime.seconds = second % 60;
}

bool KindIs(int function, int kind) { return sensors::sensorSources[function].kind == kind; }

// The own AIS report's position, course and heading for the own-ship state
// where the sensor setup takes them from VDO.
void ApplyOwnVdo(const shell::AisTargetData& r, bool valid, double lonDeg, double latDeg) {
    sensors::OwnShipState& s = sensors::ownShip;
    if (valid) {
        const int source =
            (KindIs(sensors::kFnPosition1, kKindVdoPosition) && shell::sensorTimeouts[shell::kTimeoutPosition1] >= 0)   ? 0
            : (KindIs(sensors::kFnPosition2, kKindVdoPosition) && shell::sensorTimeouts[shell::kTimeoutPosition2] >= 0) ? 1
                                                                                                          : -1;
        if (source >= 0) {
            sensors::PositionSource& p = s.positionSource[source];
            const sensors::ChartPosition pos{deg2nrm(lonDeg), deg2nrm(latDeg)};
            p.unchanged = pos.lon == p.previousPosition.lon && pos.lat == p.previousPosition.lat;
            p.position = pos;
            p.previousPosition = pos;
            p.talkerIndex = kAisTalkerIndex;
            p.quality = 9;
            p.navStatus = ' ';
            if (s.primaryPositionSource == source) {
                s.ownPosition = pos;
                s.ownPositionValid = true;
                if (sensors::inputFlags.tcpClientConnected) PublishOwnFix(lonDeg, latDeg);
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        sensors::PositionSource& p = s.positionSource[i];
        if (KindIs(sensors::kFnCogSog1 + i, kKindVdoCourse) && p.quality > 0) {
            p.cog = r.cog * 0.1f;
            p.sog = r.sog * 0.1f;
            p.cogSogFlag1 = 'P';
            p.cogSogFlag2 = 'P';
        }
    }
    if (r.heading >= 3600) return;
    const float value = r.heading * 0.1f;
    const bool first = KindIs(sensors::kFnHeading1, kKindVdoHeading);
    const bool second = KindIs(sensors::kFnHeading2, kKindVdoHeading);
    if (first || (second && shell::sensorTimeouts[shell::kTimeoutHeading1] < 0)) {
        float heading = value;
        sensors::SetSensorTimeout(first ? shell::kTimeoutHeading1 : shell::kTimeoutHeading2, 10);
        if (sensors::CurrentInputSettings().backward) {
            heading += 180.0f;
            if (heading >= 360.0f) heading -= 360.0f;
        }
        s.heading = heading;
        s.headingAge = 10;
        s.compassHeading = heading;
    }
    if (second && shell::sensorTimeouts[shell::kTimeoutHeading1] > 0) {
        s.heading2 = value;
        sensors::SetSensorTimeout(shell::kTimeoutHeading2, 10);
    }
}

std::string_view Raw(const sensors::SentenceContext& c) {
    return std::string_view(c.rawLine, static_cast<std::size_t>(c.rawLength > 0 ? c.rawLength : 0));
}

unsigned Route(int code, const sensors::SentenceContext& c) {
    TargetInput& in = ProgramTargetInput();
    RefreshOwnView(in);
    ApplyTargetSettings();
    const uint64_t rejectedBefore = in.counters.rejectedSentences + in.counters.aisBadFraming +
                                    in.counters.navtexRejected + in.counters.routeRejected;
    const unsigned flags = ProgramTargetRouter().Handle(code, c.slot, c.queueIndex, Raw(c));
    const uint64_t rejectedAfter = in.counters.rejectedSentences + in.counters.aisBadFraming +
                                   in.counters.navtexRejected + in.counters.routeRejected;
    if (rejectedAfter != rejectedBefore) sensors::CountRejectedValues(c.slot);
    return flags;
}

}  // namespace

TargetInput& ProgramTargetInput() {
    static TargetInput input = [] {
        TargetInput in;
        in.table = std::span<shell::Arpa_typ>(shell::targetTable, shell::kTargetSlots);
        in.hooks.ownVdoReport = ApplyOwnVdo;
        in.hooks.now = ClockNow;
        in.hooks.raiseAlert = [](int key, int code, const char* text) {
            if (sensors::Hooks().raiseAlert) sensors::Hooks().raiseAlert(key, code, text);
        };
        in.hooks.clearAlert = [](int key, int code) {
            if (sensors::Hooks().clearAlert) sensors::Hooks().clearAlert(key, code);
        };
        return in;
    }();
    return input;
}

TargetSentenceRouter& ProgramTargetRouter() {
    static TargetSentenceRouter router = [] {
        TargetSentenceRouter r(ProgramTargetInput());
        r.sources.accepted = [](int function, int slot, int queue) {
            return sensors::AcceptedFor(function, slot, queue);
        };
        r.sources.kind = [](int function) {
            return function >= 0 && function < sensors::kSensorFunctionCount ? sensors::sensorSources[function].kind
                                                                             : 0;
        };
        r.sources.setSensorTimeout = [](int id, int seconds) { sensors::SetSensorTimeout(id, seconds); };
        r.navtexMasks = &shell::navtexMasks;
        r.navtexRing = std::span<shell::navtexmsgtyp>(shell::navtexRing, shell::kNavtexRingSlots);
        r.navtexNewest = &shell::navtex::navtexNewest;
        r.route = &shell::primaryRoute;
        r.hooks.radarCursor = ApplyRadarCursor;
        r.hooks.now = ClockNow;
        return r;
    }();
    return router;
}

unsigned HandleOwnVdo(const sensors::SentenceContext& c) {
    using namespace sensors;
    if (c.talkerIndex != kAisTalkerIndex) return 0;
    TargetInput& in = ProgramTargetInput();
    RefreshOwnView(in);
    ApplyTargetSettings();
    const int s = c.slot, q = c.queueIndex;
    const bool position =
        AcceptedFor(kFnPosition1, s, q, kKindVdoPosition) || AcceptedFor(kFnPosition2, s, q, kKindVdoPosition);
    const bool course = AcceptedFor(kFnCogSog1, s, q, kKindVdoCourse) || AcceptedFor(kFnCogSog2, s, q, kKindVdoCourse);
    const bool heading =
        AcceptedFor(kFnHeading1, s, q, kKindVdoHeading) || AcceptedFor(kFnHeading2, s, q, kKindVdoHeading);
    const bool ais = AcceptedFor(kFnAis, s, q);
    if (ais) {
        SetSensorTimeout(shell::kTimeoutAis, 180);
        if (inputFlags.ownAisInputSlot < 0) inputFlags.ownAisInputSlot = s;
    }
    if (!position && !course && !heading && !ais) return 0;
    inputFlags.ownAisReceived = true;

    AisFragment fragment;
    if (!ParseAisFragment(Raw(c), fragment)) {
        ++in.counters.aisBadFraming;
        CountRejectedValues(s);
        return 0;
    }
    fragment.stream = q;
    TargetSentenceRouter& router = ProgramTargetRouter();
    AisAssembler& assembler = router.aisAssemblers[std::size_t(s)];
    std::string_view payload;
    int fill = 0;
    if (assembler.Add(fragment, payload, fill) != AisAssembler::Result::Complete || !ais) return 0;
    const float headingBefore = ownShip.compassHeading;
    const int result = DecodeAisMessage(in, payload, fill, kAisVdo, fragment.channel);
    if (result <= 0) return 0;
    unsigned flags = kResultPosition;
    if (KindIs(kFnPosition1, kKindVdoPosition))
        SetSensorTimeout(shell::kTimeoutPosition1, 10);
    else if (KindIs(kFnPosition2, kKindVdoPosition))
        SetSensorTimeout(shell::kTimeoutPosition2, 10);
    const PositionSource& p1 = ownShip.positionSource[0];
    const PositionSource& p2 = ownShip.positionSource[1];
    if (KindIs(kFnCogSog1, kKindVdoCourse) && p1.cog < 360.0f && p1.sog < 102.3f)
        SetSensorTimeout(shell::kTimeoutCogSog1, 10);
    else if (KindIs(kFnCogSog2, kKindVdoCourse) && p2.cog < 360.0f && p2.sog < 102.3f)
        SetSensorTimeout(shell::kTimeoutCogSog2, 10);
    if (ownShip.compassHeading != headingBefore) flags |= kResultHeading;
    return flags;
}

void InstallTargetHandlers() {
    static const int kCodes[] = {
        sensors::kTTM, sensors::kTTD, sensors::kTLB, sensors::kOSD, sensors::kVDM,   sensors::kALR, sensors::kABK,
        sensors::kALF, sensors::kALC, sensors::kARC, sensors::kACN, sensors::kACK,   sensors::kHBT, sensors::kNSR,
        sensors::kWPL, sensors::kRTE, sensors::kNRM, sensors::kNRX, sensors::kPODNP, sensors::kRSD, sensors::kPOLOP,
    };
    for (int code : kCodes)
        sensors::AddSentenceHandler(code, [code](const sensors::SentenceContext& c) { return Route(code, c); });
    sensors::AddSentenceHandler(sensors::kVDO, HandleOwnVdo);
    // The start-up has just cleared the table: the index takes it as it is.
    RebuildTargetIndex(ProgramTargetInput());
}

void ApplyTargetSettings() {
    const shell::SettingsRecord& block = shell::SettingsBlock;
    const settingsfile::SettingsFileValues& file = settingsfile::settingsFileValues;
    TargetInput& in = ProgramTargetInput();
    in.settings.aisRangeNm = block.aisRangeNm;
    in.settings.activeRangeNm = file.targets.activeAisRangeNm;
    in.settings.aisRangeReal = file.targets.activeAisRangeNm;
    in.settings.vectorMinutes = block.boatVectorMinutes > 0 ? block.boatVectorMinutes : 6;
    in.settings.aisVesselWatch = file.targets.ais_vessel_watch;
    in.settings.conningRadar = block.conningRadar != 0;

    RouterSettings& r = ProgramTargetRouter().settings;
    r.aisMultiportInput = file.sensors.ais_multiport_input;
    r.aisAlarmWatch = file.targets.ais_alarm_watch;
    const sensors::InputSettings input = sensors::CurrentInputSettings();
    r.alertSystemSlot = input.portAlarm >= 0 && input.portAlarm < 255 ? input.portAlarm : -1;
    r.alarmComType = input.alarmComType;
    r.alarmReceiveAckSilence = file.alerts.alarm_receive_ack_silence;
    const int insPort = input.insPort > 0 ? input.insPort : sensors::sensorSources[sensors::kFnPosition1].port;
    r.insSlot = insPort > 0 ? insPort - 1 : -1;
    r.showNavtex = block.showNavtex != 0;
    r.objectTransferSlot = file.sensors.serialPodnPort;
    r.radarCursor2 = block.radarCursor2 != 0;
    r.forceRsdRelativeCursor = file.sensors.force_rsd_relative_cursor;
    r.trueMotionRadar = block.trueRadar != 0;
    r.timeZoneSeconds = block.timeZone * 600;  // steps of 10 minutes
}

void TargetInputSecondTick(int32_t primaryRouteState, const RouteDefaults& defaults, const shell::geometry::TurnContext& turns,
                           bool& routeChanged) {
    ApplyTargetSettings();
    TargetSentenceRouter& router = ProgramTargetRouter();
    router.SecondTick();
    ReceivedRouteTick(router.receivedRoute, primaryRouteState, shell::primaryRoute, defaults, turns, routeChanged);
}

}  // namespace targets
