// The demo exchange set (written by s57demo at build time) imported into a
// kernel database and drawn at a given centre and scale, day and night.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "chart_pass.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "support/demo_database.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace demo_chart_test {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;

const int32_t kDemoCentreLon = deg2nrm(10.0 + 40.5 / 60.0);

TGeoProjectionInit demoView(uint32_t scale = 20000, int32_t centreLon = kDemoCentreLon) {
    TGeoProjectionInit init;
    init.scale = scale;
    init.centreLon = centreLon;
    init.centreLat = deg2nrm(58.0 + 54.0 / 60.0);
    init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
    return init;
}

QPointF pixelOf(const GeoPoint& g, uint32_t scale = 20000) {
    MercatorProjection p;
    p.setInit(demoView(scale));
    const PlanePoint d = p.geoToPlane(g);
    return SceneLogicalTransform(kWidth, kHeight).map(QPointF(d.x, d.y));
}

Rgb at(const QImage& image, const QPointF& p) {
    const QPoint q(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    if (!image.rect().contains(q)) return 0xFFFFFFFFu;
    return image.pixel(q) & 0xFFFFFF;
}

bool insideArea(const Feature& f, const GeoPoint& p) {
    bool inside = false;
    size_t at = 0;
    for (uint32_t n : f.partSizes) {
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const GeoPoint& a = f.points[at + i];
            const GeoPoint& b = f.points[at + j];
            if ((a.lat > p.lat) != (b.lat > p.lat)) {
                const double x = a.lon + static_cast<double>(b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat);
                if (p.lon < x) inside = !inside;
            }
        }
        at += n;
    }
    return inside;
}

// Share of the on-screen sample points inside the area that show the colour;
// -1 when no sample point falls on the screen.
double shareOfArea(const QImage& image, const Feature& f, Rgb colour) {
    int inside = 0, hits = 0;
    for (int i = 1; i < 24; ++i) {
        for (int j = 1; j < 24; ++j) {
            const GeoPoint p{
                static_cast<int32_t>(f.bounds.west + static_cast<int64_t>(f.bounds.east - f.bounds.west) * i / 24),
                static_cast<int32_t>(f.bounds.south + static_cast<int64_t>(f.bounds.north - f.bounds.south) * j / 24)};
            if (!insideArea(f, p)) continue;
            const Rgb c = at(image, pixelOf(p));
            if (c == 0xFFFFFFFFu) continue;
            ++inside;
            hits += c == colour;
        }
    }
    return inside ? static_cast<double>(hits) / inside : -1.0;
}

class DemoChart : public ::testing::Test {
public:  // the drawing helpers below use the fixture's database and library
    void SetUp() override {
        const std::filesystem::path root(PELVO_DEMO_ENC_ROOT);
        if (!std::filesystem::exists(root / "CATALOG.031")) GTEST_SKIP() << "demo exchange set not built: " << root;
        uint32_t imported = 0;
        ASSERT_EQ(testsupport::ImportDemoDatabase(dir_.path(), "Demo", root, &db_, &imported), "");
        ASSERT_EQ(imported, 2u);
        ASSERT_EQ(CreatePresentationLibrary(library_.Put()), S_OK);
    }
    void TearDown() override { SetChartArea(""); }

