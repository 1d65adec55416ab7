#include "shell/cycles/ship_offsets.h"

#include <cmath>

namespace cycles {

namespace {

constexpr double kMetresPerMile = 1852.0;

// From (fromBow, fromStbd) to the point: distance and bearing off the head.
PolarOffset Towards(double fromBow, double fromStbd, double bow, double stbd) {
    const double ahead = fromBow - bow;  // bow values grow aft
    const double starboard = stbd - fromStbd;
    if (ahead == 0 && starboard == 0) return {};
    return {std::hypot(ahead, starboard) / kMetresPerMile, std::atan2(starboard, ahead)};
}

PolarOffset Polar(double across, double along, bool negate) {
    if (across == 0 && along == 0) return {0, 0};
    const double angle = std::atan2(across, along);
    return {std::hypot(across, along) / kMetresPerMile, negate ? -angle : angle};
}

}  // namespace

ShipGeometry UpdateSensorOffsets(const ShipGeometryInput& in) {
    ShipGeometry g;
    // The antenna's record points from the antenna to the conning position,
    // the own-ship update moving towards heading minus this angle.
    const auto record = [&in](const ShipPoint& a) {
        const double db = a.bow - in.conning.bow, ds = a.stbd - in.conning.stbd;
        if (db == 0 && ds == 0) return PolarOffset{};
        return PolarOffset{std::hypot(db, ds) / kMetresPerMile, std::atan2(ds, db)};
    };
    g.antenna[0] = record(in.antenna1);
    g.antenna[1] = record(in.antenna2);
    if (in.drOriginSource == 0 || in.drOriginSource == 1) g.antenna[2] = g.antenna[in.drOriginSource];

    ShipPoint used = in.conning;
    if (in.primarySource == 3)
        used = in.emergencyAntenna;
    else if (in.primarySource == 0 || (in.primarySource == 2 && in.drOriginSource == 0))
        used = in.antenna1;
    else if (in.primarySource == 1 || (in.primarySource == 2 && in.drOriginSource == 1))
        used = in.antenna2;
    const double t = used.bow, u = used.stbd;

    const ShipPoint& selected = in.radar1Selected ? in.radar1 : in.radar2;
    const ShipPoint& other = in.radar1Selected ? in.radar2 : in.radar1;
    g.echoSounder = Towards(t, u, in.echoSounderBow, 0);
    g.selectedRadar = Towards(t, u, selected.bow, selected.stbd);
    g.otherRadar = Towards(t, u, other.bow, other.stbd);
    g.anchor = Towards(t, u, in.anchor.bow, in.anchor.stbd);

    const double h = in.beam * 0.5;
    const double s = h - u, p = h + u;
    g.bowDistance = t;
    g.sternDistance = in.length - t;
    g.starboardDistance = s;
    g.portDistance = p;
    const double r = (s - p) * 0.5;
    g.outline[0] = r == 0 ? PolarOffset{t / kMetresPerMile, 0} : Polar(r, t, false);
    const double f = t - s - p;  // the shoulders lie one beam aft of the bow
    g.outline[1] = Polar(s, f, false);
    g.outline[4] = Polar(p, f, true);
    const double aft = -(in.length - t);
    g.outline[2] = Polar(s, aft, false);
    g.outline[3] = Polar(p, aft, true);
    return g;
}

}  // namespace cycles
