// A kept chart layer moved by a pan is painted anew where the view brought
// new pixels and where the pass's cells came, went or look otherwise; cells
// drawn in both passes out of their former order take a whole new layer.
// The layers shown before the present one (of the colour schemes, or the
// scales, shown before) stay beside it, the least recently shown let go
// first, and a switch back takes one.

#include <gtest/gtest.h>

#include "platform/chartkernel/render/layer_cache.h"
#include "platform/chartkernel/render/mercator.h"

namespace chartkernel {
namespace {

constexpr int kLayerWidth = 1280, kLayerHeight = 1024;

TGeoProjectionInit LayerInit() {
    TGeoProjectionInit init;
    init.centreLon = deg2nrm(10.66);
    init.centreLat = deg2nrm(58.91);
    init.scale = 800000;
    init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
    return init;
}

// The view's centre moved east by a whole number of pixels.
TGeoProjectionInit LayerMovedEast(const TGeoProjectionInit& from, double pixels) {
    MercatorProjection projection;
    projection.setInit(from);
    const GeoPoint centre = projection.planeToGeo({pixels, 0.0});
    TGeoProjectionInit to = from;
    to.centreLon = centre.lon;
    to.centreLat = centre.lat;
    return to;
}

DrawnCell LayerCell(uint64_t key, QRectF reach, uint64_t look = 0) { return {key, reach, look, 0, 0}; }

QRegion GrownReach(const QRectF& reach) { return QRegion(reach.toAlignedRect().adjusted(-1, -1, 1, 1)); }

TEST(ChartLayerCells, APanPaintsWhatCameIntoViewAndWhereCellsCameWentOrChanged) {
    const ChartLayerCache::Key key{7, kLayerWidth, kLayerHeight, 0, 0.0};
    const QRectF a(100, 100, 60, 50), b(300, 400, 60, 50), c(700, 200, 60, 50);
    const std::vector<DrawnCell> before{LayerCell(1, a), LayerCell(2, b), LayerCell(3, c)};
    // The kept layer moves 100 pixels west: the pixels of the cells drawn
    // before are 100 to the left of where they were.
    const QPoint offset(-100, 0);
    const QRegion strip(kLayerWidth - 100, 0, 100, kLayerHeight);
    struct Case {
        const char* name;
        std::vector<DrawnCell> after;
        QRegion painted;
    } cases[] = {
        {"the same cells moved", {LayerCell(1, a.translated(offset)), LayerCell(2, b.translated(offset)),
                                  LayerCell(3, c.translated(offset))}, strip},
        {"a cell came", {LayerCell(1, a.translated(offset)), LayerCell(2, b.translated(offset)), LayerCell(3, c.translated(offset)),
                         LayerCell(4, QRectF(1190, 10, 60, 50))}, strip},
        {"a cell came inside", {LayerCell(1, a.translated(offset)), LayerCell(4, QRectF(500, 500, 40, 40)),
                                LayerCell(2, b.translated(offset)), LayerCell(3, c.translated(offset))},
         strip.united(GrownReach(QRectF(500, 500, 40, 40)))},
        {"a cell went", {LayerCell(1, a.translated(offset)), LayerCell(3, c.translated(offset))},
         strip.united(GrownReach(b.translated(offset)))},
        {"a cell updated (a new stamp)", {LayerCell(1, a.translated(offset)), LayerCell(5, b.translated(offset)),
                                          LayerCell(3, c.translated(offset))},
         strip.united(GrownReach(b.translated(offset)))},
        {"a cell's look changed (another's reach alone is no change)", {LayerCell(1, a.translated(offset)), LayerCell(2, b.translated(offset), 9),
                                   LayerCell(3, c.translated(offset).adjusted(0, 0, 20, 0))},
         strip.united(GrownReach(b.translated(offset)))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ChartLayerCache cache;
        const TGeoProjectionInit first = LayerInit();
        ASSERT_EQ(cache.Prepare(key, first, before), QRegion(0, 0, kLayerWidth, kLayerHeight));
        const QRegion painted = cache.Prepare(key, LayerMovedEast(first, 100), k.after);
        EXPECT_EQ(painted, k.painted) << painted.boundingRect().x() << "," << painted.boundingRect().width();
    }
    // Without a move only the changed cells are painted; the next pass of
    // the same cells paints nothing.
    ChartLayerCache cache;
    ASSERT_EQ(cache.Prepare(key, LayerInit(), before), QRegion(0, 0, kLayerWidth, kLayerHeight));
    EXPECT_EQ(cache.Prepare(key, LayerInit(), {LayerCell(1, a), LayerCell(3, c)}), GrownReach(b));
    EXPECT_EQ(cache.Prepare(key, LayerInit(), {LayerCell(1, a), LayerCell(3, c)}), QRegion());
}

// Cells drawn in both passes in another order would overlap the other way
// round, as may the same cell drawn twice: the layer is painted whole.
TEST(ChartLayerCells, CellsOutOfTheirFormerOrderOrTwiceTakeAWholeLayer) {
    const ChartLayerCache::Key key{7, kLayerWidth, kLayerHeight, 0, 0.0};
    const QRegion whole(0, 0, kLayerWidth, kLayerHeight);
    const QRectF a(100, 100, 60, 50), b(300, 400, 60, 50);
    for (const std::vector<DrawnCell>& after : {std::vector<DrawnCell>{LayerCell(2, b), LayerCell(1, a)},
                                                std::vector<DrawnCell>{LayerCell(1, a), LayerCell(1, a), LayerCell(2, b)}}) {
        ChartLayerCache cache;
        ASSERT_EQ(cache.Prepare(key, LayerInit(), {LayerCell(1, a), LayerCell(2, b)}), whole);
        EXPECT_EQ(cache.Prepare(key, LayerInit(), after), whole);
    }
}

// A layer's pixels, told apart by a fill: what a pass painted on it.
void Mark(ChartLayerCache& cache, QRgb colour) { cache.Layer().fill(colour); }
QRgb Shown(ChartLayerCache& cache) { return cache.Layer().pixel(5, 5); }

TEST(ChartLayerCells, ASwitchBackToTheSchemeShownBeforeTakesItsLayer) {
    const ChartLayerCache::Key day{7, kLayerWidth, kLayerHeight, 0, 0.0};
    ChartLayerCache::Key night = day;
    night.scheme = 4;
    const QRegion whole(0, 0, kLayerWidth, kLayerHeight);
    const std::vector<DrawnCell> cells{LayerCell(1, QRectF(100, 100, 60, 50)), LayerCell(2, QRectF(300, 400, 60, 50))};
    const QRgb dayPixels = 0xFFFF0000, nightPixels = 0xFF0000FF;
    ChartLayerCache cache;
    ASSERT_EQ(cache.Prepare(day, LayerInit(), cells), whole);
    Mark(cache, dayPixels);
    // The first switch paints all; the switches after it nothing.
    ASSERT_EQ(cache.Prepare(night, LayerInit(), cells), whole);
    Mark(cache, nightPixels);
    EXPECT_EQ(cache.Prepare(day, LayerInit(), cells), QRegion());
    EXPECT_EQ(Shown(cache), dayPixels);
    EXPECT_EQ(cache.Prepare(night, LayerInit(), cells), QRegion());
    EXPECT_EQ(Shown(cache), nightPixels);
    // A pan in night colours: the day layer, taken back, moves as the
    // shown one would and is painted where the view brought new pixels.
    const TGeoProjectionInit panned = LayerMovedEast(LayerInit(), 100);
    std::vector<DrawnCell> moved;
    for (const DrawnCell& cell : cells) moved.push_back(LayerCell(cell.key, cell.reach.translated(-100, 0)));
    const QRegion strip(kLayerWidth - 100, 0, 100, kLayerHeight);
    EXPECT_EQ(cache.Prepare(night, panned, moved), strip);
    EXPECT_EQ(cache.Prepare(day, panned, moved), strip);
    EXPECT_EQ(Shown(cache), dayPixels);
    // Another chart (its content, or its scale) drops the other scheme's
    // layer: the switch after it paints all.
    ChartLayerCache::Key otherChart = day;
    otherChart.content = 8;
    EXPECT_EQ(cache.Prepare(otherChart, panned, moved), whole);
    ChartLayerCache::Key otherChartAtNight = otherChart;
    otherChartAtNight.scheme = 4;
    EXPECT_EQ(cache.Prepare(otherChartAtNight, panned, moved), whole);
    TGeoProjectionInit smaller = panned;
    smaller.scale *= 2;
    EXPECT_EQ(cache.Prepare(otherChartAtNight, smaller, moved), whole);
    EXPECT_EQ(cache.Prepare(otherChart, smaller, moved), whole);
    // Three schemes in turn keep a layer each; a fourth layer lets go of
    // the least recently shown.
    ChartLayerCache::Key dusk = otherChart;
    dusk.scheme = 3;
    EXPECT_EQ(cache.Prepare(dusk, smaller, moved), whole);
    EXPECT_EQ(cache.Prepare(otherChartAtNight, smaller, moved), QRegion());
    EXPECT_EQ(cache.Prepare(otherChart, smaller, moved), QRegion());
    EXPECT_EQ(cache.Prepare(dusk, smaller, moved), QRegion());
    EXPECT_EQ(cache.Prepare(day, smaller, moved), whole);
    EXPECT_EQ(cache.Prepare(otherChartAtNight, smaller, moved), whole);
    EXPECT_EQ(cache.Prepare(dusk, smaller, moved), QRegion());
}

// A step in and back out, again and again (the mariner between the
// overview and a closer look): each scale's layer serves its return, moved
// as a pan moves it.
TEST(ChartLayerCells, AStepBackToTheScaleShownBeforeTakesItsLayer) {
    const ChartLayerCache::Key overview{7, kLayerWidth, kLayerHeight, 0, 0.0};
    ChartLayerCache::Key closer = overview;
    closer.content = 8;  // what SCAMIN shows differs
    TGeoProjectionInit in = LayerInit();
    in.scale = 500000;
    const QRegion whole(0, 0, kLayerWidth, kLayerHeight);
    const std::vector<DrawnCell> cells{LayerCell(1, QRectF(100, 100, 60, 50)), LayerCell(2, QRectF(300, 400, 60, 50))};
    const QRgb overviewPixels = 0xFFFF0000, closerPixels = 0xFF0000FF;
    ChartLayerCache cache;
    ASSERT_EQ(cache.Prepare(overview, LayerInit(), cells), whole);
    Mark(cache, overviewPixels);
    ASSERT_EQ(cache.Prepare(closer, in, cells), whole);
    Mark(cache, closerPixels);
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(cache.Prepare(overview, LayerInit(), cells), QRegion());
        EXPECT_EQ(Shown(cache), overviewPixels);
        EXPECT_EQ(cache.Prepare(closer, in, cells), QRegion());
        EXPECT_EQ(Shown(cache), closerPixels);
    }
    // Of the same chart at another scale alone (the content the same): the
    // same.
    TGeoProjectionInit out = LayerInit();
    out.scale = 1000000;
    ASSERT_EQ(cache.Prepare(closer, out, cells), whole);
    EXPECT_EQ(cache.Prepare(closer, in, cells), QRegion());
    EXPECT_EQ(Shown(cache), closerPixels);
    // A cell that looks otherwise on a return is painted anew there, on
    // each scale's layer.
    const std::vector<DrawnCell> changed{LayerCell(1, QRectF(100, 100, 60, 50)),
                                         LayerCell(2, QRectF(300, 400, 60, 50), 9)};
    EXPECT_EQ(cache.Prepare(closer, out, changed), GrownReach(QRectF(300, 400, 60, 50)));
    EXPECT_EQ(cache.Prepare(closer, in, changed), GrownReach(QRectF(300, 400, 60, 50)));
    EXPECT_EQ(cache.Prepare(closer, out, changed), QRegion());
    // A fourth layer lets go of the least recently shown (the overview's).
    TGeoProjectionInit third = LayerInit();
    third.scale = 250000;
    EXPECT_EQ(cache.Prepare(closer, third, changed), whole);
    EXPECT_EQ(cache.Prepare(overview, LayerInit(), cells), whole);
}

// The overview, a step in on the way, and the closer look: the step back
// to the overview passes over the scale between and still finds its
// pixels, and so do the turns after it, and the scale between itself.
TEST(ChartLayerCells, AStepBackPastTheScaleOnTheWayTakesItsLayer) {
    const ChartLayerCache::Key key{7, kLayerWidth, kLayerHeight, 0, 0.0};
    const QRegion whole(0, 0, kLayerWidth, kLayerHeight);
    const std::vector<DrawnCell> cells{LayerCell(1, QRectF(100, 100, 60, 50)), LayerCell(2, QRectF(300, 400, 60, 50))};
    TGeoProjectionInit a = LayerInit(), between = a, b = a;
    between.scale = 640000;
    b.scale = 512000;
    const QRgb aPixels = 0xFFFF0000, betweenPixels = 0xFF00FF00, bPixels = 0xFF0000FF;
    ChartLayerCache cache;
    for (const auto& [init, pixels] : {std::pair{a, aPixels}, std::pair{between, betweenPixels}, std::pair{b, bPixels}}) {
        ASSERT_EQ(cache.Prepare(key, init, cells), whole);
        Mark(cache, pixels);
    }
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(cache.Prepare(key, a, cells), QRegion());
        EXPECT_EQ(Shown(cache), aPixels);
        EXPECT_EQ(cache.Prepare(key, b, cells), QRegion());
        EXPECT_EQ(Shown(cache), bPixels);
    }
    EXPECT_EQ(cache.Prepare(key, between, cells), QRegion());
    EXPECT_EQ(Shown(cache), betweenPixels);
    // Forgotten, none serves.
    cache.Forget();
    EXPECT_EQ(cache.Prepare(key, a, cells), whole);
}

}  // namespace
}  // namespace chartkernel
