#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/drawing_cells.h"
#include "platform/chartkernel/manual_updates.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "platform/chartkernel/recycled_cells.h"
#include "platform/chartkernel/small_scale_form.h"
#include "support/real_enc.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

using testing::Geo;

TEST(SmallScaleForm, ServesFromAPowerOfTwoOnlyFarBeyondTheCellsScale) {
    const struct {
        uint32_t compilation, display, form;
    } cases[] = {
        {12000, 52644, 0},        // four times its scale: the whole cell
        {12000, 95999, 0},        // just under eight times
        {12000, 96000, 65536},    // eight times
        {12000, 842319, 524288},  // a grid of hundreds of cells
        {12000, 524288, 524288},  // a power of two serves from itself
        {0, 5000000, 0},          // no compilation scale known
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmallFormScale(c.compilation, c.display), c.form) << c.compilation << " at 1:" << c.display;
}

// A coastline, a depth area and a buoy hidden at
// 1:22 000 and smaller, a wreck hidden at 1:45 000 and smaller.
CellData CellWithMinimumScales() {
    CellData cell = testing::HarbourCell("HARBOUR1", 5, 12000);
    for (Feature& f : cell.features) {
        if (f.classCode == objclass::BOYLAT || f.classCode == objclass::SOUNDG) f.scamin = 22000;
        if (f.classCode == objclass::WRECKS) f.scamin = 45000;
        if (f.classCode == objclass::DEPARE) f.scamin = 22000;
    }
    Feature coast;
    coast.classCode = objclass::COALNE;
    coast.acronym = "COALNE";
    coast.kind = GeometryKind::Line;
    for (int i = 0; i <= 1000; ++i) coast.points.push_back(Geo(58.93 + 1e-5 * std::sin(i * 0.3), 10.62 + i * 1e-5));
    coast.partSizes = {static_cast<uint32_t>(coast.points.size())};
    testing::Bound(&coast);
    cell.features.push_back(coast);
    return cell;
}

TEST(SmallScaleForm, LeavesOutWhatItsMinimumScaleHidesThere) {
    const CellData cell = CellWithMinimumScales();
    const CellDataPtr far = SmallScaleFormOf(cell, 524288);
    const CellDataPtr near = SmallScaleFormOf(cell, 32768);
    auto classes = [](const CellData& c) {
        std::vector<uint16_t> out;
        for (const Feature& f : c.features) out.push_back(f.classCode);
        return out;
    };
    // Depth areas stay whatever their minimum scale (the dangers' water and
    // the safety contour are worked out from them), as does the coverage.
    EXPECT_EQ(classes(*far), (std::vector<uint16_t>{objclass::M_COVR, objclass::LNDARE, objclass::DEPARE,
                                                    objclass::DEPARE, objclass::DEPARE, objclass::COALNE}));
    EXPECT_EQ(classes(*near),
              (std::vector<uint16_t>{objclass::M_COVR, objclass::LNDARE, objclass::DEPARE, objclass::DEPARE,
                                     objclass::DEPARE, objclass::WRECKS, objclass::COALNE}));
    EXPECT_EQ(far->info.id, cell.info.id);
    EXPECT_EQ(far->coverage, cell.coverage);
    EXPECT_EQ(far->features.front().guid, cell.features.front().guid);
    // For a display showing every object, every feature stays, the lines
    // still snapped.
    // The attributes that tell where the data came from, and SCAMIN (the
    // feature's number), are not drawn: the form leaves them out.
    CellData sourced = cell;
    const uint16_t objnam = attr::OBJNAM, sordat = 147, sorind = 148, recdat = 128, recind = 129;
    for (uint16_t code : {recdat, recind, attr::SCAMIN, sordat, sorind, objnam}) {
        FeatureAttribute a;
        a.code = code;
        a.value.text = code == objnam ? "Harbour" : "US,US,graph,Chart 12282";
        sourced.features.front().attributes.push_back(a);
    }
    std::sort(sourced.features.front().attributes.begin(), sourced.features.front().attributes.end(),
              [](const FeatureAttribute& a, const FeatureAttribute& b) { return a.code < b.code; });
    const CellDataPtr drawn = SmallScaleFormOf(sourced, 524288);
    std::vector<uint16_t> kept;
    for (const FeatureAttribute& a : drawn->features.front().attributes) kept.push_back(a.code);
    std::vector<uint16_t> expected;
    for (const FeatureAttribute& a : cell.features.front().attributes) expected.push_back(a.code);
    expected.push_back(objnam);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    const CellDataPtr every = SmallScaleFormOf(cell, 524288, true);
    ASSERT_EQ(every->features.size(), cell.features.size());
    for (size_t i = 0; i < cell.features.size(); ++i) EXPECT_EQ(every->features[i].guid, cell.features[i].guid);
    EXPECT_EQ(every->features.back().points, far->features.back().points);
}

