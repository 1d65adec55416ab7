#pragma once

// A radar made from what the program knows: echoes where the chart has land
// and where targets are, around the own ship, out to the range it works on.
// It stands in for the radar when none is wired, and it goes away like a
// real one: the own ship losing its position (or the source being taken
// away) ends the connection with kLost.

#include <functional>
#include <memory>
#include <vector>

#include "platform/radar/radar_source.h"

namespace radar {

struct Scene {
    // The antenna's position and the ship's heading; false: no fix.
    std::function<bool(GeoPoint* antenna, double* headingDeg)> ownShip;
    // Whether a position is land; empty: open sea.
    std::function<bool(const GeoPoint& at)> land;
    // The targets' positions; empty: none.
    std::function<std::vector<GeoPoint>()> targets;
};

class SyntheticRadar : public RadarSource {
public:
    static constexpr int kSpokes = 360;
    static constexpr int kBins = 128;
    static constexpr double kMinRangeNm = 0.25;
    static constexpr double kMaxRangeNm = 24;

    SyntheticRadar(int sourceNumber, Scene scene);

    void Connect(Callbacks callbacks) override;
    void Turn() override;
    void Disconnect() override;
    bool Connected() const override { return connected_; }
    void SetRange(double rangeNm) override;
    double RangeNm() const override { return rangeNm_; }
    void SetStandby(bool standby) override;
    std::string Name() const override { return SourceName(number_); }

    // The source is there or was taken away (a cable pulled, a radar switched off).
    void SetPresent(bool present);
    uint32_t Turns() const { return turns_; }

private:
    void Tell(Connection state, const std::string& text);
    bool Build(Picture* out) const;

    int number_;
    Scene scene_;
    Callbacks callbacks_;
    bool present_ = true;
    bool connected_ = false;
    bool standby_ = false;
    double rangeNm_ = 6;
    uint32_t turns_ = 0;
};

}  // namespace radar
