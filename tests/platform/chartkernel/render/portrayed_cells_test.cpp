// Each cell's portrayed items are kept between passes: a pass over cells
// drawn before takes their items instead of reading and portraying them,
// and gives the items (and the picture) a fresh portrayal gives; whatever
// the items depend on changes the entry; the room is bounded. A pass over
// cells never drawn reads each of them once.

#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <chrono>

#include "chart_pass.h"
#include "harbour_fixture.h"
#include "platform/chartkernel/drawing_cells.h"
#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/chartkernel/render/feature_portrayal.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/portrayed_cells.h"
#include "platform/chartkernel/small_scale_form.h"
#include "support/demo_database.h"
#include "support/real_enc_database.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

// The harbour cell moved east and north by so many degrees under another name.
CellData MovedHarbour(const std::string& name, double east, double north = 0.0) {
    CellData cell = harbour::BuildHarbourCell();
    const int32_t by = deg2nrm(east), up = deg2nrm(north);
    auto move = [by, up](GeoPoint& p) {
        p.lon += by;
        p.lat += up;
    };
    auto moveRect = [by, up](GeoRect& r) {
        r.west += by;
        r.east += by;
        r.south += up;
        r.north += up;
    };
    for (Feature& f : cell.features) {
        for (GeoPoint& p : f.points) move(p);
        for (SoundingPoint& s : f.soundings) move(s.position);
        moveRect(f.bounds);
    }
    for (auto& ring : cell.coverage)
        for (GeoPoint& p : ring) move(p);
    moveRect(cell.info.cover);
    cell.info.cellName = name;
    cell.info.id = DataSetIdFromCellName(name);
    return cell;
}

// Two harbour cells side by side, both wholly on a 1280 x 1024 scene at
// 1:80 000 about their middle.
class KeptItems : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(testsupport::OpenNewDatabase(dir_.path(), "Kept", &db_, &import_), "");
        ASSERT_EQ(import_->ImportCellData(MovedHarbour("NO5HARB1", 0.0), nullptr), S_OK);
        ASSERT_EQ(import_->ImportCellData(MovedHarbour("NO5HARB2", 0.13), nullptr), S_OK);
        settings_.readCells = false;  // the pass streams the cells, as the view's does
        PortrayedCells::Shared().Clear();
    }
    void TearDown() override {
        PortrayedCells::Shared().Clear();
        SetChartArea("");
    }
    testing::Pass Draw(GeoPoint centre, ComPtr<IGeoDraw>* draw = nullptr) {
        return testing::DrawDatabase(db_.Get(), centre, kScale, settings_, draw);
    }

    static constexpr uint32_t kScale = 80000;
    const GeoPoint middle_{deg2nrm(harbour::kWestLon + 0.125), deg2nrm((harbour::kSouthLat + harbour::kNorthLat) / 2)};
    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    ComPtr<IGeoDatabaseImport> import_;
    testing::PassSettings settings_;
};

// The simplification band of a pass's view drawn at another scale.
int BandAt(const testing::Pass& pass, uint32_t scale) {
    TGeoProjectionInit init = pass.init;
    init.scale = scale;
    const SceneGeometry scene(init, 0.0, CentredDeviceTransform(pass.width, pass.height),
                              QRectF(0, 0, pass.width, pass.height));
    return PreparedCell::BandOf(scene.pixelsPerRadian());
}

// How near kept items come to a fresh portrayal's: their points are
// packed to within a thousandth of a pixel.
constexpr double kPacked = 1e-3;