// A point's distance in units, along either axis.
int64_t UnitsApart(const GeoPoint& a, const GeoPoint& b) {
    return std::max(std::abs(static_cast<int64_t>(a.lon) - b.lon), std::abs(static_cast<int64_t>(a.lat) - b.lat));
}

TEST(SmallScaleForm, SnapsLinesAndAreasFinerThanItsScalesShow) {
    const CellData cell = CellWithMinimumScales();
    const Feature& coast = cell.features.back();
    // At 1:524 288 points within a fiftieth of a millimetre (some 10 m, 1 024
    // units) are one; nearer, at 1:32 768, within 64 units (the line's
    // points, some 120 units apart, all stay).
    const struct {
        uint32_t formScale;
        int64_t step;
    } cases[] = {{524288, 1024}, {32768, 64}};
    for (const auto& c : cases) {
        const CellDataPtr form = SmallScaleFormOf(cell, c.formScale);
        const Feature& snapped = form->features.back();
        ASSERT_EQ(snapped.classCode, objclass::COALNE);
        EXPECT_LE(snapped.points.size(), coast.points.size()) << c.formScale;
        EXPECT_EQ(snapped.partSizes, std::vector<uint32_t>{static_cast<uint32_t>(snapped.points.size())});
        // The line keeps its ends and its path to within half a step.
        EXPECT_LE(UnitsApart(snapped.points.front(), coast.points.front()), c.step / 2);
        EXPECT_LE(UnitsApart(snapped.points.back(), coast.points.back()), c.step / 2);
        for (const GeoPoint& p : snapped.points) {
            int64_t nearest = INT64_MAX;
            for (const GeoPoint& q : coast.points) nearest = std::min(nearest, UnitsApart(p, q));
            EXPECT_LE(nearest, c.step / 2) << c.formScale;
        }
    }
    // Farther out, fewer points.
    EXPECT_LT(SmallScaleFormOf(cell, 524288)->features.back().points.size() * 4,
              SmallScaleFormOf(cell, 32768)->features.back().points.size());
    // The coverage is kept exactly.
    const CellDataPtr far = SmallScaleFormOf(cell, 524288);
    ASSERT_EQ(far->features.front().classCode, objclass::M_COVR);
    EXPECT_EQ(far->features.front().points, cell.features.front().points);
}

TEST(SmallScaleForm, NeighboursKeepTheirSharedEdgeAndSmallRingsStayWhole) {
    CellData cell = testing::HarbourCell("HARBOUR2", 5, 12000);
    cell.features.clear();
    // A wiggly edge two depth areas share, one on each side, and a rock's
    // ring smaller than the step.
    std::vector<GeoPoint> edge;
    for (int i = 0; i <= 200; ++i) edge.push_back(Geo(58.9 + i * 3e-6, 10.6 + 2e-6 * std::sin(i * 0.7)));
    auto area = [](uint16_t code, std::vector<GeoPoint> ring) {
        Feature f;
        f.classCode = code;
        f.kind = GeometryKind::Area;
        f.points = std::move(ring);
        f.partSizes = {static_cast<uint32_t>(f.points.size())};
        f.ringFlags = {1};
        testing::Bound(&f);
        return f;
    };
    std::vector<GeoPoint> east = edge, west(edge.rbegin(), edge.rend());
    east.insert(east.end(), {Geo(58.9006, 10.61), Geo(58.9, 10.61), edge.front()});
    west.insert(west.end(), {Geo(58.9, 10.59), Geo(58.9006, 10.59), edge.back()});
    cell.features.push_back(area(objclass::DEPARE, east));
    cell.features.push_back(area(objclass::DEPARE, west));
    const std::vector<GeoPoint> rock = {Geo(58.95, 10.6), Geo(58.95, 10.600001), Geo(58.950001, 10.600001),
                                        Geo(58.95, 10.6)};
    cell.features.push_back(area(objclass::LNDARE, rock));
    Feature line;
    line.classCode = objclass::DEPCNT;
    line.kind = GeometryKind::Line;
    line.points = edge;
    testing::Bound(&line);
    cell.features.push_back(line);

    const CellDataPtr far = SmallScaleFormOf(cell, 524288);
    ASSERT_EQ(far->features.size(), 4u);
    const Feature &e = far->features[0], &w = far->features[1], &snappedEdge = far->features[3];
    EXPECT_LT(snappedEdge.points.size(), edge.size() / 4);
    EXPECT_TRUE(snappedEdge.partSizes.empty());
    // Every point of the edge as snapped is a corner of both areas.
    for (const GeoPoint& p : snappedEdge.points) {
        EXPECT_NE(std::find(e.points.begin(), e.points.end(), p), e.points.end());
        EXPECT_NE(std::find(w.points.begin(), w.points.end(), p), w.points.end());
    }
    // The rings stay closed.
    EXPECT_EQ(e.points.front(), e.points.back());
    EXPECT_EQ(e.partSizes, std::vector<uint32_t>{static_cast<uint32_t>(e.points.size())});
    EXPECT_EQ(far->features[2].points, rock);
}

