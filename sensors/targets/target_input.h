#pragma once

// State the target-sentence handlers read and write, gathered in one record
// so the handlers can run on the program-wide tables or on a test's own.
//
// The handlers run on the main thread only, one sentence at a time; nothing
// here is locked. Neighbouring subsystems (alerts, the target dialog, the
// radar/AIS association, the ship database) are reached through the hook
// slots; an empty slot means the subsystem is not there.

#include <cstdint>
#include <functional>
#include <span>

#include "sensors/targets/target_index.h"
#include "shell/target_types.h"
#include "shell/common/hook_slots.h"

namespace targets {

constexpr int kTargetSearchSlots = 2000;  // slot 2000 is the own ship's AIS data
constexpr int kOwnAisSlot = 2000;
constexpr float kNotAvailable = 1023.0f;

// A radar (or AIS / positioned) target report, filled before StoreTargetReport.
struct RadarTargetReport {
    int32_t num = 0;
    float distance = kNotAvailable;  // NM
    float bearing = kNotAvailable;   // degrees
    float speed = kNotAvailable;     // kn
    float course = kNotAvailable;    // degrees
    float cpa = kNotAvailable;       // NM
    float tcpa = kNotAvailable;      // minutes
    char bearingRef = 'T';
    char speedRef = 'T';
    char status = 'T';
    char name[33] = {};
};

struct TtdReportFlags {
    bool fromTtd = false;
    bool reference = false;
    char acquisition = 'N';
    bool waterStabilised = false;
    bool testTarget = false;
    int cpaAlarm = 0;  // 0 none, 1 alarm, 2 alarm acknowledged
    bool acquiring = false;