int PixelsApart(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// Panned east or west the cells' maps shift and their kept items serve;
// panned north or south the scale along the chart changes with the
// centre's latitude, and they serve stretched to it.
TEST_F(KeptItems, APannedPassFromKeptItemsGivesTheItemsAndPictureOfAFreshOne) {
    struct Case {
        const char* name;
        double east, north;  // degrees
        uint64_t kept;       // cells whose kept items serve
    } cases[] = {{"east", 0.0137, 0.0, 2}, {"west", -0.0211, 0.0, 2}, {"north-east", -0.0081, 0.0063, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortrayedCells::Shared().Clear();
        const testing::Pass first = Draw(middle_);
        ASSERT_GT(first.items().items().size(), 100u);
        const PortrayedCells::Statistics made = PortrayedCells::Shared().Stats();
        EXPECT_EQ(made.cells, 2u);
        const GeoPoint panned{middle_.lon + deg2nrm(c.east), middle_.lat + deg2nrm(c.north)};
        const testing::Pass kept = Draw(panned);
        EXPECT_EQ(PortrayedCells::Shared().Stats().hits, made.hits + c.kept);
        PortrayedCells::Shared().Clear();
        const testing::Pass fresh = Draw(panned);
        EXPECT_EQ(testing::FirstDifference(kept.items(), fresh.items(), kPacked), "");
        EXPECT_EQ(PixelsApart(kept.image, fresh.image), 0);
    }
}

// A zoom step within a band draws from the items kept at the scale before,
// stretched: the lines and areas with the chart, the symbols and labels at
// their size where they stand off their positions, as a fresh portrayal of
// the new scale makes them. A step past a SCAMIN between the two scales,
// or with the scale's own items kept, takes none stretched.
TEST_F(KeptItems, AZoomStepWithinABandStretchesTheKeptItemsAsAFreshPortrayalMakesThem) {
    struct Case {
        const char* name;
        uint32_t from, to;
        uint64_t stretched;  // cells drawn from items of the other scale
    } cases[] = {{"in", 80000, 71000, 2}, {"out", 71000, 79000, 2}, {"in and back", 80000, 80000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortrayedCells::Shared().Clear();
        const testing::Pass first = testing::DrawDatabase(db_.Get(), middle_, c.from, settings_);
        ASSERT_GT(first.items().items().size(), 100u);
        const uint64_t before = PortrayedCells::Shared().Stats().stretched;
        const testing::Pass stretched = testing::DrawDatabase(db_.Get(), middle_, c.to, settings_);
        EXPECT_EQ(PortrayedCells::Shared().Stats().stretched, before + c.stretched);
        PortrayedCells::Shared().Clear();
        const testing::Pass fresh = testing::DrawDatabase(db_.Get(), middle_, c.to, settings_);
        EXPECT_EQ(testing::FirstDifference(stretched.items(), fresh.items(), kPacked), "");
        EXPECT_LE(PixelsApart(stretched.image, fresh.image), 0);
    }
}

// The real harbour cell imported alone into a database of its own; `why`
// tells why it could not be.
struct RealHarbourAlone {
    explicit RealHarbourAlone(const char* name) {
        why = testsupport::ImportRealEncSets(dir.path(), name, {"US5MD1MC"}, &db, &infos);
        if (why.empty()) info = infos["US5MD1MC"];
    }
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    std::map<std::string, DataSetInfo> infos;
    DataSetInfo info;
    std::string why;
};

// At an overview a step of a real harbour cell into a band it has not made
// yet draws from the items of the band beside it, stretched, while the cell
// is portrayed beside the pass (its band made there); the pass after it
// takes those, as a fresh portrayal makes them.
TEST(StretchedItems, AStepIntoABandNotMadeYetDrawsFromTheItemsOfTheBandStandingIn) {
    const RealHarbourAlone harbour("Bands");
    if (!harbour.why.empty()) GTEST_SKIP() << harbour.why;
    const DataSetInfo& info = harbour.info;
    ASSERT_GT(info.compilationScale, 0u);
    PortrayedCells::Shared().Clear();
    testing::PassSettings settings;
    settings.readCells = false;
    const GeoPoint centre = testsupport::RealEncCentre(info);
    const uint32_t far = 20 * info.compilationScale;  // drawn from its small form
    const testing::Pass first = testing::DrawDatabase(harbour.db.Get(), centre, far, settings);
    ASSERT_GT(first.items().items().size(), 10u);
    auto bandAt = [&](uint32_t scale) { return BandAt(first, scale); };
    uint32_t near = 0;  // the first scale of the next finer band
    for (uint32_t s = far; s > far / 2 && !near; s -= far / 200)
        if (bandAt(s) == bandAt(far) - 1) near = s;
    ASSERT_NE(near, 0u);
    const PortrayedCells::Statistics before = PortrayedCells::Shared().Stats();
    testing::DrawDatabase(harbour.db.Get(), centre, near, settings);
    const PortrayedCells::Statistics after = PortrayedCells::Shared().Stats();
    EXPECT_EQ(after.stretched, before.stretched + 1);
    EXPECT_EQ(after.misses, before.misses);
    for (int i = 0; i < 2000 && BandsPending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(BandsPending(), 0u);
    const testing::Pass own = testing::DrawDatabase(harbour.db.Get(), centre, near, settings);
    EXPECT_EQ(PortrayedCells::Shared().Stats().misses, after.misses);
    EXPECT_EQ(PortrayedCells::Shared().Stats().stretched, after.stretched) << "its own items, for the scene";
    PortrayedCells::Shared().Clear();
    const testing::Pass fresh = testing::DrawDatabase(harbour.db.Get(), centre, near, settings);
    EXPECT_EQ(testing::FirstDifference(own.items(), fresh.items(), kPacked), "");
    PortrayedCells::Shared().Clear();
    SetChartArea("");
}

// A real harbour cell at an overview has lines and areas smaller than a
// pixel, which a portrayal joins and paints last: a zoom step within the
// band, in or out, draws it from the items stretched with the items a fresh
// portrayal at the new scale makes.
TEST(StretchedItems, AnOverviewCellsSmallestLinesAndAreasStretchAsAFreshPortrayalJoinsThem) {
    const RealHarbourAlone harbour("Joined");
    if (!harbour.why.empty()) GTEST_SKIP() << harbour.why;
    const DataSetInfo& info = harbour.info;
    ASSERT_GT(info.compilationScale, 0u);
    testing::PassSettings settings;
    settings.readCells = false;
    const GeoPoint centre = testsupport::RealEncCentre(info);
    const uint32_t far = 20 * info.compilationScale;
    PortrayedCells::Shared().Clear();
    const testing::Pass first = testing::DrawDatabase(harbour.db.Get(), centre, far, settings);
    auto bandAt = [&](uint32_t scale) { return BandAt(first, scale); };
    // The band's two ends about the first scale, each drawn from the first's items.
    uint32_t larger = far, smaller = far;
    while (bandAt(larger - far / 100) == bandAt(far) && larger > far / 2) larger -= far / 100;
    while (bandAt(smaller + far / 100) == bandAt(far) && smaller < far * 2) smaller += far / 100;
    ASSERT_LT(smaller / static_cast<double>(larger), 2.0);
    ASSERT_GT(smaller / static_cast<double>(larger), 1.2);
    for (const uint32_t scale : {larger, smaller}) {
        SCOPED_TRACE(scale);
        PortrayedCells::Shared().Clear();
        testing::DrawDatabase(harbour.db.Get(), centre, far, settings);
        const uint64_t before = PortrayedCells::Shared().Stats().stretched;
        const testing::Pass stretched = testing::DrawDatabase(harbour.db.Get(), centre, scale, settings);
        EXPECT_EQ(PortrayedCells::Shared().Stats().stretched, before + 1);
        PortrayedCells::Shared().Clear();
        const testing::Pass fresh = testing::DrawDatabase(harbour.db.Get(), centre, scale, settings);
        EXPECT_EQ(testing::FirstDifference(stretched.items(), fresh.items(), kPacked), "");
    }
    PortrayedCells::Shared().Clear();
    SetChartArea("");
}

// A database in `dir` of the harbour cell with its lateral buoys given this
// SCAMIN; how many there are.
int HarbourWithBuoysScamin(const testsupport::TempDir& dir, int32_t scamin, ComPtr<IGeoDatabase>* db) {
    ComPtr<IGeoDatabaseImport> import;
    if (testsupport::OpenNewDatabase(dir.path(), "Scamin", db, &import) != "") return 0;
    CellData cell = MovedHarbour("NO5HARB1", 0.0);
    int buoys = 0;
    for (Feature& f : cell.features)
        if (f.classCode == objclass::BOYLAT) {
            f.scamin = scamin;
            ++buoys;
        }
    return import->ImportCellData(cell, nullptr) == S_OK ? buoys : 0;
}

TEST(StretchedItems, AStepPastAScaminBetweenTheScalesPortraysTheCellsAgain) {
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    const int buoys = HarbourWithBuoysScamin(dir, 75000, &db);
    ASSERT_GT(buoys, 0);
    testing::PassSettings settings;
    settings.readCells = false;
    const GeoPoint centre{deg2nrm(harbour::kWestLon + 0.06), deg2nrm((harbour::kSouthLat + harbour::kNorthLat) / 2)};
    auto buoysDrawn = [&](const testing::Pass& pass) {
        int drawn = 0;
        for (const DisplayItem& item : pass.items().items())
            drawn += item.kind == ItemKind::Symbol && item.symbol == SymbolKind::Buoy;
        return drawn;
    };
    for (const bool applyScamin : {true, false}) {
        SCOPED_TRACE(applyScamin ? "SCAMIN applied" : "every object shown");
        settings.applyScamin = applyScamin;
        PortrayedCells::Shared().Clear();
        const testing::Pass far = testing::DrawDatabase(db.Get(), centre, 80000, settings);
        const uint64_t before = PortrayedCells::Shared().Stats().stretched;
        const testing::Pass near = testing::DrawDatabase(db.Get(), centre, 72000, settings);
        EXPECT_EQ(buoysDrawn(near) - buoysDrawn(far), applyScamin ? buoys : 0);
        // Every object shown, no SCAMIN stands between the scales.
        EXPECT_EQ(PortrayedCells::Shared().Stats().stretched, before + (applyScamin ? 0 : 1));
        const testing::Pass back = testing::DrawDatabase(db.Get(), centre, 79000, settings);
        EXPECT_EQ(buoysDrawn(back), buoysDrawn(far));
    }
    PortrayedCells::Shared().Clear();
    SetChartArea("");
}

// The harbour cell alone in a database, viewed far beyond its scale (drawn
// from its small form) with its forms packed or fitting their room; the
// room's bounds and the kept items are as they were afterwards.
class FarHarbour {
public:
    // "" once open; what failed otherwise.
    std::string Open(bool packed) {
        if (std::string why = testsupport::OpenNewDatabase(dir_.path(), "Far", &db_, &import_); !why.empty())
            return why;
        if (import_->ImportCellData(harbour, nullptr) != S_OK) return "the cell was not imported";
        if (packed) SmallFormRoom::Shared().SetBounds(0, 1);  // no form fits, made or packed
        PortrayedCells::Shared().Clear();
        settings_.readCells = false;
        return "";
    }
    ~FarHarbour() {
        SmallFormRoom::Shared().SetBounds(SmallFormRoom::kFloor, SmallFormRoom::kCeiling);
        PortrayedCells::Shared().Clear();
        SetChartArea("");
    }
    testing::Pass Draw(uint32_t scale) const { return testing::DrawDatabase(db_.Get(), centre, scale, settings_); }

    const CellData harbour = MovedHarbour("NO5HARB1", 0.0);
    const GeoPoint centre{deg2nrm(harbour::kWestLon + 0.06), deg2nrm((harbour::kSouthLat + harbour::kNorthLat) / 2)};
    const uint32_t compilation = harbour.info.compilationScale, far = 20 * compilation;

private:
    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    ComPtr<IGeoDatabaseImport> import_;
    testing::PassSettings settings_;
};

// A view whose small forms pass their ceiling keeps them packed, decoded
// for each pass, and lets a cell's prepared form go with the pass: a zoom
// step within the band still draws the cell from its items stretched, as a
// fresh portrayal makes them, and neither reads nor portrays it again.
TEST(StretchedItems, AViewWhoseFormsArePackedStretchesTheItemsOfCellsWhoseFormsAreGone) {
    FarHarbour view;
    ASSERT_EQ(view.Open(true), "");
    const testing::Pass first = view.Draw(view.far);
    ASSERT_GT(first.items().items().size(), 10u);
    ASSERT_TRUE(SmallFormRoom::Shared().Packing());
    auto bandAt = [&](uint32_t scale) { return BandAt(first, scale); };
    uint32_t near = 0;  // the largest scale of the band drawn from the same form
    for (uint32_t s = view.far; s > view.far / 2; s -= view.far / 100)
        if (bandAt(s) == bandAt(view.far) &&
            SmallFormScale(view.compilation, s) == SmallFormScale(view.compilation, view.far))
            near = s;
    ASSERT_LT(near, view.far * 0.9);
    const PortrayedCells::Statistics before = PortrayedCells::Shared().Stats();
    const testing::Pass stretched = view.Draw(near);
    const PortrayedCells::Statistics after = PortrayedCells::Shared().Stats();
    EXPECT_EQ(after.stretched, before.stretched + 1);
    EXPECT_EQ(after.misses, before.misses);
    PortrayedCells::Shared().Clear();
    const testing::Pass fresh = view.Draw(near);
    EXPECT_EQ(testing::FirstDifference(stretched.items(), fresh.items(), kPacked), "");
    EXPECT_EQ(PixelsApart(stretched.image, fresh.image), 0);
}

// A step into a band the cell has not drawn draws from the items of the
// band beside it, stretched, while the cell is portrayed beside the pass
// for the step's scene, and the pass after it draws the cell from those,
// neither read nor portrayed again: the items a fresh portrayal makes.
// Whether the view's forms fit their room (the cell's form lives on) or are
// packed (it goes with the pass that decoded it, and the work reads the
// cell again).
TEST(StretchedItems, AStepIntoANewBandDrawsFromTheItemsBesideItWhileTheCellIsPortrayedForIt) {
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "forms packed" : "forms fit");
        FarHarbour view;
        ASSERT_EQ(view.Open(packed), "");
        const testing::Pass first = view.Draw(view.far);
        ASSERT_GT(first.items().items().size(), 10u);
        ASSERT_EQ(SmallFormRoom::Shared().Packing(), packed);
        uint32_t near = 0;  // the first scale of the next finer band drawn from the same form
        for (uint32_t s = view.far; s > view.far / 2 && !near; s -= view.far / 200)
            if (BandAt(first, s) == BandAt(first, view.far) - 1 &&
                SmallFormScale(view.compilation, s) == SmallFormScale(view.compilation, view.far))
                near = s;
        ASSERT_NE(near, 0u);
        const PortrayedCells::Statistics before = PortrayedCells::Shared().Stats();
        const uint64_t standIns = StandInsDrawn(), made = BandsMadeBeside();
        view.Draw(near);
        const PortrayedCells::Statistics stood = PortrayedCells::Shared().Stats();
        EXPECT_EQ(stood.stretched, before.stretched + 1);
        EXPECT_EQ(stood.misses, before.misses);
        EXPECT_EQ(StandInsDrawn(), standIns + 1);
        for (int i = 0; i < 2000 && BandsPending() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(BandsPending(), 0u);
        EXPECT_EQ(BandsMadeBeside(), made + 1);
        const testing::Pass own = view.Draw(near);
        const PortrayedCells::Statistics after = PortrayedCells::Shared().Stats();
        EXPECT_EQ(after.hits, stood.hits + 1);
        EXPECT_EQ(after.stretched, stood.stretched) << "its own items, for the scene";
        EXPECT_EQ(after.misses, stood.misses);
        EXPECT_EQ(StandInsDrawn(), standIns + 1);
        PortrayedCells::Shared().Clear();
        const testing::Pass fresh = view.Draw(near);
        EXPECT_EQ(testing::FirstDifference(own.items(), fresh.items(), kPacked), "");
        EXPECT_EQ(PixelsApart(own.image, fresh.image), 0);
    }
}

// The scales a portrayal serves stretched lie between the SCAMIN values
// (applied) and the compilation scale next to its own, those above it
// included and those below left out.
TEST(StretchedItems, APortrayalServesTheScalesBetweenTheChoicesEitherSideOfItsOwn) {
    CellData cell = harbour::BuildHarbourCell();  // compiled for 1:22 000
    const uint32_t values[] = {12000, 45000, 90000};
    size_t next = 0;
    for (Feature& f : cell.features)
        if (f.classCode == objclass::BOYLAT) f.scamin = static_cast<int32_t>(values[next++ % 3]);
    ASSERT_GE(next, 2u);
    const auto prepared = std::make_shared<const PreparedCell>(cell);
    struct Case {
        uint32_t scale;
        bool applyScamin;
        ScaleRange serves;
    } cases[] = {
        {30000, true, {22000, 45000}}, {30000, false, {22000, UINT32_MAX}}, {45000, true, {22000, 45000}},
        {20000, true, {12000, 22000}}, {20000, false, {0, 22000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + (c.applyScamin ? " SCAMIN applied" : " every object"));
        TGeoProjectionInit init;
        init.scale = c.scale;
        init.centreLon = deg2nrm(harbour::kWestLon + 0.06);
        init.centreLat = deg2nrm((harbour::kSouthLat + harbour::kNorthLat) / 2);
        init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
        const SceneGeometry scene(init, 0.0, CentredDeviceTransform(900, 700), QRectF(0, 0, 900, 700));
        PortrayalSettings settings;
        settings.applyScamin = c.applyScamin;
        const ScaleRange range = FeaturePortrayer(scene, settings).ScalesAlike(*prepared);
        EXPECT_EQ(range.low, c.serves.low);
        EXPECT_EQ(range.high, c.serves.high);
        EXPECT_TRUE(range.Holds(c.scale));
    }
}

// Where a cell shown smaller than its scale draws its exact geometry (a
// berthing cell just beyond its scale), the scene's own pixels decide which
// lines and areas lie within one: its items serve only the stretches that
// keep each on its side of a pixel. Within a simplified band they all do.
TEST(StretchedItems, ItemsOfTheExactGeometryServeTheStretchesThatKeepTheSubPixelOnesSo) {
    CellData cell = harbour::BuildHarbourCell();
    cell.info.compilationScale = 500;
    const auto land = std::find_if(cell.features.begin(), cell.features.end(),
                                   [](const Feature& f) { return f.classCode == objclass::LNDARE; });
    ASSERT_NE(land, cell.features.end());
    // An islet of about 13 cm: half a pixel at 1:1 000.
    Feature islet = *land;
    islet.guid.Data1 ^= 0x5A5A5A5A;
    const double lon = harbour::kWestLon + 0.05, lat = (harbour::kSouthLat + harbour::kNorthLat) / 2;
    const double east = 2.25e-6, north = 1.15e-6;
    islet.points = {{deg2nrm(lon), deg2nrm(lat)},
                    {deg2nrm(lon + east), deg2nrm(lat)},
                    {deg2nrm(lon + east), deg2nrm(lat + north)},
                    {deg2nrm(lon), deg2nrm(lat + north)},
                    {deg2nrm(lon), deg2nrm(lat)}};
    islet.partSizes = {5};
    islet.ringFlags = {1};
    islet.bounds = {deg2nrm(lon), deg2nrm(lat), deg2nrm(lon + east), deg2nrm(lat + north)};
    cell.features.push_back(islet);
    const auto prepared = std::make_shared<const PreparedCell>(cell);
    struct Case {
        uint32_t scale;
        bool join;
        double stretch;
        bool serves;
    } cases[] = {
        {1000, true, 1.0, true},  {1000, true, 1.5, true},   {1000, true, 2.5, false},
        {1000, false, 2.5, true}, {400000, true, 2.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + (c.join ? " joined" : "") + " x" + std::to_string(c.stretch));
        TGeoProjectionInit init;
        init.scale = c.scale;
        init.centreLon = deg2nrm(lon);
        init.centreLat = deg2nrm(lat);
        init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
        const SceneGeometry scene(init, 0.0, CentredDeviceTransform(900, 700), QRectF(0, 0, 900, 700));
        ASSERT_EQ(PreparedCell::BandOf(scene.pixelsPerRadian()) < 0, c.scale == 1000);
        PortrayalSettings settings;
        settings.joinSmall = c.join;
        EXPECT_EQ(FeaturePortrayer(scene, settings).StretchesAlike(*prepared).Holds(c.stretch), c.serves);
    }
}

// At an overview the cells come in their small forms. With every object
// shown ("scale min" off) they keep what SCAMIN hides there: the buoys
// hidden beyond 1:25 000 show at 1:400 000 and go with SCAMIN on, through
// both modes and back, whichever form was kept before.
TEST(OverviewForms, EveryObjectShownKeepsWhatScaminHides) {
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    const int buoys = HarbourWithBuoysScamin(dir, 25000, &db);
    ASSERT_GT(buoys, 0);
    PortrayedCells::Shared().Clear();
    testing::PassSettings settings;
    settings.readCells = false;
    const GeoPoint centre{deg2nrm(harbour::kWestLon + 0.06), deg2nrm((harbour::kSouthLat + harbour::kNorthLat) / 2)};
    auto buoysDrawn = [&](bool applyScamin) {
        settings.applyScamin = applyScamin;
        const testing::Pass pass = testing::DrawDatabase(db.Get(), centre, 400000, settings);
        std::set<GUID> drawn;
        pass.items().ForEachObject([&drawn](uint32_t, const DrawnObject& o) {
            if (o.classCode == objclass::BOYLAT) drawn.insert(o.object);
        });
        return static_cast<int>(drawn.size());
    };
    for (const bool applyScamin : {false, true, false, true}) {
        SCOPED_TRACE(applyScamin ? "SCAMIN applied" : "every object");
        EXPECT_EQ(buoysDrawn(applyScamin), applyScamin ? 0 : buoys);
    }
    PortrayedCells::Shared().Clear();
    SetChartArea("");
}

// Cells a pass reads again are read and portrayed beside it on the paint
// workers, each into a list of its own that its turn takes in: cells partly
// on the scene and larger than it (cut to it, their area symbols placed in
// what shows) give the items and picture of cells read whole before the
// pass and portrayed in turn.
TEST_F(KeptItems, CellsPortrayedOnTheWorkersGiveTheItemsOfCellsPortrayedInTurn) {
    constexpr uint32_t kNear = 24000;
    // The first pass reads each cell for its outline and portrays it then;
    // the next one, panned, reads them again ahead of their turns.
    testing::DrawDatabase(db_.Get(), middle_, kNear, settings_);
    const GeoPoint panned{middle_.lon + deg2nrm(0.0123), middle_.lat};
    const testing::Pass streamed = testing::DrawDatabase(db_.Get(), panned, kNear, settings_);
    EXPECT_EQ(PortrayedCells::Shared().Stats().cells, 0u);  // cut cells are not kept
    testing::PassSettings inTurn = settings_;
    inTurn.readCells = true;
    const testing::Pass loaded = testing::DrawDatabase(db_.Get(), panned, kNear, inTurn);
    ASSERT_GT(streamed.items().items().size(), 50u);
    ASSERT_EQ(streamed.items().dataSets().size(), 2u);
    EXPECT_EQ(testing::FirstDifference(streamed.items(), loaded.items(), kPacked), "");
    EXPECT_EQ(PixelsApart(streamed.image, loaded.image), 0);
}

// The cells at an overview's edge, partly on the scene but no larger than
// it, are portrayed whole on a scene grown to take them in: the picture is
// that of cells cut to the scene, and their items are kept and serve a pan
// along the edge.
TEST_F(KeptItems, CellsAtTheEdgeArePortrayedWholeAndTheirKeptItemsServeAPan) {
    constexpr uint32_t kEdge = 30000;
    testing::PassSettings inTurn = settings_;
    inTurn.readCells = true;
    testing::DrawDatabase(db_.Get(), middle_, kEdge, settings_);
    const GeoPoint panned{middle_.lon + deg2nrm(0.0123), middle_.lat};
    const testing::Pass whole = testing::DrawDatabase(db_.Get(), panned, kEdge, settings_);
    ASSERT_EQ(whole.items().dataSets().size(), 2u);
    EXPECT_EQ(PortrayedCells::Shared().Stats().cells, 2u);
    const testing::Pass cut = testing::DrawDatabase(db_.Get(), panned, kEdge, inTurn);
    EXPECT_GT(whole.items().items().size(), cut.items().items().size());  // what lies off the scene too
    EXPECT_EQ(PixelsApart(whole.image, cut.image), 0);

    const uint64_t hits = PortrayedCells::Shared().Stats().hits;
    const GeoPoint further{panned.lon + deg2nrm(0.0047), panned.lat};
    const testing::Pass kept = testing::DrawDatabase(db_.Get(), further, kEdge, settings_);
    EXPECT_EQ(PortrayedCells::Shared().Stats().hits, hits + 2);
    const testing::Pass fresh = testing::DrawDatabase(db_.Get(), further, kEdge, inTurn);
    EXPECT_EQ(PixelsApart(kept.image, fresh.image), 0);

    // A zoom step within the band stretches them, their marks where a
    // fresh portrayal puts them.
    constexpr uint32_t kZoomed = 27000;
    auto bandAt = [&](uint32_t scale) { return BandAt(fresh, scale); };
    ASSERT_EQ(bandAt(kZoomed), bandAt(kEdge));
    const uint64_t stretched = PortrayedCells::Shared().Stats().stretched;
    const testing::Pass zoomed = testing::DrawDatabase(db_.Get(), further, kZoomed, settings_);
    ASSERT_EQ(zoomed.items().dataSets().size(), 2u);
    EXPECT_EQ(PortrayedCells::Shared().Stats().stretched, stretched + 2);
    PortrayedCells::Shared().Clear();
    const testing::Pass freshZoomed = testing::DrawDatabase(db_.Get(), further, kZoomed, settings_);
    EXPECT_EQ(testing::FirstDifference(zoomed.items(), freshZoomed.items(), kPacked), "");
    EXPECT_EQ(PixelsApart(zoomed.image, freshZoomed.image), 0);
}

// A first pass over more cells never drawn than there are threads reads
// them for their outlines on the paint workers: whole, partly on the scene
// or off it, they give the items and picture of cells read before the pass
// and portrayed in turn. At a new scale the pass reads them again in
// batches, the next on the workers while it takes in the one before, with
// the same result.
TEST_F(KeptItems, ManyCellsNeverDrawnReadOnTheWorkersGiveTheItemsOfCellsPortrayedInTurn) {
    int made = 0;
    // More than one batch of cells read ahead on a machine of eight cores.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 8; ++column) {
            if (row == 0 && column < 2) continue;  // the fixture's two
            ASSERT_EQ(import_->ImportCellData(
                          MovedHarbour("NO5HR" + std::to_string(10 + made++), 0.13 * column, 0.07 * row), nullptr),
                      S_OK);
        }
    const GeoPoint centre{deg2nrm(harbour::kWestLon + 0.13 * 3.5), deg2nrm(harbour::kSouthLat + 0.16)};
    testing::PassSettings inTurn = settings_;
    inTurn.readCells = true;
    for (const uint32_t scale : {150000u, 170000u}) {
        SCOPED_TRACE(scale);
        const testing::Pass streamed = testing::DrawDatabase(db_.Get(), centre, scale, settings_);
        const testing::Pass loaded = testing::DrawDatabase(db_.Get(), centre, scale, inTurn);
        ASSERT_GE(streamed.items().dataSets().size(), 34u);
        EXPECT_EQ(testing::FirstDifference(streamed.items(), loaded.items(), kPacked), "");
        EXPECT_EQ(PixelsApart(streamed.image, loaded.image), 0);
    }
}

// How many pixels two pictures show visibly otherwise (a colour channel
// apart by more than 48).
int PixelsVisiblyApart(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                   std::abs(qBlue(p) - qBlue(q))}) > 48;
        }
    return differing;
}

