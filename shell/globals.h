#pragma once

// The program-wide state: records and plain values that several subsystems
// share. All of it is written on the main thread only; the output threads
// read some of it without a lock. The big tables are static storage, never
// reallocated.
//
// Shared values that live elsewhere:
//   sharedTextBuffer, shipTimeZone            shell/text/
//   systemFunctionId, iecIp, backupIecIp,
//   kestraIp, rtzTransferEnabled              shell/network/network_settings.h
//   navtexNewest                              shell/navtex/
//   dirtyLeft/Top/Right/Bottom, dirtyRectValid shell/common/dirty_rect.h
//   SettingsBlock                             shell/settings_block.h
//   AlarmState instance, noticeState detail   alarm indication
//   chart display configurations              chart display settings

#include <cstdint>
#include <string>
#include <vector>

#include "shell/navtex_types.h"
#include "shell/network_config.h"
#include "shell/route_types.h"
#include "shell/sensor_slots.h"
#include "shell/target_types.h"

// ---- routes ----

namespace shell {

// A route is stored behind one leading waypoint record, which the start-up
// clears together with the working waypoint records.
struct RouteWithLead {
    WP_typ lead;
    R_typ route;
};

extern RouteWithLead primaryRouteRecord;    // route 1: the monitored route
extern RouteWithLead secondaryRouteRecord;  // route 2
extern R_typ& primaryRoute;
extern R_typ& secondaryRoute;
// The route most route code works on; the route commands switch it.
extern R_typ* activeRoute;
// Working waypoint records of the route commands.
extern WP_typ routeWorkWaypoints[3];
extern RouteExchangeState routeExchange;

// ---- targets ----

extern Arpa_typ targetTable[kTargetSlots];
constexpr int kAgedTargetSlots = 2000;  // the last slot is a scratch slot

// Marks the first 2000 target slots as removed targets: free (-1), removal
// mark 3, association 0, age 0.
void ClearTargetTable();
// First free slot (in-use field -1) of the first 2000, or -1 when none.
int FindFreeTargetSlot();

// ---- NAVTEX ----

extern navtexmsgtyp navtexRing[kNavtexRingSlots];
extern NavtexMaskMap navtexMasks;

// ---- sensor time-outs ----

// Seconds of valid data left per sensor or link slot (sensor_slots.h): above
// 0 valid, 0 just timed out, negative not monitored.
extern int32_t sensorTimeouts[kSensorTimeoutSlots];

// The start-up state: slots 0..20 not monitored, except the radar's own data
// (17, 19) which start as valid; 21..23 at 0.
void ResetSensorTimeouts();

// ---- view and drawing state ----

// West, south, east, north in chart units.
struct WorldRect {
    int32_t west, south, east, north;
    friend bool operator==(const WorldRect&, const WorldRect&) = default;
};
constexpr WorldRect kWholeWorld{-2147483647, -1073741824, 2147483647, 1073741824};

extern int32_t viewCentreRecord[36];  // centre, scale and extent of the chart view
extern ChartPoint miniViewOutline[5];
extern int32_t targetOverlayState[8];
extern ChartPoint calcBearingPoints[12];  // navigation calculator
extern ChartPoint calcPositionLinePoints[12];
extern ChartPoint objectCreatePosition;
constexpr int kObjectPoints = 500;
extern ChartPoint objectPoints[kObjectPoints];  // user object being drawn
extern ChartPoint objectPoints2[kObjectPoints];
extern WorldRect worldRect;   // zoom and grid extent
extern WorldRect worldRect2;  // weather drawing extent

// ---- texts ----

extern std::string languageTexts[65];  // main-window messages from the language file
extern std::string portTexts[6];       // output configuration
extern std::string exportId;           // export_id
extern std::string exportId2;          // export_id2
extern std::vector<bool> sharedFlagBits;
extern std::vector<std::string> sharedTextList;
extern std::string routeToRadarLocalIp;  // route_to_radar_local_ip, "0.0.0.0"
extern std::string dispatcherText;
extern std::string chartLoaderTexts[2];
extern std::string latestChartLoadPath;  // latest_chart_load_path
extern std::string latestAioLoadPath;    // latest_aio_load_path
extern Net_cfg_typ netConfig;
extern std::string settingsHint;
extern std::string valueText;      // "0"
extern std::string ecdisId;        // ecdis_id, "0"
extern std::string chartCopyPath;  // chart_copy_path
extern int32_t etaCheckState[4];

// ---- position receivers ----

// One position source; record 2 is the dead-reckoning record.
struct PositionReceiver {
    float antennaOffsetDistance;  // NM
    float antennaOffsetAngle;     // radians
    ChartPoint position;
    int32_t positionType;
};
extern PositionReceiver positionReceivers[3];

// ---- overlay tools ----

struct OverlaySettings {
    int32_t limit = 20000000;
    std::string texts[4];
};
extern OverlaySettings overlaySettings;

// ---- GNSS panel state ----

// What the GNSS status panel last showed; the panel is redrawn only when it
// changes. Equality compares every field, the HDOP as a floating-point value.
struct GnssDisplayState {
    uint8_t satellites = 0;
    double hdop = 0.0;
    uint8_t fixQuality = 0;
    uint8_t sensorData = 0;
    uint8_t position1Invalid = 1;
    uint8_t position2Invalid = 1;
    char navStatus = ' ';
    uint8_t continuousSource = 1;
    char interference = '0';

    bool operator==(const GnssDisplayState& other) const;
};

// Integrity letters of the integrated navigation system, 'N' when none.
struct StatusLetters {
    char letters[13] = {'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'};

    bool operator==(const StatusLetters& other) const;
};

extern GnssDisplayState gnssDisplayShown;
extern StatusLetters integrityLetters;       // as received
extern StatusLetters integrityLettersShown;  // as last shown

// ---- plain values ----

extern bool frameLookSwitch;
extern bool startupGate;             // false until all windows exist; timers wait for it
extern int32_t settingsApplyMarker;  // -1; 99 while the stored settings are applied
extern bool exitFlag;                // a fatal error box has ended the program
extern bool functionKeyboardPresent;
extern bool keypadPresent;
extern bool keypad2Present;
extern bool routeUndoAvailable;  // a route snapshot exists that was not restored
extern int32_t screenWidth;
extern int32_t screenHeight;
extern int32_t windowCentreX;
extern int32_t windowCentreY;
extern int32_t positionPreference;
extern int32_t primarySource;
extern int32_t secondarySource;
extern uint32_t sensorPanelStatus;
extern bool chartSetListDirty;
extern bool chartReady;
extern bool mainViewDrawn;
extern bool mainViewOtherDraw;
extern bool miniViewDrawn;
extern bool ownShipDangerReady;
extern int32_t redrawSeconds;
extern int32_t noticeState;              // 0 nothing, 1 warning/caution, 2 ack'd alarm, 3 unack'd alarm
extern uint8_t colourScheme;             // 0 day, 1 dusk, 2 night
extern bool radar1Selected;              // true
extern int32_t panelCountdown;           // seconds until the message panel closes, -1 none
extern float classBRange;                // NM beyond which sleeping class B targets are hidden
extern bool initialsLoaded;              // the initial-state step has run; saving may begin
extern int32_t positionSourceSelection;  // 0 or 1
extern bool autopilotFunction;
extern bool toolbarSwitch;

}  // namespace shell
