#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/viewport_rotation.h"

namespace chartkernel {
namespace {

TGeoProjectionInit initAt(double lonDeg, double latDeg, uint32_t scale, int32_t ppm = 3780) {
    TGeoProjectionInit init;
    init.scale = scale;
    init.centreLon = deg2nrm(lonDeg);
    init.centreLat = deg2nrm(latDeg);
    init.pixelsPerMetreX = ppm;
    init.pixelsPerMetreY = ppm;
    return init;
}

TEST(MercatorProjection, CentreMapsToOriginAndScaleIsTrueAtCentre) {
    MercatorProjection p;
    p.setInit(initAt(10.66667, 58.9, 10000, 4000));
    const PlanePoint c = p.geoToPlane({deg2nrm(10.66667), deg2nrm(58.9)});
    EXPECT_NEAR(c.x, 0.0, 1e-9);
    EXPECT_NEAR(c.y, 0.0, 1e-9);
    // One nautical mile north of the centre: 1852 m of ground at 1:10000 is
    // 0.1852 m of screen, 740.8 pixels at 4000 pixels per metre.
    GeoPoint north;
    DirPosComputation({deg2nrm(10.66667), deg2nrm(58.9)}, &north, 0.0, 1.0);
    EXPECT_NEAR(p.geoToPlane(north).y, 740.8, 1.0);
    EXPECT_NEAR(p.geoToPlane(north).x, 0.0, 0.01);
}

TEST(MercatorProjection, OutOfRangeSetUpIsBroughtIn) {
    MercatorProjection p;
    TGeoProjectionInit init = initAt(0, 89.9, 0, 0);
    p.setInit(init);
    EXPECT_EQ(p.init().scale, 1u);
    EXPECT_GT(p.init().pixelsPerMetreX, 0);
    EXPECT_LE(p.init().centreLat, MercatorProjection::latitudeLimit());
    EXPECT_EQ(p.init().param1, 2000);
}

// Geo -> screen -> geo, and screen -> geo -> screen, at many rotations,
// latitudes and scales: both ways agree to within one pixel.
TEST(ProjectionAndViewport, RoundTripsToOnePixelAtAnyRotation) {
    struct Case {
        double lon, lat;
        uint32_t scale;
    };
    const Case cases[] = {{10.6667, 58.9, 22000}, {10.6667, 58.9, 3000000}, {-70.5, -33.0, 500},
                          {179.99, 0.5, 50000},   {-179.99, 70.0, 250000},  {0.0, 80.0, 1000000}};
    const double rotations[] = {0.0, 1.0, 33.3, 90.0, 135.0, 180.0, 271.5, 359.9};
    const double offsets[][2] = {{0, 0}, {960, 540}, {-960, 540}, {-960, -540}, {511.5, -377.25}, {3, 1}};
    for (const Case& c : cases) {
        MercatorProjection p;
        p.setInit(initAt(c.lon, c.lat, c.scale));
        for (double r : rotations) {
            ViewportRotation v;
            v.setDegrees(r);
            for (const auto& o : offsets) {
                const PlanePoint device{o[0], o[1]};
                const GeoPoint g = p.planeToGeo(v.deviceToPlane(device));
                const PlanePoint back = v.planeToDevice(p.geoToPlane(g));
                EXPECT_NEAR(back.x, device.x, 1.0) << c.lon << " " << c.lat << " rot " << r;
                EXPECT_NEAR(back.y, device.y, 1.0) << c.lon << " " << c.lat << " rot " << r;
                const GeoPoint again = p.planeToGeo(v.deviceToPlane(back));
                // One pixel of ground in chart units, with margin for the rounding.
                const double unitsPerPixel = 4294967296.0 / (2 * 3.141592653589793 * 6378137.0) * c.scale / 3780.0 /
                                             std::cos(c.lat * 3.141592653589793 / 180.0);
                EXPECT_LE(
                    std::abs(static_cast<int32_t>(static_cast<uint32_t>(again.lon) - static_cast<uint32_t>(g.lon))),
                    unitsPerPixel + 2);
                EXPECT_LE(std::abs(again.lat - g.lat), unitsPerPixel + 2);
            }
        }
    }
}

TEST(ProjectionAndViewport, RotationPutsTheRotationBearingUp) {
    ViewportRotation v;
    v.setDegrees(90.0);
    // East on the plane shows straight up on the device.
    const PlanePoint d = v.planeToDevice({100, 0});
    EXPECT_NEAR(d.x, 0.0, 1e-9);
    EXPECT_NEAR(d.y, 100.0, 1e-9);
    v.setDegrees(-90.0);
    EXPECT_DOUBLE_EQ(v.degrees(), 270.0);
    v.setDegrees(720.5);
    EXPECT_DOUBLE_EQ(v.degrees(), 0.5);
}

TEST(IsometricLatitudes, TheTableGivesTheFunctionWithinAMicrometre) {
    const IsometricLatitudes& table = IsometricLatitudes::Shared();
    const int32_t limit = MercatorProjection::latitudeLimit();
    const double exactAtLimit = IsometricLatitude(nrm2rad(limit));
    struct Case {
        int32_t lat;
        double expected;
    };
    std::vector<Case> cases = {
        {0, 0.0},
        {limit, exactAtLimit},
        {-limit, -exactAtLimit},
        // Beyond the projection's limit, its edge.
        {limit + 1, exactAtLimit},
        {std::numeric_limits<int32_t>::max(), exactAtLimit},
        {std::numeric_limits<int32_t>::min(), -exactAtLimit},
    };
    // On the knots, a unit on either side of them, and between, far north
    // and south too, where the function bends most.
    for (double deg : {0.0, 1e-6, 12.3456789, -33.9, 45.0, 58.9, -60.0, 72.5, 80.0, -84.9, 85.05})
        for (int32_t step : {0, 1, -1, 65535, 32768}) {
            const int32_t lat = deg2nrm(deg) / 65536 * 65536 + step;
            cases.push_back({lat, IsometricLatitude(nrm2rad(lat))});
        }
    for (const Case& c : cases) EXPECT_NEAR(table(c.lat), c.expected, 5e-14) << c.lat;
    // Strictly rising with latitude, unit by unit, across a knot.
    const int32_t knot = deg2nrm(70.0) / 65536 * 65536;
    for (int32_t lat = knot - 2000; lat < knot + 2000; ++lat) ASSERT_LT(table(lat), table(lat + 1)) << lat;
}

TEST(MercatorProjection, RectanglesCrossingTheAntimeridianStayOnePiece) {
    MercatorProjection p;
    p.setInit(initAt(180.0, 0.0, 1000000));
    const GeoRect r{deg2nrm(179.5), deg2nrm(-0.5), deg2nrm(-179.5), deg2nrm(0.5)};
    const PlaneRect plane = p.geoRectToPlane(r);
    EXPECT_LT(plane.left, 0.0);
    EXPECT_GT(plane.right, 0.0);
    EXPECT_NEAR(plane.right - plane.left,
                p.geoRectToPlane({deg2nrm(10), 0, deg2nrm(11), 1}).right -
                    p.geoRectToPlane({deg2nrm(10), 0, deg2nrm(11), 1}).left,
                1.0);
    const GeoRect back = p.planeRectToGeo(plane);
    EXPECT_NEAR(nrm2deg(back.west), 179.5, 1e-4);
    EXPECT_NEAR(nrm2deg(back.east), -179.5, 1e-4);
}

TEST(MercatorProjection, AWindowWiderThanTheWorldGivesTheWholeWorld) {
    MercatorProjection p;
    p.setInit(initAt(0.0, 0.0, 400000000));
    PlaneRect wide;
    wide.left = -5000;
    wide.right = 5000;
    wide.bottom = -100;
    wide.top = 100;
    const GeoRect r = p.planeRectToGeo(wide);
    EXPECT_EQ(r.west, kWholeWorldGeoRect.west);
    EXPECT_EQ(r.east, kWholeWorldGeoRect.east);
}

}  // namespace
}  // namespace chartkernel
