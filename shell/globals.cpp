#include "shell/globals.h"

// Definitions follow the construction order of the program-wide block, so
// strings and lists are released last-constructed first at exit.

namespace shell {

int32_t viewCentreRecord[36];
ChartPoint miniViewOutline[5];
int32_t targetOverlayState[8];
ChartPoint calcBearingPoints[12];
ChartPoint calcPositionLinePoints[12];
ChartPoint objectCreatePosition;
ChartPoint objectPoints[kObjectPoints];
ChartPoint objectPoints2[kObjectPoints];
WorldRect worldRect = kWholeWorld;
WorldRect worldRect2 = kWholeWorld;
std::string languageTexts[65];
std::string portTexts[6];
std::string exportId;
std::string exportId2;

RouteWithLead primaryRouteRecord;
RouteWithLead secondaryRouteRecord;
R_typ& primaryRoute = primaryRouteRecord.route;
R_typ& secondaryRoute = secondaryRouteRecord.route;
R_typ* activeRoute = &primaryRouteRecord.route;
WP_typ routeWorkWaypoints[3];
RouteExchangeState routeExchange;

Arpa_typ targetTable[kTargetSlots];
navtexmsgtyp navtexRing[kNavtexRingSlots];
NavtexMaskMap navtexMasks;
std::vector<bool> sharedFlagBits;
std::vector<std::string> sharedTextList;
PositionReceiver positionReceivers[3];
std::string routeToRadarLocalIp = "0.0.0.0";
std::string dispatcherText;
std::string chartLoaderTexts[2];
std::string latestChartLoadPath;
std::string latestAioLoadPath;
Net_cfg_typ netConfig;
OverlaySettings overlaySettings;
GnssDisplayState gnssDisplayShown;
std::string settingsHint = "Left: ECDIS Standard chart settings, Right: Show chart and route only";
std::string valueText = "0";
std::string ecdisId = "0";
std::string chartCopyPath;
int32_t etaCheckState[4];

StatusLetters integrityLetters;
StatusLetters integrityLettersShown;
int32_t sensorTimeouts[kSensorTimeoutSlots];

bool frameLookSwitch = false;
bool startupGate = false;
int32_t settingsApplyMarker = -1;
bool exitFlag = false;
bool functionKeyboardPresent = false;
bool keypadPresent = false;
bool keypad2Present = false;
bool routeUndoAvailable = false;
int32_t screenWidth = 0;
int32_t screenHeight = 0;
int32_t windowCentreX = 0;
int32_t windowCentreY = 0;
int32_t positionPreference = 0;
int32_t primarySource = 0;
int32_t secondarySource = 0;
uint32_t sensorPanelStatus = 0;
bool chartSetListDirty = false;
bool chartReady = false;
bool mainViewDrawn = false;
bool mainViewOtherDraw = false;
bool miniViewDrawn = false;
bool ownShipDangerReady = false;
int32_t redrawSeconds = 0;
int32_t noticeState = 0;
uint8_t colourScheme = 0;
bool radar1Selected = true;
int32_t panelCountdown = -1;
float classBRange = 9999.0f;  // no limit until the active range is taken
bool initialsLoaded = false;
int32_t positionSourceSelection = 0;
bool autopilotFunction = false;
bool toolbarSwitch = false;

bool GnssDisplayState::operator==(const GnssDisplayState& other) const {
    return satellites == other.satellites && hdop == other.hdop && fixQuality == other.fixQuality &&
           sensorData == other.sensorData && position1Invalid == other.position1Invalid &&
           position2Invalid == other.position2Invalid && navStatus == other.navStatus &&
           continuousSource == other.continuousSource && interference == other.interference;
}

bool StatusLetters::operator==(const StatusLetters& other) const {
    for (int i = 0; i < 13; ++i) {
        if (letters[i] != other.letters[i]) return false;
    }
    return true;
}

void ClearTargetTable() {
    for (int i = 0; i < kAgedTargetSlots; ++i) {
        Arpa_typ& t = targetTable[i];
        t.slotInUse = -1;
        t.removal = 3;
        t.association = 0;
        t.ageSeconds = 0;
    }
}

int FindFreeTargetSlot() {
    for (int i = 0; i < kAgedTargetSlots; ++i) {
        if (targetTable[i].slotInUse == -1) return i;
    }
    return -1;
}

void ResetSensorTimeouts() {
    for (int i = 0; i <= kTimeoutAlertHeartbeat; ++i) sensorTimeouts[i] = -1;
    sensorTimeouts[kTimeoutRadarOwnData1] = 1;
    sensorTimeouts[kTimeoutRadarOwnData2] = 1;
    for (int i = kTimeoutAlertSystemStatus; i < kSensorTimeoutSlots; ++i) sensorTimeouts[i] = 0;
}

}  // namespace shell
