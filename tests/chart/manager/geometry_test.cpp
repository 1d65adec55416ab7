#include <gtest/gtest.h>

#include <vector>

#include "chart/manager/object_class_filter.h"
#include "chart/manager/polygon_tests.h"
#include "chart/manager/queries_shuffle.h"

using namespace chart::manager;

namespace {

constexpr int32_t kUnitsPerDegree = static_cast<int32_t>(4294967296.0 / 360.0);

TEST(WindingTest, SquareCases) {
    const std::vector<int32_t> square = {0, 0, 10, 0, 10, 10, 0, 10};
    struct {
        int32_t x, y, expected;
    } cases[] = {{0, 0, 1}, {10, 10, 1}, {5, 0, 2}, {10, 5, 2}, {0, 5, 2}, {20, 5, 0}, {-1, -1, 0}, {5, 11, 0}};
    for (const auto& c : cases) {
        ArraySourceState state{square.data(), 4, 0};
        EXPECT_EQ(WindingTest(c.x, c.y, &ArrayVertexSource, &state), c.expected) << c.x << "," << c.y;
    }
    ArraySourceState inside{square.data(), 4, 0};
    EXPECT_EQ(std::abs(WindingTest(5, 5, &ArrayVertexSource, &inside)), 8);
    // The other direction turns the other way.
    const std::vector<int32_t> reversed = {0, 10, 10, 10, 10, 0, 0, 0};
    ArraySourceState back{reversed.data(), 4, 0};
    ArraySourceState fwd{square.data(), 4, 0};
    EXPECT_EQ(WindingTest(5, 5, &ArrayVertexSource, &back), -WindingTest(5, 5, &ArrayVertexSource, &fwd));
    EXPECT_EQ(WindingTest(5, 5, nullptr, nullptr), 0);
    ArraySourceState empty{nullptr, 0, 0};
    EXPECT_EQ(WindingTest(5, 5, &ArrayVertexSource, &empty), 0);
}

TEST(WindingTest, DiagonalEdgesAndTriangles) {
    // A triangle whose edges pass the test point diagonally.
    const std::vector<int32_t> triangle = {-2, -1, 1, 2, 3, -3};
    EXPECT_TRUE(IsPointInPolygon(0, 0, triangle.data(), 3));
    EXPECT_FALSE(IsPointInPolygon(-3, 3, triangle.data(), 3));
    const std::vector<int32_t> diagonal = {-1, -1, 1, 1, 2, -2};
    ArraySourceState s{diagonal.data(), 3, 0};
    EXPECT_EQ(WindingTest(0, 0, &ArrayVertexSource, &s), 2);  // on the edge
}

shell::ChartPoint Deg(double lon, double lat) {
    return shell::ChartPoint{static_cast<int32_t>(lon * kUnitsPerDegree), static_cast<int32_t>(lat * kUnitsPerDegree)};
}

TEST(IsPointInRing, AcrossTheDateLine) {
    const std::vector<shell::ChartPoint> ring = {Deg(179, -1), Deg(-179, -1), Deg(-179, 1), Deg(179, 1)};
    struct {
        shell::ChartPoint p;
        bool inside;
    } cases[] = {
        {Deg(180, 0), true},    {Deg(-180, 0), true},    {Deg(179.5, 0.5), true}, {Deg(-179.5, -0.5), true},
        {Deg(178.5, 0), false}, {Deg(-178.5, 0), false}, {Deg(170, 0), false},    {Deg(180, 2), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPointInRing(c.p, ring.data(), 4), c.inside) << c.p.lon << "," << c.p.lat;
    // A closed ring (first point repeated) gives the same answers.
    std::vector<shell::ChartPoint> closed = ring;
    closed.push_back(ring.front());
    EXPECT_TRUE(IsPointInRing(Deg(180, 0), closed.data(), 5));
    EXPECT_FALSE(IsPointInRing(Deg(180, 0), ring.data(), 2));
    EXPECT_FALSE(IsPointInRing(Deg(180, 0), nullptr, 4));
}

// The even-odd test of the danger checks' areas: a chain through a vertex on
// the ray's line crosses once, a chain that only touches it not at all; a
// point in a hole of the area is outside it.
TEST(CountRayCrossings, VerticesOnTheRayLineAndHoles) {
    struct {
        const char* what;
        std::vector<int32_t> chain;
        int32_t x, y, crossings;
    } cases[] = {
        {"through a vertex on the line", {0, 0, 5, 10, 10, 0}, 5, 0, 1},
        {"touching the line and back", {0, 0, 5, 10, 0, 20}, 5, 0, 0},
        {"crossing below the point", {0, 0, 10, 0}, 5, 5, 0},
        {"leading points on the line", {5, 0, 5, 3, 10, 8, 0, 8}, 5, 0, 1},
        {"all points on the line", {5, 0, 5, 10}, 5, 0, 0},
        {"closed square around the point", {0, 0, 10, 0, 10, 10, 0, 10, 0, 0}, 5, 5, 1},
        {"open square: the closing edge is not looked at", {0, 10, 0, 0, 10, 0, 10, 10}, 5, 5, 0},
        {"rounded towards zero", {0, 0, 3, 10}, 1, 3, 0},
    };
    for (const auto& c : cases) {
        const int32_t n = static_cast<int32_t>(c.chain.size() / 2);
        EXPECT_EQ(CountRayCrossings(n, c.chain.data(), c.x, c.y), c.crossings) << c.what;
    }
    EXPECT_EQ(CountRayCrossings(3, nullptr, 0, 0), 0);

    // An area of 0..100 with a hole of 40..60, both rings closed.
    const std::vector<int32_t> sizes = {5, 5};
    const std::vector<int32_t> rings = {0, 0, 100, 0, 100, 100, 0, 100, 0, 0, 40, 40, 60, 40, 60, 60, 40, 60, 40, 40};
    EXPECT_TRUE(IsPointInRings(2, sizes.data(), rings.data(), 20, 20));
    EXPECT_FALSE(IsPointInRings(2, sizes.data(), rings.data(), 50, 50)) << "in the hole";
    EXPECT_FALSE(IsPointInRings(2, sizes.data(), rings.data(), 150, 50));
    EXPECT_TRUE(IsPointInRings(1, sizes.data(), rings.data(), 50, 50)) << "the outer ring alone";

    // The same with chart positions, one face across the 180th meridian.
    const std::vector<std::vector<shell::ChartPoint>> face = {
        {Deg(178, -2), Deg(-178, -2), Deg(-178, 2), Deg(178, 2)},
        {Deg(179.5, -0.5), Deg(-179.5, -0.5), Deg(-179.5, 0.5), Deg(179.5, 0.5), Deg(179.5, -0.5)}};
    EXPECT_TRUE(IsPointInFace(Deg(179, 1), face));
    EXPECT_TRUE(IsPointInFace(Deg(-178.5, -1.5), face));
    EXPECT_FALSE(IsPointInFace(Deg(180, 0), face)) << "in the hole";
    EXPECT_FALSE(IsPointInFace(Deg(177, 0), face));
}

TEST(ObjectClassFilter, Slots) {
    ObjectClassFilter f;
    EXPECT_FALSE(f.IsAnySet());
    struct {
        int32_t code, slot;
    } cases[] = {{1, 1},       {163, 163},   {300, 164},   {312, 176},   {400, 177},   {504, 184},
                 {17000, 185}, {17018, 203}, {17050, 204}, {17065, 219}, {53351, 220}, {53355, 224},
                 {53357, 225}, {53358, 226}, {54000, 227}, {0, 0},       {164, 0},     {299, 0},
                 {313, 0},     {17019, 0},   {53356, 0},   {-1, 0},      {54001, 0}};
    for (const auto& c : cases) EXPECT_EQ(ObjectClassFilter::SlotNumber(c.code), c.slot) << c.code;
    f.SlotOf(200) = 1;
    EXPECT_EQ(f.Get(200), 0);
    EXPECT_FALSE(f.IsAnySet());
    f.SlotOf(300) = -1;
    EXPECT_EQ(f.Get(300), -1);
    EXPECT_TRUE(f.IsAnySet());
    ObjectClassFilter copy = f;
    EXPECT_EQ(copy.Get(300), -1);
    f.Clear();
    EXPECT_FALSE(f.IsAnySet());
    EXPECT_EQ(f.Get(300), 0);
}

CM93v3_QueriesShuffle_dataset Entry(uint32_t source, uint32_t scale, uint8_t category = 0, bool usable = true) {
    CM93v3_QueriesShuffle_dataset e;
    e.source = source;
    e.scale = scale;
    e.category = category;
    e.value52 = usable ? 550 : 0xFFFF;
    return e;
}

TEST(DrawingOrder, Comparisons) {
    EXPECT_EQ(CompareScalesLoose(10000, 12000), 0);
    EXPECT_EQ(CompareScalesLoose(10000, 13000), -1);
    EXPECT_EQ(CompareScalesLoose(13000, 10000), 1);
    EXPECT_EQ(CompareScalesLoose(0, 0), 0);
    EXPECT_EQ(CompareScalesLoose(0xFFFFFFFFu, 1), 1);

    struct {
        CM93v3_QueriesShuffle_dataset a, b;
        bool mixed;
        int32_t expected;
    } cases[] = {
        {Entry(0, 50000), Entry(1, 20000), false, 1},             // smaller scale first
        {Entry(0, 20000), Entry(1, 22000), false, -1},            // loose-equal: lower source first
        {Entry(0, 20000, 4), Entry(1, 20000, 2), false, 1},       // smaller category first
        {Entry(0, 20000, 189), Entry(1, 20000, 100), false, -1},  // 189 counts as band 0
        {Entry(0, 20000, 100), Entry(1, 20000, 99), false, 1},    // high band last
        {Entry(0, 20000, 189), Entry(1, 20000, 2), false, 1},     // 189 stays 189 among categories
        {Entry(0, 90000, 0, false), Entry(1, 20000), false, 1},   // unusable above the limit: usable first
        {Entry(0, 1000, 0, false), Entry(1, 1000), false, 1},     // then the usable one first
        {Entry(0, 1000, 0, false), Entry(1, 5000), true, -1},     // mixed: scales decide
        {Entry(0, 1000, 0, false), Entry(1, 2000, 0, false), false, -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(CompareDatasets(cases[i].a, cases[i].b, 50000, cases[i].mixed), cases[i].expected) << i;
        EXPECT_EQ(CompareDatasets(cases[i].b, cases[i].a, 50000, cases[i].mixed), -cases[i].expected) << i;
    }
    auto a = Entry(0, 20000), b = Entry(0, 20000);
    a.word24 = 5;
    EXPECT_EQ(CompareDatasets(a, b, 50000, false), -1);
    b.word24 = 5;
    b.word26 = 2;
    EXPECT_EQ(CompareDatasets(a, b, 50000, false), 1);
    b.word26 = 0;
    EXPECT_EQ(CompareDatasets(a, b, 50000, false), 0);
}

TEST(DrawingOrder, SortAndHeaderEntries) {
    std::vector<CM93v3_QueriesShuffle_dataset> entries = {Entry(0, 50000), Entry(1, 20000), Entry(0, 5000),
                                                          Entry(1, 7000), Entry(0, 300000)};
    SortShuffleEntries(&entries, 1000000, false);
    std::vector<uint32_t> sources;
    for (const auto& e : entries) sources.push_back(e.source);
    EXPECT_EQ(sources, (std::vector<uint32_t>{0, 1, 1, 0, 0}));

    std::vector<uint8_t> block(576, 0);
    block[16] = 0x50;
    block[17] = 0xC3;  // 50000
    block[24] = 7;
    block[26] = 9;
    CM93v3_QueriesShuffle_dataset e;
    ASSERT_TRUE(ShuffleEntryFromHeader(block, 3, &e));
    EXPECT_EQ(e.scale, 50000u);
    EXPECT_EQ(e.word24, 7);
    EXPECT_EQ(e.word26, 9);
    EXPECT_EQ(e.source, 3u);
    block[56] = 3;  // kind 3 never takes part
    EXPECT_FALSE(ShuffleEntryFromHeader(block, 3, &e));
    block[56] = 189;
    EXPECT_TRUE(ShuffleEntryFromHeader(block, 3, &e));
    EXPECT_FALSE(ShuffleEntryFromHeader(std::vector<uint8_t>(40, 0), 0, &e));

    std::vector<chartkernel::ComPtr<chartkernel::IGeoDatabaseQuery>> result;
    EXPECT_EQ(CM93v3_QueriesShuffle({}, &result, 0, false), chartkernel::S_FALSE);
    EXPECT_EQ(CM93v3_QueriesShuffle({nullptr}, nullptr, 0, false), chartkernel::E_POINTER);
    EXPECT_EQ(CM93v3_QueriesShuffle({nullptr, nullptr}, &result, 0, false), chartkernel::E_POINTER);
}

}  // namespace
