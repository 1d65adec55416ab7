#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "chart/dangers/danger_highlight.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "support/temp_dir.h"

using namespace chart::dangers;

namespace {

using chartkernel::ComPtr;
namespace ck = chartkernel;

ck::FeatureAttribute ListAttr(uint16_t code, std::vector<int32_t> values, const char* text) {
    ck::FeatureAttribute a;
    a.code = code;
    a.value.kind = ck::AttributeValue::Kind::List;
    a.value.list = std::move(values);
    a.value.text = text;
    return a;
}

class HighlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        ck::SetChartArea(dir_.path().string());
        ComPtr<ck::IInstalledDatabases> installed;
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed), ck::S_OK);
        ASSERT_EQ(installed->Create("(S57-H)"), ck::S_OK);
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_GeoDatabase, &db_), ck::S_OK);
        ASSERT_EQ(db_->Open("(S57-H)"), ck::S_OK);
        ck::CellData cell = ck::testing::HarbourCell();
        struct {
            const char* text;
            std::vector<int32_t> restrn, catrea;
        } resares[] = {{"avoid", {7, 14}, {28}}, {"sensitive", {}, {28}}, {"plain", {7}, {}}};
        double lat = 58.86;
        for (const auto& r : resares) {
            ck::Feature f = ck::testing::Area(112, "RESARE", lat, 10.56, lat + 0.002, 10.57);
            if (!r.restrn.empty()) f.attributes.push_back(ListAttr(131, r.restrn, r.restrn.size() == 2 ? "7,14" : "7"));
            if (!r.catrea.empty()) f.attributes.push_back(ListAttr(56, r.catrea, "28"));
            std::sort(f.attributes.begin(), f.attributes.end(),
                      [](const auto& a, const auto& b) { return a.code < b.code; });
            cell.features.push_back(f);
            lat += 0.005;
        }
        ComPtr<ck::IGeoDatabaseImport> import;
        ASSERT_EQ(db_.As(&import), ck::S_OK);
        ASSERT_EQ(import->ImportCellData(cell, nullptr), ck::S_OK);
    }
    void TearDown() override { ck::SetChartArea(""); }

    std::vector<ComPtr<ck::IGeoObject>> Objects(int32_t cls) {
        std::vector<ComPtr<ck::IGeoObject>> out;
        ComPtr<ck::IGeoObjectIterator> it;
        db_->FindObjectsInRect(kWholeWorldGeoRect, it.Put());
        for (;;) {
            ComPtr<ck::IGeoObject> o;
            uint32_t n = 0;
            if (!it || it->Next(1, o.Put(), &n) != ck::S_OK) break;
            int32_t c = 0;
            o->GetClass(&c);
            if (c == cls) out.push_back(o);
        }
        return out;
    }

    testsupport::TempDir dir_;
    ComPtr<ck::IGeoDatabase> db_;
};

TEST_F(HighlightTest, RestrictedAreasTakeTheirBitFromRestrictionAndCategory) {
    const auto areas = Objects(112);
    ASSERT_EQ(areas.size(), 3u);
    int avoid = 0, sensitive = 0, plain = 0;
    for (const auto& a : areas) {
        avoid += DangerHighlightBit(a.Get(), kHighlightAreaToBeAvoided, 0);
        sensitive += DangerHighlightBit(a.Get(), kHighlightSensitiveArea, 0);
        plain += DangerHighlightBit(a.Get(), kHighlightRestrictedArea, 0);
        EXPECT_FALSE(DangerHighlightBit(a.Get(), kHighlightCautionArea, 0));
    }
    EXPECT_EQ(avoid, 1);  // RESTRN 7,14 and CATREA 28: avoided wins
    EXPECT_EQ(sensitive, 1);
    EXPECT_EQ(plain, 1);

    struct Case {
        int32_t cls;
        int32_t mask;
        bool on;
    } cases[] = {
        {27, 0x10, true},
        {159, 0x10, false},
        {159, kHighlightNavigationalHazards, true},
        {42, kHighlightSafetyContour, true},
        {150, kHighlightTrafficZone, true},
        {112, 1, true},  // no object: shown
    };
    for (const Case& c : cases) EXPECT_EQ(DangerHighlightBit(nullptr, c.mask, c.cls), c.on) << c.cls;
    EXPECT_TRUE(DangerHighlightBit(nullptr, 0, 0));  // class unknown: shown
}

