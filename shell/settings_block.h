#pragma once

// The binary settings block: one fixed 20,028-byte record kept in memory for
// the whole run and stored in the program folder as "dta4.res" (the record
// followed by its CRC-32). The record below is the file image byte for byte;
// every offset is pinned by a static_assert at the end of this header.
//
// Fields that hold a bool on disk are uint8_t (0 or 1) so that a stray byte
// in a stored file can never become an invalid C++ bool.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace shell {

static_assert(std::endian::native == std::endian::little,
              "the settings record is stored as it lies in memory: little-endian only");

constexpr std::size_t kSettingsRecordSize = 20028;
constexpr std::size_t kSettingsFileSize = kSettingsRecordSize + 4;  // record + CRC trailer
constexpr uint32_t kSettingsCrcStart = 3145;                        // no final XOR
constexpr int32_t kNewBlockMmsi = 27071947;                         // nothing is saved while mmsi holds this
constexpr int32_t kSettingsSaveMarker = 1234;                       // written at offset 20,024 before every save
constexpr int32_t kSettingsStartMarker = 7;                         // written at offset 14,136 at every load
constexpr int kPastTrackSlots = 720;
constexpr int kSensorFunctions = 30;
constexpr int kTcpInputs = 6;
// The fifth and sixth TCP addresses double as the data transfer's stations:
// the sixth is the other ECDIS (the second station, the one kept when a
// damaged block is reset), the fifth the third station.
constexpr int kSecondStationSlot = 5;
constexpr int kThirdStationSlot = 4;
constexpr int kSerialPorts = 12;
constexpr int kDisplayFlags = 22;
constexpr int kNavtexStationFlags = 200;
constexpr int kAisDestinations = 10;

#pragma pack(push, 1)

// One past-track point of the own ship.
struct PastTrackPoint {
    int32_t lon;  // chart units
    int32_t lat;
    uint16_t cogX10;  // course over ground x 10, degrees
    uint16_t sogX10;  // speed over ground x 10, knots
    int32_t time;     // seconds since 1970-01-01 UTC
};
static_assert(sizeof(PastTrackPoint) == 16);

// Environment values stored with a past-track point. A point whose two wind
// values are 0 has no wind.
struct PastTrackEnvironment {
    int16_t depthX10;       // metres, read unsigned
    int16_t waterTempX100;  // degrees C, signed
    int16_t windSpeedX100;  // m/s, read unsigned
    int16_t windDirX10;     // degrees, read unsigned
};
static_assert(sizeof(PastTrackEnvironment) == 8);

struct SettingsRecord {
    // ---- past track ----
    PastTrackPoint pastTrack[kPastTrackSlots];  // 0
    int32_t pastTrackIndex;                     // 11520: next slot to write, 0..719
    int32_t ownTrackDbId;                       // 11524
    int32_t previousOwnTrackDbId;               // 11528
    int16_t ownTrackPointCount;                 // 11532
    float ownTrackDistance;                     // 11534: NM
    int16_t initialStateWork;                   // 11538: set to -1 by the initial-state step
    int16_t pastTrackMinute;                    // 11540: minute of the last point

    // ---- ports and sensor sources ([NmeaPort]) ----
    uint8_t portActive[16];  // 11542: port_active_1..16
    uint8_t reserved11558[10];
    uint8_t portBaud[kSerialPorts];  // 11568: port_baud_1..12
    uint8_t reserved11580[8];
    int32_t portXmit[kSerialPorts];  // 11588: port_xmit_1..12
    uint8_t reserved11636[32];
    uint8_t sensorPort[kSensorFunctions];  // 11668: 0 none, 1..12 COM, 13..18 TCP, 19 net 450
    uint8_t sensorId[kSensorFunctions];    // 11698: accepted sentence kind (character)
    char sensorTxt[kSensorFunctions][21];  // 11728
    char tcpAdr[kTcpInputs][16];           // 12358
    int32_t tcpPort[kTcpInputs];           // 12454
    uint8_t conningIp;                     // 12478
    uint8_t portAlarm;                     // 12479

