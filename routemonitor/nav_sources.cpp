#include "routemonitor/nav_sources.h"

#include "platform/geodesy/geodesy.h"

namespace routemonitor {

void NavigationSources::Clear(NavOwnShip& own) {
    table.fill(NavSource{});
    for (NavSource& s : table) {
        s.course = 0;
        s.speed = 0;
        s.status = s.courseStatus = s.speedStatus = 0;
    }
    own.drOriginSource = -1;
}

void NavigationSources::SetDeadReckoningOrigin(const shell::ChartPoint& position, int source, const NavSettings& settings,
                                               NavOwnShip& own) {
    own.drOriginSame = position == own.drOrigin;
    own.drOrigin = own.drOriginCopy = position;
    if (settings.drCourseSource <= 0) {
        own.drCourse = own.cog;
        own.drCourseSource = 'X';
    } else {
        own.drCourse = own.heading;
        own.drCourseSource = 'D';
    }
    if (settings.drSpeedSource <= 0) {
        own.drSpeed = own.sog;
        own.drSpeedSource = 'X';
    } else {
        own.drSpeed = own.waterSpeed;
        own.drSpeedSource = 'D';
    }
    own.drOriginSource = source;
}

void NavigationSources::SelectPositionSources(int primary, int secondary, NavOwnShip& own) const {
    const NavSource* from = nullptr;
    if (primary == kIntegrityMonitorSource) from = &integrityMonitor;
    else if (primary >= 0 && primary <= 2) from = &table[static_cast<std::size_t>(primary)];
    if (from) {
        own.primaryLon = nrm2deg(from->position.lon);
        own.primaryLat = nrm2deg(from->position.lat);
        own.fixQuality = from->fixQuality;
        own.fixMode = from->fixMode;
        own.status2 = from->status2;
        own.value = from->value;
        own.status = from->status;
        if (primary == kIntegrityMonitorSource) own.positionSourceFlag = integrityFlag;
    } else {
        own.primaryLon = own.primaryLat = 0;
        own.fixQuality = 0;
        own.fixMode = 0;
        own.status = ' ';
    }
    if (secondary >= 0 && secondary <= 2) {
        const NavSource& s = table[static_cast<std::size_t>(secondary)];
        own.secondaryLon = nrm2deg(s.position.lon);
        own.secondaryLat = nrm2deg(s.position.lat);
    } else {
        own.secondaryLon = own.secondaryLat = 0;
    }
}

void NavigationSources::SelectCourseSpeedSources(int primary, int secondary, const NavSettings& settings,
                                                 NavOwnShip& own) const {
    if (primary >= 0 && primary <= 2) {
        const NavSource& s = table[static_cast<std::size_t>(primary)];
        if (s.course < kNoCourse) {
            own.cog = s.course;
            own.cogStatus = s.courseStatus;
        }
        if (s.speed < kNoSpeed) {
            own.sog = s.speed;
            own.sogStatus = s.speedStatus;
        }
    }
    if (secondary >= 0 && secondary <= 2) {
        const NavSource& s = table[static_cast<std::size_t>(secondary)];
        if (s.course < kNoCourse) own.secondaryCog = s.course;
        if (s.speed < kNoSpeed) own.secondarySog = s.speed;
    } else {
        own.secondaryCog = own.secondarySog = 0;
    }
    if (own.cog < 0 || own.cog > 360) own.cog = 0;
    if (own.secondaryCog < 0 || own.secondaryCog > 360) own.secondaryCog = 0;
    own.steeringCourse = settings.drCourseSource > 0 ? own.heading : own.cog;
}

DeadReckoningPanel StartDeadReckoning(const NavSettings& settings, bool trackControlAvailable, int autopilotType,
                                      bool trackControlEngaged, NavOwnShip& own) {
    DeadReckoningPanel panel;
    own.fixQuality = 0;
    own.fixMode = 11;
    own.drOriginFixMode = 11;
    own.status = ' ';
    if (settings.drCourseSource <= 0) {
        panel.courseLabel = "COG";
        own.drCourseSource = 'X';
    } else {
        panel.courseLabel = "HDT";
        own.drCourseSource = 'D';
        panel.courseEdit = "+0.0";
    }
    if (settings.drSpeedSource <= 0) {
        panel.speedLabel = "SOG";
        own.drSpeedSource = 'X';
    } else {
        panel.speedLabel = "STW";
        own.drSpeedSource = 'D';
        panel.speedEdit = "+0.0";
    }
    own.positionValid = true;
    panel.resendRouteSentences = trackControlAvailable && autopilotType < 2 && !trackControlEngaged;
    return panel;
}

}  // namespace routemonitor