// A cell read for its form alone makes exactly the form of the whole cell:
// the same objects, points, parts and bytes, and the same largest SCAMIN
// left out. The fixture has a structure with parts and an update; the real
// cells, when the machine has them, thousands of objects.
CellData FixtureWithPartsAndAnUpdate() {
    CellData cell = CellWithMinimumScales();
    Feature& master = cell.features.back();
    for (const Feature& f : cell.features)
        if (f.classCode == objclass::BOYLAT || f.classCode == objclass::DEPARE) master.parts.push_back(f.guid);
    // A master the form leaves out, whose parts go with it.
    for (Feature& f : cell.features)
        if (f.classCode == objclass::WRECKS) f.parts.push_back(master.guid);
    CellUpdate update;
    update.number = 1;
    auto changes = std::make_shared<CellData>();
    changes->features.push_back(cell.features.front());
    changes->updateFlags = {kObjectChanged};
    changes->earlierUpdate = {0};
    update.changes = changes;
    update.before = changes;
    cell.updates.push_back(update);
    return cell;
}

TEST(SmallFormSieve, ReadsTheFormTheWholeCellWouldBeMadeInto) {
    std::vector<std::pair<std::string, CellData>> cells;
    cells.emplace_back("fixture", FixtureWithPartsAndAnUpdate());
    for (const char* set : {"US5MD1MC", "US4MD81M"}) {
        const std::filesystem::path path = testsupport::RealEncCell(set);
        if (path.empty()) continue;
        CellData real;
        std::string error;
        ASSERT_EQ(ReadS57Cell(path.string(), &real, &error), S_OK) << error;
        cells.emplace_back(set, std::move(real));
    }
    for (const auto& [name, cell] : cells) {
        const std::vector<uint8_t> bytes = EncodeCell(cell);
        CellData whole;
        std::string error;
        ASSERT_EQ(DecodeCell(bytes.data(), bytes.size(), &whole, &error), S_OK) << error;
        for (uint32_t formScale : {32768u, 131072u, 524288u, 8388608u})
            for (bool everyFeature : {false, true}) {
                SCOPED_TRACE(name + " at 1:" + std::to_string(formScale) + (everyFeature ? ", every object" : ""));
                uint32_t leftOut = 0;
                const CellDataPtr expected = SmallScaleFormOf(whole, formScale, everyFeature, &leftOut);
                const SmallFormSieve sieve(formScale, everyFeature);
                CellData sieved;
                ASSERT_EQ(DecodeCell(bytes.data(), bytes.size(), &sieved, &error, &sieve), S_OK) << error;
                EXPECT_EQ(EncodeCell(sieved), EncodeCell(*expected));
                EXPECT_EQ(CellBytes(sieved), CellBytes(*expected)) << "no room beyond the form's";
                EXPECT_EQ(sieve.LeftOut(), leftOut);
                EXPECT_TRUE(sieved.updates.empty());
            }
    }
}

TEST(SmallFormSieve, RefusesEveryDamageTheWholeReadingRefuses) {
    // Damage in an object the form leaves out, or in the updates it does not
    // keep, refuses the cell as it does the whole one: no part of a damaged
    // chart is drawn.
    const std::vector<uint8_t> bytes = EncodeCell(FixtureWithPartsAndAnUpdate());
    const SmallFormSieve sieve(524288, false);
    CellData out;
    std::string error;
    for (size_t n = 0; n < bytes.size(); ++n) {
        error.clear();
        ASSERT_EQ(DecodeCell(bytes.data(), n, &out, &error, &sieve), KERNEL_E_CORRUPT) << n;
        ASSERT_FALSE(error.empty());
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::vector<uint8_t> bad = bytes;
        bad[at] ^= 0x5A;
        ASSERT_EQ(DecodeCell(bad.data(), bad.size(), &out, &error, &sieve), KERNEL_E_CORRUPT) << at;
    }
}

