#include "shell/cycles/own_ship_motion.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "shell/common/math_errors.h"

namespace cycles {

namespace {

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

bool OwnShipGate::Tick(bool newData, bool positionKnown) {
    if (counter > -5) --counter;
    if (!positionKnown) return false;
    if (!((newData && counter <= 0) || counter <= -3)) return false;
    counter = 8;
    return true;
}

std::optional<ReferencePoints> ReferencePosition(const ReferenceInput& in) {
    if (!Finite(in.lon) || !Finite(in.lat) || !Finite(in.sog) || !Finite(in.displayHeading) ||
        !Finite(in.antenna.distance) || !Finite(in.antenna.angle))
        return std::nullopt;
    if (in.lat >= 90.0) return std::nullopt;
    const GeoPoint antenna{deg2nrm(in.lon), deg2nrm(in.lat)};
    const double heading = deg2rad(in.displayHeading);
    ReferencePoints out{antenna, antenna};
    // Only above 1 kn: the prediction covers the sentence's latency.
    if (in.sog > 1.0f) {
        const double seconds = in.longPrediction ? 1.5 : 0.5;
        DirPosComputation(antenna, &out.predicted, heading, in.sog * seconds / 3600.0);
    }
    out.reference = out.predicted;
    if (in.antenna.distance != 0.0)
        DirPosComputation(out.predicted, &out.reference, heading - in.antenna.angle, in.antenna.distance);
    return out;
}

std::optional<double> VectorTurn(float rateOfTurn, int lookAheadSeconds) {
    if (!Finite(rateOfTurn)) return std::nullopt;
    const int t = lookAheadSeconds > 60 || lookAheadSeconds < 0 ? 60 : lookAheadSeconds;
    return std::clamp(static_cast<double>(rateOfTurn) * t / 120.0, -45.0, 45.0);
}

DriftEstimate::Result DriftEstimate::Step(double stw, double sog, double heading, double cog) {
    if (!Finite(stw) || !Finite(sog) || !Finite(heading) || !Finite(cog)) return {false, speed_, set_};
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double a = stw, b = sog, c = std::cos(std::fabs(heading - cog) * kRad);
    // Rounding can leave the square a hair below 0 for equal vectors: its
    // root is then 0.
    const double d = shell::common::Sqrt(a * a + b * b - 2.0 * a * b * c);
    if (d == 0.0 || b == 0.0 || c == 1.0) {
        speed_ = set_ = 0.0;
        return {true, speed_, set_};
    }
    const double r = (d * d + b * b - a * a) / (2.0 * d * b);
    double delta = std::fmod(cog - heading, 360.0);
    if (delta > 180.0) delta -= 360.0;
    if (delta < -180.0) delta += 360.0;
    // Outside -1..1 there is no angle: the set keeps its last value.
    if (r > -1.0 && r < 1.0) set_ = delta >= 0.0 ? cog + std::acos(r) / kRad : cog - std::acos(r) / kRad;
    if (set_ >= 360.0) set_ -= 360.0;
    if (set_ < 0.0) set_ += 360.0;
    std::copy_backward(history_.begin(), history_.end() - 1, history_.end());
    history_[0] = d;
    speed_ = std::accumulate(history_.begin(), history_.end(), 0.0) / kHistory;
    return {true, speed_, set_};
}

}  // namespace cycles