    // ---- ship ([ShipData]) ----
    int16_t boatLength;    // 12480
    int16_t boatWidth;     // 12482
    int16_t alarmComType;  // 12484
    int16_t boatHeight;    // 12486
    int16_t connBow;       // 12488
    int16_t connStbd;      // 12490
    int16_t connHeight;    // 12492
    int16_t gpsBow1;       // 12494
    int16_t gpsStbd1;      // 12496
    int16_t gpsBow2;       // 12498
    int16_t gpsStbd2;      // 12500
    int16_t dptBow;        // 12502
    uint8_t reserved12504[2];
    int16_t radarBow1;   // 12506
    int16_t radarStbd1;  // 12508
    int16_t radarBow2;   // 12510
    int16_t radarStbd2;  // 12512
    int16_t screenSize;  // 12514
    int16_t aisActive;   // 12516
    char name[22];       // 12518
    int32_t mmsi;        // 12540
    int32_t language;    // 12544
    int32_t aisPersons;  // 12548

    // ---- display, safety and alerts ----
    uint8_t chartset[20];    // 12552: [MenuSetup] chartset_1..20
    uint8_t selectWpAccess;  // 12572: [Setup]
    uint8_t reserved12573[4];
    uint8_t hints;                 // 12577
    uint8_t show1[kDisplayFlags];  // 12578
    uint8_t reserved12600[8];
    uint8_t show2[kDisplayFlags];  // 12608
    uint8_t reserved12630[8];
    uint8_t show3[kDisplayFlags];  // 12638
    uint8_t reserved12660[8];
    uint8_t show4[kDisplayFlags];  // 12668
    uint8_t reserved12690[8];
    float initialStateScale;  // 12698: set to 1.0 by the initial-state step
    uint8_t reserved12702[2];
    int16_t secondCycleWork;    // 12704: set to -1 by the initial-state step
    float symbolScale;          // 12706: [Monitor] ResFact x 0.01
    int32_t boatOff;            // 12710
    int32_t boatSens;           // 12714
    int16_t boatVector;         // 12718: index
    int16_t boatVectorMinutes;  // 12720
    uint8_t shipsign;           // 12722
    uint8_t reserved12723;
    int16_t aisRangeNm;   // 12724
    int16_t aisRange;     // 12726: index
    int16_t overlayWork;  // 12728
    int16_t aisTrack;     // 12730
    int16_t aisTrackDel;  // 12732
    uint8_t rtActivate;   // 12734
    uint8_t reserved12735;
    int16_t wolDist;         // 12736
    int16_t safety;          // 12738: safety contour, m
    int16_t safetyDepth;     // 12740: m
    int32_t boatTransducer;  // 12742
    uint8_t reserved12746[2];
    int32_t draught;       // 12748: dm
    int16_t safeFwd;       // 12752: index
    int16_t safeFwdValue;  // 12754
    int16_t safeSector;    // 12756: index
    uint8_t reserved12758[2];
    int16_t cpaTime;         // 12760
    int16_t timeZone;        // 12762
    int16_t cpaDist;         // 12764
    uint8_t alarmLane;       // 12766
    uint8_t radarMulticol;   // 12767
    uint8_t alarmGps;        // 12768
    uint8_t alarmWp;         // 12769
    uint8_t agWorld;         // 12770
    uint8_t alarmResare;     // 12771
    uint8_t alarmCaution;    // 12772
    uint8_t aisShowCpa;      // 12773
    uint8_t alarmPosdanger;  // 12774
    uint8_t reserved12775;
    int16_t commandWork;       // 12776
    int32_t transferFunction;  // 12778: user-data transfer panel
    uint8_t transferOption;    // 12782
    uint8_t reserved12783[3];