class SmallFormQuery : public ::testing::Test {
protected:
    void SetUp() override {
        SetChartArea(dir_.path().string());
        ComPtr<IInstalledDatabases> installed;
        ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
        ASSERT_EQ(installed->Create("S"), S_OK);
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db_), S_OK);
        ASSERT_EQ(db_->Open("S"), S_OK);
        ASSERT_EQ(db_.As(&import_), S_OK);
        ASSERT_EQ(import_->ImportCellData(CellWithMinimumScales(), nullptr), S_OK);
    }
    void TearDown() override { SetChartArea(""); }

    ComPtr<IGeoDatabaseQuery> Query(uint32_t scale) {
        ComPtr<IGeoDatabaseQuery> q;
        EXPECT_EQ(db_->CreateQuery(q.Put()), S_OK);
        GeoCover c;
        GeoCover__asn_GeoRect(&c, GeoRect{deg2nrm(10.5), deg2nrm(58.8), deg2nrm(10.9), deg2nrm(59.0)});
        EXPECT_EQ(q->SetArea(c, scale, scale, -1), S_OK);
        EXPECT_EQ(q->Execute(), S_OK);
        return q;
    }
    std::vector<CellDataPtr> Drawn(uint32_t scale) {
        std::vector<CellDataPtr> cells;
        EXPECT_EQ(Query(scale)->GetCellsForDrawing(scale, &cells), S_OK);
        return cells;
    }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    ComPtr<IGeoDatabaseImport> import_;
};

TEST_F(SmallFormQuery, APassFarBeyondTheScaleGetsTheKeptFormOthersTheWholeCell) {
    const auto far = Drawn(1000000);
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(far[0]->features.size(), 6u);
    EXPECT_EQ(Drawn(900000)[0], far[0]) << "kept, and it serves every smaller scale";
    EXPECT_EQ(Drawn(2000000)[0], far[0]);
    // Up to twice the form's scale (524 288) it still serves: nothing it left
    // out shows there (SCAMIN 45 000 at most).
    EXPECT_EQ(Drawn(300000)[0], far[0]);
    // Nearer, a form of its own; at under eight times the cell's scale the
    // whole cell.
    const auto nearer = Drawn(25000 * 8);
    EXPECT_NE(nearer[0], far[0]);
    EXPECT_EQ(nearer[0]->features.size(), 6u);
    EXPECT_EQ(Drawn(2000000)[0], nearer[0]) << "the nearer form serves the smaller scales too";
    const auto near = Drawn(20000);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->features.size(), 9u);
    // Everyone else asking the query gets the whole cell.
    std::vector<CellDataPtr> selected;
    ASSERT_EQ(Query(1000000)->GetSelectedCells(&selected), S_OK);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]->features.size(), 9u);
    uint32_t count = 0;
    ASSERT_EQ(Query(1000000)->GetObjectCount(&count), S_OK);
    EXPECT_EQ(count, 9u);
}

TEST_F(SmallFormQuery, TheFormOfACellTheMarinerUpdatedCarriesHisUpdates) {
    // Such a cell is read whole for its form: the updates name its objects.
    const auto before = Drawn(1000000);
    ASSERT_EQ(before.size(), 1u);
    auto land = std::find_if(before[0]->features.begin(), before[0]->features.end(),
                             [](const Feature& f) { return f.classCode == objclass::LNDARE; });
    ASSERT_NE(land, before[0]->features.end());
    ComPtr<IManualUpdate> updates;
    ASSERT_EQ(CreateInstance(CLSID_ManualUpdate, &updates), S_OK);
    ASSERT_EQ(updates->Attach(db_.Get(), 0), S_OK);
    ASSERT_EQ(updates->Update(nullptr, land->guid, kMuDelete, nullptr, nullptr), S_OK);
    ASSERT_EQ(updates->Commit(nullptr), S_OK);
    const auto after = Drawn(1000000);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]->features.size(), before[0]->features.size() - 1);
    for (const Feature& f : after[0]->features) EXPECT_NE(f.classCode, objclass::LNDARE);
}

// A form serves a zoom in to twice its scale only while none of what it
// left out shows there.
TEST(SmallScaleForm, ServesALargerScaleOnlyWhereNothingItLeftOutShows) {
    CellData cell = CellWithMinimumScales();
    for (Feature& f : cell.features)
        if (f.classCode == objclass::WRECKS) f.scamin = 300000;
    uint32_t leftOut = 7;
    const CellDataPtr far = SmallScaleFormOf(cell, 524288, false, &leftOut);
    EXPECT_EQ(leftOut, 300000u) << "the wreck is the largest SCAMIN left out";
    uint32_t none = 7;
    SmallScaleFormOf(cell, 524288, true, &none);
    EXPECT_EQ(none, 0u) << "a form with every feature leaves none out";
    const struct {
        uint32_t display;
        bool serves;
    } cases[] = {
        {524288, true},   // its own scale
        {2000000, true},  // smaller
        {400000, true},   // larger, the wreck hidden there
        {300001, true},
        {300000, false},  // the wreck shows
        {262144, false},
        {200000, false},  // more than twice the form's scale, whatever it left out
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmallFormServes(524288, leftOut, c.display), c.serves) << "1:" << c.display;
    EXPECT_FALSE(SmallFormServes(524288, 0, 262143)) << "its lines are snapped for half that scale at most";
    EXPECT_TRUE(SmallFormServes(524288, 0, 262144));
}

