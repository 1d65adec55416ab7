// The prepared geometry of a cell simplified for small scales: two depth
// areas and the coastline along the edge they share stay on one edge (no gap
// opens between them), the points sit on the band's grid, and the wiggles
// smaller than the grid step are gone. Its index answers a box with the
// features that meet it, ascending, whether the box holds the whole cell or
// part of it.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/geodesy/geodesy.h"

namespace chartkernel {
namespace {

Feature Shape(GeometryKind kind, std::vector<GeoPoint> points) {
    Feature f;
    f.kind = kind;
    f.classCode = kind == GeometryKind::Area ? objclass::DEPARE : objclass::COALNE;
    f.partSizes = {static_cast<uint32_t>(points.size())};
    if (kind == GeometryKind::Area) f.ringFlags = {1};
    f.points = std::move(points);
    return f;
}

std::vector<NPoint> PointsOf(const BandGeometry& band, uint32_t feature) {
    const NShape& s = band.shapes[feature];
    std::vector<NPoint> points;
    for (uint32_t k = 0; k < s.count; ++k) points.push_back(band.at(s.first + k));
    return points;
}

bool Same(const NPoint& a, const NPoint& b) { return a.x == b.x && a.y == b.y; }

// Whether `run` lies along `ring` as consecutive points (going round).
bool RunsAlong(const std::vector<NPoint>& ring, std::vector<NPoint> run, bool reversed) {
    if (reversed) std::reverse(run.begin(), run.end());
    for (size_t start = 0; start < ring.size(); ++start) {
        size_t k = 0;
        while (k < run.size() && Same(ring[(start + k) % ring.size()], run[k])) ++k;
        if (k == run.size()) return true;
    }
    return false;
}

// Two depth areas either side of a wiggly edge along 10 E, and the edge as
// a coastline.
CellData NeighbourCell() {
    // The shared edge runs north along 10 E with wiggles of about a metre and
    // a few bumps of a hundred metres; the two areas lie east and west of it.
    std::vector<GeoPoint> edge;
    for (int i = 0; i <= 240; ++i) {
        const double bump = i % 60 == 30 ? 1e-3 : 0.0;
        const double wiggle = (i % 2 ? 1e-5 : -1e-5) * (1 + i % 3);
        edge.push_back({deg2nrm(10.0 + bump + wiggle), deg2nrm(58.0 + i * 1e-4)});
    }
    std::vector<GeoPoint> east(edge), west(edge.rbegin(), edge.rend());
    east.push_back({deg2nrm(10.02), deg2nrm(58.024)});
    east.push_back({deg2nrm(10.02), deg2nrm(58.0)});
    west.push_back({deg2nrm(9.98), deg2nrm(58.0)});
    west.push_back({deg2nrm(9.98), deg2nrm(58.024)});
    CellData cell;
    cell.features = {Shape(GeometryKind::Area, east), Shape(GeometryKind::Area, west), Shape(GeometryKind::Line, edge)};
    return cell;
}

TEST(CellGeometry, SimplifiedNeighboursAndTheirCoastlineKeepOneEdge) {
    const CellData cell = NeighbourCell();
    const PreparedCell prepared(cell);

    // A grid step of 2^-20 radians, about six metres.
    const BandGeometry& band = prepared.GeometryFor(0.5 * std::ldexp(1.0, 20));
    ASSERT_NE(&band, &prepared.Exact());
    ASSERT_EQ(band.grid, std::ldexp(1.0, -20));
    const std::vector<NPoint> eastRing = PointsOf(band, 0), westRing = PointsOf(band, 1), coast = PointsOf(band, 2);
    EXPECT_LT(coast.size(), 30u) << "the wiggles of the 241 points are thinned out";
    EXPECT_GT(coast.size(), 8u) << "the bumps stay";
    EXPECT_TRUE(RunsAlong(eastRing, coast, false)) << "the coastline lies on the east area's edge";
    EXPECT_TRUE(RunsAlong(westRing, coast, true)) << "and on the west area's, the other way round";
    for (size_t i = 0; i < band.points.size(); ++i) {
        const NPoint p = band.at(i);
        EXPECT_EQ(p.x / band.grid, std::round(p.x / band.grid));
        EXPECT_EQ(p.y / band.grid, std::round(p.y / band.grid));
    }

    // At a large scale the exact geometry is drawn.
    EXPECT_EQ(&prepared.GeometryFor(1e9), &prepared.Exact());
}

// A danger or a landmark smaller than the grid step, or thinner, keeps a
// part of a grid step at its first vertex, on the grid, so that its symbol
// is portrayed at an overview; what is drawn as lines and fills alone goes.
TEST(CellGeometry, AnAreaSmallerThanTheGridStepKeepsAStandInWhereItShowsASymbol) {
    const double grid = std::ldexp(1.0, -20);
    const double step = grid * 180.0 / std::numbers::pi;  // near the equator a grid step either way
    // Around a grid point: all its points snap to it.
    const double lon = (std::round(10.0 / step) - 0.1) * step, lat = -0.1 * step;
    auto at = [](double lonDeg, double latDeg) { return GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)}; };
    const std::vector<GeoPoint> tiny = {at(lon, lat), at(lon + 0.2 * step, lat), at(lon + 0.2 * step, lat + 0.2 * step),
                                        at(lon, lat + 0.2 * step)};
    // Twenty steps along the equator and back through a point 0.8 of a step
    // north of its middle: thinned to two points.
    std::vector<GeoPoint> sliver;
    for (int i = 0; i <= 20; ++i) sliver.push_back(at(10.0 + i * step, 0.0));
    sliver.push_back(at(10.0 + 10 * step, 0.8 * step));
    const struct {
        const char* what;
        uint16_t classCode;
        GeometryKind kind;
        const std::vector<GeoPoint>& points;
        uint32_t kept;
    } cases[] = {
        {"a small obstruction", objclass::OBSTRN, GeometryKind::Area, tiny, 3},
        {"a thin obstruction", objclass::OBSTRN, GeometryKind::Area, sliver, 3},
        {"a small landmark", 74, GeometryKind::Area, tiny, 3},  // LNDMRK
        {"a small depth area", objclass::DEPARE, GeometryKind::Area, tiny, 0},
        {"a short coastline", objclass::COALNE, GeometryKind::Line, tiny, 0},
    };
    for (const auto& c : cases) {
        Feature f = Shape(c.kind, c.points);
        f.classCode = c.classCode;
        // Beside features whose thinning makes the band worth its room.
        CellData cell = NeighbourCell();
        const auto index = static_cast<uint32_t>(cell.features.size());
        cell.features.push_back(f);
        const PreparedCell prepared(cell);
        const BandGeometry& band = prepared.GeometryFor(0.5 / grid);
        ASSERT_EQ(band.grid, grid) << c.what;
        const NShape& s = band.shapes[index];
        EXPECT_EQ(s.count, c.kept) << c.what;
        EXPECT_EQ(s.partCount, c.kept ? 1u : 0u) << c.what;
        const NPoint first = prepared.Exact().at(prepared.Exact().shapes[index].first);
        for (const NPoint& p : PointsOf(band, index)) {
            EXPECT_EQ(p.x / grid, std::round(p.x / grid)) << c.what;
            EXPECT_EQ(p.y / grid, std::round(p.y / grid)) << c.what;
            EXPECT_LE(std::hypot(p.x - first.x, p.y - first.y), 2 * grid) << c.what;
        }
    }
}

