#include <gtest/gtest.h>

#include <cstring>

#include "chart/manager/danger_geometry.h"
#include "chart/manager/dataset_regions.h"
#include "chart/manager/map_helpers.h"
#include "chart/manager/sounding_points.h"
#include "chart/manager/packed_geometry.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_services.h"
#include "support/temp_dir.h"

using namespace chart::manager;

namespace {

namespace ck = chartkernel;

// Builds packed geometry blocks.
class Packer {
public:
    std::vector<uint8_t> bytes;
    Packer& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Packer& U16(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    Packer& F64(double d) {
        uint64_t v;
        std::memcpy(&v, &d, 8);
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Packer& Block() {
        bytes.insert(bytes.end(), 16, 0xAB);
        return *this;
    }
    Packer& NoAttributes() { return I32(0); }
    // Compact edge with its points.
    Packer& Edge(bool backwards, const std::vector<shell::ChartPoint>& points) {
        Block().I32(backwards ? 1 : 0);
        bytes.insert(bytes.end(), 16, 0);
        I32(static_cast<int32_t>(points.size()));
        for (const shell::ChartPoint& p : points) I32(p.lon).I32(p.lat);
        return NoAttributes();
    }
};

shell::ChartPoint P(int32_t x, int32_t y) { return shell::ChartPoint{x, y}; }

TEST(PackedGeometry, PointWithAttributes) {
    Packer p;
    p.I32(0).I32(1).Block().I32(100).I32(200);
    p.I32(4).I32(400).U16(17).bytes.push_back(7);
    p.I32(401).U16(3).I32(0x12345);  // 32-bit value loses its upper half
    p.I32(999).U16(5).F64(1.5);      // other code: stepped over
    p.I32(402).U16(2).U16(9);
    geo_metrics_t m;
    ASSERT_TRUE(ParseGeometryBlock(p.bytes, 1, &m));
    ASSERT_EQ(m.nodes.size(), 1u);
    EXPECT_EQ(m.nodes[0].x, 100);
    EXPECT_EQ(m.nodes[0].y, 200);
    EXPECT_EQ(m.nodes[0].attr.a400, 7);
    EXPECT_EQ(m.nodes[0].attr.a401, 0x2345);
    EXPECT_EQ(m.nodes[0].attr.a402, 9);
    EXPECT_FALSE(ParseGeometryBlock(p.bytes, 2, &m));  // not the expected type
    std::vector<uint8_t> formOne = p.bytes;
    formOne[0] = 1;
    EXPECT_FALSE(ParseGeometryBlock(formOne, 0, &m));
}

TEST(PackedGeometry, LinesJoinEdgesOnce) {
    Packer one;
    one.I32(0).I32(2).I32(1).Edge(false, {P(1, 1), P(2, 2)});
    geo_metrics_t m;
    ASSERT_TRUE(ParseGeometryBlock(one.bytes, 2, &m));
    EXPECT_EQ(LinePointsOf(m.lines[0]), (std::vector<shell::ChartPoint>{P(1, 1), P(2, 2)}));

    Packer two;
    two.I32(0).I32(2).I32(2).Edge(false, {P(0, 0), P(5, 5), P(10, 0)}).Edge(false, {P(10, 0), P(20, 0)});
    ASSERT_TRUE(ParseGeometryBlock(two.bytes, 2, &m));
    EXPECT_EQ(LinePointsOf(m.lines[0]), (std::vector<shell::ChartPoint>{P(0, 0), P(5, 5), P(10, 0), P(20, 0)}));

    Packer back;
    back.I32(0).I32(2).I32(2).Edge(true, {P(10, 0), P(5, 5), P(0, 0)}).Edge(true, {P(20, 0), P(10, 0)});
    ASSERT_TRUE(ParseGeometryBlock(back.bytes, 2, &m));
    EXPECT_EQ(LinePointsOf(m.lines[0]), (std::vector<shell::ChartPoint>{P(0, 0), P(5, 5), P(10, 0), P(20, 0)}));
}

TEST(PackedGeometry, AreaRings) {
    Packer p;
    p.I32(0).I32(3).I32(2);
    // Face 1: one ring of one backwards edge P1..P4, and a ring of two points.
    p.Block().I32(2);
    p.Block().I32(0).Block().I32(1).Edge(true, {P(1, 1), P(2, 2), P(3, 3), P(4, 4)});
    p.Block().I32(0).Block().I32(1).Edge(false, {P(1, 1), P(2, 2)});
    // Face 2: only a dropped ring.
    p.Block().I32(1);
    p.Block().I32(0).Block().I32(1).Edge(false, {P(1, 1), P(2, 2)});
    geo_metrics_t m;
    ASSERT_TRUE(ParseGeometryBlock(p.bytes, 3, &m));
    auto faces = AreaRingsOf(m);
    ASSERT_EQ(faces.size(), 1u);
    ASSERT_EQ(faces[0].size(), 1u);
    EXPECT_EQ(faces[0][0], (std::vector<shell::ChartPoint>{P(4, 4), P(3, 3), P(2, 2), P(4, 4)}));
}

TEST(PackedGeometry, SoundingsAndFullForm) {
    Packer s;
    s.I32(0).I32(6).Block().Block().I32(2).I32(1).I32(2).F64(4.5).I32(3).I32(4).F64(12.0).NoAttributes();
    geo_metrics_t m;
    ASSERT_TRUE(ParseGeometryBlock(s.bytes, 6, &m));
    ASSERT_EQ(m.sets[0].points.size(), 2u);
    EXPECT_DOUBLE_EQ(m.sets[0].points[1].depth, 12.0);

    Packer f;
    f.I32(2).I32(2).I32(1).Block().I32(0);
    f.bytes.insert(f.bytes.end(), 16, 0);
    f.Block().I32(1).I32(2).NoAttributes();  // start node
    f.Block().I32(9).I32(9).NoAttributes();  // end node
    f.I32(1).I32(5).I32(5).NoAttributes();   // one interior point
    ASSERT_TRUE(ParseGeometryBlock(f.bytes, 2, &m));
    EXPECT_EQ(LinePointsOf(m.lines[0]), (std::vector<shell::ChartPoint>{P(1, 2), P(5, 5), P(9, 9)}));
}

TEST(PackedGeometry, DamagedBlocksGiveNothing) {
    Packer p;
    p.I32(0).I32(3).I32(1).Block().I32(1).Block().I32(0).Block().I32(1).Edge(false, {P(0, 0), P(1, 1), P(2, 0)});
    geo_metrics_t m;
    ASSERT_TRUE(ParseGeometryBlock(p.bytes, 3, &m));
    for (size_t cut = 0; cut < p.bytes.size(); ++cut) {
        std::vector<uint8_t> shorter(p.bytes.begin(), p.bytes.begin() + static_cast<long>(cut));
        EXPECT_FALSE(ParseGeometryBlock(shorter, 3, &m)) << cut;
        EXPECT_EQ(m.ElementCount(), 0u);
    }
    // Huge counts are refused before anything is allocated.
    Packer huge;
    huge.I32(0).I32(3).I32(0x7FFFFFFF);
    EXPECT_FALSE(ParseGeometryBlock(huge.bytes, 3, &m));
    Packer hugePoints;
    hugePoints.I32(0).I32(6).Block().Block().I32(-1);
    EXPECT_FALSE(ParseGeometryBlock(hugePoints.bytes, 6, &m));
}

// Maps a chart rectangle onto 1000 x 1000 pixels, north up.
class ScreenConverter final : public ck::ObjectBase<ScreenConverter, ck::IGeoPlaneConverter> {
public:
    explicit ScreenConverter(const GeoRect& r) : r_(r) {}
    ck::HRESULT GeoToPlane(const GeoPoint& p, ck::PlanePoint* out) override {
        out->x = 1000.0 * (static_cast<double>(p.lon) - r_.west) / (static_cast<double>(r_.east) - r_.west);
        out->y = 1000.0 * (static_cast<double>(r_.north) - p.lat) / (static_cast<double>(r_.north) - r_.south);
        return ck::S_OK;
    }
    ck::HRESULT PlaneToGeo(const ck::PlanePoint&, GeoPoint*) override { return ck::E_NOTIMPL; }

private:
    GeoRect r_;
};

TEST(PackedGeometry, ObjectsOfTheDemoChart) {
    testsupport::TempDir dir;
    ck::SetChartArea(dir.path().string());
    ck::ComPtr<ck::IInstalledDatabases> installed;
    ASSERT_EQ(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed), ck::S_OK);
    ASSERT_EQ(installed->Create("Demo"), ck::S_OK);
    ck::ComPtr<ck::IGeoDatabase> db;
    ASSERT_EQ(ck::CreateInstance(ck::CLSID_GeoDatabase, &db), ck::S_OK);
    ASSERT_EQ(db->Open("Demo"), ck::S_OK);
    ck::ComPtr<ck::IGeoDatabaseImport> import;
    ASSERT_EQ(db.As(&import), ck::S_OK);
    uint32_t imported = 0, failed = 0;
    ASSERT_TRUE(ck::SUCCEEDED(import->ImportFolder(PELVO_DEMO_ENC_ROOT, &imported, &failed)));

    ck::ComPtr<ck::IGeoDataSetIterator> it;
    ASSERT_EQ(db->GetDataSetIterator(it.Put()), ck::S_OK);
    ck::ComPtr<ck::IGeoDataSetIterator> packed;
    ASSERT_EQ(CreatePackedGeoDataSetIterator(it.Get(), packed.Put()), ck::S_OK);
    ck::GUID ids[3];
    uint32_t fetched = 0;
    EXPECT_EQ(packed->NextIds(3, ids, &fetched), ck::S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(packed->Skip(5), ck::S_FALSE);
    packed->Reset();
    ck::ComPtr<ck::IGeoDataSet> ds;
    ASSERT_EQ(packed->Next(1, ds.Put(), &fetched), ck::S_OK);

    int points = 0, lines = 0, areas = 0, soundings = 0;
    ck::ComPtr<ck::IGeoObjectIterator> objects;
    ASSERT_EQ(ds->GetObjects(objects.Put()), ck::S_OK);
    for (;;) {
        ck::ComPtr<ck::IGeoObject> o;
        uint32_t n = 0;
        if (objects->Next(1, o.Put(), &n) != ck::S_OK || !o) break;
        shell::ChartPoint pt;
        std::vector<shell::ChartPoint> line;
        std::vector<std::vector<std::vector<shell::ChartPoint>>> faces;
        std::vector<GeoPoint3D> deep;
        if (GetPointGeometry(o.Get(), &pt)) ++points;
        if (GetLinePoints(o.Get(), &line)) ++lines;
        if (GetAreaRings(o.Get(), &faces)) {
            ++areas;
            EXPECT_EQ(faces[0][0].front(), faces[0][0].back());
        }
        if (Get3DPointsGeometry(o.Get(), &deep)) ++soundings;
    }
    EXPECT_GT(points, 0);
    EXPECT_GT(lines, 0);
    EXPECT_GT(areas, 0);

    // Header values through an object, the class test, the extra-scale
    // property and data in a rectangle.
    objects->Reset();
    ck::ComPtr<ck::IGeoObject> first;
    uint32_t n = 0;
    ASSERT_EQ(objects->Next(1, first.Put(), &n), ck::S_OK);
    int32_t scale = 0, level = -1, status = -1;
    ASSERT_EQ(GetObjectDatasetHeader(first.Get(), &scale, &level, &status), ck::S_OK);
    uint32_t dsScale = 0;
    ds->GetCompilationScale(&dsScale);
    EXPECT_EQ(static_cast<uint32_t>(scale), dsScale);
    EXPECT_EQ(status, 0);
    int32_t scale2 = 0;
    EXPECT_EQ(GetObjectDatasetScales(first.Get(), &scale2, nullptr), ck::S_OK);
    EXPECT_EQ(scale2, scale);
    EXPECT_EQ(GetObjectDatasetHeader(nullptr, &scale, nullptr, nullptr), ck::E_INVALIDARG);
    int32_t cls = 0;
    first->GetClass(&cls);
    EXPECT_EQ(IsDangerObjectClass(first.Get()), IsDangerObjectClassCode(cls));
    EXPECT_FALSE(IsDangerObjectClass(nullptr));
    GeoRect cover;
    ASSERT_EQ(ds->GetCover(&cover), ck::S_OK);
    EXPECT_EQ(DatabaseHasDataInRect(db.Get(), cover), 16);
    EXPECT_EQ(DatabaseHasDataInRect(db.Get(), GeoRect{-100000, -100000, -90000, -90000}), 0);
    EXPECT_EQ(DatabaseHasDataInRect(nullptr, cover), 0);
    EXPECT_FALSE(IsExtraScaleDatabase(db.Get()));
    EXPECT_FALSE(IsExtraScaleDatabase(nullptr));
    ck::ComPtr<ck::IManualUpdate> wrapper;
    ASSERT_EQ(ck::CreateInstance(ck::CLSID_ManualUpdate, &wrapper), ck::S_OK);
    EXPECT_FALSE(IsExtraScaleDatabase(wrapper.Get()));  // nothing behind it yet
    ASSERT_EQ(wrapper->Attach(db.Get(), 0), ck::S_OK);
    ck::ComPtr<ck::IGeoDatabase> behind;
    ASSERT_EQ(GetUnderlyingGeoDatabase(wrapper.Get(), behind.Put()), ck::S_OK);
    EXPECT_EQ(behind.Get(), db.Get());
    EXPECT_FALSE(IsExtraScaleDatabase(wrapper.Get()));
    EXPECT_EQ(DatabaseHasDataInRect(wrapper.Get(), cover), 16);
    wrapper->Detach();

    // Screen regions of the drawn datasets: only the second dataset drawn.
    it->Reset();
    ASSERT_EQ(it->Skip(1), ck::S_OK);
    ck::ComPtr<ck::IGeoDataSetIterator> second;
    ASSERT_EQ(CreatePackedGeoDataSetIterator(it.Get(), second.Put()), ck::S_OK);
    ck::ComPtr<ck::IGeoDataSet> secondSet;
    ASSERT_EQ(second->Next(1, secondSet.Put(), &fetched), ck::S_OK);
    GeoRect secondCover;
    ASSERT_EQ(secondSet->GetCover(&secondCover), ck::S_OK);
    auto converter = ScreenConverter::Create(secondCover);
    DataSetRegions::Iterators drawn;
    drawn[db.Get()] = second;
    DataSetRegions regions(drawn, converter.Get(), nullptr);
    EXPECT_EQ(regions.Size(), 1u);
    EXPECT_EQ(regions.FindRegion(first.Get()), nullptr);  // first dataset not drawn
    ck::ComPtr<ck::IGeoObjectIterator> secondObjects;
    ASSERT_EQ(secondSet->GetObjects(secondObjects.Put()), ck::S_OK);
    ck::ComPtr<ck::IGeoObject> inSecond;
    ASSERT_EQ(secondObjects->Next(1, inSecond.Put(), &n), ck::S_OK);
    const QRegion* region = regions.FindRegion(inSecond.Get());
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->contains(QPoint(500, 500)));
    EXPECT_FALSE(region->contains(QPoint(1200, 500)));
    EXPECT_EQ(regions.FindRegion(nullptr), nullptr);
    EXPECT_EQ(DataSetRegions(drawn, nullptr, nullptr).Size(), 0u);
    // Only the part within the window is kept.
    const QRect window(400, 400, 50, 50);
    const DataSetRegions windowed(drawn, converter.Get(), nullptr, &window);
    const QRegion* inWindow = windowed.FindRegion(inSecond.Get());
    ASSERT_NE(inWindow, nullptr);
    EXPECT_TRUE(inWindow->contains(QPoint(420, 420)));
    EXPECT_TRUE(window.adjusted(-1, -1, 1, 1).contains(inWindow->boundingRect())) << inWindow->boundingRect().width();
    ck::SetChartArea("");
}

// An object that answers a given geometry block.
class BlockObject final : public ck::ObjectBase<BlockObject, ck::IGeoObject> {
public:
    BlockObject(int32_t kind, std::vector<uint8_t> block) : kind_(kind), block_(std::move(block)) {}
    ck::HRESULT GetDataSet(ck::IGeoDataSet**) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetDatabase(ck::IGeoDatabase**) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetGuid(ck::GUID*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetDataSetId(ck::GUID*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetClass(int32_t*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetGeometryKind(int32_t* kind) override {
        *kind = kind_;
        return ck::S_OK;
    }
    ck::HRESULT GetGeometry(std::vector<uint8_t>* out) override {
        *out = block_;
        return ck::S_OK;
    }
    ck::HRESULT GetAttribute(int32_t, ck::IGeoAttribute**) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetAttributeCount(uint32_t*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetAttributeByIndex(uint32_t, ck::IGeoAttribute**) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetAcronym(std::string*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetProperty(int32_t, ck::Variant*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetShape(ck::IUnknown*, const ck::PlaneRect*, ck::TMapMetrics*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetMetrics(std::vector<uint8_t>*) override { return ck::E_NOTIMPL; }
    const ck::Feature* GetFeature() override { return nullptr; }

private:
    int32_t kind_;
    std::vector<uint8_t> block_;
};

// An area of one face with one closed ring.
std::vector<uint8_t> SquareArea(int32_t x0, int32_t y0, int32_t size) {
    Packer p;
    p.I32(0).I32(3).I32(1).Block().I32(1).Block().I32(0).Block().I32(1);
    p.Edge(false, {P(x0, y0), P(x0 + size, y0), P(x0 + size, y0 + size), P(x0, y0 + size), P(x0, y0)});
    return p.bytes;
}

std::vector<shell::ChartPoint> Zone(int32_t x0, int32_t y0, int32_t size) {
    return {P(x0, y0), P(x0 + size, y0), P(x0 + size, y0 + size), P(x0, y0 + size), P(x0, y0)};
}

constexpr int32_t kMinute = 11930464 / 60;  // chart units of one arc minute

TEST(DangerGeometry, AreasAndTheZone) {
    auto large = BlockObject::Create(3, SquareArea(0, 0, 100 * kMinute));
    EXPECT_FALSE(PolylineCrossesArea(Zone(40 * kMinute, 40 * kMinute, 5 * kMinute), large.Get()));
    EXPECT_TRUE(PolylineCrossesArea(Zone(200 * kMinute, 200 * kMinute, 5 * kMinute), large.Get()));
    EXPECT_TRUE(PolylineCrossesArea(Zone(95 * kMinute, 40 * kMinute, 10 * kMinute), large.Get()));
    EXPECT_TRUE(PolylineCrossesArea({P(0, 0)}, large.Get()));
    EXPECT_TRUE(PolylineCrossesArea(Zone(0, 0, kMinute), nullptr));
    auto broken = BlockObject::Create(3, std::vector<uint8_t>{1, 2, 3});
    EXPECT_TRUE(PolylineCrossesArea(Zone(0, 0, kMinute), broken.Get()));
}

TEST(DangerGeometry, PartsInTheZone) {
    const auto zone = Zone(0, 0, 10 * kMinute);
    Packer s;
    s.I32(0).I32(6).Block().Block().I32(2);
    s.I32(5 * kMinute).I32(5 * kMinute).F64(4.0);
    s.I32(6 * kMinute).I32(6 * kMinute).F64(20.0);
    s.NoAttributes();
    auto soundings = BlockObject::Create(6, s.bytes);
    shell::ChartPoint at;
    ASSERT_TRUE(GeometryNearObject(zone, soundings.Get(), 4.0, &at));
    EXPECT_EQ(at, P(5 * kMinute, 5 * kMinute));
    EXPECT_FALSE(GeometryNearObject(zone, soundings.Get(), 3.0, &at));

    Packer pt;
    pt.I32(0).I32(1).Block().I32(7).I32(8).NoAttributes();
    auto point = BlockObject::Create(1, pt.bytes);
    ASSERT_TRUE(GeometryNearObject(zone, point.Get(), 0, &at));
    EXPECT_EQ(at, P(7, 8));

    Packer ln;
    ln.I32(0).I32(2).I32(1).Edge(false, {P(2 * kMinute, 2 * kMinute), P(4 * kMinute, 4 * kMinute)});
    auto line = BlockObject::Create(2, ln.bytes);
    ASSERT_TRUE(GeometryNearObject(zone, line.Get(), 0, &at));
    EXPECT_EQ(at, P(3 * kMinute, 3 * kMinute));

    auto area = BlockObject::Create(3, SquareArea(-100 * kMinute, -100 * kMinute, 300 * kMinute));
    ASSERT_TRUE(GeometryNearObject(zone, area.Get(), 0, &at));  // the zone lies in the area
    EXPECT_NEAR(at.lon, 4 * kMinute, kMinute);
    EXPECT_FALSE(GeometryNearObject({P(0, 0)}, area.Get(), 0, &at));
}

// A zone that lies in a hole of an area holds no part of the area: the
// area's mark is not placed in its hole.
TEST(DangerGeometry, AZoneInAHoleOfTheAreaIsNotInIt) {
    const auto ring = [](int32_t lo, int32_t hi) {
        return std::vector<shell::ChartPoint>{P(lo, lo), P(hi, lo), P(hi, hi), P(lo, hi), P(lo, lo)};
    };
    Packer a;
    a.I32(0).I32(3).I32(1).Block().I32(2);
    a.Block().I32(0).Block().I32(1).Edge(false, ring(0, 100 * kMinute));
    a.Block().I32(0).Block().I32(1).Edge(false, ring(40 * kMinute, 60 * kMinute));
    auto area = BlockObject::Create(3, a.bytes);
    shell::ChartPoint at;
    EXPECT_FALSE(GeometryNearObject(Zone(45 * kMinute, 45 * kMinute, 10 * kMinute), area.Get(), 0, &at));
    // Beside the hole, in the area: found there.
    ASSERT_TRUE(GeometryNearObject(Zone(30 * kMinute, 45 * kMinute, 5 * kMinute), area.Get(), 0, &at));
    EXPECT_NEAR(at.lon, 32.5 * kMinute, kMinute);
}

TEST(DangerGeometry, MeanAcrossTheDateLine) {
    const int32_t east = static_cast<int32_t>(179.5 * 11930464.7);
    const shell::ChartPoint mean = MeanChartPosition({P(east, 0), P(-east, 2)});
    EXPECT_GT(std::abs(static_cast<int64_t>(mean.lon)), static_cast<int64_t>(179.9 * 11930464.7));
    EXPECT_EQ(mean.lat, 1);
}

// Plane = chart units / 10; device = plane shifted by (5, 7).
class TenthProjection final : public ck::ObjectBase<TenthProjection, ck::IGeoProjection> {
public:
    ck::HRESULT GetInit(TGeoProjectionInit*) override { return ck::E_NOTIMPL; }
    ck::HRESULT SetInit(const TGeoProjectionInit*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetCentre(GeoPoint*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetScale(uint32_t*) override { return ck::E_NOTIMPL; }
    ck::HRESULT PlaneToGeo(const ck::PlanePoint*, GeoPoint*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetRect(ck::PlaneRect*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GeoToPlane(const GeoPoint* p, ck::PlanePoint* out) override {
        *out = {p->lon / 10.0, p->lat / 10.0};
        return ck::S_OK;
    }
    ck::HRESULT GeoRectToPlane(const GeoRect*, ck::PlaneRect*) override { return ck::E_NOTIMPL; }
    ck::HRESULT PlaneRectToGeo(const ck::PlaneRect*, GeoRect*, int32_t) override { return ck::E_NOTIMPL; }
    ck::HRESULT GeoPointsToPlane(const GeoPoint*, int32_t, ck::PlanePoint*) override { return ck::E_NOTIMPL; }
};

class ShiftViewport final : public ck::ObjectBase<ShiftViewport, ck::IMapViewport> {
public:
    ck::HRESULT GetAngle(double*) override { return ck::E_NOTIMPL; }
    ck::HRESULT GetRotation(double*) override { return ck::E_NOTIMPL; }
    ck::HRESULT SetRotation(double) override { return ck::E_NOTIMPL; }
    ck::HRESULT DeviceToPlane(const ck::PlanePoint*, ck::PlanePoint*) override { return ck::E_NOTIMPL; }
    ck::HRESULT PlaneToDevice(const ck::PlanePoint* plane, int32_t count, ck::PlanePoint* out) override {
        for (int32_t i = 0; i < count; ++i) out[i] = {plane[i].x + 5, plane[i].y + 7};
        return ck::S_OK;
    }
    ck::HRESULT DeviceRectToPlane(const ck::PlaneRect*, ck::PlaneRect*) override { return ck::E_NOTIMPL; }
    ck::HRESULT PlaneRectToDevice(const ck::PlaneRect*, ck::PlaneRect*) override { return ck::E_NOTIMPL; }
};

TEST(SoundingPoints, DepthsAndScreenPositions) {
    Packer s;
    s.I32(0).I32(6).Block().Block().I32(2).I32(100).I32(200).F64(4.5).I32(300).I32(400).F64(12.25).NoAttributes();
    auto object = BlockObject::Create(6, s.bytes);
    C3DObjectHelper helper(object.Get());
    ASSERT_EQ(helper.Count(), 2u);
    double depth = 0;
    EXPECT_EQ(helper.GetDepth(1, &depth), ck::S_OK);
    EXPECT_DOUBLE_EQ(depth, 12.25);
    EXPECT_EQ(helper.GetDepth(2, &depth), ck::E_INVALIDARG);  // index = count

    auto projection = TenthProjection::Create();
    auto viewport = ShiftViewport::Create();
    ck::PlanePoint at;
    EXPECT_EQ(helper.ToScreen(&at, 0, projection.Get(), nullptr), ck::S_OK);
    EXPECT_DOUBLE_EQ(at.x, 10.0);
    EXPECT_DOUBLE_EQ(at.y, 20.0);
    EXPECT_EQ(helper.ToScreen(&at, 1, projection.Get(), viewport.Get()), ck::S_OK);
    EXPECT_DOUBLE_EQ(at.x, 35.0);
    EXPECT_DOUBLE_EQ(at.y, 47.0);
    EXPECT_EQ(helper.ToScreen(&at, 0, nullptr, viewport.Get()), ck::E_POINTER);
    EXPECT_EQ(helper.ToScreen(&at, 2, projection.Get(), nullptr), ck::E_INVALIDARG);
    helper.Unlock();
    EXPECT_EQ(helper.GetDepth(0, &depth), ck::E_INVALIDARG);

    // Wrong objects throw; a damaged block gives no points.
    auto line = BlockObject::Create(2, std::vector<uint8_t>{});
    for (auto* o : {static_cast<ck::IGeoObject*>(nullptr), static_cast<ck::IGeoObject*>(line.Get())}) {
        try {
            C3DObjectHelper h(o);
            ADD_FAILURE() << "no exception";
        } catch (const KernelResultError& e) { EXPECT_EQ(e.Code(), o ? ck::E_INVALIDARG : ck::E_POINTER); }
    }
    ASSERT_GT(s.bytes.size(), 12u);
    const std::vector<uint8_t> cut(s.bytes.begin(), s.bytes.end() - 12);
    C3DObjectHelper damaged(BlockObject::Create(6, cut).Get());
    EXPECT_EQ(damaged.Count(), 0u);
    EXPECT_EQ(damaged.GetDepth(0, &depth), ck::E_INVALIDARG);
}

}  // namespace