TEST_F(SmallFormQuery, AZoomInGetsANewFormWhereWhatTheKeptOneLeftOutShows) {
    CellData cell = CellWithMinimumScales();
    cell.info.edition = 2;
    for (Feature& f : cell.features)
        if (f.classCode == objclass::WRECKS) f.scamin = 300000;
    ASSERT_EQ(import_->ImportCellData(cell, nullptr), S_OK);
    auto wrecks = [](const CellData& c) {
        return std::count_if(c.features.begin(), c.features.end(),
                             [](const Feature& f) { return f.classCode == objclass::WRECKS; });
    };
    const auto far = Drawn(1000000);
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(wrecks(*far[0]), 0);
    EXPECT_EQ(Drawn(400000)[0], far[0]) << "the wreck does not show there";
    const auto nearer = Drawn(290000);
    ASSERT_EQ(nearer.size(), 1u);
    EXPECT_NE(nearer[0], far[0]);
    EXPECT_EQ(wrecks(*nearer[0]), 1) << "it shows at 1:290 000";
}

TEST_F(SmallFormQuery, ANewImportOfTheCellIsDrawnAsImported) {
    const auto before = Drawn(1000000);
    ASSERT_EQ(before.size(), 1u);
    CellData changed = CellWithMinimumScales();
    changed.info.edition = 2;
    changed.features.erase(changed.features.begin() + 1);  // the land goes
    ASSERT_EQ(import_->ImportCellData(changed, nullptr), S_OK);
    const auto after = Drawn(1000000);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(after[0]->features.size(), 5u);
}

// A drawing of many cells takes them one at a time and keeps what it
// needs of each by stamp: the stamp told without loading is that of the
// cell then loaded, unchanged while the cell is; the whole cell and its
// small form, and a new import, each have their own.
TEST_F(SmallFormQuery, OneCellAtATimeCarriesTheStampOfItsContentAndForm) {
    struct Drawing {
        uint64_t told = 0, loaded = 0;
        CellDataPtr cell;
    };
    auto draw = [&](uint32_t displayScale, bool everyFeature = false) {
        Drawing d;
        ComPtr<IDrawingCells> q;
        EXPECT_EQ(Query(displayScale == 0 ? 20000 : displayScale).As(&q), S_OK);
        if (!q) return d;
        uint32_t n = 0;
        EXPECT_EQ(q->GetDrawingCellCount(&n), S_OK);
        EXPECT_EQ(n, 1u);
        EXPECT_EQ(q->GetDrawingCell(0, displayScale, everyFeature, &d.told, nullptr), S_OK);
        EXPECT_EQ(q->GetDrawingCell(0, displayScale, everyFeature, &d.loaded, &d.cell), S_OK);
        uint64_t none = 7;
        EXPECT_EQ(q->GetDrawingCell(1, displayScale, false, &none, nullptr), E_INVALIDARG);
        EXPECT_EQ(none, 0u);
        return d;
    };
    const Drawing far = draw(1000000);
    ASSERT_TRUE(far.cell);
    EXPECT_NE(far.told, 0u);
    EXPECT_EQ(far.loaded, far.told);
    EXPECT_EQ(far.cell->features.size(), 6u);
    EXPECT_EQ(Drawn(1000000)[0], far.cell) << "the small form kept";
    EXPECT_EQ(draw(1000000).told, far.told) << "unchanged, the same stamp";

    const Drawing whole = draw(0);
    ASSERT_TRUE(whole.cell);
    EXPECT_EQ(whole.cell->features.size(), 9u);
    EXPECT_EQ(whole.loaded, whole.told);
    EXPECT_NE(whole.told, far.told);

    // A display showing every object draws the far cell with all of its
    // features, a form and a stamp of its own: neither form serves the other.
    const Drawing every = draw(1000000, true);
    ASSERT_TRUE(every.cell);
    EXPECT_EQ(every.cell->features.size(), 9u);
    EXPECT_EQ(every.loaded, every.told);
    EXPECT_NE(every.told, far.told);
    EXPECT_NE(every.told, whole.told);
    EXPECT_EQ(draw(1000000, true).cell, every.cell) << "the form kept";
    const Drawing farAgain = draw(1000000);
    ASSERT_TRUE(farAgain.cell);
    EXPECT_EQ(farAgain.cell->features.size(), 6u);
    EXPECT_EQ(farAgain.told, far.told) << "the same content and form, the same stamp";

    CellData changed = CellWithMinimumScales();
    changed.info.edition = 2;
    changed.features.erase(changed.features.begin() + 1);  // the land goes
    ASSERT_EQ(import_->ImportCellData(changed, nullptr), S_OK);
    const Drawing after = draw(1000000);
    ASSERT_TRUE(after.cell);
    EXPECT_EQ(after.cell->features.size(), 5u);
    EXPECT_EQ(after.loaded, after.told);
    EXPECT_NE(after.told, far.told) << "a new import, a new stamp";
    EXPECT_NE(after.told, whole.told);

    // A query whose cells are loaded already draws those.
    const auto loaded = Query(1000000);
    std::vector<CellDataPtr> cells;
    ASSERT_EQ(loaded->GetSelectedCells(&cells), S_OK);
    ComPtr<IDrawingCells> oneAtATime;
    ASSERT_EQ(loaded.As(&oneAtATime), S_OK);
    uint32_t n = 0;
    EXPECT_EQ(oneAtATime->GetDrawingCellCount(&n), E_NOTIMPL);
}