// A view that pans keeps its chart layer though its cells change: where a
// cell went (here: updated, its symbols taken out) or came, the layer is
// painted anew, and the picture is a fresh pass's; a pan over the same
// cells paints only the strip that came into view.
TEST_F(KeptItems, APanKeepsTheChartLayerAndPaintsAnewWhereACellChanged) {
    ComPtr<IGeoDraw> draw;
    auto painted = [](const ComPtr<IGeoDraw>& of) {
        ComPtr<IGeoProperties> props;
        Variant v;
        int32_t n = -1;
        if (SUCCEEDED(of.As(&props)) && SUCCEEDED(props->GetProperty(kPaintedItemsProperty, &v))) v.ToInt32(&n);
        return n;
    };
    const testing::Pass first = Draw(middle_, &draw);
    ASSERT_GT(painted(draw), 20);
    GeoPoint centre = middle_;
    auto panEast = [&](double pixels) {
        MercatorProjection projection;
        TGeoProjectionInit init = first.init;
        init.centreLon = centre.lon;
        init.centreLat = centre.lat;
        projection.setInit(init);
        centre = projection.planeToGeo({pixels, 0.0});
    };
    CellData updated = MovedHarbour("NO5HARB2", 0.13);
    const size_t features = updated.features.size();
    std::erase_if(updated.features, [](const Feature& f) { return f.kind == GeometryKind::Point; });
    ASSERT_LT(updated.features.size(), features);
    for (const char* step : {"the same cells", "a cell updated", "the same cells again"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "a cell updated") {
            ASSERT_EQ(import_->ImportCellData(updated, nullptr), S_OK);
        }
        panEast(16.0);
        const testing::Pass moved = Draw(centre, &draw);
        ComPtr<IGeoDraw> own;
        const testing::Pass fresh = Draw(centre, &own);
        EXPECT_LT(painted(draw), painted(own)) << "the layer was painted whole";
        EXPECT_LT(PixelsVisiblyApart(moved.image, fresh.image), 20);
    }
}