    // One pass as the view runs it; the cells the query chose come back too.
    QImage draw(int scheme, std::vector<CellDataPtr>* cells, IGeoDatabaseQueryFilter* filter = nullptr) {
        ComPtr<IGeoDatabaseQuery> query;
        EXPECT_EQ(db_->CreateQuery(query.Put()), S_OK);
        if (filter) { EXPECT_EQ(query->SetFilter(filter), S_OK); }
        MercatorProjection p;
        p.setInit(demoView(viewScale_, centreLon_));
        PlaneRect screen;
        screen.left = -kWidth / 2 - margin_;
        screen.right = kWidth / 2 + margin_;
        screen.bottom = -kHeight / 2 - margin_;
        screen.top = kHeight / 2 + margin_;
        GeoCover area;
        GeoCover__asn_GeoRect(&area, p.planeRectToGeo(screen));
        EXPECT_EQ(query->SetArea(area, viewScale_ * 5 / 6, viewScale_, -1), S_OK);
        EXPECT_EQ(query->Execute(), S_OK);
        EXPECT_EQ(query->GetSelectedCells(cells), S_OK);

        ComPtr<IGeoProjection> projection;
        ComPtr<IMapViewport> viewport;
        ComPtr<IDisplayList>& list = lastList_;
        CreateGeoProjection(projection.Put());
        CreateMapViewport(viewport.Put());
        CreateDisplayList(list.Put());
        const TGeoProjectionInit init = demoView(viewScale_, centreLon_);
        projection->SetInit(&init);
        ComPtr<IUnknown> presentation;
        library_->CreatePresentation(kDefaultPresentationTopic, "S52", 0, 0, presentation.Put());
        ComPtr<IPresentationCatalogue> catalogue;
        EXPECT_EQ(presentation.As(&catalogue), S_OK);
        ComPtr<IGeoDraw> drawObject;
        library_->GetDrawObject(drawObject.Put());

        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(scheme == 4 ? QColor(0, 0, 0) : QColor(0xAB, 0xC0, 0xB1));
        QPainter painter(&image);
        painter.setTransform(SceneLogicalTransform(kWidth, kHeight));
        GeoCanvas canvas;
        canvas.dc = &painter;
        canvas.left = -kWidth / 2 - margin_;
        canvas.right = kWidth / 2 + margin_;
        canvas.top = -kHeight / 2 - margin_;
        canvas.bottom = kHeight / 2 + margin_;
        canvas.draw = drawObject.Get();
        canvas.projection = projection.Get();
        canvas.viewport = viewport.Get();
        canvas.displayList = list.Get();
        int32_t ids[] = {dispprop::kShallowContour, dispprop::kSafetyContour, dispprop::kDeepContour,
                         dispprop::kSafetyDepth,    dispprop::kPalette,       dispprop::kTextFlags};
        Variant values[] = {Variant::R4(2.0f),  Variant::R4(10.0f),  Variant::R4(20.0f),
                            Variant::R4(10.0f), Variant::I4(scheme), Variant::I4(0x15)};
        CMDispParams params{values, ids, 6, 6};
        IGeoDatabaseQuery* queries[] = {query.Get()};
        EXPECT_EQ(catalogue->DrawQueries(queries, 1, &canvas, &params), S_OK);
        EXPECT_EQ(drawObject->Play(&canvas, &params), S_OK);
        painter.end();
        query->Close();
        return image;
    }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    ComPtr<IPresentationLibrary> library_;
    ComPtr<IDisplayList> lastList_;
    uint32_t viewScale_ = 20000;
    int32_t centreLon_ = kDemoCentreLon;
    int margin_ = 0;  // drawn round the image, as the view draws round its window
};

// The scene's display list names the database its objects came from, so the
// view can find a selected object again by its GUID.
TEST_F(DemoChart, DisplayListKnowsTheDatabaseDrawnFrom) {
    std::vector<CellDataPtr> cells;
    draw(0, &cells);
    ASSERT_TRUE(lastList_);
    int32_t count = 0;
    EXPECT_EQ(lastList_->GetDatabaseCount(&count), S_OK);
    ASSERT_EQ(count, 1);
    IUnknown* databases[2] = {nullptr, nullptr};
    int32_t fetched = 0;
    EXPECT_EQ(lastList_->GetDatabases(2, databases, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1);
    ComPtr<IUnknown> first = ComPtr<IUnknown>::Adopt(databases[0]);
    ComPtr<IGeoDatabase> asDatabase;
    ASSERT_EQ(first.As(&asDatabase), S_OK);
    EXPECT_EQ(asDatabase, db_);
}

// A drawn data set's coverage comes as a flag word and region data whose
// rectangles fill the cell's coverage on the image; one not drawn as the
// flag 0 alone.
TEST_F(DemoChart, DisplayListAnswersADrawnDataSetsCoverage) {
    std::vector<CellDataPtr> cells;
    const QImage image = draw(0, &cells);
    ASSERT_TRUE(lastList_);
    ASSERT_EQ(cells.size(), 2u);
    IUnknown* database = nullptr;
    int32_t fetched = 0;
    ASSERT_EQ(lastList_->GetDatabases(1, &database, &fetched), S_OK);
    ComPtr<IUnknown> first = ComPtr<IUnknown>::Adopt(database);
    for (const CellDataPtr& cell : cells) {
        Variant coverage;
        ASSERT_EQ(lastList_->GetDataSetCoverage(first.Get(), cell->info.id, &coverage), S_OK) << cell->info.cellName;
        const std::vector<uint8_t>& b = coverage.ByteArray();
        ASSERT_GE(b.size(), 4u + 32u + 16u);
        int32_t words[9];
        std::memcpy(words, b.data(), sizeof words);
        EXPECT_EQ(words[0], 1) << "the flag";
        EXPECT_EQ(words[1], 32) << "the header's size";
        const int32_t count = words[3];
        ASSERT_EQ(b.size(), 4u + 32u + 16u * static_cast<size_t>(count));
        // Every rectangle inside the bounds, the bounds on the image's scene.
        const QRect bounds(QPoint(words[5], words[6]), QPoint(words[7] - 1, words[8] - 1));
        EXPECT_FALSE(bounds.isEmpty());
        EXPECT_TRUE(bounds.intersects(image.rect())) << cell->info.cellName;
        for (int32_t k = 0; k < count; ++k) {
            int32_t r[4];
            std::memcpy(r, b.data() + 36 + 16 * static_cast<size_t>(k), sizeof r);
            EXPECT_LT(r[0], r[2]);
            EXPECT_LT(r[1], r[3]);
            EXPECT_TRUE(bounds.contains(QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1))));
        }
    }
    Variant none;
    EXPECT_EQ(lastList_->GetDataSetCoverage(first.Get(), GUID{}, &none), S_FALSE);
    ASSERT_EQ(none.ByteArray().size(), 4u);
    EXPECT_EQ(none.ByteArray()[0], 0);
}