// Databases drawn together are put in one order by their queries' data
// sets: listing them reads the headers alone, and the drawing that follows
// still takes the cells one at a time (it loaded every cell whole before).
TEST_F(SmallFormQuery, AQueryWhoseDataSetsWereListedStillGivesItsCellsOneAtATime) {
    const auto q = Query(1000000);
    ComPtr<IGeoDataSetIterator> sets;
    ASSERT_EQ(q->GetDataSetIterator(sets.Put()), S_OK);
    uint32_t listed = 0;
    ASSERT_EQ(sets->GetCount(&listed), S_OK);
    EXPECT_EQ(listed, 1u);
    ComPtr<IDrawingCells> oneAtATime;
    ASSERT_EQ(q.As(&oneAtATime), S_OK);
    uint32_t n = 0;
    EXPECT_EQ(oneAtATime->GetDrawingCellCount(&n), S_OK);
    EXPECT_EQ(n, 1u);
}

// Harbour cells of some two megabytes of buoys apiece, every one of which
// stays in the form; the bytes of their forms made and packed.
struct BuoyCells {
    uint64_t made = 0, packed = 0;
};
BuoyCells ImportBuoyCells(IGeoDatabaseImport* import, int cells) {
    BuoyCells bytes;
    for (int i = 0; i < cells; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ZZ5F%04d", i);
        CellData cell = testing::HarbourCell(name, 5, 12000);
        const Feature buoy = cell.features[5];
        for (int k = 0; k < 7000; ++k) {
            Feature more = buoy;
            more.points = {Geo(58.86 + 1e-5 * (k % 100), 10.56 + 1e-5 * (k / 100))};
            testing::Bound(&more);
            cell.features.push_back(std::move(more));
        }
        const CellDataPtr form = SmallScaleFormOf(cell, 524288);
        bytes.made += CellBytes(*form);
        bytes.packed += PackSmallForm(*form)->size;
        EXPECT_EQ(import->ImportCellData(cell, nullptr), S_OK);
    }
    return bytes;
}

// An overview of many harbour cells whose forms together pass the forms'
// least room: the room follows what the passes needed, so that once the
// view was drawn, the next scales (zoom steps) draw every cell from the
// form kept, reading none again, from the first drawing on: the first step
// after a fresh start's overview reads no cell again.
TEST_F(SmallFormQuery, AnOverviewOfManyCellsKeepsEveryFormForTheNextScale) {
    constexpr int kCells = 40;
    const uint64_t formBytes = ImportBuoyCells(import_.Get(), kCells).made;
    ASSERT_GT(formBytes, SmallFormRoom::kFloor) << "the forms fit the least room: the test shows nothing";
    const auto drawing = Drawn(1000000);
    ASSERT_EQ(drawing.size(), kCells + 1u);
    EXPECT_GE(SmallFormCacheStatistics().bytes, formBytes) << "the first drawing keeps its forms";
    const auto first = Drawn(1000000 / 1.25);
    ASSERT_EQ(first.size(), drawing.size());
    const auto next = Drawn(1000000 / 1.5625);
    ASSERT_EQ(next.size(), first.size());
    int readAgain = 0;
    for (size_t i = 0; i < first.size(); ++i) readAgain += (next[i] != first[i]) + (first[i] != drawing[i]);
    EXPECT_EQ(readAgain, 0) << "of " << first.size() << " cells, whose forms take " << (formBytes >> 20) << " MiB";
    const SmallFormStatistics kept = SmallFormCacheStatistics();
    EXPECT_GE(kept.bytes, formBytes);
    EXPECT_LE(kept.bytes, kept.room);
    EXPECT_EQ(kept.packedBytes, 0u) << "a view whose forms fit keeps them made";
    // Let go with the database.
    db_ = nullptr;
    import_ = nullptr;
    EXPECT_LE(SmallFormCacheStatistics().bytes, kept.bytes - formBytes);
}

