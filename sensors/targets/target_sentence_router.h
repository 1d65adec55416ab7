#pragma once

// The handlers of the input dispatcher for target, AIS, alert, route, NAVTEX
// and object-transfer sentences: they check that a sentence comes from the
// input the sensor-source setup names for it, restart that sensor's
// time-out and pass the sentence to the parsers and stores of its subject.
//
// Sentences are given as received (raw), with or without their checksum
// field; the dispatcher has checked the checksum already.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "sensors/targets/ais_assembler.h"
#include "sensors/targets/navtex_input.h"
#include "sensors/targets/radar_parsers.h"
#include "sensors/targets/received_route.h"
#include "sensors/targets/target_input.h"
#include "sensors/targets/ttd_parser.h"
#include "shell/common/hook_slots.h"

namespace targets {

// Sentence codes of the dispatcher's formatter table handled here.
enum TargetSentenceCode : int {
    kCodeTTM = sensors::kTTM,
    kCodeRSD = sensors::kRSD,
    kCodeOSD = sensors::kOSD,
    kCodeWPL = sensors::kWPL,
    kCodeRTE = sensors::kRTE,
    kCodeALR = sensors::kALR,
    kCodeABK = sensors::kABK,
    kCodeVDM = sensors::kVDM,
    kCodeVDO = sensors::kVDO,
    kCodeNRX = sensors::kNRX,
    kCodeACK = sensors::kACK,
    kCodeALF = sensors::kALF,
    kCodeACN = sensors::kACN,
    kCodeHBT = sensors::kHBT,
    kCodeALC = sensors::kALC,
    kCodeARC = sensors::kARC,
    kCodeTTD = sensors::kTTD,
    kCodeTLB = sensors::kTLB,
    kCodeNSR = sensors::kNSR,
    kCodeNRM = sensors::kNRM,
    kCodeTLL = 40,                          // not in the formatter table of the dispatcher
    kCodeObjectTransfer = sensors::kPODNP,  // "$PODNP", "$PODNS"
    kCodeBearingLine = sensors::kPOLOP,     // "$POLOP"
};

// The values of an RSD sentence the radar cursor uses.
struct RsdFields {
    double vrm1 = 0, ebl1 = 0;
    double cursorRange = 0, cursorBearing = 0;
    double rangeScale = 0;
    char rotation = ' ';
};
bool ParseRSD(std::string_view sentence, RsdFields& out);

// A bearing line from "$POLOP": number, flag letter, bearing (degrees true
// after the reference is applied) and time of day (day fraction, -1 none).
struct BearingLine {
    int number = 0;
    char flag = ' ';
    double bearing = 0;
    double time = -1;
};
// timeZoneSeconds: the ship's zone offset; daylight adds an hour.
bool ParsePOLOP(std::string_view sentence, float compassHeading, int timeZoneSeconds, bool daylight, BearingLine& out);

// Sensor functions and time-out ids used here.
enum TargetFunction : int {
    kFunctionRadarTargets1 = sensors::kFnRadarTargets1,
    kFunctionRadarTargets2 = sensors::kFnRadarTargets2,
    kFunctionRadarCursor1 = sensors::kFnRadarCursor1,
    kFunctionRadarCursor2 = sensors::kFnRadarCursor2,
    kFunctionAis = sensors::kFnAis,
    kFunctionRouteInput = sensors::kFnRouteInput,
    kFunctionNavtex = sensors::kFnNavtex,
    kFunctionTrackControl = sensors::kFnTrackControl,
};
constexpr int kRadarKindTtm = 9;
constexpr int kRadarKindTtd = 50;
constexpr int kSlotTcpInput5 = 16;
constexpr int kSlotTcpInput6 = 17;
constexpr int kInputSlots = 19;

// What the sensor-source setup answers; owned by the input dispatcher.
#define PELVO_SENSOR_SOURCES(HOOK)                                        \
    /* The function takes sentences from this slot and receiver queue. */ \
    HOOK(accepted, bool(int function, int slot, int queue))               \
    /* Sentence kind configured for the function. */                      \
    HOOK(kind, int(int function))                                         \
    HOOK(setSensorTimeout, void(int id, int seconds))

struct SensorSources {
    PELVO_HOOK_MEMBERS(PELVO_SENSOR_SOURCES)
};

// Received alert sentences, passed to the alert manager.
struct AlfFields {
    int sentences = 0, number = 0, sequence = 0;
    std::string_view time, category, priority, state, manufacturer;
    int alertId = 0, instance = 0, revision = 0, escalation = 0;
    std::string_view text;
};
class AlertSink {
public:
    virtual ~AlertSink() = default;
    virtual void OnAlf(const AlfFields& alf) = 0;
    virtual void ParseAlc(std::string_view sentence) = 0;
    virtual void OnArc(std::string_view time, std::string_view manufacturer, int alertId, int instance,
                       char command) = 0;
    virtual void OnAcn(std::string_view talker, std::string_view manufacturer, int alertId, int instance, char command,
                       char state) = 0;
    virtual void OnAck(int alertNumber) = 0;
    virtual void OnHbt(double period, char status, int sequence) = 0;
    virtual void ClearAlert(int key, int code) = 0;
};

struct RouterSettings {
    bool aisMultiportInput = false;
    bool aisAlarmWatch = true;
    int alertSystemSlot = -1;  // port_alarm
    int alarmComType = 1;
    bool alarmReceiveAckSilence = false;
    int insSlot = -1;  // integrated navigation system input
    bool showNavtex = true;
    int objectTransferSlot = -1;  // the only input object transfers come from; -1 none
    bool objectTransferAnyInput = false;
    bool routeInputLocked = false;
    bool radarCursor2 = false;  // the cursor shown is radar 2's
    bool forceRsdRelativeCursor = false;
    bool trueMotionRadar = false;
    int timeZoneSeconds = 0;
    bool daylight = false;
};

// Neighbours the router reaches besides the target table.
#define PELVO_ROUTER_HOOKS(HOOK)                                                                     \
    /* The target dialog's AIS alarm page. */                                                        \
    HOOK(showAisAlarm, void(int alarmNumber, std::string_view text))                                 \
    /* "to MMSI %d unsuccessful". */                                                                 \
    HOOK(aisMessageFailed, void(int mmsi))                                                           \
    /* A user-object transfer sentence for the user-object store. */                                 \
    /* fromObjectInput: the sentence came from the input the settings name */                        \
    /* for the transfer (deletions act only then, even when any input may */                         \
    /* send objects). */                                                                             \
    HOOK(objectTransfer, void(std::string_view sentence, bool fromObjectInput))                      \
    HOOK(now, double()) /* date-time, days */                                                        \
    /* The radar cursor of the shown radar: range (hundredths of the range */                        \
    /* unit) and bearing, and the RSD's range scale and rotation letter. */                          \
    HOOK(radarCursor, void(int radar, float range, float bearing, double rangeScale, char rotation)) \
    /* The main window's button for that radar's targets is down. */                                 \
    HOOK(radarTargetsShown, bool(int radar))                                                         \
    /* A bearing line for the navigation calculator or the bearing list. */                          \
    HOOK(bearingLine, void(const BearingLine& line))

struct RouterHooks {
    PELVO_HOOK_MEMBERS(PELVO_ROUTER_HOOKS)
};

class TargetSentenceRouter {
public:
    explicit TargetSentenceRouter(TargetInput& input) : in(input) {}