// The cells the scene drew, which one shows at a pixel and the safety
// contour shown there: what the view needs for its scale state (overscale)
// and its chart information.
TEST_F(DemoChart, DisplayListNamesTheCellsDrawnAndTheOneAtAPixel) {
    std::vector<CellDataPtr> cells;
    draw(0, &cells);
    ASSERT_EQ(cells.size(), 2u);
    const CellData& approach = *cells.front();
    const CellData& harbour = *cells.back();
    ASSERT_EQ(harbour.info.cellName, "AA5PELV1");
    IUnknown* database = db_.Get();

    int32_t count = 0;
    ASSERT_EQ(lastList_->GetDataSetCount(database, &count), S_OK);
    EXPECT_EQ(count, 2);
    GUID ids[3];
    int32_t fetched = 0;
    EXPECT_EQ(lastList_->GetDataSets(database, 3, ids, &fetched), S_OK);
    ASSERT_EQ(fetched, 2);
    EXPECT_EQ(ids[0], approach.info.id);
    EXPECT_EQ(ids[1], harbour.info.id);
    EXPECT_EQ(lastList_->GetDataSets(database, 1, ids, &fetched), S_FALSE);  // room for one only
    EXPECT_EQ(fetched, 1);

    // Inside the harbour cell the harbour cell shows; west of it, the approach cell.
    const GeoRect h = harbour.info.cover;
    struct Probe {
        GeoPoint at;
        GUID expected;
    } probes[] = {
        {{h.west + (h.east - h.west) / 2, h.south + (h.north - h.south) / 2}, harbour.info.id},
        {{h.west - (h.east - h.west) / 5, h.south + (h.north - h.south) / 2}, approach.info.id},
    };
    for (const Probe& p : probes) {
        const QPointF px = pixelOf(p.at);
        ASSERT_TRUE(QRectF(0, 0, kWidth, kHeight).contains(px));
        GUID id;
        ASSERT_EQ(lastList_->GetDataSetAt(database, static_cast<int32_t>(px.x()), static_cast<int32_t>(px.y()), &id),
                  S_OK);
        EXPECT_EQ(id, p.expected);
    }
    GUID none;
    EXPECT_EQ(lastList_->GetDataSetAt(database, -500, -500, &none), S_FALSE);
    ComPtr<IGeoDatabase> other;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &other), S_OK);
    EXPECT_EQ(lastList_->GetDataSetCount(other.Get(), &count), S_OK);
    EXPECT_EQ(count, 0);

    // Safety contour asked for: 10 m, which the harbour cell has.
    Variant contour;
    ASSERT_EQ(lastList_->GetSafetyContour(database, harbour.info.id, &contour), S_OK);
    EXPECT_EQ(contour.RealValue(), 10.0);
    EXPECT_EQ(lastList_->GetSafetyContour(database, DataSetIdFromCellName("XX5NONE1"), &contour), S_FALSE);
    EXPECT_EQ(contour.RealValue(), std::numeric_limits<double>::max());
}