// The night colours and back, as the mariner's switch does: no cell is
// portrayed again (the kept items serve every scheme), a switch back takes
// the chart layer of the scheme shown before and paints none of it, and
// each picture is that of a fresh portrayal in its colours.
TEST_F(KeptItems, AColourSwitchTakesTheKeptItemsAndTheLayerOfTheSchemeShownBefore) {
    ComPtr<IGeoDraw> draw;
    auto painted = [](const ComPtr<IGeoDraw>& of) {
        ComPtr<IGeoProperties> props;
        Variant v;
        int32_t n = -1;
        if (SUCCEEDED(of.As(&props)) && SUCCEEDED(props->GetProperty(kPaintedItemsProperty, &v))) v.ToInt32(&n);
        return n;
    };
    const testing::Pass firstDay = Draw(middle_, &draw);
    ASSERT_GT(painted(draw), 20);
    testing::PassSettings night = settings_;
    night.scheme = 4;
    QImage nightImage;
    for (const bool atNight : {true, false, true, false}) {
        SCOPED_TRACE(atNight ? "night" : "day");
        const testing::PassSettings& colours = atNight ? night : settings_;
        const uint64_t misses = PortrayedCells::Shared().Stats().misses;
        const testing::Pass switched = testing::DrawDatabase(db_.Get(), middle_, kScale, colours, &draw);
        EXPECT_EQ(PortrayedCells::Shared().Stats().misses, misses);
        if (nightImage.isNull())
            EXPECT_GT(painted(draw), 20);  // the first switch
        else
            EXPECT_EQ(painted(draw), 0);
        if (atNight) nightImage = switched.image;
        PortrayedCells::Shared().Clear();
        ComPtr<IGeoDraw> own;
        const testing::Pass fresh = testing::DrawDatabase(db_.Get(), middle_, kScale, colours, &own);
        EXPECT_EQ(PixelsApart(switched.image, fresh.image), 0);
    }
    EXPECT_GT(PixelsApart(firstDay.image, nightImage), 10000);
}

