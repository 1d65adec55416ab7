#pragma once

// The names the program's dialogs are registered under (WindowRegistry).

namespace windowname {
constexpr char kAlertList[] = "TAlarmList";
constexpr char kDangerResults[] = "TAlarmDlg";  // route-check and own-ship check results
constexpr char kSensorStatus[] = "TSetupPort";  // "Nmea data inputs"
constexpr char kReplay[] = "TReplayDlg";
constexpr char kNetworkUtilities[] = "TManage450Win";
}  // namespace windowname