    // ---- dialogs ([Dialogs]) ----
    double copyAfter;           // 12786: date-time
    double objSelFrom;          // 12794
    double objSelTo;            // 12802
    double objSelAfter;         // 12810
    uint8_t objSelFixed;        // 12818
    uint8_t symbShow;           // 12819
    uint8_t lineShow;           // 12820
    uint8_t symbBtn;            // 12821
    uint8_t symbImage[17];      // 12822: symb_imsge_1..17, 0..49
    uint8_t newObjectKinds[4];  // 12839: symbol, line, area kinds
    uint8_t reserved12843;
    double trkSelFrom;          // 12844
    double trkSelTo;            // 12852
    double trkSelAfter;         // 12860
    int16_t trackSelectPeriod;  // 12868: index 0..10
    uint8_t trkSelFixed;        // 12870
    uint8_t trkShowNamedate;    // 12871
    uint8_t trkShowMark;        // 12872
    uint8_t reserved12873;
    int16_t trkShowTimestep;  // 12874
    uint8_t trkShowVisible2;  // 12876
    uint8_t trkShowLong2;     // 12877
    uint8_t trkShowMark2;     // 12878
    uint8_t reserved12879;
    int16_t trkShowTimestep2;  // 12880
    uint8_t shipPos2Show;      // 12882
    uint8_t shipPosSwap;       // 12883
    uint8_t tcCrsDelta;        // 12884: [Setup] track-control limits
    uint8_t tcLaneDelta;
    uint8_t tcSpeedMin;
    uint8_t tcSpdStd;
    uint8_t tcIndexStd;
    uint8_t tcTurnStd;
    uint8_t tcRadiusMin;
    uint8_t tcRotMax;
    uint8_t tcWarning;
    uint8_t tcHeadingDiff;
    uint8_t tcPositionDiff;  // 12894
    int8_t wpTEta;           // 12895
    uint8_t wpEtaCurr;       // 12896
    uint8_t reserved12897[17];
    uint8_t trueRadar;  // 12914
    uint8_t presMode;   // 12915
    uint8_t reserved12916[6];
    char aisDestinations[kAisDestinations][21];  // 12922: newest first

