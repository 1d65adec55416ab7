#include <gtest/gtest.h>

#include <GeographicLib/Geocentric.hpp>

#include <cmath>

#include "bridge/datum_table.h"

namespace bridge {
namespace {

constexpr double kDeg = M_PI / 180.0;

TEST(DatumTable, NumbersNamesAndBounds) {
    EXPECT_EQ(GetGeodeticDatumTypeName(kDatumWgs72), "WGS 72");
    EXPECT_EQ(GetGeodeticDatumTypeName(kDatumWgs84), "WGS 84");
    EXPECT_FALSE(GetGeodeticDatumTypeName(kDatumCount).empty());
    EXPECT_TRUE(GetGeodeticDatumTypeName(0).empty());
    EXPECT_TRUE(GetGeodeticDatumTypeName(kDatumCount + 1).empty());
    double dLat = 1, dLon = 1;
    CalcCorrections(kDatumCount + 1, 0.5, 0.5, &dLat, &dLon);
    EXPECT_EQ(dLat, 0);
    EXPECT_EQ(dLon, 0);
    CalcCorrections(kDatumWgs84, 0.5, 0.5, &dLat, &dLon);
    EXPECT_EQ(dLat, 0);
    EXPECT_EQ(dLon, 0);
}

TEST(DatumTable, Wgs72FormulaShiftsNorthAndEast) {
    double dLat = 0, dLon = 0;
    CalcCorrections(kDatumWgs72, 0.0, 0.3, &dLat, &dLon);
    EXPECT_NEAR(dLat, 4.5 / (6378135.0 * std::sin(M_PI / 648000.0)), 1e-9);  // equator: origin shift only
    EXPECT_DOUBLE_EQ(dLon, 0.554);
    CalcCorrections(kDatumWgs72, 45 * kDeg, 0.3, &dLat, &dLon);
    EXPECT_GT(dLat, 0.1);
    EXPECT_LT(dLat, 0.2);
}

// The Molodensky corrections of every datum agree with an exact
// three-parameter shift through geocentric coordinates (GeographicLib) to
// well under the 1.852 m the position fields can show.
TEST(DatumTable, MolodenskyAgreesWithGeocentricShift) {
    const double places[][2] = {{0, 0}, {15, 32}, {52, 5}, {-34, 151}, {60, -100}, {-55, -68}};
    for (int n = kDatumWgs84 + 1; n <= kDatumCount; ++n) {
        const DatumShift* d = FindDatum(n);
        ASSERT_NE(d, nullptr) << n;
        const GeographicLib::Geocentric local(d->ellipsoid.a, d->ellipsoid.Flattening());
        for (const auto& place : places) {
            const double lat = place[0], lon = place[1];
            double x, y, z;
            local.Forward(lat, lon, 0, x, y, z);
            double lat84, lon84, h84;
            GeographicLib::Geocentric::WGS84().Reverse(x + d->dx, y + d->dy, z + d->dz, lat84, lon84, h84);
            double dLat = 0, dLon = 0;
            CalcCorrections(n, lat * kDeg, lon * kDeg, &dLat, &dLon);
            // 0.03" is under a metre of latitude.
            EXPECT_NEAR(dLat, (lat84 - lat) * 3600, 0.03) << d->name << " at " << lat << "," << lon;
            EXPECT_NEAR(dLon, (lon84 - lon) * 3600, 0.03 / std::cos(lat * kDeg)) << d->name;
        }
    }
}

}  // namespace
}  // namespace bridge
