#include "shell/cycles/own_ship_handover.h"

#include <cmath>

#include "shell/cycles/own_ship_motion.h"

namespace cycles {

namespace {

constexpr float kNotAvailable = 1023.0f;

bool HasMotion(const shell::Arpa_typ& t) {
    return std::isfinite(t.speed) && std::isfinite(t.course) && t.speed < kNotAvailable && t.course < kNotAvailable;
}

}  // namespace

std::array<GeoPoint, 4> ShipPoints(const GeoPoint& predicted, double headingDeg,
                                   const std::array<PolarOffset, 4>& offsets) {
    std::array<GeoPoint, 4> points;
    const double heading = deg2rad(headingDeg);
    for (std::size_t k = 0; k < points.size(); ++k) {
        points[k] = predicted;
        if (offsets[k].distance != 0.0 && std::isfinite(offsets[k].distance) && std::isfinite(offsets[k].angle))
            DirPosComputation(predicted, &points[k], heading + offsets[k].angle, offsets[k].distance);
    }
    return points;
}

std::array<PolarOffset, 4> ShipPointOffsets(const ShipGeometry& geometry) {
    return {geometry.echoSounder, geometry.selectedRadar, geometry.otherRadar, geometry.anchor};
}

ViewOwnShip OwnShipForViews(const ViewOwnShipInput& in) {
    ViewOwnShip out;
    if (!in.positionKnown) return out;
    out.show = true;
    out.at = in.reference;
    const float cog = std::isfinite(in.cog) && in.cog >= 0.0f && in.cog <= 360.0f ? in.cog : 0.0f;
    if (in.curvedVector) {
        const float heading = in.displayHeading;
        out.course = std::isfinite(heading) && heading >= 0.0f && heading <= 360.0f ? heading : cog;
        out.turn = VectorTurn(in.rateOfTurn, in.lookAheadSeconds).value_or(0.0);
    } else {
        out.course = cog;
    }
    out.speed = std::isfinite(in.sog) ? in.sog : 0.0;
    out.picksChart = in.autoDown;
    return out;
}

int ExtrapolateTargets(std::span<shell::Arpa_typ> targets, bool replay, double replayStepSeconds) {
    int moved = 0;
    for (shell::Arpa_typ& t : targets) {
        if (t.slotInUse == -1 || !HasMotion(t)) continue;
        const double course = deg2rad(t.course);
        if (replay) {
            if (replayStepSeconds <= 0) continue;
            GeoPoint at;
            DirPosComputation(GeoPoint{t.lon, t.lat}, &at, course, t.speed * replayStepSeconds / 3600.0);
            t.lon = at.lon;
            t.lat = at.lat;
            ++moved;
        } else if (t.ageSeconds >= 0 && t.ageSeconds <= kTargetExtrapolationAge) {
            GeoPoint at{t.refLon, t.refLat};
            if (t.ageSeconds > 0)
                DirPosComputation(GeoPoint{t.refLon, t.refLat}, &at, course, t.ageSeconds * t.speed / 3600.0);
            t.lon = at.lon;
            t.lat = at.lat;
            ++moved;
        }
    }
    return moved;
}

double ReplayStepSeconds(const ReplayDeadReckoning& replay, bool ownShipDataSeen) {
    if (!replay.playing || !replay.useDr || !replay.moreRecords || ownShipDataSeen) return 0;
    return replay.speedSeconds > 0 ? replay.speedSeconds : 0;
}

GeoPoint AdvanceAlongCourse(const GeoPoint& at, float cog, float sog, double seconds) {
    if (!std::isfinite(cog) || !std::isfinite(sog) || !std::isfinite(seconds) || sog <= 0 || seconds <= 0) return at;
    GeoPoint moved = at;
    DirPosComputation(at, &moved, deg2rad(cog), sog * seconds / 3600.0);
    return moved;
}

}  // namespace cycles