    // ---- monitor file ([Monitor], [Sound]) and setup ----
    uint8_t monScreentype;  // 13132
    uint8_t monBackDay;
    uint8_t monBackDusk;
    uint8_t monBackNight;
    uint8_t monBrightness;
    uint8_t monContrast;
    uint8_t monColtemp;
    uint8_t monResFact;                           // 13139
    int32_t soundMinValue;                        // 13140
    int32_t soundMaxValue;                        // 13144
    int16_t menuToolbar;                          // 13148
    int16_t draughtMin;                           // 13150
    int16_t draughtMax;                           // 13152
    int32_t alarmVolume;                          // 13154
    uint8_t conningRadar;                         // 13158
    uint8_t alarmAg;                              // 13159
    uint8_t infoLane;                             // 13160
    uint8_t backward;                             // 13161
    uint8_t hdtAlarm;                             // 13162: [Setup] HDTalarm
    uint8_t radarHicol;                           // 13163
    uint8_t pastTrackRequested[kPastTrackSlots];  // 13164: parallel to pastTrack
    int32_t radarHead;                            // 13884
    int32_t radarRange;                           // 13888
    int32_t radarTransp;                          // 13892
    uint8_t radarSelect;                          // 13896
    uint8_t f1Sel;                                // 13897
    uint8_t f2Sel;                                // 13898
    uint8_t reserved13899;
    int16_t wpSpdStd;                             // 13900
    int16_t wpIndexStd;                           // 13902
    int16_t wpTurnStd;                            // 13904
    int32_t conning;                              // 13906
    uint8_t userChart;                            // 13910
    uint8_t userRes;                              // 13911
    uint8_t userSafe;                             // 13912
    uint8_t tcMaxWol;                             // 13913
    uint8_t monRedLevel;                          // 13914
    uint8_t monGreenLevel;                        // 13915
    uint8_t monBlueLevel;                         // 13916
    uint8_t calculatorWork;                       // 13917
    int16_t aisLostTime;                          // 13918: lost-target range, NM, of the aisLost item
    int16_t aisLost;                              // 13920: index
    uint8_t radarCursor2;                         // 13922
    uint8_t aisHideB;                             // 13923
    uint8_t aisLostAlarm;                         // 13924
    uint8_t aisAlarmCpa;                          // 13925
    uint8_t shipoutline;                          // 13926
    uint8_t curvedVector;                         // 13927
    uint8_t remoteSilence;                        // 13928
    uint8_t alrAckAlarm;                          // 13929
    uint8_t showNavtex;                           // 13930
    uint8_t ntAll;                                // 13931
    uint8_t navtexStations[kNavtexStationFlags];  // 13932
    int32_t ntSelType;                            // 14132
    int32_t startMarker;                          // 14136: 7 at every load
    uint8_t autoSafeHaz;                          // 14140
    uint8_t brillianceWork;                       // 14141
    uint8_t pastTracksFlag;                       // 14142: 1 at every start
    uint8_t reserved14143;
    int16_t t2rUd;         // 14144
    uint8_t track2route;   // 14146
    uint8_t aisTrackLine;  // 14147: [Options]
    uint8_t reserved14148;
    uint8_t primaryRouteState;       // 14149
    uint8_t secondaryRouteState;     // 14150
    uint8_t showStd[kDisplayFlags];  // 14151
    uint8_t reserved14173[8];
    uint8_t trackBtnDown;  // 14181
    uint8_t symbBtnDown;   // 14182
    uint8_t wheelZoom;     // 14183
    uint8_t nt66;          // 14184
    uint8_t aisBtnDown;    // 14185
    uint8_t arpa1BtnDown;  // 14186
    uint8_t arpa2BtnDown;  // 14187
    // 14188: 1 once 14185..14187 hold the target buttons as the mariner left
    // them (0 in new blocks and in blocks saved before, which start with every target shown).
    uint8_t targetButtonsKept;
    // 14189: 1 once 14181..14182 hold the Track and Symbol buttons as the
    // mariner left them (0 in new blocks and in blocks saved before, which
    // start with both down: the stored tracks, symbols and lines shown).
    uint8_t objectButtonsKept;
    // 14190: 1 while the primary route is monitored: the next start monitors
    // it again, whatever the route-activation setting (0 in older blocks).
    uint8_t primaryRouteMonitored;
    uint8_t reserved14191[5];
    uint32_t primaryRouteDbId;    // 14196: 0 none
    uint32_t secondaryRouteDbId;  // 14200
    int8_t colourScheme;          // 14204: 0 day, 1 dusk, 2 night
    uint8_t orientationItem;      // 14205: user settings "dispmode", the orientation lists' item
    uint8_t tcApType;             // 14206: 0..3
    // 14207: 1 once 14205 holds the orientation (older blocks kept the display detail there).
    uint8_t orientationKept;
    int32_t fitnessAlarmPort;       // 14208
    int32_t anchorMode;             // 14212: [AnchorGuard]
    int32_t anchorRange;            // 14216: 1..100
    int32_t radarHead2;             // 14220
    int32_t radarRange2;            // 14224
    uint8_t radarSelect2;           // 14228
    uint8_t alwaysShowSafeHazards;  // 14229: [Options]
    uint8_t alarmSoundPc;           // 14230
    uint8_t alarmSoundMonitor;      // 14231
    uint8_t alarmSoundKeyboard;     // 14232
    uint8_t anchorUp;               // 14233
    int32_t anchorLon;              // 14234: chart units
    int32_t anchorLat;              // 14238
    int32_t objSelColor;            // 14242
    uint8_t objShowDate;            // 14246
    uint8_t tcClassAW;              // 14247
    float aspectWidth;              // 14248
    float aspectHeight;             // 14252
    float monScreenSize;            // 14256: [Monitor] ScreenSize
    uint8_t resFactMap;             // 14260
    uint8_t reserved14261;
    int16_t safeDepth;                                   // 14262: [Setup] safe_depth
    PastTrackEnvironment pastTrackEnv[kPastTrackSlots];  // 14264: parallel to pastTrack
    int32_t saveMarker;                                  // 20024: 1234 in every saved file
};

#pragma pack(pop)

// The one program-wide instance, zero until loaded.
extern SettingsRecord SettingsBlock;

// Text fields: at most N-1 characters and a terminating zero. A longer text
// is cut so it never reaches the following field; the rest is zero-filled.
template <std::size_t N>
void SetTextField(char (&field)[N], std::string_view text) {
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < N; ++i) field[i] = i < n ? text[i] : '\0';
}

