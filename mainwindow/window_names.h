#pragma once

#include <string_view>

namespace mainwindow {

// The names the program's dialogs are registered under (WindowRegistry),
// one a line: constant, name. Every one of them is registered by the
// program or named in its wiring list.
#define PELVO_WINDOW_NAMES(NAME) \
    NAME(kAlertList, "TAlarmList") \
    NAME(kDangerResults, "TAlarmDlg") /* route-check and own-ship check results */ \
    NAME(kSensorStatus, "TSetupPort") /* "Nmea data inputs" */ \
    NAME(kReplay, "TReplayDlg") \
    NAME(kNetworkUtilities, "TManage450Win") \
    NAME(kRadarSelection, "TRadarDlg") /* the radar picked for the overlay (service mode) */ \
    NAME(kAisList, "TAisListDlg") /* the AIS targets, nearest first */ \
    /* User objects. */ \
    NAME(kRouteList, "TDbObj") /* "Select by name/id": routes, tracks, lines */ \
    NAME(kMarinerObjects, "TSymbDlg") \
    NAME(kPastTracks, "TTrackDlg") \
    NAME(kObjectInfo, "TQueryDlg") \
    NAME(kTextViewer, "TDlgFileEdit") \
    NAME(kPointList, "TListDlg") /* the points of the line or route being drawn */ \
    NAME(kAisDatabase, "TAisDbDlg") /* the stored AIS vessels ("Query ais database") */ \
    /* Route planning. */ \
    NAME(kSearchPattern, "TSarDlg") /* search-and-rescue patterns and grids */ \
    NAME(kEtaList, "TEtaList") \
    NAME(kRouteGeneration, "TCRoutesDlg") \
    /* Tides. */ \
    NAME(kTotalTide, "TTotalTideWin") /* the tide window */ \
    NAME(kTideInfo, "TTideWin") /* the chart-kernel tide window */ \
    /* Manual chart updates and the chart catalogue. */ \
    NAME(kManualUpdate, "TFormMU") \
    NAME(kChartCatalogue, "TFormCC") \
    NAME(kKernelUpdates, "TCm93Update") \
    /* Chart display and chart information. */ \
    NAME(kDangerHighlights, "TDngHighlightDlg") \
    NAME(kViewGroups, "TViewGroupsDlg") \
    NAME(kDefaults, "TDefaultsDlg") \
    NAME(kLegend, "TLegend") \
    NAME(kObjectInspector, "TCM93Inspector") \
    NAME(kObjectClasses, "TObjClassDlg") \
    NAME(kZonesOfConfidence, "TDlgZoc") \
    NAME(kSupplementary, "TDlgSupplementary") \
    NAME(kPiracy, "TPiracyInfo") \
    NAME(kPicture, "TObjPicView") \
    /* Reports. */ \
    NAME(kReport, "TFormReport") /* the report viewer */

namespace windowname {
#define PELVO_WINDOW_NAME_CONSTANT(constant, name) inline constexpr char constant[] = name;
PELVO_WINDOW_NAMES(PELVO_WINDOW_NAME_CONSTANT)
#undef PELVO_WINDOW_NAME_CONSTANT

#define PELVO_WINDOW_NAME_ENTRY(constant, name) std::string_view(name),
inline constexpr std::string_view kAll[] = {PELVO_WINDOW_NAMES(PELVO_WINDOW_NAME_ENTRY)};
#undef PELVO_WINDOW_NAME_ENTRY
}  // namespace windowname

}  // namespace mainwindow
