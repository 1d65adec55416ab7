#pragma once

// The own-ship update's arithmetic: where the ship's reference position is
// after the short latency prediction and the antenna offset, the turn that
// bends the own-ship vector with the rate of turn, and the current (set and
// drift) from the water and ground vectors. A value that cannot be computed
// (an input that is not a number, a result outside its domain) is reported
// as not available instead of flowing on as 0; the equator and the prime
// meridian are positions like any other.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/geodesy/geodesy.h"
#include "shell/cycles/ship_offsets.h"

namespace cycles {

// When the own-ship block runs in the 100 ms cycle: at most every 8 ticks
// while new positions keep coming, every 11 ticks without them, never
// without a position.
class OwnShipGate {
public:
    bool Tick(bool newData, bool positionKnown);
    int32_t counter = 20;  // the first run waits for the start to settle
};

struct ReferenceInput {
    double lon = 0, lat = 0;   // degrees, of the antenna in use
    float sog = 0;             // knots
    float displayHeading = 0;  // degrees: HDT when valid, else COG
    bool longPrediction = false;
    PolarOffset antenna;  // from the antenna to the conning position
};

struct ReferencePoints {
    GeoPoint predicted;  // the antenna after the latency prediction
    GeoPoint reference;  // the conning position
};

// Nothing for a latitude of 90 or more (no position) or an input that is
// not a number.
std::optional<ReferencePoints> ReferencePosition(const ReferenceInput& in);

// Degrees the own-ship vector bends over the look-ahead (seconds, taken as
// 60 above 60 or below 0), limited to +-45; nothing when the rate of turn
// is not a number.
std::optional<double> VectorTurn(float rateOfTurn, int lookAheadSeconds);

// The current from speed through the water and over the ground, heading
// and course, smoothed over the last 15 estimates.
class DriftEstimate {
public:
    static constexpr int kHistory = 15;

    struct Result {
        bool valid = false;  // false: an input was not a number, nothing changed
        double speed = 0;    // knots, the mean of the history
        double set = 0;      // degrees 0..360
    };
    Result Step(double stw, double sog, double heading, double cog);

    const std::array<double, kHistory>& History() const { return history_; }

private:
    std::array<double, kHistory> history_{};
    double speed_ = 0, set_ = 0;
};

}  // namespace cycles