// The text of a field, never read past it even without a terminating zero.
template <std::size_t N>
std::string_view TextField(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N - 1 && field[n] != '\0') ++n;
    return std::string_view(field, n);
}

// ---- past-track ring ----

// Stores a point with its environment values in the slot at the ring index,
// records its minute and advances the index (719 wraps to 0). An index read
// from outside 0..719 counts as 0.
void AppendPastTrackPoint(SettingsRecord& record, const PastTrackPoint& point, const PastTrackEnvironment& environment,
                          bool requested, int minute);

// Slot of the newest point: the one before the ring index. With index 0 it
// is slot 719 once the ring has wrapped (that slot holds a point), else 0.
int PastTrackNewestSlot(const SettingsRecord& record);

// Empties the ring: every slot reads as never written and the next point
// goes to slot 0, so the drawn track starts afresh.
void ClearPastTrack(SettingsRecord& record);

// ---- loading ----

enum class SettingsLoadResult {
    Loaded,       // the stored block checked out and is in use
    Missing,      // no file: new-block values
    Truncated,    // shorter than 20,032 bytes: new-block values, file set aside
    Oversized,    // longer than 20,032 bytes: new-block values, file set aside
    CrcMismatch,  // checksum differs: new-block values, file set aside
    ReadError,    // could not be opened or read: new-block values, file left alone
};

struct SettingsLoadReport {
    SettingsLoadResult result = SettingsLoadResult::Missing;
    // Where a damaged file was moved (empty when none was or it could not be).
    std::filesystem::path keptAs;
    // A damaged file could not be set aside: the block file is not rewritten
    // this run, so the damaged file is never silently replaced.
    bool blockSaveHeld = false;
};

const char* SettingsLoadResultText(SettingsLoadResult result);

// CRC of the record bytes as stored in the trailer (start 3145, no final XOR).
uint32_t SettingsRecordCrc(const SettingsRecord& record);

// The values of a new block: all zero except mmsi, boat size and the
// NAVTEX selection defaults.
void SetNewBlockValues(SettingsRecord& record);

// Fills `record` from `folder`/dta4.res, or with new-block values when the file
// is missing or does not check out. A damaged file is renamed aside, never used.
SettingsLoadReport LoadSettingsFile(SettingsRecord& record, const std::filesystem::path& folder);

// Moves `folder`/dta4.res aside (".damaged", then ".damaged-2"...) so that the
// next start begins with a new block while the old bytes stay on disk.
// Returns the new name, empty when there was no file or it could not be moved.
std::filesystem::path SetSettingsFileAside(const std::filesystem::path& folder);

// The start-up step: loads the program-wide block from the program folder.
SettingsLoadReport LoadSettingsBlock(const std::filesystem::path& folder = ".");

// The report of the last LoadSettingsBlock call.
const SettingsLoadReport& LastSettingsLoadReport();

// ---- saving ----

// Writes `record` (with its save marker set) and its CRC to `folder`/dta4.res
// through a temporary file and a rename. False when nothing was written.
bool WriteSettingsFile(SettingsRecord& record, const std::filesystem::path& folder);

enum class SettingsSaveResult {
    Saved,            // block file written, remaining steps done
    NotReady,         // initial state not yet applied: nothing done
    NewBlockMmsi,     // mmsi still has the new-block value: nothing done
    Busy,             // another save is writing the main settings file
    BlockNotWritten,  // block file could not be written (or is held); remaining steps done
};

// What the other subsystems contribute to a save. Each hook may be empty.
struct SettingsSaveHooks {
    // Copies taken just before writing: transfer date, conning selection,
    // colour scheme, display mode, tool-button states.
    std::function<void(SettingsRecord&)> refreshBeforeSave;
    // Writes the main settings file; false on error (the save goes on).
    std::function<bool()> writeMainSettings;
    // Saves the bearing list.
    std::function<void()> saveBearingList;
    // Writes the viewing-group and chart-configuration files when changed.
    std::function<void()> saveChartSettings;
    // Gives the system colours back (only with restoreSystemColours).
    std::function<void()> restoreSystemColours;
};

void SetSettingsSaveHooks(SettingsSaveHooks hooks);