TEST_F(DemoChart, ProbesShowLandWaterSafetyContourAndBuoyInDayAndNightColours) {
    for (int scheme : {0, 4}) {
        std::vector<CellDataPtr> cells;
        const QImage image = draw(scheme, &cells);
        ASSERT_FALSE(cells.empty());
        QDir().mkpath(QStringLiteral(PELVO_RENDER_OUTPUT_DIR));
        image.save(QStringLiteral(PELVO_RENDER_OUTPUT_DIR "/demo_%1.png").arg(scheme == 4 ? "night" : "day"));
        const CellData& harbourCell = *cells.back();  // most detailed last
        int land = 0, shallow = 0, deep = 0, buoys = 0, contourHits = 0, contourPoints = 0;
        for (const Feature& f : harbourCell.features) {
            double d1 = 0, d2 = 0, valdco = 0;
            if (f.classCode == objclass::LNDARE && f.kind == GeometryKind::Area) {
                const double share = shareOfArea(image, f, SchemeColour(scheme, Colour::LANDA));
                if (share >= 0) {
                    EXPECT_GE(share, 0.8) << "land, scheme " << scheme;
                    ++land;
                }
            } else if (f.classCode == objclass::DEPARE && f.Number(attr::DRVAL1, &d1) && f.Number(attr::DRVAL2, &d2)) {
                const bool isDeep = d1 >= 10.0;
                const double share =
                    shareOfArea(image, f, SchemeColour(scheme, isDeep ? Colour::DEPDW : Colour::DEPVS));
                if (share >= 0) {
                    EXPECT_GE(share, 0.6) << "depth area " << d1 << "-" << d2 << ", scheme " << scheme;
                    ++(isDeep ? deep : shallow);
                }
            } else if (f.classCode == objclass::DEPCNT && f.Number(attr::VALDCO, &valdco) && valdco == 10.0) {
                for (const GeoPoint& p : f.points) {
                    const Rgb c = at(image, pixelOf(p));
                    if (c == 0xFFFFFFFFu) continue;
                    ++contourPoints;
                    contourHits += c == SchemeColour(scheme, Colour::DEPSC);
                }
            } else if (f.classCode == objclass::BOYLAT && !f.points.empty()) {
                const AttributeValue* colour = f.Find(75);
                if (!colour || colour->list.empty()) continue;
                const Colour expected = colour->list.front() == 3 ? Colour::CHRED : Colour::CHGRN;
                const QPointF body = pixelOf(f.points.front()) + QPointF(0, -6);
                if (at(image, body) == 0xFFFFFFFFu) continue;
                EXPECT_EQ(at(image, body), SchemeColour(scheme, expected)) << "buoy, scheme " << scheme;
                ++buoys;
            }
        }
        EXPECT_GT(land, 0);
        EXPECT_GT(shallow, 0);
        EXPECT_GT(deep, 0);
        EXPECT_GT(buoys, 0);
        ASSERT_GT(contourPoints, 0);
        EXPECT_GE(contourHits * 2, contourPoints) << "safety contour, scheme " << scheme;
    }
}