// A query that counts the cells a drawing reads from it.
class CountingQuery final : public ObjectBase<CountingQuery, IGeoDatabaseQuery, IDrawingCells> {
public:
    explicit CountingQuery(ComPtr<IGeoDatabaseQuery> query) : query_(std::move(query)) { query_.As(&cells_); }
    std::atomic<int> reads{0};  // a drawing reads cells on several threads

    HRESULT GetDatabase(IGeoDatabase** out) override { return query_->GetDatabase(out); }
    HRESULT SetArea(const GeoCover& a, uint32_t q, uint32_t b, int32_t o) override {
        return query_->SetArea(a, q, b, o);
    }
    HRESULT GetArea(GeoCover* area) override { return query_->GetArea(area); }
    HRESULT SetDataSets(const std::vector<GUID>& ids) override { return query_->SetDataSets(ids); }
    HRESULT SetFilter(IGeoDatabaseQueryFilter* filter) override { return query_->SetFilter(filter); }
    HRESULT ResetSelection(int32_t flags, int32_t reserved) override { return query_->ResetSelection(flags, reserved); }
    HRESULT Execute() override { return query_->Execute(); }
    HRESULT Close() override { return query_->Close(); }
    HRESULT GetObjects(IGeoObjectIterator** out) override { return query_->GetObjects(out); }
    HRESULT GetObjectCount(uint32_t* count) override { return query_->GetObjectCount(count); }
    HRESULT SetClasses(const std::vector<uint16_t>& codes) override { return query_->SetClasses(codes); }
    HRESULT GetDataSetIterator(IGeoDataSetIterator** out) override { return query_->GetDataSetIterator(out); }
    HRESULT SetAreaBands(const GeoCover& a, int32_t band, int32_t lo, int32_t hi) override {
        return query_->SetAreaBands(a, band, lo, hi);
    }
    HRESULT GetSelectedCells(std::vector<CellDataPtr>* out) override { return query_->GetSelectedCells(out); }
    HRESULT GetKeptFeatures(std::vector<std::pair<uint32_t, uint32_t>>* out) override {
        return query_->GetKeptFeatures(out);
    }
    HRESULT GetCellsForDrawing(uint32_t scale, std::vector<CellDataPtr>* out) override {
        return query_->GetCellsForDrawing(scale, out);
    }
    HRESULT GetDrawingCellCount(uint32_t* count) override { return cells_->GetDrawingCellCount(count); }
    HRESULT GetDrawingCell(uint32_t index, uint32_t scale, bool everyFeature, uint64_t* stamp,
                           CellDataPtr* cell) override {
        if (cell) ++reads;
        return cells_->GetDrawingCell(index, scale, everyFeature, stamp, cell);
    }
    HRESULT KeepDrawingCell(uint32_t index, uint32_t scale, bool everyFeature) override {
        return cells_->KeepDrawingCell(index, scale, everyFeature);
    }
    HRESULT GetDrawingCellReader(uint32_t index, DrawingCellReader* reader) override {
        return cells_->GetDrawingCellReader(index, reader);
    }

private:
    ComPtr<IGeoDatabaseQuery> query_;
    ComPtr<IDrawingCells> cells_;
};

// The first pass over new cells reads each once (its outline and its items
// from one read); the next pass over them, panned, reads none.
TEST_F(KeptItems, ANewCellIsReadOnceAndACellDrawnBeforeNotAtAll) {
    ComPtr<CountingQuery> counting;
    settings_.drawnQuery = [&](ComPtr<IGeoDatabaseQuery> query) {
        counting = CountingQuery::Create(std::move(query));
        return ComPtr<IGeoDatabaseQuery>(counting.Get());
    };
    const testing::Pass first = Draw(middle_);
    ASSERT_TRUE(counting);
    EXPECT_EQ(counting->reads.load(), 2);
    EXPECT_GT(first.items().items().size(), 100u);
    Draw(GeoPoint{middle_.lon + deg2nrm(0.01), middle_.lat});
    EXPECT_EQ(counting->reads.load(), 0);
    // Without its kept items a cell drawn before is read again (once).
    PortrayedCells::Shared().Clear();
    Draw(middle_);
    EXPECT_EQ(counting->reads.load(), 2);
}

// Each thing the items depend on, changed alone, gives another key: the
// entry kept for the first is not taken for it.
TEST(PortrayedCellKeys, EachPartOfWhatTheItemsDependOnMakesANewEntry) {
    TGeoProjectionInit init;
    init.centreLon = deg2nrm(10.66);
    init.centreLat = deg2nrm(58.91);
    init.scale = 80000;
    init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
    const QRectF area(0, 0, 1280, 1024);
    // The scene's turn and the painter's magnification (a screen of more
    // device pixels per pixel).
    struct View {
        double rotation = 0.0;
        double zoom = 1.0;
    };
    auto keyOf = [&](const TGeoProjectionInit& in, const View& view, const PortrayalSettings& s,
                     const std::vector<double>& depths, const ViewingGroupSet* groups, uint64_t stamp) {
        const SceneGeometry scene(in, view.rotation,
                                  CentredDeviceTransform(1280, 1024) * QTransform::fromScale(view.zoom, view.zoom),
                                  area);
        FeaturePortrayer portrayer(scene, s);
        portrayer.NoteDepthValues(depths);
        portrayer.SetGroups(groups);
        return portrayer.KeyOfCell(stamp);
    };
    const PortrayalSettings base;
    const std::vector<double> depths{5.0, 31.0, 50.0};
    ViewingGroupSet oneOff;
    oneOff.Switch(false, 26010, ViewingGroupSet::kSingle);
    PortrayedCells cache(size_t{1} << 20);
    const PortrayedCellKey key = keyOf(init, View{}, base, depths, nullptr, 7);
    cache.Keep(key, std::make_shared<PortrayedCell>());
    ASSERT_TRUE(cache.Find(key));
    ASSERT_EQ(keyOf(init, View{}, base, depths, nullptr, 7), key) << "the same things, the same key";

    struct Case {
        const char* part;
        PortrayedCellKey key;
    };
    auto with = [&](auto change) {
        TGeoProjectionInit in = init;
        View view;
        PortrayalSettings s = base;
        std::vector<double> d = depths;
        const ViewingGroupSet* groups = nullptr;
        uint64_t stamp = 7;
        change(in, view, s, d, groups, stamp);
        return keyOf(in, view, s, d, groups, stamp);
    };
    using I = TGeoProjectionInit;
    using S = PortrayalSettings;
    using D = std::vector<double>;
    using G = const ViewingGroupSet*;
    const Case cases[] = {
        {"cell content", with([](I&, View&, S&, D&, G&, uint64_t& st) { st = 8; })},
        {"scale", with([](I& in, View&, S&, D&, G&, uint64_t&) { in.scale = 80001; })},
        {"centre's latitude", with([](I& in, View&, S&, D&, G&, uint64_t&) { in.centreLat += deg2nrm(0.01); })},
        {"band", with([](I& in, View&, S&, D&, G&, uint64_t&) { in.centreLat = deg2nrm(75.0); })},
        {"turn", with([](I&, View& v, S&, D&, G&, uint64_t&) { v.rotation = 30.0; })},
        {"painter's magnification", with([](I&, View& v, S&, D&, G&, uint64_t&) { v.zoom = 2.0; })},
        {"screen's pixels", with([](I& in, View&, S&, D&, G&, uint64_t&) { in.pixelsPerMetreX = 4000; })},
        {"symbol size", with([](I&, View&, S& s, D&, G&, uint64_t&) { s.symbolScale = 2.0; })},
        {"safety contour", with([](I&, View&, S& s, D&, G&, uint64_t&) { s.safetyContour = 31.0; })},
        {"contour shown", with([](I&, View&, S&, D& d, G&, uint64_t&) { d = {5.0, 40.0}; })},
        {"shallow contour", with([](I&, View&, S& s, D&, G&, uint64_t&) { s.shallowContour = 3.0; })},
        {"deep contour", with([](I&, View&, S& s, D&, G&, uint64_t&) { s.deepContour = 40.0; })},
        {"safety depth", with([](I&, View&, S& s, D&, G&, uint64_t&) { s.safetyDepth = 12.0; })},
        {"four shades", with([](I&, View&, S& s, D&, G&, uint64_t&) { s.fourShades = true; })},
        {"shallow pattern", with([](I&, View&, S& s, D&, G&, uint64_t&) { s.shallowPattern = true; })},
        {"SCAMIN", with([](I&, View&, S& s, D&, G&, uint64_t&) { s.applyScamin = false; })},
        {"review", with([](I&, View&, S& s, D&, G&, uint64_t&) { s.reviewLater = true; })},
        {"category", with([](I&, View&, S& s, D&, G&, uint64_t&) { s.maxCategory = DisplayCategory::Standard; })},
        {"texts", with([](I&, View&, S& s, D&, G&, uint64_t&) { s.textFlags = 0x10; })},
        {"viewing groups", with([&](I&, View&, S&, D&, G& g, uint64_t&) { g = &oneOff; })},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.key == key) << c.part;
        EXPECT_FALSE(cache.Find(c.key)) << c.part;
    }
}