    // Runs the handler of the code; result flags (2: the target table
    // changed). Unknown codes give 0.
    unsigned Handle(int code, int slot, int queue, std::string_view sentence);

    unsigned HandleTTM(int slot, int queue, std::string_view sentence);
    unsigned HandleTTD(int slot, int queue, std::string_view sentence);
    unsigned HandleTLB(int slot, int queue, std::string_view sentence);
    unsigned HandleTLL(int slot, int queue, std::string_view sentence);
    unsigned HandleOSD(int slot, int queue, std::string_view sentence);
    unsigned HandleVDM(int slot, int queue, std::string_view sentence, int source);
    unsigned HandleALR(int slot, int queue, std::string_view sentence);
    unsigned HandleABK(int slot, int queue, std::string_view sentence);
    unsigned HandleAlertSentence(int code, int slot, int queue, std::string_view sentence);
    unsigned HandleRoute(int code, int slot, int queue, std::string_view sentence);
    unsigned HandleNavtex(int code, int slot, int queue, std::string_view sentence);
    unsigned HandleObjectTransfer(int slot, std::string_view sentence);
    unsigned HandleRSD(int slot, int queue, std::string_view sentence);
    unsigned HandleBearingLine(int slot, std::string_view sentence);

    // Object transfers (and the navigation peer's records) are taken only
    // from the input the settings name for them.
    bool ObjectTransferAccepted(int slot) const;

    // The one-second tick of the countdowns kept here.
    void SecondTick();

    TargetInput& in;
    SensorSources sources;
    AlertSink* alerts = nullptr;
    RouterSettings settings;
    RouterHooks hooks;

    std::array<AisAssembler, kInputSlots> aisAssemblers{};
    encaps_collector ttdCollectors[2];
    NavtexAssembler navtex;
    shell::NavtexMaskMap* navtexMasks = nullptr;
    std::span<shell::navtexmsgtyp> navtexRing;
    int32_t* navtexNewest = nullptr;
    int navtexSlot = -1;
    int navtexCountdown = 0;
    bool navtexNewMessage = false;

    ReceivedRouteState receivedRoute;
    shell::R_typ* route = nullptr;  // the primary route

    NsrStatus nsr;
    int heartbeatCountdown = 0;
    int ownAisSlot = -1;
    int aisAlarmShown = -1;
    int aisAlarmDisplayTime = 0;
    int bearingFlagSlot = -1;  // input of the last "?" bearing line

private:
    bool Accepted(int function, int slot, int queue) const;
    void Timeout(int id, int seconds) const;
    // Radar index and key base for a target sentence; false when the input
    // carries no radar targets.
    bool SelectRadar(int slot, int queue, int& radar, int& base) const;
    int RadarKind(int radar) const;
};

}  // namespace targets
