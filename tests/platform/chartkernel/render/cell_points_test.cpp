// A prepared cell keeps its points in 8 bytes (CellPoint, counted in its
// frame's step): what the drawing makes of them lands where the scene puts
// the positions themselves, at a berthing scale too, at the far corner of a
// wide cell, across 180 degrees, and in a cell that reaches round the world.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/chartkernel/render/scene_geometry.h"
#include "platform/geodesy/geodesy.h"

namespace chartkernel {
namespace {

GeoPoint Deg(double lon, double lat) { return {deg2nrm(lon), deg2nrm(lat)}; }

// A cell of one line through the points.
CellData LineCell(const std::vector<GeoPoint>& points) {
    CellData cell;
    Feature f;
    f.kind = GeometryKind::Line;
    f.classCode = objclass::COALNE;
    f.points = points;
    f.partSizes = {static_cast<uint32_t>(points.size())};
    cell.features.push_back(f);
    return cell;
}

SceneGeometry SceneAt(GeoPoint centre, uint32_t scale) {
    TGeoProjectionInit init;
    init.scale = scale;
    init.centreLon = centre.lon;
    init.centreLat = centre.lat;
    init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;  // 96 dpi
    return SceneGeometry(init, 0.0, CentredDeviceTransform(1280, 1024), QRectF(0, 0, 1280, 1024));
}

TEST(CellPoints, KeptPointsDrawWhereTheirPositionsLieAtEveryReach) {
    struct Case {
        const char* what;
        std::vector<GeoPoint> points;
        size_t looked;       // the point the scene is centred on
        uint32_t scale;
        double pixels;       // how far off a drawn point may be
    } cases[] = {
        // 1:500 at 96 dpi: a pixel is 13 cm of ground; 0.02 pixels is 2.6 mm.
        {"a berth's quay corner", {Deg(10.70012, 59.90003), Deg(10.70031, 59.90017), Deg(10.70044, 59.90011)}, 1, 500,
         0.02},
        {"the far corner of a wide cell", {Deg(-20.0, -10.0), Deg(30.0, 30.0), Deg(79.99999, 69.99999)}, 2, 500, 0.02},
        {"across 180 degrees", {Deg(179.9995, -17.5), Deg(-179.9995, -17.5001), Deg(-179.9990, -17.4998)}, 1, 500,
         0.02},
        // Reaching 179 degrees each way and 80 degrees north and south: the
        // coarsest step, still within 12 mm (a pixel at 1:1 000 is 26 cm).
        {"a cell round the world", {Deg(0.0, 0.0), Deg(179.0, 80.0), Deg(-179.0, -80.0)}, 1, 1000, 0.05},
    };
    for (const Case& c : cases) {
        const CellData cell = LineCell(c.points);
        const PreparedCell prepared(cell);
        const BandGeometry& exact = prepared.Exact();
        ASSERT_EQ(exact.points.size(), c.points.size()) << c.what;
        const SceneGeometry scene = SceneAt(c.points[c.looked], c.scale);
        const CellToPixel toPixel = scene.CellTransform(prepared.referenceLon());
        const CellToPixel kept = toPixel.OfPoints(exact.frame);
        for (size_t i = 0; i < c.points.size(); ++i) {
            const QPointF want = scene.ToPixel(c.points[i]);
            const QPointF drawn = kept.mapKept(exact.points[i]);
            if (i == c.looked) {  // on the screen: where it is drawn
                EXPECT_NEAR(drawn.x(), want.x(), c.pixels) << c.what;
                EXPECT_NEAR(drawn.y(), want.y(), c.pixels) << c.what;
            }
            // Anywhere: the kept point and the cell's units of its position
            // agree (east to the last chart unit).
            const NPoint units = prepared.ToUnits(c.points[i]), back = exact.at(i);
            EXPECT_NEAR(back.x, units.x, 1e-15) << c.what << " point " << i;
            EXPECT_NEAR(back.y, units.y, exact.frame.step) << c.what << " point " << i;
        }
        // The feature's box holds its points as kept.
        const NBox& box = prepared.FeatureBox(0);
        for (size_t i = 0; i < c.points.size(); ++i) {
            const NPoint p = exact.at(i);
            EXPECT_TRUE(p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1) << c.what << " point " << i;
        }
    }
}

// The step is the finest that leaves the cell's reach room twice over, and
// the origin a whole number of 2^-16 radians, so that every band's grid
// (2^-24 radians or coarser) is a whole number of steps from it.
TEST(CellPoints, TheFrameFitsItsCellAndHoldsEveryGrid) {
    struct Case {
        const char* what;
        double reachX, south, north;
        double step;
    } cases[] = {
        {"a harbour", 0.002, 1.30, 1.302, std::ldexp(1.0, -31)},
        {"nearly a radian east", 0.99, 0.0, 0.01, std::ldexp(1.0, -30)},
        {"half the world", 3.1416, -3.0, 3.0, std::ldexp(1.0, -28)},
        {"no points", 0.0, 1.0, 0.0, std::ldexp(1.0, -31)},
    };
    for (const Case& c : cases) {
        const CellFrame frame = CellFrame::Over(c.reachX, c.south, c.north);
        EXPECT_EQ(frame.step, c.step) << c.what;
        EXPECT_EQ(frame.step * frame.perStep, 1.0) << c.what;
        EXPECT_EQ(frame.stepX, frame.step) << c.what;
        EXPECT_EQ(std::ldexp(frame.y0, 16), std::round(std::ldexp(frame.y0, 16))) << c.what;
        if (c.south > c.north) continue;
        for (double y : {c.south, c.north}) {
            const NPoint back = frame(frame(NPoint{c.reachX, y}));
            EXPECT_NEAR(back.x, c.reachX, frame.step) << c.what;
            EXPECT_NEAR(back.y, y, frame.step) << c.what;
        }
        // A point on a grid comes back exactly.
        const double grid = std::ldexp(1.0, -24);
        const NPoint onGrid{std::round(c.reachX / grid) * grid, std::round(c.north / grid) * grid};
        const NPoint back = frame(frame(onGrid));
        EXPECT_EQ(back.x, onGrid.x) << c.what;
        EXPECT_EQ(back.y, onGrid.y) << c.what;
    }
}

}  // namespace
}  // namespace chartkernel
