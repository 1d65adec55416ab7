#include "routemonitor/own_ship_sources.h"

#include "platform/geodesy/geodesy.h"

namespace routemonitor {

namespace {

constexpr int16_t kDrFixMode = 11;  // the fix kind a dead-reckoned position shows ("D.R.")

bool Known(const shell::ChartPoint& p) { return p.lon != 0 || p.lat != 0; }

shell::ChartPoint Moved(const shell::ChartPoint& from, float courseDeg, double distanceNm) {
    if (distanceNm <= 0) return from;
    GeoPoint out;
    DirPosComputation(GeoPoint{from.lon, from.lat}, &out, deg2rad(courseDeg), distanceNm);
    return shell::ChartPoint{out.lon, out.lat};
}

}  // namespace

void OwnShipSources::SetOrigin(const shell::ChartPoint& position, int source) {
    sources_.SetDeadReckoningOrigin(position, source, settings, own_);
    NavSource& dr = sources_.table[kDeadReckoningSource];
    dr.position = position;
    dr.fixMode = kDrFixMode;
    dr.fixQuality = 0;
    dr.valid = 1;
}

void OwnShipSources::TakeCourseSpeed(float cog, float sog, float heading, float waterSpeed) {
    own_.cog = cog;
    own_.sog = sog;
    own_.heading = heading;
    own_.waterSpeed = waterSpeed;
}

DeadReckoningPanel OwnShipSources::Start(bool trackControlAvailable, int autopilotType, bool trackControlEngaged) {
    courseCorrection_ = speedCorrection_ = 0;
    return StartDeadReckoning(settings, trackControlAvailable, autopilotType, trackControlEngaged, own_);
}

void OwnShipSources::SetCorrections(float course, float speed) {
    courseCorrection_ = course;
    speedCorrection_ = speed;
}

// The sensor records take a new fix when one came; between fixes they keep
// their own dead-reckoned position, so a sensor that has just gone silent
// hands over where the ship is now, not where it was at its last fix.
void OwnShipSources::FillRecords(const OwnShipSourcesInput& in) {
    own_.heading = in.heading;
    own_.waterSpeed = in.waterSpeed;
    for (int k = 0; k < 2; ++k) {
        NavSource& s = sources_.table[static_cast<std::size_t>(k)];
        const SensorFix& fix = in.sensors[static_cast<std::size_t>(k)];
        if (!(fix.position == lastSensorInput_[k])) {
            s.position = fix.position;
            lastSensorInput_[k] = fix.position;
        }
        s.fixQuality = static_cast<uint8_t>(fix.quality > 0 ? fix.quality : 0);
        s.fixMode = fix.quality > 0 ? 1 : 0;
        s.valid = fix.quality > 0 ? 1 : 0;
        s.course = fix.cog;
        s.speed = fix.sog;
        s.courseStatus = s.speedStatus = 'P';
    }
    NavSource& dr = sources_.table[kDeadReckoningSource];
    const bool byHeading = settings.drCourseSource > 0 && in.headingValid;
    const bool byWater = settings.drSpeedSource > 0 && in.waterSpeedValid;
    float course = (byHeading ? in.heading : own_.drCourse) + courseCorrection_;
    while (course >= 360) course -= 360;
    while (course < 0) course += 360;
    const float speed = (byWater ? in.waterSpeed : own_.drSpeed) + speedCorrection_;
    dr.course = course;
    dr.speed = speed > 0 ? speed : 0;
    dr.courseStatus = byHeading ? 'D' : 'X';
    dr.speedStatus = byWater ? 'D' : 'X';
    if (!(in.emergencyPosition == lastEmergencyInput_)) emergency_ = lastEmergencyInput_ = in.emergencyPosition;
}

void OwnShipSources::ChooseCourse(const OwnShipSourcesInput& in, int& primary, int& secondary) const {
    const int32_t t2 = in.timeouts[2], t3 = in.timeouts[3];
    if (in.preference == kDeadReckoningSource) {
        primary = kDeadReckoningSource;
        secondary = t2 >= 0 ? 0 : t3 >= 0 ? 1 : -1;
    } else if (in.preference == 1) {
        if (t3 > 0) primary = 1, secondary = t2 > 0 ? 0 : -1;
        else if (t2 > 0) primary = 0, secondary = -1;
        else primary = kDeadReckoningSource, secondary = -1;
    } else {
        if (t2 > 0) primary = 0, secondary = t3 > 0 ? 1 : -1;
        else if (t3 > 0) primary = 1, secondary = -1;
        else primary = kDeadReckoningSource, secondary = -1;
    }
}

void OwnShipSources::ChoosePosition(const OwnShipSourcesInput& in, int& primary, int& secondary) {
    const int32_t t0 = in.timeouts[0], t1 = in.timeouts[1];
    const bool second = in.preference == 1;
    if (in.preference == kDeadReckoningSource) {
        primary = kDeadReckoningSource;
        secondary = t0 >= 0 ? 0 : t1 >= 0 ? 1 : -1;
    } else if (in.emergency) {
        SetOrigin(emergency_, 0);
        primary = kIntegrityMonitorSource;
        if (second) secondary = t1 > 0 ? 1 : t0 > 0 ? 0 : -1;
        else secondary = t0 > 0 ? 0 : t1 > 0 ? 1 : -1;
    } else {
        const int first = second ? 1 : 0, other = second ? 0 : 1;
        const int32_t tFirst = second ? t1 : t0, tOther = second ? t0 : t1;
        if (tFirst > 0) {
            primary = first;
            secondary = tOther > 0 ? other : -1;
        } else if (tOther > 0) {
            primary = other;
            secondary = -1;
        } else {
            primary = kDeadReckoningSource;
            secondary = -1;
        }
        if (primary != kDeadReckoningSource) SetOrigin(record(primary).position, primary);
    }
}

// Every record with a position moves along the own course by the distance
// run since the last step (the first step counts one second).
void OwnShipSources::Advance(double hours, bool emergency) {
    double dt = lastHours_ < 0 ? 1.0 / 3600.0 : hours - lastHours_;
    if (dt < 0) dt = 0;
    lastHours_ = hours;
    const double run = static_cast<double>(own_.sog) * dt;
    for (int k = 0; k < 3; ++k) {
        NavSource& s = sources_.table[static_cast<std::size_t>(k)];
        const bool inUse = k == kDeadReckoningSource ? s.fixMode != 0 : Known(s.position);
        if (inUse) s.position = Moved(s.position, own_.cog, run);
    }
    if (emergency && Known(emergency_)) emergency_ = Moved(emergency_, own_.cog, run);
}

OwnShipSourcesResult OwnShipSources::Step(const OwnShipSourcesInput& in) {
    OwnShipSourcesResult r;
    // The run since the last step first, so that a fix that came now stands as it came.
    if (!in.replay) Advance(in.hours, in.emergency);
    FillRecords(in);
    if (in.replay) {
        r.primary = 0;
        r.coursePrimary = 0;
        lastHours_ = -1;
    } else {
        ChooseCourse(in, r.coursePrimary, r.courseSecondary);
        sources_.SelectCourseSpeedSources(r.coursePrimary, r.courseSecondary, settings, own_);
        ChoosePosition(in, r.primary, r.secondary);
        sources_.integrityMonitor.position = emergency_;
        sources_.integrityMonitor.fixMode = kDrFixMode;
        sources_.SelectPositionSources(r.primary, r.secondary, own_);
    }
    r.sourcesChanged = r.primary != previousPrimary_ || r.secondary != previousSecondary_;
    previousPrimary_ = r.primary;
    previousSecondary_ = r.secondary;
    if (r.primary == kIntegrityMonitorSource) {
        r.position = emergency_;
        r.deadReckoned = Known(emergency_);
    } else if (r.primary >= 0) {
        r.position = record(r.primary).position;
        r.deadReckoned = r.primary == kDeadReckoningSource && HasDrPosition();
    }
    r.cog = own_.cog;
    r.sog = own_.sog;
    r.cogStatus = own_.cogStatus;
    r.sogStatus = own_.sogStatus;
    return r;
}

}  // namespace routemonitor
