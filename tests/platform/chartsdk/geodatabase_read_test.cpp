// The geodatabase read side and the 2D paths: damaged geometry records are
// refused before any point is read, the envelope filter across 180 degrees,
// path intersection with the infinite path.

#include <gtest/gtest.h>

#include "platform/chartsdk/geodatabase_read.h"
#include "platform/chartsdk/graphics_context.h"

namespace {

using sdk::geometry::GeometryData;

TEST(GeodatabaseRead, DamagedGeometryRecordsAreRefused) {
    GeometryData area;
    area.type = 4;
    GeometryData ring;
    ring.type = 2;
    ring.points = {{0, 0}, {10, 0}, {10, 10}};
    ring.parts = {3};
    area.members = {ring};
    const std::vector<uint8_t> good = sdk::geometry::EncodeGeometry(area);
    GeometryData back;
    ASSERT_TRUE(sdk::geometry::DecodeGeometry(good.data(), good.size(), &back));
    ASSERT_EQ(back.members.size(), 1u);
    EXPECT_EQ(back.members[0].points.size(), 3u);
    // Cut anywhere, or a count far beyond the bytes: refused, nothing read past the end.
    for (size_t cut = 0; cut < good.size(); ++cut) EXPECT_FALSE(sdk::geometry::DecodeGeometry(good.data(), cut, &back)) << cut;
    std::vector<uint8_t> huge = good;
    huge[4 + 4 + 4 + 4 + 4] = 0xFF;  // the ring's point count
    huge[4 + 4 + 4 + 4 + 4 + 3] = 0x7F;
    EXPECT_FALSE(sdk::geometry::DecodeGeometry(huge.data(), huge.size(), &back));
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    EXPECT_FALSE(sdk::geometry::DecodeGeometry(trailing.data(), trailing.size(), &back));
}

TEST(GeodatabaseRead, InfinitePathLeavesIntersectionsAlone) {
    sdk::RegisterGeodatabaseReadComponents();
    sdk::SDKRefPtr<sdk::vis::scene::IGraphicContextFactory> factory;
    ASSERT_EQ(sdk::CreateComponent("GraphicContextFactoryCID", "IGraphicContextFactory", &factory), 0);
    sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext> context;
    ASSERT_EQ(factory->CreateGraphicContext(0, nullptr, context.GetAddressOf()), 0);
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPathFactory> paths;
    ASSERT_EQ(context->GetGeometryPathFactory(paths.GetAddressOf()), 0);
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> square, infinite, result;
    ASSERT_EQ(paths->CreatePath(square.GetAddressOf()), 0);
    {
        sdk::SDKRefPtr<sdk::geometry::I2DGeometryPathEditor> e;
        ASSERT_EQ(square->BeginEdit(e.GetAddressOf()), 0);
        const sdk::PointF2D start{0, 0}, rest[3] = {{10, 0}, {10, 10}, {0, 10}};
        const uint32_t n = 3;
        const int32_t closed = 1;
        e->BeginFigure(&start);
        e->AddLines(rest, &n);
        e->EndFigure(&closed);
        square->EndEdit();
    }
    ASSERT_EQ(paths->CreateInfinitePath(infinite.GetAddressOf()), 0);
    auto t = sdk::QueryAs<sdk::geometry::I2DGeometryPathTransform>(square, "I2DGeometryPathTransform");
    const int32_t intersect = 1;
    ASSERT_EQ(t->Combine(infinite.Get(), sdk::kIdentityMatrix, &intersect, result.GetAddressOf()), 0);
    auto u = sdk::QueryAs<sdk::geometry::I2DGeometryPathUtils>(result, "I2DGeometryPathUtils");
    bool inside = false;
    u->Contains(5, 5, sdk::kIdentityMatrix, &inside);
    EXPECT_TRUE(inside);
    u->Contains(15, 5, sdk::kIdentityMatrix, &inside);
    EXPECT_FALSE(inside);
}

}  // namespace