TEST(HighlightSizes, MillimetresAtTheScreenDensity) {
    EXPECT_EQ(HighlightPixels(0.9, 3780), 3);
    EXPECT_EQ(HighlightPixels(10.0, 3780), 37);
    EXPECT_EQ(HighlightPixels(11.74, 3780), 44);
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawDangerMarker(painter, QPoint(30, 30), 37, QPen(Qt::red, 1), nullptr, nullptr);
    painter.end();
    EXPECT_EQ(image.pixelColor(12, 30), QColor(Qt::red));  // 30 - 18
    EXPECT_EQ(image.pixelColor(48, 30), QColor(Qt::red));  // 30 + 18
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::white));
}

TEST_F(HighlightTest, DrawsTheWreckMarkerAndHatchesAFailedZone) {
    const auto wrecks = Objects(159);
    ASSERT_EQ(wrecks.size(), 1u);
    const GeoPoint wreck = ck::testing::Geo(ck::testing::kWreckLat, ck::testing::kWreckLon);

    ComPtr<ck::IGeoProjection> projection;
    ComPtr<ck::IMapViewport> viewport;
    ASSERT_EQ(ck::CreateGeoProjection(projection.Put()), ck::S_OK);
    ASSERT_EQ(ck::CreateMapViewport(viewport.Put()), ck::S_OK);
    TGeoProjectionInit init;
    init.scale = 10000;
    init.centreLon = wreck.lon;
    init.centreLat = wreck.lat;
    init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
    projection->SetInit(&init);

    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(ck::SceneLogicalTransform(200, 200));
    ck::GeoCanvas canvas;
    canvas.dc = &painter;
    canvas.left = -100;
    canvas.top = -100;
    canvas.right = 100;
    canvas.bottom = 100;
    canvas.projection = projection.Get();
    canvas.viewport = viewport.Get();

    auto collector = ZoneDangerObjects::Create();
    const int32_t h = deg2nrm(0.002);
    collector->polygon.points = {{wreck.lon - h, wreck.lat - h},
                                 {wreck.lon + h, wreck.lat - h},
                                 {wreck.lon + h, wreck.lat + h},
                                 {wreck.lon - h, wreck.lat + h},
                                 {wreck.lon - h, wreck.lat - h}};
    goGUID ref{db_, {}};
    wrecks[0]->GetGuid(&ref.guid);
    collector->second.push_back(ref);

    const HighlightColours colours;
    DangerHighlighter highlighter(canvas, 3780, true, colours);
    EXPECT_EQ(highlighter.DrawDangerHighlights(*collector, true, -1), 0);  // first list empty
    EXPECT_EQ(highlighter.DrawDangerHighlights(*collector, false, kHighlightSafetyContour), 0);
    EXPECT_EQ(highlighter.DrawDangerHighlights(*collector, false, kHighlightNavigationalHazards), 1);
    EXPECT_EQ(highlighter.ZoneCorridorPixels(*collector), 0);  // no corridor width

    auto failed = ZoneDangerObjects::Create();
    failed->polygon = collector->polygon;
    failed->failed = true;
    EXPECT_TRUE(highlighter.DrawZoneHatch(*failed));
    auto line = ZoneDangerObjects::Create();
    line->polygon.points = {collector->polygon.points[0], collector->polygon.points[2]};
    EXPECT_FALSE(highlighter.DrawZoneHatch(*line));
    painter.end();

    // The marker's 44-pixel square round the centre, in the danger colour;
    // the hatch leaves the chart visible between its dots.
    int yellow = 0;
    for (int x = 118; x <= 126; ++x) yellow += image.pixelColor(x, 100) == colours.lityw;
    EXPECT_GT(yellow, 0);
    int grey = 0, white = 0;
    for (int y = 60; y < 70; ++y)
        for (int x = 60; x < 70; ++x) {
            grey += image.pixelColor(x, y) == colours.chgrf;
            white += image.pixelColor(x, y) == QColor(Qt::white);
        }
    EXPECT_GT(grey, 10);
    EXPECT_GT(white, 10);
}

