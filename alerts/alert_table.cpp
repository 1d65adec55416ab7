// The alert table: title, category, persistence and text size of each code.

#include <cstdio>

#include "alerts/alarm_manager.h"

namespace alerts {

namespace {

struct AlertRow {
    int32_t code;
    const char* title;
    char category;
    bool persistent;
    int32_t font;
};

// Codes 540, 541 and 567 take their titles from the track-control type.
constexpr AlertRow kAlertRows[] = {
    {0, "ALARM", 'B', false, 32},
    {257, "Crossing\nSafety Contour", 'A', true, 15},
    {258, "Lost CPA", 'A', false, 32},
    {259, "Ship CPA", 'A', true, 32},
    {260, "Point Info", 'A', false, 32},
    {261, "OFF TRACK", 'A', true, 32},
    {262, "New WP", 'A', false, 32},
    {263, "Lost Sensor\nPosition 1", 'B', true, 15},
    {264, "Lost Sensor\nPosition 2", 'B', true, 15},
    {265, "Sensor Error\nPos.1 Wrong Datum", 'B', true, 15},
    {266, "Sensor Error\nPos.2 Wrong Datum", 'B', true, 15},
    {267, "Danger OBJ", 'A', true, 32},
    {268, "Heading difference\nlimit exeeded", 'B', true, 15},
    {269, "NAVIGATOR", 'A', false, 32},
    {270, "AUTOPILOT", 'B', true, 32},
    {271, "Final WP", 'A', false, 32},
    {272, "Pos sensors difference\nlimit exeeded", 'B', true, 15},
    {273, "MONITOR", 'B', true, 32},
    {274, "Lost Sensor\nHeading 1", 'B', true, 15},
    {275, "Lost Sensor\nHeading 2", 'B', true, 15},
    {276, "Lost Sensor\nWater Speed", 'B', true, 15},
    {277, "Low Speed", 'B', true, 32},
    {281, "Lost AIS", 'A', false, 32},
    {282, "Ais vessel watch\narea alert", 'B', true, 15},
    {283, "ANCHOR", 'A', true, 32},
    {284, "ALL POSITION\nSENSORS LOST", 'B', true, 15},
    {285, "ALL HEADING\nSENSORS LOST", 'B', true, 15},
    {511, "ALARM", 'B', false, 32},
    {524, "Area with\nspecial conditions", 'A', true, 15},
    {525, "Lost Sensor\nCOG/SOG 1", 'B', true, 15},
    {526, "Lost Sensor\nCOG/SOG 2", 'B', true, 15},
    {527, "Lost Sensor\nHeading 1", 'B', true, 15},
    {528, "Lost Sensor\nHeading 2", 'B', true, 15},
    {529, "Lost Sensor\nWater Speed", 'B', true, 15},
    {530, "Lost Sensor\nRadar Arpa 1", 'B', false, 15},
    {531, "Lost Sensor\nRadar Arpa 2", 'B', false, 15},
    {532, "Lost Sensor\nRadar Cursor 1", 'B', false, 15},
    {533, "Lost Sensor\nRadar Cursor 2", 'B', false, 15},
    {534, "Lost Sensor\nAIS", 'B', true, 15},
    {535, "Lost Sensor\nDepth", 'B', false, 15},
    {536, "Lost Sensor\nRelative Wind", 'B', true, 15},
    {537, "Lost Sensor\nRoute", 'B', false, 15},
    {538, "Navigational\nHazard", 'A', true, 15},
    {539, "Lost backup link\nto other Kestra", 'B', true, 15},
    {540, nullptr, 'A', false, 15},
    {541, nullptr, 'A', false, 15},
    {542, "Ship CPA", 'A', true, 32},
    {547, "Lost network link\nto other ECDIS", 'B', true, 15},
    {548, "Target buffer use > 95%\nReduce Ais range", 'A', true, 15},
    {549, "Target buffer full\nReduce Ais range", 'A', true, 15},
    {550, "Ais vessel watch\narea alert", 'B', true, 15},
    {551, "ANCHOR", 'A', true, 32},
    {552, "Sounder position err.\nSetup / Sounder", 'B', true, 15},
    {553, "Lost synchronization\nlink for charts", 'B', true, 15},
    {554, "Updating charts, Anti\ngrounding is not active", 'B', true, 15},
    {555, "Lost connection\nto Kestra Keypad", 'B', true, 15},
    {556, "System watchdog\noffline", 'B', true, 15},
    {557, "Lost connection to\nBAM", 'B', true, 15},
    {558, "Lost Sensor\nPosition 1", 'B', true, 15},
    {559, "Lost Sensor\nPosition 2", 'B', true, 15},
    {560, "TRACK CONTROL\nSTOPPED", 'A', false, 15},
    {561, "Back-up Navigator\nalarm active", 'B', true, 15},
    {562, "Switch to Heading\nControl or Manual", 'B', true, 15},
    {563, "Course difference\nlimit exceeded", 'A', true, 15},
    {564, "Low Speed", 'B', true, 32},
    {565, "AUTOPILOT", 'B', true, 32},
    {566, "Lost autopilot alert\ncommunication", 'B', true, 15},
    {567, nullptr, 'A', false, 15},
    {568, "Valid Position\nSource is available", 'B', false, 15},
    {569, "Valid Speed Source\nis available", 'B', false, 15},
    {767, "WARNING", 'B', false, 32},
    {1025, "All time limited chart\nobjects shown", 'B', true, 15},
    {1026, "Refer to paper charts", 'B', true, 15},
    {1027, "Refer to paper charts or S52 presentation", 'B', true, 15},
    {1028, "Sleeping AIS target\nfilter is active", 'B', true, 15},
    {1029, "Sleeping AIS class B\nfilter is active", 'B', true, 15},
    {1030, "AIS lost target\nalert disabled", 'B', true, 15},
    {1032, "Refer to Navtex window\nfor full message list", 'B', true, 15},
    {1033, "Area with\nspecial conditions", 'A', true, 15},
    {1034, "Navigational\nHazard", 'A', true, 15},
    {1035, "Lost Sensor\nHeading 1", 'B', true, 15},
    {1036, "Lost Sensor\nHeading 2", 'B', true, 15},
    {1037, "No screenshot contact\nwith VDR", 'B', true, 15},
    {1038, "Lost sensor integrity\ninfo from INS", 'B', true, 15},
};

}  // namespace

void AlarmManager::BuildAlertTable(bool legacy) {
    const double now = Now();
    legacyMode = legacy;
    replayMode = false;
    ackAllLimit = now;
    lastRemoteActivationTime = now;

    alerts.clear();
    alertTable.clear();
    alarmPortQueue.Clear();
    commandQueue.Clear();

    alertNumberCounter = 999;
    chartCheckBusy = 0;
    areaInstanceCounter = 1;
    alfSequenceId = 0;
    alcSequenceId = 0;
    hbtSequenceId = 0;
    backupNavigatorAlarm = backupNavigatorLatched = remoteBackupNavigatorInput = false;
    freshAlertSeen = false;
    warningRepeatRequest.store(false);
    trackControlStopCountdown = -1;
    lastForwardedCommand = {};
    alcReceivedEntries = alcExpectedEntries = alcListSequenceId = alcListSentenceCount = 0;
    lastHbtSequenceId = -1;
    sensorStatus.fill(0);
    areaAlertAsWarning = true;
    hazardAlertAsWarning = false;
    escalationInterval = 30.0 / 86400.0;
    remoteAlertLink = false;

    const bool tcTitles = program.TrackControl() && settings.tcApType >= 3;
    char buf[64];
    alertTable.reserve(std::size(kAlertRows));
    for (const AlertRow& r : kAlertRows) {
        std::string title;
        if (r.title) {
            title = r.title;
        } else if (r.code == 540) {
            if (tcTitles) {
                std::snprintf(buf, sizeof buf, "WOP IN %d\nMINUTES OR LESS", settings.tcWarning + 3);
                title = buf;
            } else {
                title = "Change Course\nearly warning";
            }
        } else if (r.code == 541) {
            title = tcTitles ? "WOP IN 30\nSECONDS OR LESS" : "Change Course\nLAST warning";
        } else {
            if (tcTitles) {
                std::snprintf(buf, sizeof buf, "TRACK END %d MINS", settings.tcWarning + 3);
                title = buf;
            } else {
                title = "Approaching final\nwaypoint";
            }
        }
        alertTable.emplace_back(r.code, r.persistent, r.category, 0, r.font, title);
    }
}

}  // namespace alerts