namespace {

std::shared_ptr<PortrayedCell> CellOfSymbols(int symbols) {
    auto cell = std::make_shared<PortrayedCell>();
    for (int i = 0; i < symbols; ++i) {
        DisplayItem item;
        item.kind = ItemKind::Symbol;
        item.object = cell->items.AddObject({});
        cell->items.Add(item);
    }
    return cell;
}

// What one cell of 100 symbols takes of the room.
size_t OneCellBytes() {
    auto c = CellOfSymbols(100);
    c->items.ShrinkToFit();
    return sizeof(PortrayedCell) + c->items.Bytes();
}

PortrayedCellKey KeyOf(uint64_t stamp) {
    PortrayedCellKey k;
    k.stamp = stamp;
    return k;
}

}  // namespace

// Over its budget the cache lets the least recently used of the passes
// before the last go first; what the pass under way or the last one found
// or kept stays.
TEST(PortrayedCellKeys, TheRoomIsBoundedAndTheLeastRecentlyUsedGoFirst) {
    const auto cellOf = CellOfSymbols;
    const auto key = KeyOf;
    const size_t one = OneCellBytes();
    PortrayedCells cache(one * 2 + one / 2);
    cache.BeginPass();
    cache.Keep(key(1), cellOf(100));
    cache.Keep(key(2), cellOf(100));
    cache.BeginPass();
    cache.Keep(key(3), cellOf(100));  // no room: 1 and 2 served the last pass
    EXPECT_FALSE(cache.Find(key(3)));
    cache.BeginPass();
    ASSERT_TRUE(cache.Find(key(1)));  // 2 is now the least recently used
    cache.Keep(key(3), cellOf(100));
    EXPECT_TRUE(cache.Find(key(1)));
    EXPECT_FALSE(cache.Find(key(2)));
    EXPECT_TRUE(cache.Find(key(3)));
    EXPECT_LE(cache.Stats().bytes, one * 2 + one / 2);

    // A pass over more cells than there is room for keeps its first ones
    // for the next pass, whose later cells then find no room.
    cache.BeginPass();
    cache.BeginPass();
    cache.Keep(key(5), cellOf(100));
    cache.Keep(key(6), cellOf(100));
    cache.Keep(key(7), cellOf(100));
    for (int pass = 0; pass < 3; ++pass) {
        cache.BeginPass();
        std::vector<bool> found;
        for (uint64_t k : {5, 6, 7}) {
            found.push_back(cache.Find(key(k)) != nullptr);
            if (!found.back()) cache.Keep(key(k), cellOf(100));
        }
        EXPECT_EQ(found, (std::vector<bool>{true, true, false})) << "pass " << pass;
    }

    // What a pass was told is held stays for its turn, however many cells
    // the pass keeps before it.
    cache.BeginPass();
    cache.BeginPass();
    ASSERT_TRUE(cache.Held(key(5)));
    cache.Keep(key(8), cellOf(100));
    cache.Keep(key(9), cellOf(100));
    EXPECT_TRUE(cache.Find(key(5)));
    cache.Keep(key(4), cellOf(1000));  // larger than the whole room: not kept, nothing let go
    EXPECT_FALSE(cache.Find(key(4)));
    EXPECT_EQ(cache.Stats().cells, 2u);
    cache.Keep(key(0), cellOf(1));  // no stamp: nothing known to tell it by
    EXPECT_EQ(cache.Stats().cells, 2u);
}

// A look at a harbour for a while and back: the overview's cells stay kept
// beside the harbour's for the passes recalled, in no more room than the
// overview itself had, and go once that look lies far enough back.
TEST(PortrayedCellKeys, AnOverviewStaysKeptThroughAHarbourLookAndGoesLongAfter) {
    const size_t one = OneCellBytes();
    PortrayedCells cache(one, one * 1000);
    cache.BeginPass();
    for (uint64_t k = 1; k <= 20; ++k) cache.Keep(KeyOf(k), CellOfSymbols(100));
    const size_t overviewRoom = cache.Stats().budget;
    auto harbourPasses = [&](int passes) {
        for (int p = 0; p < passes; ++p) {
            cache.BeginPass();
            for (uint64_t k = 101; k <= 102; ++k)
                if (!cache.Find(KeyOf(k))) cache.Keep(KeyOf(k), CellOfSymbols(100));
            EXPECT_LE(cache.Stats().budget, overviewRoom);
        }
    };
    harbourPasses(30);  // far more passes than the last needs the room doubles
    cache.BeginPass();
    for (uint64_t k = 1; k <= 20; ++k) EXPECT_TRUE(cache.Find(KeyOf(k))) << "overview cell " << k;
    harbourPasses(PortrayedCells::kPassesRecalled + 1);
    EXPECT_LE(cache.Stats().budget, one * 5) << "twice the harbour's need";
    EXPECT_LE(cache.Stats().cells, 4u);
}

// The view's small forms packed (none fits its room) while it lives.
struct FormsPacked {
    FormsPacked() {
        SmallFormRoom::Shared().SetBounds(0, 1);
        SmallFormRoom::Shared().Note(2);
    }
    ~FormsPacked() { SmallFormRoom::Shared().SetBounds(SmallFormRoom::kFloor, SmallFormRoom::kCeiling); }
};

// The key of cell 7's items kept at 1:`scale`, 1 000 pixels per unit, band 12.
PortrayedCellKey KeptAt(uint32_t scale) {
    PortrayedCellKey kept = KeyOf(7);
    kept.scale = scale;
    kept.pixelsPerUnitX = kept.pixelsPerUnitY = 1000.0;
    kept.band = 12;
    return kept;
}

// Symbols kept for `kept` that serve half and twice its scale stretched.
std::shared_ptr<PortrayedCell> StretchingAround(const PortrayedCellKey& kept) {
    auto items = CellOfSymbols(100);
    items->stretches = true;
    items->scales = {kept.scale / 2, kept.scale * 2};
    return items;
}

// Items whose prepared form is gone serve another scale of their band only
// while the database keeps the cell's small form made (the caller kept it
// for the pass) or the view's small forms are packed: otherwise the cell
// would be read anew at the next band, and a view whose forms fit portrays
// it again and keeps its form for that. Another band stands in only where
// the cell's compilation scale is known (below). The items a pass holds
// are those it finds at its turn.
TEST(PortrayedCellKeys, ItemsWhoseFormIsGoneServeStretchedWhileTheSmallFormIsKeptOrTheFormsArePacked) {
    const PortrayedCellKey kept = KeptAt(100000);
    PortrayedCellKey asked = kept;
    asked.scale = 90000;
    asked.pixelsPerUnitX = asked.pixelsPerUnitY = 1111.0;
    struct Case {
        bool smallFormKept, packed, serves;
        const char* what;
    };
    for (const Case& c : {Case{false, false, false, "the forms fit, the small form gone: read anew"},
                          Case{true, false, true, "its small form kept made"},
                          Case{false, true, true, "the forms packed"}, Case{true, true, true, "both"}}) {
        SCOPED_TRACE(c.what);
        std::optional<FormsPacked> packed;
        if (c.packed) packed.emplace();
        ASSERT_EQ(SmallFormRoom::Shared().Packing(), c.packed);
        PortrayedCells cache(OneCellBytes() * 4);
        auto cell = StretchingAround(kept);
        cell->band = kept.band;
        cache.BeginPass();
        cache.Keep(kept, cell);
        cache.BeginPass();
        EXPECT_EQ(cache.Held(asked, true, c.smallFormKept) != nullptr, c.serves);
        EXPECT_EQ(cache.Find(asked, true, c.smallFormKept) != nullptr, c.serves);
        EXPECT_EQ(cache.Stats().stretched, c.serves ? 1u : 0u);
        EXPECT_EQ(cache.Stats().formGone, c.serves ? 0u : 1u) << "the miss is told by its cause";
        EXPECT_EQ(cache.Find(kept, true, false), cell) << "its own scale needs no form";
        PortrayedCellKey otherBand = asked;
        otherBand.band = kept.band - 1;
        EXPECT_FALSE(cache.Find(otherBand, true, c.smallFormKept)) << "another band, the cell's scale not known";
    }
}