TEST(CellGeometry, TheSharedFormAnswersAtOnceWhileItsBandIsMade) {
    // The cell's own prepared form, drawn at a large scale first: a band
    // asked for the first time then is made on the worker, and the exact
    // geometry (the only finer one made) is drawn meanwhile; then the band
    // itself, as the form made at once has it.
    auto cell = std::make_shared<CellData>(NeighbourCell());
    const std::shared_ptr<const PreparedCell> prepared = PreparedCell::Of(cell);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(&prepared->GeometryFor(1e9), &prepared->Exact());
    const double pixelsPerRadian = 0.5 * std::ldexp(1.0, 20);
    const BandGeometry& first = prepared->GeometryFor(pixelsPerRadian);
    EXPECT_TRUE(&first == &prepared->Exact() || prepared->BandMade(pixelsPerRadian));
    for (int i = 0; i < 3000 && !prepared->BandMade(pixelsPerRadian); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(prepared->BandMade(pixelsPerRadian)) << "the band is never made";
    const BandGeometry& band = prepared->GeometryFor(pixelsPerRadian);
    ASSERT_NE(&band, &prepared->Exact());
    const PreparedCell atOnce(*cell);
    const BandGeometry& expected = atOnce.GeometryFor(pixelsPerRadian);
    ASSERT_EQ(band.points.size(), expected.points.size());
    for (size_t i = 0; i < band.points.size(); ++i) EXPECT_TRUE(band.points[i] == expected.points[i]) << i;

    // A coarser band asked for next: its nearest finer band made so far
    // stands in while it is made.
    const BandGeometry& coarser = prepared->GeometryFor(pixelsPerRadian / 4);
    EXPECT_TRUE(&coarser == &band || prepared->BandMade(pixelsPerRadian / 4));
}

// An overview's cell (asked at once) draws from a band one step finer or
// coarser while its own is made on the worker threads, which tell their
// listeners when the last band asked for is made; with no band near, its
// band is made at once.
TEST(CellGeometry, AnOverviewDrawsFromANeighbouringBandWhileItsOwnIsMade) {
    std::atomic<int> told{0};
    const uint64_t listener = AddBandsMadeListener([&] { ++told; });
    auto cell = std::make_shared<CellData>(NeighbourCell());
    const std::shared_ptr<const PreparedCell> prepared = PreparedCell::Of(cell);
    ASSERT_TRUE(prepared);
    const double ppr = 0.5 * std::ldexp(1.0, 16);
    bool standIn = true;
    const BandGeometry& own = prepared->GeometryFor(ppr, &standIn, true);
    EXPECT_FALSE(standIn) << "its first drawing makes its band at once";
    ASSERT_TRUE(prepared->BandMade(ppr));
    ASSERT_NE(&own, &prepared->Exact());

    const uint64_t standIns = StandInsDrawn();
    const BandGeometry& near = prepared->GeometryFor(ppr * 2, &standIn, true);
    EXPECT_TRUE(standIn);
    EXPECT_EQ(&near, &own) << "the coarser band next to it stands in";
    EXPECT_EQ(StandInsDrawn(), standIns + 1);
    for (int i = 0; i < 3000 && !(prepared->BandMade(ppr * 2) && BandsPending() == 0 && told > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(prepared->BandMade(ppr * 2)) << "the band is never made";
    EXPECT_GT(told.load(), 0) << "the listener is told";
    const BandGeometry& made = prepared->GeometryFor(ppr * 2, &standIn, true);
    EXPECT_FALSE(standIn);
    EXPECT_NE(&made, &own);
    EXPECT_EQ(made.grid, own.grid / 2);

    // Three steps in, no band near: made at once.
    prepared->GeometryFor(ppr * 16, &standIn, true);
    EXPECT_FALSE(standIn);
    EXPECT_TRUE(prepared->BandMade(ppr * 16));
    RemoveBandsMadeListener(listener);
}

// A band asked of the workers and meanwhile made at once (as the work beside
// the passes makes it) stays the one drawn: the workers' own making of it,
// done later, is let go, not put in its place while a portrayal reads it.
TEST(CellGeometry, ABandMadeAtOnceWhileTheWorkersMakeItIsKept) {
    const double ppr = 0.5 * std::ldexp(1.0, 16);
    int replaced = 0, raced = 0;
    for (int round = 0; round < 20; ++round) {
        auto cell = std::make_shared<CellData>(NeighbourCell());
        const std::shared_ptr<const PreparedCell> prepared = PreparedCell::Of(cell);
        ASSERT_TRUE(prepared);
        prepared->GeometryFor(ppr, nullptr, true);
        bool standIn = false;
        prepared->GeometryFor(ppr * 2, &standIn, true);  // asks the workers
        prepared->MakeBandFor(ppr * 2);
        const BandGeometry& drawn = prepared->GeometryFor(ppr * 2);
        raced += standIn;
        for (int i = 0; i < 3000 && BandsPending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(BandsPending(), 0u);
        replaced += &prepared->GeometryFor(ppr * 2) != &drawn;
    }
    EXPECT_GT(raced, 0);
    EXPECT_EQ(replaced, 0);
}

// Work beside the passes counts as a stand-in drawn, and as made when it
// says so; it ends with the last view that listens: the work under way is
// waited for, the rest let go unrun (what each holds goes), so that nothing
// is portrayed once the windows are gone.
TEST(CellGeometry, WorkBesideThePassesEndsWithTheLastViewThatListens) {
    const uint64_t listener = AddBandsMadeListener([] {});
    const uint64_t standIns = StandInsDrawn(), made = BandsMadeBeside();
    std::atomic<int> started{0}, ran{0}, letGo{0};
    std::atomic<bool> release{false};
    struct Held {
        std::atomic<int>& letGo;
        ~Held() { ++letGo; }
    };
    constexpr int kJobs = 40;
    for (int i = 0; i < kJobs; ++i)
        DrawnWhileMadeBeside([&, held = std::make_shared<Held>(letGo)] {
            ++started;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++ran;
            return true;
        });
    DrawnWhileMadeBeside(nullptr);  // asked for already: counted, nothing to run
    EXPECT_EQ(StandInsDrawn(), standIns + kJobs + 1);
    for (int i = 0; i < 3000 && started == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(started.load(), 0);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    RemoveBandsMadeListener(listener);
    EXPECT_TRUE(release.load()) << "the work under way was not waited for";
    releaser.join();
    EXPECT_EQ(ran.load(), started.load());
    EXPECT_LT(ran.load(), kJobs);
    EXPECT_EQ(letGo.load(), kJobs);
    EXPECT_EQ(BandsPending(), 0u);
    EXPECT_EQ(BandsMadeBeside(), made + static_cast<uint64_t>(ran.load()));
}

// While a drawing pass is under way only the workers below its priority
// take the work beside the passes; once it ends, workers at the program's
// own priority take it up too, so that a busy machine does not hold back
// the final picture.
TEST(CellGeometry, WorkBesideThePassesTakesTheProgramsOwnPriorityBetweenPasses) {
    const uint64_t listener = AddBandsMadeListener([] {});
    std::atomic<int> started{0}, behind{0};
    std::atomic<bool> release{false};
    constexpr int kJobs = 16;
    int duringThePass = 0;
    {
        const DrawingPassUnderWay pass;
        for (int i = 0; i < kJobs; ++i)
            DrawnWhileMadeBeside([&] {
                ++started;
                const bool idle = sched_getscheduler(0) == SCHED_IDLE || getpriority(PRIO_PROCESS, 0) >= 19;
                behind += idle;
                while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return true;
            });
        for (int i = 0; i < 3000 && started == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_GT(started.load(), 0);
        EXPECT_EQ(behind.load(), started.load()) << "a worker at the program's priority worked during the pass";
        // Counted before the pass ends: once it does, the workers between
        // passes may take their jobs before this thread runs again.
        duringThePass = started.load();
    }
    for (int i = 0; i < 3000 && started == duringThePass; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GT(started.load(), duringThePass) << "no worker took the work up between passes";
    EXPECT_LT(behind.load(), started.load()) << "every worker between passes stayed below the passes";
    release = true;
    for (int i = 0; i < 5000 && BandsPending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(BandsPending(), 0u);
    RemoveBandsMadeListener(listener);
}

// The same content read again (a small form decoded anew at each step of
// an overview too large to keep its cells) takes the band the last prepared
// form of it made, by the content's stamp, once that form is gone; other
// content, or a cell without a stamp, makes its own.
TEST(CellGeometry, TheSameContentReadAgainTakesTheBandItsLastFormMade) {
    // A view too large to set its forms aside.
    SetParkedFormsBound(0);
    struct Restore {
        ~Restore() { SetParkedFormsBound(size_t{640} << 20); }
    } restore;
    const double ppr = 0.5 * std::ldexp(1.0, 20);
    constexpr uint64_t kStamp = 0x5EED0001;
    const BandGeometry* made = nullptr;
    {
        auto cell = std::make_shared<CellData>(NeighbourCell());
        const auto prepared = PreparedCell::Of(cell, kStamp);
        made = &prepared->GeometryFor(ppr, nullptr, true);
        ASSERT_NE(made, &prepared->Exact());
    }
    EXPECT_GT(PreparedCellCacheStatistics().keptBandBytes, 0u) << "the band stays when its form goes";
    auto again = std::make_shared<CellData>(NeighbourCell());
    const auto prepared = PreparedCell::Of(again, kStamp);
    bool standIn = true;
    EXPECT_EQ(&prepared->GeometryFor(ppr, &standIn, true), made) << "taken, not made again";
    EXPECT_FALSE(standIn);

    auto other = std::make_shared<CellData>(NeighbourCell());
    EXPECT_NE(&PreparedCell::Of(other, kStamp + 1)->GeometryFor(ppr, nullptr, true), made);
    auto unstamped = std::make_shared<CellData>(NeighbourCell());
    EXPECT_NE(&PreparedCell::Of(unstamped)->GeometryFor(ppr, nullptr, true), made);
}

// In a view of few enough forms, a form whose cell went is set aside by the
// content's stamp: the same content decoded again (a packed small form at
// the next step into a new band) takes the whole form, drawn from its new
// cell, instead of preparing it again. Other content, a cell without a
// stamp, and a view too large to set its forms aside prepare their own.
TEST(CellGeometry, TheSameContentDecodedAgainTakesTheFormItsLastCellHad) {
    const double ppr = 0.5 * std::ldexp(1.0, 20);
    constexpr uint64_t kStamp = 0x5EED0101;
    std::weak_ptr<const PreparedCell> first;  // no new form at the same address passes for it
    const BandGeometry* band = nullptr;
    std::vector<uint32_t> joinOrder;
    {
        auto cell = std::make_shared<CellData>(NeighbourCell());
        const auto prepared = PreparedCell::Of(cell, kStamp);
        first = prepared;
        band = &prepared->GeometryFor(ppr, nullptr, true);
        joinOrder = prepared->JoinOrder();
    }
    const PreparedCellStatistics aside = PreparedCellCacheStatistics();
    EXPECT_GE(aside.parkedCells, 1u);
    EXPECT_GT(aside.parkedBytes, 0u);

    auto again = std::make_shared<CellData>(NeighbourCell());
    const auto taken = PreparedCell::Of(again, kStamp);
    EXPECT_EQ(taken, first.lock()) << "taken, not prepared again";
    EXPECT_EQ(&taken->cell(), again.get()) << "it reads the cell it was taken for";
    EXPECT_EQ(&taken->GeometryFor(ppr, nullptr, true), band);
    EXPECT_EQ(taken->JoinOrder(), joinOrder);
    EXPECT_FALSE(std::isnan(taken->Anchor(2).x)) << "a line's anchor, found in the new cell's features";
    EXPECT_EQ(PreparedCell::Of(again, kStamp), taken) << "the cell's own form from then on";

    auto other = std::make_shared<CellData>(NeighbourCell());
    EXPECT_NE(PreparedCell::Of(other, kStamp + 1), taken);
    auto unstamped = std::make_shared<CellData>(NeighbourCell());
    EXPECT_NE(PreparedCell::Of(unstamped), taken);
    // A stamp given to other content: never the form of fewer features.
    PreparedCell::Of(std::make_shared<CellData>(NeighbourCell()), kStamp + 3);
    PreparedCellCacheStatistics();  // the sweep sets it aside
    auto fewer = std::make_shared<CellData>(NeighbourCell());
    fewer->features.resize(1);
    EXPECT_EQ(PreparedCell::Of(fewer, kStamp + 3)->Exact().shapes.size(), 1u) << "its own form, of one feature";

    // Too large a view: the form goes with its cell, as the bands' own room
    // keeps its bands.
    SetParkedFormsBound(0);
    PreparedCell::Of(std::make_shared<CellData>(NeighbourCell()), kStamp + 2);
    EXPECT_EQ(PreparedCellCacheStatistics().parkedCells, 0u) << "none set aside, those before let go";
    SetParkedFormsBound(size_t{640} << 20);
}

// An area's anchor is found when first asked for: threads asking at once
// all get the point inside it on its widest span, the same one again later.
TEST(CellGeometry, AnAreasAndALinesAnchorAskedOnManyThreadsAtOnceIsOnePoint) {
    CellData cell = NeighbourCell();
    // A line along 58 N: its anchor is halfway along it.
    cell.features.push_back(Shape(GeometryKind::Line, {{deg2nrm(10.0), deg2nrm(58.0)},
                                                       {deg2nrm(10.004), deg2nrm(58.0)},
                                                       {deg2nrm(10.02), deg2nrm(58.0)}}));
    const uint32_t line = static_cast<uint32_t>(cell.features.size() - 1);
    const PreparedCell prepared(cell);
    const NPoint halfway = prepared.ToUnits({deg2nrm(10.01), deg2nrm(58.0)});
    const NShape& s = prepared.Exact().shapes[0];
    std::vector<NPoint> units;
    const NPoint expected = AnchorOfShape(GeometryKind::Area, prepared.Exact().unitsOf(s, units),
                                          prepared.Exact().parts.data() + s.firstPart, s.partCount,
                                          prepared.FeatureBox(0));
    ASSERT_TRUE(RingsHold(units.data(), prepared.Exact().parts.data() + s.firstPart,
                          s.partCount, expected));
    std::atomic<bool> go{false};
    std::vector<NPoint> got(8), gotLine(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < got.size(); ++t)
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            if (t % 2) gotLine[t] = prepared.Anchor(line);
            got[t] = prepared.Anchor(0);
            if (t % 2 == 0) gotLine[t] = prepared.Anchor(line);
        });
    go = true;
    for (auto& t : threads) t.join();
    for (const NPoint& p : got) EXPECT_TRUE(Same(p, expected));
    EXPECT_TRUE(Same(prepared.Anchor(0), expected));
    // Within a unit of the cell's (10.01 E is no whole number of them).
    const double unit = 2 * std::numbers::pi / 4294967296.0;
    for (const NPoint& p : gotLine) {
        EXPECT_NEAR(p.x, halfway.x, unit);
        EXPECT_NEAR(p.y, halfway.y, unit);
    }
}

// The shallowest depth area at a point: the same answer whether the area's
// edges are tested all (its first tests) or by band (from its second on),
// on one thread or on many at once.
TEST(CellGeometry, TheShallowestDepthAtAPointIsTheSameHoweverItsAreaIsTested) {
    CellData cell = NeighbourCell();
    auto depth = [](double metres) {
        FeatureAttribute a;
        a.code = attr::DRVAL1;
        a.value.kind = AttributeValue::Kind::Real;
        a.value.real = metres;
        return a;
    };
    cell.features[0].attributes = {depth(5.0)};   // east
    cell.features[1].attributes = {depth(10.0)};  // west
    const PreparedCell prepared(cell);
    ASSERT_GE(prepared.Exact().shapes[0].count, 64u) << "too small an area to be banded: the test shows nothing";
    struct Probe {
        double lon, lat;
        double expected;  // -1 none
    };
    const Probe probes[] = {
        {10.01, 58.012, 5.0},   {9.99, 58.012, 10.0},  {10.019, 58.001, 5.0},
        {9.981, 58.023, 10.0},  {10.03, 58.012, -1.0}, {10.0, 58.03, -1.0},
        // Either side of the east area's bump across 10 E, where its edge runs at 10.0008.
        {10.0009, 58.00302, 5.0},
        {10.0007, 58.00302, 10.0},
    };
    auto answer = [&](const Probe& p) {
        double d = -1.0;
        if (!prepared.ShallowestDepthAt(prepared.ToUnits({deg2nrm(p.lon), deg2nrm(p.lat)}), &d)) d = -1.0;
        return d;
    };
    for (int round = 0; round < 3; ++round)
        for (const Probe& p : probes) EXPECT_EQ(answer(p), p.expected) << p.lon << " " << p.lat << " round " << round;
    const PreparedCell fresh(cell);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round)
                for (const Probe& p : probes) {
                    double d = -1.0;
                    if (!fresh.ShallowestDepthAt(fresh.ToUnits({deg2nrm(p.lon), deg2nrm(p.lat)}), &d)) d = -1.0;
                    wrong += d != p.expected;
                }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

// An isolated danger's depth around is that of the shallowest area it lies
// in, found once whichever of the threads asking at once finds it first; a
// danger in no area and a feature that is no danger have none.
TEST(CellGeometry, ADangersDepthAroundIsTheAreasItLiesInAskedOnManyThreadsAtOnce) {
    CellData cell = NeighbourCell();
    auto depth = [](double metres) {
        FeatureAttribute a;
        a.code = attr::DRVAL1;
        a.value.kind = AttributeValue::Kind::Real;
        a.value.real = metres;
        return a;
    };
    cell.features[0].attributes = {depth(5.0)};   // east
    cell.features[1].attributes = {depth(10.0)};  // west
    const struct {
        uint16_t classCode;
        double lon, lat;
        double expected;  // -1 none
    } cases[] = {
        {objclass::WRECKS, 10.01, 58.012, 5.0},  {objclass::UWTROC, 9.99, 58.012, 10.0},
        {objclass::OBSTRN, 10.03, 58.012, -1.0}, {objclass::BOYLAT, 10.01, 58.012, -1.0},
    };
    const uint32_t first = static_cast<uint32_t>(cell.features.size());
    for (const auto& c : cases) {
        Feature f = Shape(GeometryKind::Point, {{deg2nrm(c.lon), deg2nrm(c.lat)}});
        f.classCode = c.classCode;
        f.partSizes.clear();
        cell.features.push_back(f);
    }
    const PreparedCell prepared(cell);
    std::vector<std::vector<double>> got(8, std::vector<double>(std::size(cases)));
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < got.size(); ++t)
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (size_t k = 0; k < std::size(cases); ++k) {
                double d = -1.0;
                if (!prepared.DepthAround(first + static_cast<uint32_t>(k), &d)) d = -1.0;
                got[t][k] = d;
            }
        });
    go = true;
    for (auto& t : threads) t.join();
    for (size_t k = 0; k < std::size(cases); ++k) {
        for (const auto& answers : got) EXPECT_EQ(answers[k], cases[k].expected) << k;
        double d = -1.0;
        EXPECT_EQ(prepared.DepthAround(first + static_cast<uint32_t>(k), &d), cases[k].expected >= 0) << k;
    }
}

// A grid of short lines, 20 by 12, and a feature without a position.
// The order small features join in depends on no scale: the prepared form
// keeps it for every portrayal, lines and land and depth areas by class,
// depth areas by their depths with unknown ones first, nothing else.
TEST(CellGeometry, TheJoinOrderIsByClassAndDepthWithUnknownDepthsFirst) {
    const std::vector<GeoPoint> square = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
    auto depths = [&](std::optional<double> drval1, std::optional<double> drval2) {
        Feature f = Shape(GeometryKind::Area, square);
        for (const auto& [code, value] : {std::pair{attr::DRVAL1, drval1}, std::pair{attr::DRVAL2, drval2}}) {
            if (!value) continue;
            FeatureAttribute a;
            a.code = code;
            a.value.kind = AttributeValue::Kind::Real;
            a.value.real = *value;
            f.attributes.push_back(a);
        }
        return f;
    };
    auto area = [&](uint16_t classCode) {
        Feature f = Shape(GeometryKind::Area, square);
        f.classCode = classCode;
        return f;
    };
    CellData cell;
    cell.features = {depths(10.0, 20.0),                       // 0
                     Shape(GeometryKind::Line, {{0, 0}, {500, 500}}),  // 1: a coastline
                     depths(std::nullopt, std::nullopt),        // 2
                     depths(5.0, 10.0),                         // 3
                     area(objclass::LNDARE),                    // 4
                     area(objclass::BRIDGE),                    // 5: neither land nor depth
                     depths(5.0, std::numeric_limits<double>::quiet_NaN()),  // 6
                     Shape(GeometryKind::Line, {{0, 0}, {500, 500}})};       // 7: of class 300, below
    // A class past its code's first byte (300 = 0x12C): by the low byte alone
    // it would come between DEPARE (42) and LNDARE (71).
    cell.features[7].classCode = 300;
    const PreparedCell prepared(cell);
    EXPECT_EQ(prepared.JoinOrder(), (std::vector<uint32_t>{1, 2, 6, 3, 0, 4, 7}));
}

CellData GridCell() {
    CellData cell;
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 20; ++col)
            cell.features.push_back(Shape(GeometryKind::Line, {{deg2nrm(10.0 + col * 1e-3), deg2nrm(58.0 + row * 1e-3)},
                                                               {deg2nrm(10.0005 + col * 1e-3),
                                                                deg2nrm(58.0005 + row * 1e-3)}}));
    cell.features.insert(cell.features.begin() + 37, Feature{});
    return cell;
}

TEST(CellGeometry, TheIndexAnswersTheFeaturesMeetingABoxInOrder) {
    const CellData cell = GridCell();
    const PreparedCell prepared(cell);
    const NBox all = prepared.Bounds();
    const double w = all.x1 - all.x0, h = all.y1 - all.y0;
    const struct {
        const char* name;
        NBox box;
    } cases[] = {
        {"the bounds themselves", all},
        {"a box round the whole cell", {all.x0 - w, all.y0 - h, all.x1 + w, all.y1 + h}},
        {"the west half", {all.x0 - w, all.y0 - h, all.x0 + w / 2, all.y1 + h}},
        {"all but the top row's edge", {all.x0, all.y0, all.x1, all.y1 - h / 100}},
        {"a middle patch", {all.x0 + w / 3, all.y0 + h / 3, all.x0 + w / 2, all.y0 + h / 2}},
        {"a box off the cell", {all.x1 + w, all.y0, all.x1 + 2 * w, all.y1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> expected{7};  // what the list held before
        for (uint32_t i = 0; i < cell.features.size(); ++i)
            if (prepared.FeatureBox(i).meets(c.box)) expected.push_back(i);
        std::vector<uint32_t> found{7};
        prepared.Query(c.box, &found);
        EXPECT_EQ(found, expected);
    }
    std::vector<uint32_t> whole;
    prepared.Query(cases[1].box, &whole);
    EXPECT_EQ(whole.size(), cell.features.size() - 1);  // all but the one without a position
}

}  // namespace
}  // namespace chartkernel
