#include "manualupdate/geo_clipper.h"
#include "manualupdate/geometry_assembly.h"

#include <gtest/gtest.h>

#include "platform/geodesy/geodesy.h"

namespace manualupdate {
namespace {

std::vector<ScreenPoint> ClipPolygon(const std::vector<ScreenPoint>& in, uint32_t capacity = 64, bool* ok = nullptr) {
    GeoClipper c(capacity);
    c.SetRect(0, 0, 10, 10);
    for (const ScreenPoint& p : in) c.AddPoint(p.x, p.y);
    bool closed = c.Close();
    if (ok) *ok = closed;
    return std::vector<ScreenPoint>(c.Points(), c.Points() + c.Count());
}

TEST(GeoClipper, PolygonsAndSegments) {
    struct Case {
        const char* what;
        std::vector<ScreenPoint> in;
        size_t points;
    } cases[] = {
        {"inside", {{1, 1}, {5, 8}, {9, 2}}, 3},
        {"enclosing square", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}, 4},
        {"outside on one side", {{20, 1}, {25, 1}, {22, 8}}, 0},
        {"a point twice", {{1, 1}, {1, 1}, {5, 8}, {9, 2}}, 3},
        {"corner cut", {{5, 5}, {15, 5}, {5, 15}}, 4},
        {"two corners cut", {{5, 2}, {14, 2}, {14, 4}, {4, 14}}, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(ClipPolygon(c.in).size(), c.points) << c.what;
    std::vector<ScreenPoint> square = ClipPolygon({{-5, -5}, {15, -5}, {15, 15}, {-5, 15}});
    for (const ScreenPoint& p : square) EXPECT_TRUE((p.x == 0 || p.x == 10) && (p.y == 0 || p.y == 10));

    bool ok = true;
    ClipPolygon({{1, 1}, {5, 8}, {9, 2}, {2, 9}}, 4, &ok);
    EXPECT_FALSE(ok);  // a buffer of 4 holds 3 points

    GeoClipper c(8);
    c.SetRect(0, 0, 10, 10);
    int32_t x1 = -5, y1 = 5, x2 = 15, y2 = 5;
    EXPECT_EQ(c.ClipSegment(&x1, &y1, &x2, &y2), 1);
    EXPECT_EQ((ScreenPoint{x1, y1}), (ScreenPoint{0, 5}));
    EXPECT_EQ((ScreenPoint{x2, y2}), (ScreenPoint{10, 5}));
    x1 = -5, y1 = -5, x2 = -1, y2 = 20;
    EXPECT_EQ(c.ClipSegment(&x1, &y1, &x2, &y2), 0);
}

GeoPoint Deg(double lon, double lat) { return {deg2nrm(lon), deg2nrm(lat)}; }

TEST(GeometryAssembly, StaysWholeAcross180Degrees) {
    // A view of 200 x 200 pixels centred on 180 degrees, 100 pixels a degree.
    ViewProjection project(Deg(180, 0), {100, 100}, 100.0 / deg2nrm(1.0));
    ScreenRect view{0, 0, 200, 200};
    struct Case {
        const char* what;
        int type;
        std::vector<GeoPoint> points;
        size_t figures;
        int32_t maxWidth;  // widest figure in pixels
    } cases[] = {
        {"line across", kMetricsLine, {Deg(179.5, 0), Deg(-179.5, 0.2)}, 1, 101},
        {"line far off", kMetricsLine, {Deg(10, 0), Deg(11, 0)}, 0, 0},
        {"area across", kMetricsArea, {Deg(179.5, -0.5), Deg(-179.5, -0.5), Deg(-179.5, 0.5), Deg(179.5, 0.5), Deg(179.5, -0.5)}, 1, 101},
        {"area larger than the view", kMetricsArea, {Deg(178, -2), Deg(-178, -2), Deg(-178, 2), Deg(178, 2), Deg(178, -2)}, 1, 201},
        {"point east of it", kMetricsPoint, {Deg(-179.9, 0)}, 1, 0},
    };
    for (const Case& c : cases) {
        MetricsEntry g(c.type);
        if (c.type == kMetricsPoint) g.Node()->position = c.points[0];
        if (c.type == kMetricsLine) g.Edges().emplace_back(kLineEdgeFlags, c.points);
        if (c.type == kMetricsArea) {
            g.Faces().emplace_back();
            RingEntry ring;
            ring.edges.emplace_back(kAreaEdgeFlags, c.points);
            g.Faces()[0].rings.push_back(std::move(ring));
        }
        std::vector<ScreenFigure> figures;
        HRESULT hr = AssembleGeometry(g, project, view, &figures);
        ASSERT_EQ(figures.size(), c.figures) << c.what;
        EXPECT_EQ(hr, c.figures ? chartkernel::S_OK : chartkernel::S_FALSE) << c.what;
        for (const ScreenFigure& f : figures) {
            int32_t lo = INT32_MAX, hi = INT32_MIN;
            for (const ScreenPoint& p : f.points) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
                EXPECT_TRUE(p.x >= 0 && p.x <= 200 && p.y >= 0 && p.y <= 200) << c.what;
            }
            EXPECT_LE(hi - lo, c.maxWidth) << c.what;
        }
    }
}

}  // namespace
}  // namespace manualupdate