// An overview whose forms are kept packed, left for more passes at a
// harbour than the rooms recall and come back to: the pass that draws it
// from its packed forms is told by what they come to made, so the view is
// one whose forms pass the made ceiling again. Its packed forms fit their
// room, and a cell whose prepared and small forms both went draws from its
// items stretched. Told by the packed bytes alone, the return was judged a
// view whose forms fit: those items refused and the cell portrayed anew.
TEST(PortrayedCellKeys, AReturnToAViewOfPackedFormsStretchesTheItemsOfCellsWhoseFormsWent) {
    struct Bounds {
        ~Bounds() { SmallFormRoom::Shared().SetBounds(SmallFormRoom::kFloor, SmallFormRoom::kCeiling); }
    } restore;
    SmallFormRoom& forms = SmallFormRoom::Shared();
    constexpr uint64_t kMade = 1000, kPacked = 200, kStored = 300;  // of each overview cell's form
    constexpr int kCells = 10;
    forms.SetBounds(kMade, 100 * kMade, 4 * kMade);
    auto overview = [&] {
        forms.BeginPass();
        for (int c = 0; c < kCells; ++c) forms.Note(kPacked, true, kStored, kMade);
    };
    // The first drawing made the view's forms, then packed them.
    forms.BeginPass();
    for (int c = 0; c < kCells; ++c) forms.Note(kMade, false, kStored);
    ASSERT_TRUE(forms.Packing());
    overview();
    ASSERT_TRUE(forms.Packing());

    const PortrayedCellKey kept = KeptAt(100000);
    PortrayedCellKey asked = kept;
    asked.scale = 90000;
    asked.pixelsPerUnitX = asked.pixelsPerUnitY = 1111.0;
    PortrayedCells cache(OneCellBytes() * 4);
    auto cell = StretchingAround(kept);
    cache.BeginPass();
    cache.Keep(kept, cell);
    for (size_t p = 0; p <= RoomForNeed::kPassesRemembered; ++p) {
        forms.BeginPass();
        forms.Note(kMade, false, kStored);  // a harbour cell's form
    }
    ASSERT_FALSE(forms.Packing()) << "the harbour's forms fit";
    EXPECT_FALSE(cache.Find(asked, true, false)) << "a view whose forms fit portrays the cell anew";

    overview();
    EXPECT_TRUE(forms.Packing());
    EXPECT_TRUE(forms.Fits(kPacked, true)) << "the view's packed forms fit their room";
    const PortrayedCells::Statistics before = cache.Stats();
    EXPECT_EQ(cache.Find(asked, true, false), cell);
    EXPECT_EQ(cache.Stats().stretched, before.stretched + 1);
    EXPECT_EQ(cache.Stats().formGone, before.formGone);
}

// Without its form, a cell's items of the band next to the one asked for
// stand in for it while it is portrayed beside the passes, asked for once;
// once that is done they stand in no more, until the cell's own band has
// served a pass.
TEST(PortrayedCellKeys, ItemsWhoseFormIsGoneStandInForAnotherBandWhileTheCellIsPortrayedBeside) {
    const FormsPacked packed;
    ASSERT_TRUE(SmallFormRoom::Shared().Packing());
    PortrayedCells cache(OneCellBytes() * 8);
    const PortrayedCellKey kept = KeptAt(1000000);
    auto items = StretchingAround(kept);
    items->compilationScale = 12000;  // far beyond it: drawn from its small form
    cache.BeginPass();
    cache.Keep(kept, items);
    PortrayedCellKey asked = kept;
    asked.scale = 900000;
    asked.pixelsPerUnitX = asked.pixelsPerUnitY = 1111.0;
    asked.band = kept.band - 1;

    EXPECT_EQ(cache.Find(asked, true), items) << "stands in before it is asked for";
    EXPECT_TRUE(cache.AskPortrayedBeside(asked));
    EXPECT_FALSE(cache.AskPortrayedBeside(asked)) << "asked for once";
    EXPECT_TRUE(cache.PortrayedBesideWanted(asked));
    EXPECT_EQ(cache.Find(asked, true), items) << "stands in while it is portrayed";
    EXPECT_FALSE(cache.PortrayedBeside(asked, nullptr)) << "it could not be";
    EXPECT_FALSE(cache.PortrayedBesideWanted(asked));
    EXPECT_FALSE(cache.Find(asked, true)) << "done: portrayed at its turn instead";
    EXPECT_FALSE(cache.AskPortrayedBeside(asked));

    // Its own band served once, another stands in again; what is portrayed
    // beside is kept for the key.
    auto own = CellOfSymbols(100);
    cache.Keep(asked, own);
    EXPECT_EQ(cache.Find(asked, true), own);
    EXPECT_TRUE(cache.AskPortrayedBeside(asked)) << "its own band served";
    auto portrayed = CellOfSymbols(100);
    EXPECT_TRUE(cache.PortrayedBeside(asked, portrayed));
    EXPECT_EQ(cache.Find(asked), portrayed);

    // A cell drawn whole at the scale asked for (no small form) has no band standing in.
    cache.Clear();
    items->compilationScale = 500000;
    cache.Keep(kept, items);
    EXPECT_FALSE(cache.Find(asked, true));
}

// A step into a band its cells have not drawn: the pass draws every cell
// from the items of the band beside it (which fill the room the view
// needed so far) and the cells are portrayed beside the passes for the
// step's own band, larger at the larger scale. Those are what the next pass
// (the final picture) draws: each is kept, none portrayed again at its turn.
TEST(PortrayedCellKeys, CellsPortrayedBesideForAStandInStepAreAllKeptForTheFinalPicture) {
    const FormsPacked packed;
    const size_t one = OneCellBytes();
    constexpr int kCells = 20;
    PortrayedCells cache(one, one * 200);
    auto keyOf = [](uint64_t stamp, uint32_t scale, double pixels, int32_t band) {
        PortrayedCellKey k = KeyOf(stamp);
        k.scale = scale;
        k.pixelsPerUnitX = k.pixelsPerUnitY = pixels;
        k.band = band;
        return k;
    };
    // The view drawn at 1:1 000 000 (band 12), twice.
    for (int pass = 0; pass < 2; ++pass) {
        cache.BeginPass();
        for (uint64_t c = 1; c <= kCells; ++c) {
            const PortrayedCellKey kept = keyOf(c, 1000000, 1000.0, 12);
            if (cache.Find(kept)) continue;
            auto items = StretchingAround(kept);
            items->compilationScale = 12000;
            cache.Keep(kept, items);
        }
    }
    // The step to 1:800 000 (band 11): stand-ins, each cell asked for beside.
    cache.BeginPass();
    for (uint64_t c = 1; c <= kCells; ++c) {
        const PortrayedCellKey asked = keyOf(c, 800000, 1250.0, 11);
        ASSERT_TRUE(cache.Find(asked, true)) << "cell " << c << " stands in";
        ASSERT_TRUE(cache.AskPortrayedBeside(asked));
    }
    const uint64_t refused = cache.Stats().refused;
    for (uint64_t c = 1; c <= kCells; ++c)
        EXPECT_TRUE(cache.PortrayedBeside(keyOf(c, 800000, 1250.0, 11), CellOfSymbols(150))) << "cell " << c;
    EXPECT_EQ(cache.Stats().refused, refused);
    // The final picture finds every cell's own items.
    cache.BeginPass();
    for (uint64_t c = 1; c <= kCells; ++c) {
        const auto own = cache.Find(keyOf(c, 800000, 1250.0, 11));
        ASSERT_TRUE(own) << "cell " << c;
        EXPECT_EQ(own->band, 11);
    }
}