// Folder of "dta4.res" for SaveSettings; the program folder ("." by default).
void SetSettingsFolder(const std::filesystem::path& folder);

// Stores the block and the main settings file. Nothing happens before the
// initial state is applied, while mmsi has the new-block value, or while
// another save runs.
SettingsSaveResult SaveSettings(bool restoreSystemColours);

// What the last save that ran could not write (a full disk, a folder gone);
// the files on the disk stay as they were. A block held back (a damaged
// file that could not be set aside) is no failure.
struct SettingsSaveFailures {
    bool block = false;     // dta4.res
    bool mainFile = false;  // the main settings file
    bool Any() const { return block || mainFile; }
};
const SettingsSaveFailures& LastSettingsSaveFailures();

// ---- layout check ----

#define PELVO_SETTINGS_AT(field, offset) \
    static_assert(offsetof(SettingsRecord, field) == (offset), #field " is not at " #offset)
PELVO_SETTINGS_AT(pastTrack, 0);
PELVO_SETTINGS_AT(pastTrackIndex, 11520);
PELVO_SETTINGS_AT(ownTrackDbId, 11524);
PELVO_SETTINGS_AT(previousOwnTrackDbId, 11528);
PELVO_SETTINGS_AT(ownTrackPointCount, 11532);
PELVO_SETTINGS_AT(ownTrackDistance, 11534);
PELVO_SETTINGS_AT(initialStateWork, 11538);
PELVO_SETTINGS_AT(pastTrackMinute, 11540);
PELVO_SETTINGS_AT(portActive, 11542);
PELVO_SETTINGS_AT(portBaud, 11568);
PELVO_SETTINGS_AT(portXmit, 11588);
PELVO_SETTINGS_AT(sensorPort, 11668);
PELVO_SETTINGS_AT(sensorId, 11698);
PELVO_SETTINGS_AT(sensorTxt, 11728);
PELVO_SETTINGS_AT(tcpAdr, 12358);
PELVO_SETTINGS_AT(tcpPort, 12454);
PELVO_SETTINGS_AT(conningIp, 12478);
PELVO_SETTINGS_AT(portAlarm, 12479);
PELVO_SETTINGS_AT(boatLength, 12480);
PELVO_SETTINGS_AT(gpsBow1, 12494);
PELVO_SETTINGS_AT(dptBow, 12502);
PELVO_SETTINGS_AT(radarBow1, 12506);
PELVO_SETTINGS_AT(screenSize, 12514);
PELVO_SETTINGS_AT(aisActive, 12516);
PELVO_SETTINGS_AT(name, 12518);
PELVO_SETTINGS_AT(mmsi, 12540);
PELVO_SETTINGS_AT(language, 12544);
PELVO_SETTINGS_AT(aisPersons, 12548);
PELVO_SETTINGS_AT(chartset, 12552);
PELVO_SETTINGS_AT(selectWpAccess, 12572);
PELVO_SETTINGS_AT(hints, 12577);
PELVO_SETTINGS_AT(show1, 12578);
PELVO_SETTINGS_AT(show2, 12608);
PELVO_SETTINGS_AT(show3, 12638);
PELVO_SETTINGS_AT(show4, 12668);
PELVO_SETTINGS_AT(initialStateScale, 12698);
PELVO_SETTINGS_AT(secondCycleWork, 12704);
PELVO_SETTINGS_AT(symbolScale, 12706);
PELVO_SETTINGS_AT(boatOff, 12710);
PELVO_SETTINGS_AT(boatSens, 12714);
PELVO_SETTINGS_AT(boatVector, 12718);
PELVO_SETTINGS_AT(boatVectorMinutes, 12720);
PELVO_SETTINGS_AT(shipsign, 12722);
PELVO_SETTINGS_AT(aisRangeNm, 12724);
PELVO_SETTINGS_AT(aisRange, 12726);
PELVO_SETTINGS_AT(overlayWork, 12728);
PELVO_SETTINGS_AT(aisTrack, 12730);
PELVO_SETTINGS_AT(aisTrackDel, 12732);
PELVO_SETTINGS_AT(rtActivate, 12734);
PELVO_SETTINGS_AT(wolDist, 12736);
PELVO_SETTINGS_AT(safety, 12738);
PELVO_SETTINGS_AT(safetyDepth, 12740);
PELVO_SETTINGS_AT(boatTransducer, 12742);
PELVO_SETTINGS_AT(draught, 12748);
PELVO_SETTINGS_AT(safeFwd, 12752);
PELVO_SETTINGS_AT(safeFwdValue, 12754);
PELVO_SETTINGS_AT(safeSector, 12756);
PELVO_SETTINGS_AT(cpaTime, 12760);
PELVO_SETTINGS_AT(timeZone, 12762);
PELVO_SETTINGS_AT(cpaDist, 12764);
PELVO_SETTINGS_AT(alarmLane, 12766);
PELVO_SETTINGS_AT(alarmPosdanger, 12774);
PELVO_SETTINGS_AT(commandWork, 12776);
PELVO_SETTINGS_AT(transferFunction, 12778);
PELVO_SETTINGS_AT(transferOption, 12782);
PELVO_SETTINGS_AT(copyAfter, 12786);
PELVO_SETTINGS_AT(objSelFrom, 12794);
PELVO_SETTINGS_AT(objSelTo, 12802);
PELVO_SETTINGS_AT(objSelAfter, 12810);
PELVO_SETTINGS_AT(objSelFixed, 12818);
PELVO_SETTINGS_AT(symbBtn, 12821);
PELVO_SETTINGS_AT(symbImage, 12822);
PELVO_SETTINGS_AT(newObjectKinds, 12839);
PELVO_SETTINGS_AT(trkSelFrom, 12844);
PELVO_SETTINGS_AT(trkSelTo, 12852);
PELVO_SETTINGS_AT(trkSelAfter, 12860);
PELVO_SETTINGS_AT(trackSelectPeriod, 12868);
PELVO_SETTINGS_AT(trkSelFixed, 12870);
PELVO_SETTINGS_AT(trkShowTimestep, 12874);
PELVO_SETTINGS_AT(trkShowVisible2, 12876);
PELVO_SETTINGS_AT(trkShowTimestep2, 12880);
PELVO_SETTINGS_AT(shipPos2Show, 12882);
PELVO_SETTINGS_AT(tcCrsDelta, 12884);
PELVO_SETTINGS_AT(tcPositionDiff, 12894);
PELVO_SETTINGS_AT(wpTEta, 12895);
PELVO_SETTINGS_AT(wpEtaCurr, 12896);
PELVO_SETTINGS_AT(trueRadar, 12914);
PELVO_SETTINGS_AT(presMode, 12915);
PELVO_SETTINGS_AT(aisDestinations, 12922);
PELVO_SETTINGS_AT(monScreentype, 13132);
PELVO_SETTINGS_AT(monResFact, 13139);
PELVO_SETTINGS_AT(soundMinValue, 13140);
PELVO_SETTINGS_AT(soundMaxValue, 13144);
PELVO_SETTINGS_AT(menuToolbar, 13148);
PELVO_SETTINGS_AT(draughtMin, 13150);
PELVO_SETTINGS_AT(draughtMax, 13152);
PELVO_SETTINGS_AT(alarmVolume, 13154);
PELVO_SETTINGS_AT(conningRadar, 13158);
PELVO_SETTINGS_AT(radarHicol, 13163);
PELVO_SETTINGS_AT(pastTrackRequested, 13164);
PELVO_SETTINGS_AT(radarHead, 13884);
PELVO_SETTINGS_AT(radarRange, 13888);
PELVO_SETTINGS_AT(radarTransp, 13892);
PELVO_SETTINGS_AT(radarSelect, 13896);
PELVO_SETTINGS_AT(f1Sel, 13897);
PELVO_SETTINGS_AT(f2Sel, 13898);
PELVO_SETTINGS_AT(wpSpdStd, 13900);
PELVO_SETTINGS_AT(wpIndexStd, 13902);
PELVO_SETTINGS_AT(wpTurnStd, 13904);
PELVO_SETTINGS_AT(conning, 13906);
PELVO_SETTINGS_AT(userChart, 13910);
PELVO_SETTINGS_AT(tcMaxWol, 13913);
PELVO_SETTINGS_AT(monRedLevel, 13914);
PELVO_SETTINGS_AT(calculatorWork, 13917);
PELVO_SETTINGS_AT(aisLostTime, 13918);
PELVO_SETTINGS_AT(aisLost, 13920);
PELVO_SETTINGS_AT(radarCursor2, 13922);
PELVO_SETTINGS_AT(aisHideB, 13923);
PELVO_SETTINGS_AT(curvedVector, 13927);
PELVO_SETTINGS_AT(remoteSilence, 13928);
PELVO_SETTINGS_AT(alrAckAlarm, 13929);
PELVO_SETTINGS_AT(showNavtex, 13930);
PELVO_SETTINGS_AT(ntAll, 13931);
PELVO_SETTINGS_AT(navtexStations, 13932);
PELVO_SETTINGS_AT(ntSelType, 14132);
PELVO_SETTINGS_AT(startMarker, 14136);
PELVO_SETTINGS_AT(autoSafeHaz, 14140);
PELVO_SETTINGS_AT(brillianceWork, 14141);
PELVO_SETTINGS_AT(pastTracksFlag, 14142);
PELVO_SETTINGS_AT(t2rUd, 14144);
PELVO_SETTINGS_AT(track2route, 14146);
PELVO_SETTINGS_AT(aisTrackLine, 14147);
PELVO_SETTINGS_AT(primaryRouteState, 14149);
PELVO_SETTINGS_AT(secondaryRouteState, 14150);
PELVO_SETTINGS_AT(showStd, 14151);
PELVO_SETTINGS_AT(trackBtnDown, 14181);
PELVO_SETTINGS_AT(arpa2BtnDown, 14187);
PELVO_SETTINGS_AT(targetButtonsKept, 14188);
PELVO_SETTINGS_AT(objectButtonsKept, 14189);
PELVO_SETTINGS_AT(primaryRouteMonitored, 14190);
PELVO_SETTINGS_AT(primaryRouteDbId, 14196);
PELVO_SETTINGS_AT(secondaryRouteDbId, 14200);
PELVO_SETTINGS_AT(colourScheme, 14204);
PELVO_SETTINGS_AT(orientationItem, 14205);
PELVO_SETTINGS_AT(tcApType, 14206);
PELVO_SETTINGS_AT(orientationKept, 14207);
PELVO_SETTINGS_AT(fitnessAlarmPort, 14208);
PELVO_SETTINGS_AT(anchorMode, 14212);
PELVO_SETTINGS_AT(anchorRange, 14216);
PELVO_SETTINGS_AT(radarHead2, 14220);
PELVO_SETTINGS_AT(radarRange2, 14224);
PELVO_SETTINGS_AT(radarSelect2, 14228);
PELVO_SETTINGS_AT(alwaysShowSafeHazards, 14229);
PELVO_SETTINGS_AT(alarmSoundKeyboard, 14232);
PELVO_SETTINGS_AT(anchorUp, 14233);
PELVO_SETTINGS_AT(anchorLon, 14234);
PELVO_SETTINGS_AT(anchorLat, 14238);
PELVO_SETTINGS_AT(objSelColor, 14242);
PELVO_SETTINGS_AT(objShowDate, 14246);
PELVO_SETTINGS_AT(tcClassAW, 14247);
PELVO_SETTINGS_AT(aspectWidth, 14248);
PELVO_SETTINGS_AT(aspectHeight, 14252);
PELVO_SETTINGS_AT(monScreenSize, 14256);
PELVO_SETTINGS_AT(resFactMap, 14260);
PELVO_SETTINGS_AT(safeDepth, 14262);
PELVO_SETTINGS_AT(pastTrackEnv, 14264);
PELVO_SETTINGS_AT(saveMarker, 20024);
#undef PELVO_SETTINGS_AT
static_assert(sizeof(SettingsRecord) == kSettingsRecordSize);
// The output threads read these without a lock: they must be whole words.
static_assert(offsetof(SettingsRecord, portXmit) % 4 == 0);

}  // namespace shell