// A view whose forms made pass the ceiling (the program's is 1.5 GiB; here
// bounds of a few megabytes stand for it): the floor's worth stays made,
// the rest is kept packed (the made ones the first drawing kept while it
// did not know its view past the ceiling are packed as they serve), and
// the next scales draw every cell from a form kept, made or packed, none
// read again, each as made. Made and packed together stay under the ceiling.
TEST_F(SmallFormQuery, AnOverviewPastTheFormsCeilingDrawsFromPackedFormsAsMade) {
    constexpr int kCells = 20;
    const BuoyCells bytes = ImportBuoyCells(import_.Get(), kCells);
    constexpr uint64_t kFloor = uint64_t{2} << 20;
    ASSERT_LT(bytes.packed + kFloor, bytes.made) << "no ceiling lies between: the test shows nothing";
    const uint64_t ceiling = (bytes.packed + kFloor + bytes.made) / 2;
    SmallFormRoom::Shared().SetBounds(kFloor, ceiling);
    struct Restore {
        ~Restore() { SmallFormRoom::Shared().SetBounds(SmallFormRoom::kFloor, SmallFormRoom::kCeiling); }
    } restore;

    ASSERT_EQ(Drawn(1000000).size(), kCells + 1u);
    // Its made forms, kept while it did not know its view past the ceiling,
    // fill the ceiling: it packs nothing beside them.
    EXPECT_EQ(SmallFormCacheStatistics().packedBytes, 0u) << "made and packed stay under the ceiling";
    const auto first = Drawn(1000000 / 1.25);
    ASSERT_EQ(first.size(), kCells + 1u);
    const SmallFormStatistics kept = SmallFormCacheStatistics();
    EXPECT_GE(kept.packedBytes, bytes.packed * (kCells - 2) / kCells) << "the floor's worth may stay made";
    EXPECT_LE(kept.bytes, kept.room);
    EXPECT_LE(kept.room, ceiling);
    {
        // A pass drawing the cells from items kept is told how each form
        // is kept: made, or packed (decoded, not read, at its next portrayal).
        ComPtr<IDrawingCells> cells;
        ASSERT_EQ(Query(640000).As(&cells), S_OK);
        uint32_t n = 0;
        ASSERT_EQ(cells->GetDrawingCellCount(&n), S_OK);
        ASSERT_EQ(n, first.size());
        size_t made = 0, packed = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const HRESULT how = cells->KeepDrawingCell(i, 640000, false);
            made += how == S_OK;
            packed += how == kDrawingCellKeptPacked;
        }
        EXPECT_EQ(made + packed, n);
        EXPECT_GE(packed, kCells - 2u);
    }

    const uint64_t recycled = RecycledCells::Shared().Stats().decoded;
    const auto next = Drawn(1000000 / 1.5625);
    ASSERT_EQ(next.size(), first.size());
    int same = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        same += next[i] == first[i];
        EXPECT_EQ(EncodeCell(*next[i]), EncodeCell(*first[i])) << first[i]->info.cellName;
    }
    const uint64_t unpacked = SmallFormCacheStatistics().unpacked - kept.unpacked;
    EXPECT_GE(unpacked, kCells - 2u);
    EXPECT_EQ(same + unpacked, first.size()) << "every cell from a form kept, none read again";
    EXPECT_EQ(RecycledCells::Shared().Stats().decoded - recycled, unpacked) << "decoded into cells' room let go";

    db_ = nullptr;
    import_ = nullptr;
    EXPECT_EQ(SmallFormCacheStatistics().packedBytes, 0u) << "let go with the database";
}