    void Clear() { *this = TtdReportFlags{}; }
};

// One radar's own-ship data (OSD) and the freshness countdowns of its
// sentences; above 0 means fresh.
struct RadarOwnShipData {
    float heading = 0;
    bool headingValid = false;
    float course = 0;
    char courseRef = 'N';
    float speed = 0;  // kn
    char speedRef = 'N';
    float set = 0;
    float drift = 0;  // kn
    bool setDriftValid = false;
    int osdCountdown = 0;
    int ttdCountdown = 0;
    int ttmCountdown = 0;
};

// The ship database record (kept by the user-object store): the static
// block, navigational status and IMO number.
struct ShipDatabaseRecord {
    shell::AisStaticData stat;
    uint8_t navStatus = 0;
    int32_t imo = 0;
};

// The ship database, keyed by MMSI. Implemented by the user-object store.
class ShipDatabase {
public:
    virtual ~ShipDatabase() = default;
    virtual bool Find(uint32_t mmsi, ShipDatabaseRecord& record) = 0;
    // Rewrites the record of that MMSI or adds it.
    virtual void Store(uint32_t mmsi, const ShipDatabaseRecord& record) = 0;
};

// The values of the last meteorological message of a station, stored as
// transmitted (50 bytes in the met store).
struct AisMetData {
    uint8_t day = 0, hour = 0, minute = 0, spare1 = 0;
    uint16_t windDirection = 0, gustDirection = 0, airTemperature = 0, dewPoint = 0, airPressure = 0, waterLevel = 0,
             current2Direction = 0, current1Direction = 0, current3Direction = 0, waveDirection = 0, swellDirection = 0,
             waterTemperature = 0, salinity = 0;
    uint8_t windSpeed = 0, windGust = 0, humidity = 0, pressureTendency = 0, visibility = 0, waterLevelTrend = 0,
            current1Speed = 0, current2Speed = 0, current2Level = 0, current3Speed = 0, current3Level = 0,
            waveHeight = 0, wavePeriod = 0, swellHeight = 0, swellPeriod = 0, seaState = 0, precipitation = 0, ice = 0;
    char channel = 0;  // receiving channel letter, plus 20 for the second format
    uint8_t spare2 = 0;
};
static_assert(sizeof(AisMetData) == 50);

// The met store of the user-object store, keyed by station key.
class MetStore {
public:
    virtual ~MetStore() = default;
    virtual bool Find(int32_t key, AisMetData& data) = 0;
    virtual void Store(int32_t key, const AisMetData& data) = 0;
};

// Hooks into neighbouring subsystems; each may be empty.
#define PELVO_TARGET_HOOKS(HOOK)                                                                                   \
    /* Target association: re-evaluate a slot; radar target number to key */                                       \
    /* (-1 none); store a two-digit association code (-2 removes). */                                              \
    HOOK(updateTarget, void(int slot))                                                                             \
    HOOK(mapTargetNumber, int32_t(int radar, int number))                                                          \
    HOOK(setTargetCode, void(int radar, int32_t key, int code))                                                    \
    /* The target dialog: shown slot, refresh. */                                                                  \
    HOOK(dialogShows, bool(int slot))                                                                              \
    HOOK(dialogUpdate, void())                                                                                     \
    /* Alerts (the alert manager exists when raiseAlert is set). */                                                \
    HOOK(raiseAlert, void(int key, int code, const char* text))                                                    \
    HOOK(clearAlert, void(int key, int code))                                                                      \
    /* The user-line crossing test of the vessel watch. */                                                         \
    HOOK(legCrossesUserLines, bool(int32_t lon1, int32_t lat1, int32_t lon2, int32_t lat2))                        \
    /* Own-ship AIS (VDO) position report: the own-ship input takes position, */                                   \
    /* COG/SOG and heading from it where configured. lonDeg/latDeg only */                                         \
    /* when positionValid. */                                                                                      \
    HOOK(ownVdoReport, void(const shell::AisTargetData& report, bool positionValid, double lonDeg, double latDeg)) \
    /* A safety text message: the target dialog shows it on the given slot */                                      \
    /* under the header; the message store keeps "header\ntext". */                                                \
    HOOK(showTextMessage, void(int dialogSlot, const char* header, const char* text))                              \
    HOOK(storeTextMessage, void(const char* record))                                                               \
    /* The current date-time (days since 1899-12-30) for message headers. */                                       \
    HOOK(now, double())                                                                                            \
    /* Chart view projection; false when there is no main chart view. */                                           \
    HOOK(geoToScreen, bool(int32_t lon, int32_t lat, int32_t& x, int32_t& y))

struct TargetHooks {
    PELVO_HOOK_MEMBERS(PELVO_TARGET_HOOKS)
};

// Settings and own-ship values the target input reads.
struct TargetSettings {
    uint32_t ownMmsi = 0;
    int aisRangeNm = 0;           // integer AIS range limit
    double aisRangeReal = 0;      // real AIS range limit (the active range)
    double activeRangeNm = 9999;  // ActiveRangeTable entry chosen by ais_active
    int vectorMinutes = 6;
    int aisVesselWatch = 0;
    bool aisButtonDown = true;
    bool conningRadar = false;
    bool radarSwap = false;
    bool ttdTargetMode = false;  // radar targets 1 set to TTD/TLB
};

struct OwnShipView {
    int32_t lon = 0, lat = 0;  // chart units
    bool positionValid = false;
    float compassHeading = 0;
    float cog = 0;  // degrees
    float sog = 0;  // kn
    float waterSpeed = 0;
    int waterSpeedAge = 0;
    int32_t antennaLon[2] = {}, antennaLat[2] = {};
};

// Counted rejects of the target input; nothing is ever reported to the user.
struct TargetInputCounters {
    uint64_t stored = 0;   // reports that reached the table
    uint64_t ignored = 0;  // reports that found no slot, were relayed or own
    uint64_t tableFull = 0;
    uint64_t rejectedSentences = 0;  // validating parsers
    uint64_t aisBadFraming = 0;      // bad counts, fill bits, armour
    uint64_t aisTruncated = 0;       // payload shorter than its message type needs
    uint64_t aisBadField = 0;        // MMSI 0, position out of range, bad codes
    uint64_t aisUnhandledType = 0;
    uint64_t aisPartsDropped = 0;  // multi-part AIS sentences that never completed
    uint64_t aisOverlong = 0;
    uint64_t ttdRecordsRejected = 0;
    uint64_t navtexRejected = 0;
    uint64_t routeRejected = 0;
    uint64_t wrongSource = 0;   // accepted only from another input
    uint64_t indexRepairs = 0;  // the table was edited past the index: rebuilt
};

// The last range and bearing worked out from the own ship: the range check
// of a report and the update of its target ask for the same point.
struct RangeMemo {
    bool valid = false;
    int32_t ownLon = 0, ownLat = 0, lon = 0, lat = 0;
    float range = 0, bearing = 0;
};

// Everything a target handler touches.
struct TargetInput {
    std::span<shell::Arpa_typ> table;  // 2001 slots
    // Beside the table: where each key and MMSI sits, and the free slots.
    // Slot keys change only through the target store (StoreTargetReport,
    // FreeTargetSlot, ClearTargetSlots) or RebuildTargetIndex after an edit.
    TargetIndex index;
    RadarTargetReport radarReport;
    shell::AisTargetData aisReport;
    TtdReportFlags ttdFlags;
    RadarOwnShipData radar[2];
    TargetSettings settings;
    OwnShipView own;
    TargetHooks hooks;
    ShipDatabase* shipDatabase = nullptr;
    MetStore* metStore = nullptr;
    TargetInputCounters counters;
    RangeMemo lastRange;
    bool cycleHasRun = true;  // the main cycle has run once
    int currentTargetIndex = -1;
    int selectedTargetIndex = -1;
    int32_t timeStamp = 0;  // current time stamp for database records
};

}  // namespace targets
