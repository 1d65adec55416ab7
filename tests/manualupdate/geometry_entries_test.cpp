#include "manualupdate/geometry_entries.h"

#include <gtest/gtest.h>

#include "platform/geodesy/geodesy.h"

namespace manualupdate {
namespace {

GeoPoint Deg(double lon, double lat) { return {deg2nrm(lon), deg2nrm(lat)}; }

TEST(GeometryEntries, ChainBoundsTakeTheShorterWayRound) {
    struct Case {
        const char* what;
        std::vector<GeoPoint> points;
        int32_t result;
        GeoRect bounds;
    } cases[] = {
        {"one point", {Deg(10, 20)}, 0, {deg2nrm(10), deg2nrm(20), deg2nrm(10), deg2nrm(20)}},
        {"one meridian", {Deg(10, 20), Deg(10, 25)}, 0, {deg2nrm(10), deg2nrm(20), deg2nrm(10), deg2nrm(25)}},
        {"across 180", {Deg(179, 1), Deg(-179, 2)}, 0, {deg2nrm(179), deg2nrm(1), deg2nrm(-179), deg2nrm(2)}},
        {"plain", {Deg(1, 1), Deg(3, 0), Deg(2, 4)}, 0, {deg2nrm(1), deg2nrm(0), deg2nrm(3), deg2nrm(4)}},
        {"round the world",
         {Deg(0, 0), Deg(120, 0), Deg(-120, 0), Deg(0, 0)},
         1,
         {static_cast<int32_t>(0x80000000), 0, static_cast<int32_t>(0x80000000), 0}},
    };
    for (const Case& c : cases) {
        GeoRect r;
        EXPECT_EQ(CalcChainBounds(c.points.data(), static_cast<uint32_t>(c.points.size()), &r), c.result) << c.what;
        EXPECT_EQ(r, c.bounds) << c.what;
    }
    GeoRect r;
    EXPECT_EQ(CalcChainBounds(nullptr, 0, &r), chartkernel::E_INVALIDARG);

    RingEntry ring;
    ring.edges.emplace_back(kAreaEdgeFlags, std::vector<GeoPoint>{Deg(0, 0), Deg(120, 0), Deg(-120, 0), Deg(0, 0)});
    ring.CalcBounds();
    EXPECT_EQ(ring.bounds.west, static_cast<int32_t>(0x80000000));
    EXPECT_EQ(ring.bounds.east, static_cast<int32_t>(0x80000000));

    RingEntry across;
    across.edges.emplace_back(kAreaEdgeFlags,
                              std::vector<GeoPoint>{Deg(178, 0), Deg(-178, 0), Deg(-178, 2), Deg(178, 2), Deg(178, 0)});
    across.CalcBounds();
    EXPECT_EQ(across.bounds, (GeoRect{deg2nrm(178), 0, deg2nrm(-178), deg2nrm(2)}));
}

TEST(GeometryEntries, RingOrientation) {
    std::vector<GeoPoint> clockwise{Deg(0, 0), Deg(1, 1), Deg(2, 0)};
    std::vector<GeoPoint> anti(clockwise.rbegin(), clockwise.rend());
    std::vector<GeoPoint> meridian{Deg(1, 0), Deg(1, 1), Deg(1, 2)};
    EXPECT_EQ(RingOrientation(clockwise.data(), 3), 1);
    EXPECT_EQ(RingOrientation(anti.data(), 3), 0);
    EXPECT_EQ(RingOrientation(meridian.data(), 3), 2);
    EXPECT_EQ(RingOrientation(clockwise.data(), 2), 2);
    // Across 180 degrees: west of the date line to east of it is eastwards.
    std::vector<GeoPoint> date{Deg(179, 0), Deg(179.5, 1), Deg(-179, 0)};
    EXPECT_EQ(RingOrientation(date.data(), 3), 1);
}

TEST(GeometryEntries, EdgesAttributesAndTypes) {
    EdgeEntry two(kLineEdgeFlags, {Deg(0, 0), Deg(1, 1)});
    EXPECT_EQ(two.InnerPointCount(), 0);
    EXPECT_TRUE(two.IsForward());
    EXPECT_FALSE(two.IsFlag8Clear());
    EdgeEntry three(kAreaEdgeFlags | kEdgeBackwards, {Deg(0, 0), Deg(1, 1), Deg(2, 0)});
    EXPECT_EQ(three.InnerPointCount(), 1);
    EXPECT_FALSE(three.IsForward());
    EXPECT_TRUE(three.IsFlag4Clear());
    EXPECT_FALSE(three.IsFlag8Clear());

    AttributeList list;
    list.Set(116, chartkernel::Variant::Text("name"));
    list.Set(116, chartkernel::Variant::I4(3));  // another type leaves it
    EXPECT_EQ(list.Find(116)->value.TextValue(), "name");
    list.Replace(116, chartkernel::Variant::I4(3));
    EXPECT_EQ(list.Find(116)->value.IntegerValue(), 3);

    FaceEntry face;
    GeoRect r{};
    EXPECT_FALSE(face.GetBounds(&r));

    MetricsEntry m(kMetricsPoint);
    m.Node()->attributes.Set(1, chartkernel::Variant::I4(1));
    m.SetType(kMetricsLine);
    EXPECT_EQ(m.Node(), nullptr);
    EXPECT_TRUE(m.Edges().empty());
    EXPECT_EQ(MetricsEntry(7).Node(), nullptr);
}

}  // namespace
}  // namespace manualupdate