// An area danger is traced inside the zone and only where its dataset was
// drawn: with the dataset covering the area's west half, the east half
// shows no highlight; without the drawn datasets the whole area does.
TEST_F(HighlightTest, AnAreaIsOutlinedOnlyWhereItsDatasetWasDrawn) {
    ComPtr<ck::IInstalledDatabases> installed;
    ASSERT_EQ(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed), ck::S_OK);
    ASSERT_EQ(installed->Create("(S57-C)"), ck::S_OK);
    ComPtr<ck::IGeoDatabase> db;
    ASSERT_EQ(ck::CreateInstance(ck::CLSID_GeoDatabase, &db), ck::S_OK);
    ASSERT_EQ(db->Open("(S57-C)"), ck::S_OK);
    ck::CellData cell = ck::testing::HarbourCell("NO5HALF1");
    cell.features.clear();
    ck::Feature cover = ck::testing::Area(ck::objclass::M_COVR, "M_COVR", 58.85, 10.55, 58.87, 10.565);
    cover.attributes = {ck::testing::IntAttr(ck::attr::CATCOV, 1)};
    cell.coverage = {cover.points};
    cell.features.push_back(cover);
    ck::Feature avoid = ck::testing::Area(112, "RESARE", 58.86, 10.56, 58.862, 10.57);
    avoid.attributes = {ListAttr(131, {7, 14}, "7,14")};
    cell.features.push_back(avoid);
    ComPtr<ck::IGeoDatabaseImport> import;
    ASSERT_EQ(db.As(&import), ck::S_OK);
    ASSERT_EQ(import->ImportCellData(cell, nullptr), ck::S_OK);
    goGUID ref{db, {}};
    {
        ComPtr<ck::IGeoObjectIterator> it;
        ASSERT_EQ(db->FindObjectsInRect(kWholeWorldGeoRect, it.Put()), ck::S_OK);
        for (;;) {
            ComPtr<ck::IGeoObject> o;
            uint32_t n = 0;
            ASSERT_EQ(it->Next(1, o.Put(), &n), ck::S_OK);
            int32_t cls = 0;
            o->GetClass(&cls);
            if (cls != 112) continue;
            o->GetGuid(&ref.guid);
            break;
        }
    }

    ComPtr<ck::IGeoProjection> projection;
    ComPtr<ck::IMapViewport> viewport;
    ASSERT_EQ(ck::CreateGeoProjection(projection.Put()), ck::S_OK);
    ASSERT_EQ(ck::CreateMapViewport(viewport.Put()), ck::S_OK);
    const GeoPoint centre = ck::testing::Geo(58.861, 10.565);
    TGeoProjectionInit init;
    init.scale = 15000;
    init.centreLon = centre.lon;
    init.centreLat = centre.lat;
    init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
    projection->SetInit(&init);

    auto collector = ZoneDangerObjects::Create();
    const int32_t h = deg2nrm(0.004), w = deg2nrm(0.008);
    collector->polygon.points = {{centre.lon - w, centre.lat - h},
                                 {centre.lon + w, centre.lat - h},
                                 {centre.lon + w, centre.lat + h},
                                 {centre.lon - w, centre.lat + h},
                                 {centre.lon - w, centre.lat - h}};
    collector->second.push_back(ref);
    const HighlightColours colours;
    // Yellow pixels west and east of the dataset's edge (the picture's centre column).
    const auto draw = [&](bool withDatasets) {
        collector->dataSetMap.clear();
        if (withDatasets) {
            ComPtr<ck::IGeoDataSetIterator> datasets;
            EXPECT_EQ(db->GetDataSetIterator(datasets.Put()), ck::S_OK);
            collector->dataSetMap[db.Get()] = {db, datasets};
        }
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setTransform(ck::SceneLogicalTransform(200, 200));
        ck::GeoCanvas canvas;
        canvas.dc = &painter;
        canvas.left = -100;
        canvas.top = -100;
        canvas.right = 100;
        canvas.bottom = 100;
        canvas.projection = projection.Get();
        canvas.viewport = viewport.Get();
        DangerHighlighter highlighter(canvas, 3780, true, colours);
        EXPECT_EQ(highlighter.DrawDangerHighlights(*collector, false, kHighlightAreaToBeAvoided), 1);
        painter.end();
        std::pair<int, int> yellow{0, 0};
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (image.pixelColor(x, y) == colours.lityw) {
                    if (x < 96) ++yellow.first;
                    if (x > 104) ++yellow.second;
                }
        return yellow;
    };
    const auto whole = draw(false);
    EXPECT_GT(whole.first, 50);
    EXPECT_GT(whole.second, 50);
    const auto west = draw(true);
    EXPECT_GT(west.first, 50);
    EXPECT_EQ(west.second, 0);
}

}  // namespace
