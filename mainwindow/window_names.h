#pragma once

namespace mainwindow {

// The names the program's dialogs are registered under (WindowRegistry).

namespace windowname {
constexpr char kAlertList[] = "TAlarmList";
constexpr char kDangerResults[] = "TAlarmDlg";  // route-check and own-ship check results
constexpr char kSensorStatus[] = "TSetupPort";  // "Nmea data inputs"
constexpr char kReplay[] = "TReplayDlg";
constexpr char kNetworkUtilities[] = "TManage450Win";
constexpr char kRadarSelection[] = "TRadarDlg";  // the radar picked for the overlay (service mode)
// User objects.
constexpr char kRouteList[] = "TDbObj";  // "Select by name/id": routes, tracks, lines
constexpr char kMarinerObjects[] = "TSymbDlg";
constexpr char kPastTracks[] = "TTrackDlg";
constexpr char kObjectInfo[] = "TQueryDlg";
constexpr char kTextViewer[] = "TDlgFileEdit";

// Tides.
constexpr char kTotalTide[] = "TTotalTideWin";  // the tide window
constexpr char kTideInfo[] = "TTideWin";        // the chart-kernel tide window

// Manual chart updates and the chart catalogue.
constexpr char kManualUpdate[] = "TFormMU";
constexpr char kChartCatalogue[] = "TFormCC";
constexpr char kKernelUpdates[] = "TCm93Update";

// Chart display and chart information.
constexpr char kDangerHighlights[] = "TDngHighlightDlg";
constexpr char kViewGroups[] = "TViewGroupsDlg";
constexpr char kDefaults[] = "TDefaultsDlg";
constexpr char kLegend[] = "TLegend";
constexpr char kObjectInspector[] = "TCM93Inspector";
constexpr char kObjectClasses[] = "TObjClassDlg";
constexpr char kZonesOfConfidence[] = "TDlgZoc";
constexpr char kSupplementary[] = "TDlgSupplementary";
constexpr char kPiracy[] = "TPiracyInfo";
constexpr char kPicture[] = "TObjPicView";

// Reports.
constexpr char kReport[] = "TFormReport";  // the report viewer
}  // namespace windowname

}  // namespace mainwindow