TEST(SmallFormRoom, AViewPastTheCeilingKeepsTheFloorMadeAndTheRestPacked) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    struct Case {
        const char* view;
        uint64_t madeNeed, packedNeed;  // a pass's
        uint64_t firstMadeRoom;         // in the pass that noted them
        uint64_t madeRoom, packedRoom;  // from the next pass on
    };
    const Case cases[] = {
        {"forms that fit made keep them made", 20 * kMiB, 10 * kMiB, 40 * kMiB, 40 * kMiB, 0},
        {"forms past the ceiling keep the floor made, the rest packed", 80 * kMiB, 20 * kMiB, 4 * kMiB, 4 * kMiB,
         40 * kMiB},
        {"packed forms too stay under the ceiling", 200 * kMiB, 100 * kMiB, 4 * kMiB, 4 * kMiB, 60 * kMiB},
    };
    for (const Case& c : cases) {
        SmallFormRoom room(4 * kMiB, 64 * kMiB);
        room.BeginPass();
        room.Note(c.madeNeed);
        room.Note(c.packedNeed, true);
        EXPECT_TRUE(room.Fits(c.firstMadeRoom)) << c.view << ": a first drawing keeps what fits";
        EXPECT_FALSE(room.Fits(c.firstMadeRoom + 1)) << c.view;
        // And packs the rest at once: the next scale decodes them, none read again.
        if (c.packedRoom) {
            EXPECT_TRUE(room.Fits(c.packedRoom, true)) << c.view << ": a first drawing packs the rest";
        }
        EXPECT_FALSE(room.Fits(c.packedRoom + 1, true)) << c.view;
        room.BeginPass();
        EXPECT_TRUE(room.Fits(c.madeRoom)) << c.view;
        EXPECT_FALSE(room.Fits(c.madeRoom + 1)) << c.view;
        if (c.packedRoom) {
            EXPECT_TRUE(room.Fits(c.packedRoom, true)) << c.view;
        }
        EXPECT_FALSE(room.Fits(c.packedRoom + 1, true)) << c.view;
        EXPECT_EQ(room.Statistics().room, c.madeRoom + c.packedRoom) << c.view;
        EXPECT_LE(room.Statistics().room, 64 * kMiB) << c.view;
    }
    // Made forms a first drawing kept before it knew its view past the
    // ceiling leave the packed forms only what the ceiling has left.
    SmallFormRoom room(4 * kMiB, 64 * kMiB);
    room.BeginPass();
    room.Note(80 * kMiB);
    room.Note(20 * kMiB, true);
    room.Hold(50 * kMiB);
    EXPECT_TRUE(room.Fits(14 * kMiB, true));
    EXPECT_FALSE(room.Fits(14 * kMiB + 1, true));
}

// Packing starts at the made ceiling, below the ceiling: a view whose made
// forms would pass it keeps the floor made and the rest packed, made and
// packed together still under the ceiling; one under it keeps its forms made.
TEST(SmallFormRoom, AViewPastTheMadeCeilingPacksWithinTheCeiling) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    SmallFormRoom room(4 * kMiB, 64 * kMiB, 24 * kMiB);
    room.BeginPass();
    room.Note(20 * kMiB);
    room.BeginPass();
    EXPECT_FALSE(room.Packing()) << "under the made ceiling";
    EXPECT_TRUE(room.Fits(40 * kMiB)) << "the made room twice the need";

    room.BeginPass();
    room.Note(30 * kMiB);  // past the made ceiling, well under the ceiling
    room.Note(6 * kMiB, true);
    room.BeginPass();
    EXPECT_TRUE(room.Packing());
    EXPECT_TRUE(room.Fits(4 * kMiB));
    EXPECT_FALSE(room.Fits(4 * kMiB + 1)) << "the floor made";
    EXPECT_TRUE(room.Fits(12 * kMiB, true));
    EXPECT_FALSE(room.Fits(12 * kMiB + 1, true)) << "the packed room twice their need";

    // The made ceiling is never above the ceiling.
    SmallFormRoom capped(4 * kMiB, 16 * kMiB, 64 * kMiB);
    capped.BeginPass();
    capped.Note(20 * kMiB);
    EXPECT_TRUE(capped.Packing());
}

// A first drawing learns from its first forms, by their bytes per stored
// byte of the view's cells, whether the view's forms pass the ceiling: past
// it, no more than the floor stays made from then on, not once the
// ceiling's worth was made and held. A view that fits keeps its forms made.
TEST(SmallFormRoom, AFirstDrawingTellsFromItsFirstFormsWhetherItsViewPassesTheCeiling) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    struct Case {
        const char* view;
        uint64_t viewStore;           // the stored bytes of the view's cells, 1 MiB each
        uint64_t formBytes;           // the made form of each
        int packingFrom;              // the form noted from which the view is known past the ceiling (0: never)
    };
    const Case cases[] = {
        {"forms past the ceiling, known once the sample is noted", 400 * kMiB, kMiB / 2, 13},
        {"forms that fit stay made", 100 * kMiB, kMiB / 4, 0},
    };
    for (const Case& c : cases) {
        SmallFormRoom room(4 * kMiB, 64 * kMiB);
        room.BeginPass();
        room.ExpectView(c.viewStore);
        const int cells = static_cast<int>(c.viewStore / kMiB);
        for (int n = 1; n <= cells; ++n) {
            room.Note(c.formBytes, false, kMiB);
            const bool past = c.packingFrom != 0 && n >= c.packingFrom;
            ASSERT_EQ(room.Packing(), past) << c.view << ", form " << n;
            if (past) {
                EXPECT_TRUE(room.Fits(4 * kMiB)) << c.view << ": the floor stays made";
                EXPECT_FALSE(room.Fits(4 * kMiB + 1)) << c.view;
            }
        }
        if (c.packingFrom == 0) EXPECT_TRUE(room.Fits(c.formBytes * cells)) << c.view;
    }
}

}  // namespace
}  // namespace chartkernel