// The demo's wreck, drawn alone through the presentation with its highlight
// switch on; `before` runs on the drawing object first. Returns the pixels
// in the colour (the danger highlight colour unless given) on a line
// through the wreck; `params` is the table the object is drawn with.
int highlightRing(DemoChart& t, const std::function<void(IGeoDraw*, IGeoObject*)>& before = {},
                  const CMDispParams* params = nullptr, Colour colour = Colour::DNGHL) {
    std::vector<CellDataPtr> cells;
    t.draw(0, &cells);
    EXPECT_FALSE(cells.empty());
    if (cells.empty()) return -1;
    const Feature* wreck = nullptr;
    for (const Feature& f : cells.back()->features)
        if (f.classCode == objclass::WRECKS) wreck = &f;
    EXPECT_NE(wreck, nullptr);
    if (!wreck) return -1;
    ComPtr<IGeoObject> object;
    EXPECT_EQ(t.db_->GetObject(wreck->guid, object.Put()), S_OK);

    ComPtr<IUnknown> unknown;
    t.library_->CreatePresentation(kDefaultPresentationTopic, "S52", 0, 0, unknown.Put());
    ComPtr<IGeoPresentation> presentation;
    EXPECT_EQ(unknown.As(&presentation), S_OK);
    ComPtr<IGeoProperties> properties;
    EXPECT_EQ(unknown.As(&properties), S_OK);
    EXPECT_EQ(properties->SetProperty(5, Variant::I4(1)), S_OK);

    ComPtr<IGeoProjection> projection;
    CreateGeoProjection(projection.Put());
    const TGeoProjectionInit init = demoView();
    projection->SetInit(&init);
    ComPtr<IGeoDraw> drawObject;
    t.library_->GetDrawObject(drawObject.Put());
    if (before) before(drawObject.Get(), object.Get());
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(SceneLogicalTransform(kWidth, kHeight));
    GeoCanvas canvas;
    canvas.dc = &painter;
    canvas.left = -kWidth / 2;
    canvas.right = kWidth / 2;
    canvas.top = -kHeight / 2;
    canvas.bottom = kHeight / 2;
    canvas.draw = drawObject.Get();
    canvas.projection = projection.Get();
    EXPECT_EQ(presentation->DrawObject(object.Get(), &canvas, params), S_OK);
    EXPECT_EQ(drawObject->Play(&canvas, nullptr), S_OK);
    EXPECT_EQ(drawObject->Finish(), S_OK);
    painter.end();
    properties->SetProperty(5, Variant::I4(0));
    EXPECT_EQ(presentation->DrawObject(nullptr, &canvas, nullptr), E_INVALIDARG);

    const QPointF c = pixelOf(wreck->points.front());
    int ring = 0;
    for (int dx = -20; dx <= 20; ++dx) ring += at(image, c + QPointF(dx, 0)) == SchemeColour(0, colour);
    return ring;
}

// The update review's highlights: the object as an update left it in the
// danger highlight colour, a previous version (only the earlier state) in
// grey; both earlier and later (an update changed again) stays highlighted.
TEST_F(DemoChart, UpdateReviewHighlightsTellPreviousVersionsApart) {
    struct Case {
        const char* what;
        std::vector<int32_t> on;
        Colour shown, notShown;
    } const cases[] = {
        {"updated", {122, 120}, Colour::DNGHL, Colour::CHGRD},
        {"updated and superseded", {122, 120, 121}, Colour::DNGHL, Colour::CHGRD},
        {"previous version", {122, 121}, Colour::CHGRD, Colour::DNGHL},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> ids = c.on;
        std::vector<Variant> values(ids.size(), Variant::I4(1));
        CMDispParams params{};
        params.ids = ids.data();
        params.values = values.data();
        params.idCount = params.valueCount = static_cast<uint32_t>(c.on.size());
        EXPECT_GE(highlightRing(*this, {}, &params, c.shown), 1) << c.what;
        EXPECT_EQ(highlightRing(*this, {}, &params, c.notShown), 0) << c.what;
    }
}

// A danger found by a check, drawn through the presentation with its
// highlight switch on: a ring in the danger highlight colour round it.
TEST_F(DemoChart, HighlightedObjectIsRingedInTheDangerHighlightColour) { EXPECT_GE(highlightRing(*this), 2); }

// RGNDATA of one rectangle (device pixels).
std::vector<uint8_t> RegionData(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t count = 1) {
    std::vector<uint8_t> data(32 + 16, 0);
    const int32_t header[] = {32, 1, count, 16, left, top, right, bottom};
    std::memcpy(data.data(), header, sizeof header);
    const int32_t rect[] = {left, top, right, bottom};
    std::memcpy(data.data() + 32, rect, sizeof rect);
    return data;
}