// A form found living may be one whose cell went (the prepared cells let
// it go at their next call): whether another band stands in is told by the
// items' own note of the cell's scale, never read through the form.
TEST(PortrayedCellKeys, AnotherBandStandsInByTheItemsNoteOfTheCellsScaleNotThroughItsForm) {
    PortrayedCells cache(OneCellBytes() * 8);
    const PortrayedCellKey kept = KeptAt(1000000);
    auto items = StretchingAround(kept);
    items->compilationScale = 12000;
    auto cell = std::make_shared<CellData>(harbour::BuildHarbourCell());
    cell->info.compilationScale = 0;  // what a read through the form would find
    std::shared_ptr<const PreparedCell> form = PreparedCell::Of(cell);
    ASSERT_TRUE(form);
    items->form = form;
    cache.BeginPass();
    cache.Keep(kept, items);
    form.reset();
    cell.reset();  // its form lives on in the prepared cells until their next call
    ASSERT_FALSE(items->form.expired());
    PortrayedCellKey asked = kept;
    asked.scale = 900000;
    asked.pixelsPerUnitX = asked.pixelsPerUnitY = 1111.0;
    asked.band = kept.band - 1;
    EXPECT_EQ(cache.Find(asked, true), items);
}

// A view that changes back and forth between two sets of cells (two scales,
// a pan and back) takes from the kept items what the room holds, however
// much more the sets come to: no cliff from all to nothing. The room grows
// to twice what a pass needs, up to its ceiling, and falls back to its floor
// once the view needs less (after the passes it recalls).
TEST(PortrayedCellKeys, TwoViewsTakeWhatTheRoomHoldsAndTheRoomFollowsTheView) {
    const size_t one = OneCellBytes();
    const auto key = KeyOf;
    // A pass over a view of `cells` cells from `first`; how many it found.
    auto pass = [&](PortrayedCells& cache, uint64_t first, int cells) {
        cache.BeginPass();
        int found = 0;
        for (uint64_t k = first; k < first + static_cast<uint64_t>(cells); ++k) {
            if (cache.Find(key(k)))
                ++found;
            else
                cache.Keep(key(k), CellOfSymbols(100));
        }
        return found;
    };
    struct Case {
        size_t floorCells, ceilingCells;
        int foundPerTwoPasses;  // two views of 8 cells each
    };
    for (const Case& c : {Case{10, 10, 10}, Case{4, 10, 10}, Case{4, 20, 16}}) {
        SCOPED_TRACE(::testing::Message() << "floor " << c.floorCells << ", ceiling " << c.ceilingCells);
        PortrayedCells cache(one * c.floorCells + one / 2, one * c.ceilingCells + one / 2);
        pass(cache, 100, 8);
        pass(cache, 200, 8);
        for (int turn = 0; turn < 3; ++turn) EXPECT_EQ(pass(cache, 100, 8) + pass(cache, 200, 8), c.foundPerTwoPasses);
        EXPECT_LE(cache.Stats().bytes, one * c.ceilingCells + one / 2);
        // A view of two cells: the room stays for the last passes' views,
        // then what they kept goes.
        for (size_t p = 0; p < RoomForNeed::kPassesRemembered; ++p) pass(cache, 300, 2);
        EXPECT_GE(cache.Stats().budget, std::min(one * 16, one * c.ceilingCells + one / 2));
        for (size_t p = RoomForNeed::kPassesRemembered; p <= PortrayedCells::kPassesRecalled; ++p) pass(cache, 300, 2);
        EXPECT_EQ(cache.Stats().budget, one * c.floorCells + one / 2);
        EXPECT_LE(cache.Stats().bytes, one * c.floorCells + one / 2);
        EXPECT_EQ(pass(cache, 300, 2), 2);
    }
}

// A view come back after a smaller one let the room fall to its floor
// (an overview after a look at a harbour): the pass holds the cells still
// kept before it portrays the others, and the room grows for what it holds
// at once, so that the cells it portrays beside them are kept, and the
// next pass (the night colours) finds them all. Each cell is counted once
// however often the pass asks for it.
TEST(PortrayedCellKeys, AViewComeBackKeepsWhatItPortraysBesideWhatItHolds) {
    const size_t one = OneCellBytes();
    const auto key = KeyOf;
    // A pass as the drawing's: the cells kept are held first, then each is
    // found or portrayed and kept in turn. How many it found.
    auto pass = [&](PortrayedCells& cache, uint64_t first, int cells) {
        cache.BeginPass();
        for (uint64_t k = first; k < first + static_cast<uint64_t>(cells); ++k) cache.Held(key(k));
        int found = 0;
        for (uint64_t k = first; k < first + static_cast<uint64_t>(cells); ++k) {
            if (cache.Find(key(k)))
                ++found;
            else
                cache.Keep(key(k), CellOfSymbols(100));
        }
        return found;
    };
    PortrayedCells cache(one * 4 + one / 2, one * 20 + one / 2);
    pass(cache, 100, 8);
    EXPECT_EQ(pass(cache, 100, 8), 8);
    for (size_t p = 0; p <= PortrayedCells::kPassesRecalled; ++p) pass(cache, 300, 2);
    ASSERT_EQ(cache.Stats().budget, one * 4 + one / 2);
    const uint64_t refused = cache.Stats().refused;
    EXPECT_EQ(pass(cache, 100, 8), 2);
    EXPECT_EQ(cache.Stats().refused, refused);
    EXPECT_EQ(pass(cache, 100, 8), 8);
    // Held, found and kept again in one pass, a cell is needed once.
    PortrayedCells single(one / 2, one * 20);
    const size_t bytes = [&] {
        single.BeginPass();
        single.Keep(key(1), CellOfSymbols(100));
        return single.Stats().bytes;
    }();
    single.BeginPass();
    ASSERT_TRUE(single.Held(key(1)));
    ASSERT_TRUE(single.Find(key(1)));
    single.Keep(key(1), CellOfSymbols(100));
    EXPECT_EQ(single.Stats().budget, 2 * bytes);
}

// A whole cell's items serve a scene that cuts the cell unless a symbol or
// label of a line or area stands off the scene while its object reaches
// onto the screen: that scene would move it into the part on show.
TEST(AnchoredMarks, AMarkOffTheSceneServesOnlyWhereItsObjectStaysOffTheScreen) {
    const QRectF scene(-10, -10, 820, 620), screen(0, 0, 800, 600);
    struct Case {
        const char* name;
        QRectF area;  // the object's area; null: a point's symbol
        QPointF at;   // where its symbol stands
        QPointF shift;
        bool serves;
        double scale = 1.0;  // stretched about the scene's origin
    } cases[] = {
        {"symbol on the scene", QRectF(-50, 100, 80, 40), QPointF(5, 120), {}, true},
        {"symbol off, area onto the screen", QRectF(-50, 100, 80, 40), QPointF(-15, 120), {}, false},
        {"symbol off, area only into the rim", QRectF(-50, 100, 45, 40), QPointF(-15, 120), {}, true},
        {"symbol off, area off", QRectF(-90, 100, 40, 40), QPointF(-70, 120), {}, true},
        {"a point's symbol off", QRectF(), QPointF(-12, 120), {}, true},
        {"moved onto the scene", QRectF(-50, 100, 80, 40), QPointF(-15, 120), QPointF(20, 0), true},
        {"moved off the scene", QRectF(-20, 100, 80, 40), QPointF(5, 120), QPointF(-30, 0), false},
        {"stretched onto the scene", QRectF(-50, 100, 80, 40), QPointF(-15, 120), {}, true, 0.5},
        {"stretched off the scene", QRectF(-20, 100, 80, 40), QPointF(-5, 120), {}, false, 2.5},
        {"stretched, area only into the rim", QRectF(-50, 100, 45, 40), QPointF(-15, 120), {}, true, 1.01},
        {"stretched, area within the width's room", QRectF(-50, 100, 48, 40), QPointF(-15, 120), {}, false, 1.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortrayedCell cell;
        const uint32_t object = cell.items.AddObject({});
        if (!c.area.isNull()) {
            DisplayItem fill;
            fill.kind = ItemKind::Fill;
            fill.bounds = c.area;
            fill.object = object;
            cell.items.Add(fill);
        }
        DisplayItem symbol;
        symbol.kind = ItemKind::Symbol;
        symbol.at = c.at;
        symbol.bounds = QRectF(c.at - QPointF(4, 4), QSizeF(8, 8));
        symbol.object = object;
        cell.items.Add(symbol);
        NoteAnchoredMarks(cell);
        EXPECT_EQ(ServesScene(cell, PixelStretch{c.scale, c.shift}, scene, screen), c.serves);
    }
}

}  // namespace
}  // namespace chartkernel
