// Antenna offsets and the ship's outline from the ship data.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/cycles/ship_offsets.h"

namespace {

using cycles::ShipGeometryInput;

constexpr double kMile = 1852.0;

TEST(ShipOffsets, AntennaToConningPosition) {
    ShipGeometryInput in;
    in.conning = {30, 0};
    in.antenna1 = {50, 0};
    in.antenna2 = {30, 0};
    const auto g = cycles::UpdateSensorOffsets(in);
    EXPECT_DOUBLE_EQ(g.antenna[0].distance, 20 / kMile);
    EXPECT_DOUBLE_EQ(g.antenna[0].angle, 0.0);
    EXPECT_DOUBLE_EQ(g.antenna[1].distance, 0.0);  // at the conning position
    EXPECT_DOUBLE_EQ(g.antenna[2].distance, 0.0);  // no dead-reckoning origin
}

TEST(ShipOffsets, OutlineAroundTheAntennaInUse) {
    ShipGeometryInput in;
    in.length = 100;
    in.beam = 20;
    in.antenna1 = {40, 0};
    const auto g = cycles::UpdateSensorOffsets(in);
    EXPECT_DOUBLE_EQ(g.bowDistance, 40);
    EXPECT_DOUBLE_EQ(g.sternDistance, 60);
    EXPECT_DOUBLE_EQ(g.starboardDistance, 10);
    EXPECT_DOUBLE_EQ(g.portDistance, 10);
    EXPECT_DOUBLE_EQ(g.outline[0].distance, 40 / kMile);
    EXPECT_DOUBLE_EQ(g.outline[0].angle, 0.0);
    EXPECT_DOUBLE_EQ(g.outline[1].angle, std::atan2(10.0, 20.0));
    EXPECT_DOUBLE_EQ(g.outline[4].angle, -std::atan2(10.0, 20.0));
    EXPECT_DOUBLE_EQ(g.outline[2].angle, std::atan2(10.0, -60.0));
    EXPECT_DOUBLE_EQ(g.outline[3].distance, std::hypot(10.0, -60.0) / kMile);
}

TEST(ShipOffsets, SelectedRadarSwapsThePoints) {
    ShipGeometryInput in;
    in.antenna1 = {40, 0};
    in.radar1 = {20, 0};
    in.radar2 = {40, 5};
    auto g = cycles::UpdateSensorOffsets(in);
    EXPECT_DOUBLE_EQ(g.selectedRadar.distance, 20 / kMile);
    EXPECT_DOUBLE_EQ(g.otherRadar.angle, std::atan2(5.0, 0.0));
    in.radar1Selected = false;
    g = cycles::UpdateSensorOffsets(in);
    EXPECT_DOUBLE_EQ(g.otherRadar.distance, 20 / kMile);
    // Dead reckoning without an origin: around the conning position.
    in.primarySource = 2;
    in.conning = {10, 0};
    g = cycles::UpdateSensorOffsets(in);
    EXPECT_DOUBLE_EQ(g.bowDistance, 10);
}

}  // namespace