// The drawing object's data-set clip limits an object of that data set to
// the region; entries read back, put back and clear as the callers use them.
TEST_F(DemoChart, DataSetClipLimitsObjectsOfItsDataSet) {
    struct Case {
        const char* what;
        bool clipAway;  // region away from the wreck
        bool otherSet;  // the entry names another data set
        int expectRingAtLeast, expectRingAtMost;
    } cases[] = {
        {"region elsewhere", true, false, 0, 0},
        {"region over the whole view", false, false, 2, 41},
        {"entry of another data set", true, true, 2, 41},
    };
    for (const Case& c : cases) {
        const int ring = highlightRing(*this, [&](IGeoDraw* draw, IGeoObject* object) {
            ComPtr<IDataSetClip> clip;
            ASSERT_EQ(ComPtr<IGeoDraw>(draw).As(&clip), S_OK);
            GUID dataSet;
            ASSERT_EQ(object->GetDataSetId(&dataSet), S_OK);
            if (c.otherSet) dataSet = DataSetIdFromCellName("XX5OTHER");
            const Variant region =
                Variant::SignedBytes(c.clipAway ? RegionData(0, 0, 10, 10) : RegionData(0, 0, kWidth, kHeight));
            ASSERT_EQ(clip->SetEntry(db_.Get(), dataSet, &region), S_OK);
        });
        EXPECT_GE(ring, c.expectRingAtLeast) << c.what;
        EXPECT_LE(ring, c.expectRingAtMost) << c.what;
    }

    ComPtr<IGeoDraw> draw;
    library_->GetDrawObject(draw.Put());
    ComPtr<IDataSetClip> clip;
    ASSERT_EQ(draw.As(&clip), S_OK);
    const GUID cell = DataSetIdFromCellName("AA5PELV1");
    DataSetClipEntry previous;
    EXPECT_EQ(clip->GetEntry(db_.Get(), cell, &previous), S_FALSE);
    EXPECT_TRUE(previous.regionData.empty());
    const Variant region = Variant::SignedBytes(RegionData(1, 2, 3, 4));
    ASSERT_EQ(clip->SetEntry(db_.Get(), cell, &region), S_OK);
    DataSetClipEntry now;
    ASSERT_EQ(clip->GetEntry(db_.Get(), cell, &now), S_OK);
    EXPECT_EQ(now.regionData, region.ByteArray());
    EXPECT_EQ(clip->PutEntry(db_.Get(), &previous), S_OK);  // back to none
    EXPECT_EQ(clip->GetEntry(db_.Get(), cell, &now), S_FALSE);
    // Blocks whose counts do not fit are refused.
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>(8, 0), RegionData(0, 0, 1, 1, 2), RegionData(0, 0, 1, 1, -1)}) {
        const Variant v = Variant::SignedBytes(bad);
        EXPECT_EQ(clip->SetEntry(db_.Get(), cell, &v), E_INVALIDARG);
    }
    EXPECT_EQ(clip->SetEntry(db_.Get(), cell, nullptr), S_OK);
}

// The demo set zoomed out past both cells' scales: its labels stay clear of
// the symbols and soundings of other positions.
TEST_F(DemoChart, AtSmallScalesLabelsKeepClearOfSymbols) {
    for (uint32_t scale : {90000u, 180000u}) {
        viewScale_ = scale;
        std::vector<CellDataPtr> cells;
        const QImage image = draw(0, &cells);
        ASSERT_TRUE(lastList_);
        EXPECT_EQ(testing::LabelsOverMarks(lastList_->Items()), 0) << scale;
        testing::SavePicture(image, ("demo_" + std::to_string(scale) + ".png").c_str());
    }
}

// Where cells of two scales show, the approach cell shown at more than twice
// its compilation scale carries the overscale pattern (vertical lines); the
// harbour cell, shown at less than its own scale, does not. At 1:40 000 the
// approach cell is not overscaled that much.
TEST_F(DemoChart, OverscalePatternMarksCellsShownBeyondTwiceTheirScale) {
    const Rgb pattern = SchemeColour(0, Colour::CHGRF);
    for (uint32_t scale : {20000u, 40000u}) {
        viewScale_ = scale;
        std::vector<CellDataPtr> cells;
        const QImage image = draw(0, &cells);
        ASSERT_EQ(cells.size(), 2u);
        const GeoRect h = cells.back()->info.cover;
        const int32_t lat = h.south + (h.north - h.south) / 10 * 7;
        auto linePixels = [&](int32_t lon) {
            const QPointF start = pixelOf({lon, lat}, scale);
            int hits = 0;
            for (int dx = 0; dx < 16; ++dx) hits += at(image, start + QPointF(dx, 0)) == pattern;
            return hits;
        };
        const int approach = linePixels(h.west - (h.east - h.west) / 5);
        const int harbour = linePixels(h.west + (h.east - h.west) / 10);
        if (scale == 20000) {
            EXPECT_GE(approach, 1);
            EXPECT_LE(approach, 8);  // lines, not a fill
        } else {
            EXPECT_EQ(approach, 0);
        }
        EXPECT_EQ(harbour, 0) << scale;
    }
    // A pick in the patterned area does not report the pattern.
    viewScale_ = 20000;
    std::vector<CellDataPtr> cells;
    draw(0, &cells);
    const GeoRect h = cells.back()->info.cover;
    const QPointF p = pixelOf({h.west - (h.east - h.west) / 5, h.south + (h.north - h.south) / 10 * 7});
    std::vector<DrawnObject> hits;
    lastList_->HitTest(static_cast<int32_t>(p.x()), static_cast<int32_t>(p.y()), 8, &hits);
    for (const DrawnObject& o : hits) EXPECT_NE(o.classCode, objclass::M_COVR);
}

// The view draws a margin round its window. With the harbour cell's edge
// just inside the window the approach cell beside it carries the overscale
// pattern; with that edge only in the margin the window shows one scale,
// and no stripes cross it.
TEST_F(DemoChart, AHarbourCellOnlyInTheDrawingMarginStripesNothing) {
    const Rgb pattern = SchemeColour(0, Colour::CHGRF);
    std::vector<CellDataPtr> cells;
    draw(0, &cells);
    ASSERT_EQ(cells.size(), 2u);
    const GeoRect h = cells.back()->info.cover;
    const int32_t lat = h.south + (h.north - h.south) / 2;
    const struct {
        int edgeX;  // where the harbour cell's west edge falls, in image pixels
        bool striped;
    } cases[] = {{kWidth - 30, true}, {kWidth + 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edgeX);
        // The centre moved so the edge falls at edgeX.
        MercatorProjection p;
        p.setInit(demoView(viewScale_));
        const QPointF edge = pixelOf({h.west, lat}, viewScale_);
        const QPointF centrePixel(edge.x() - c.edgeX + kWidth / 2.0, kHeight / 2.0);
        const QPointF plane = SceneLogicalTransform(kWidth, kHeight).inverted().map(centrePixel);
        centreLon_ = p.planeToGeo({plane.x(), plane.y()}).lon;
        margin_ = 10;
        cells.clear();
        const QImage image = draw(0, &cells);
        ASSERT_EQ(cells.size(), 2u);  // the harbour cell is drawn, in the margin at least
        int hits = 0;
        for (int x = 0; x < kWidth / 2; ++x) hits += (image.pixel(x, kHeight / 2) & 0xFFFFFF) == pattern;
        if (c.striped)
            EXPECT_GT(hits, 20);
        else
            EXPECT_EQ(hits, 0);
    }
    centreLon_ = kDemoCentreLon;
    margin_ = 0;
}

// The view's per-object filter (its object-class filter) leaves objects out
// of the drawing as it does of searches.
class LeaveOutClass final : public ObjectBase<LeaveOutClass, IGeoDatabaseQueryFilter> {
public:
    explicit LeaveOutClass(int32_t code) : code_(code) {}
    HRESULT Filter(int32_t, IGeoObject* object, int32_t* decision) override {
        int32_t code = 0;
        if (object && SUCCEEDED(object->GetClass(&code)) && code == code_) *decision = kFilterLeaveOut;
        return S_OK;
    }

private:
    int32_t code_;
};

TEST_F(DemoChart, ObjectsTheQueryFilterLeavesOutAreNotDrawn) {
    auto filter = LeaveOutClass::Create(objclass::BOYLAT);
    std::vector<CellDataPtr> cells;
    const QImage image = draw(0, &cells, filter.Get());
    ASSERT_FALSE(cells.empty());
    int checked = 0;
    for (const Feature& f : cells.back()->features) {
        if (f.classCode != objclass::BOYLAT || f.points.empty()) continue;
        const Rgb c = at(image, pixelOf(f.points.front()) + QPointF(0, -6));
        if (c == 0xFFFFFFFFu) continue;
        EXPECT_NE(c, SchemeColour(0, Colour::CHRED));
        EXPECT_NE(c, SchemeColour(0, Colour::CHGRN));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace demo_chart_test
}  // namespace chartkernel
