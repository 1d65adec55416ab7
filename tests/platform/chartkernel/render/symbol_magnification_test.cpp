// The symbol magnification a presentation is made with (the chart
// manager's symbol metric): the harbour drawn at x0.5, x1.0 and x1.5 shows
// its symbols, sounding figures, line marks and patterns smaller and
// larger while lines and labels keep their size; x1.0 draws exactly what a
// presentation made without a metric draws. A view's drawing object that
// drew at one magnification draws the next one whole, and the sprites of a
// magnification left behind do not pile up.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <thread>

#include "chart_pass.h"
#include "fixed_cells_query.h"
#include "harbour_fixture.h"
#include "harbour_pass.h"
#include "platform/chartkernel/render/feature_portrayal.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/chartkernel/render/sprite_cache.h"

namespace chartkernel {
namespace {

// What the magnification steps x0.5, x1.0 and x1.5 hand the chart manager
// on a monitor at 100 %.
constexpr int32_t kHalf = 3025;
constexpr int32_t kOwn = 4900;
constexpr int32_t kOneAndHalf = 7525;

GeoPoint pt(double lon, double lat) { return {deg2nrm(lon), deg2nrm(lat)}; }

Feature feature(uint16_t code, GeometryKind kind, std::vector<GeoPoint> points, uint32_t serial) {
    Feature f;
    f.guid.Data1 = serial;
    f.classCode = code;
    f.kind = kind;
    f.points = std::move(points);
    f.partSizes = {static_cast<uint32_t>(f.points.size())};
    if (kind == GeometryKind::Area) f.ringFlags = {1};
    GeoRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const GeoPoint& p : f.points) {
        r.west = std::min(r.west, p.lon);
        r.east = std::max(r.east, p.lon);
        r.south = std::min(r.south, p.lat);
        r.north = std::max(r.north, p.lat);
    }
    f.bounds = r;
    return f;
}

// The harbour with a submarine cable (a complex line) and a gridiron (a
// hatched area) in its deep water.
CellDataPtr harbourWithCableAndGridiron() {
    CellData cell = harbour::BuildHarbourCell(3);
    cell.features.push_back(
        feature(22 /* CBLSUB */, GeometryKind::Line, {pt(10.695, 58.885), pt(10.715, 58.935)}, 900));
    cell.features.push_back(feature(
        62 /* GRIDRN */, GeometryKind::Area,
        {pt(10.700, 58.915), pt(10.712, 58.915), pt(10.712, 58.922), pt(10.700, 58.922), pt(10.700, 58.915)}, 901));
    return std::make_shared<const CellData>(std::move(cell));
}

using testing::HarbourPass;
using testing::HarbourPixelOf;

// One pass as a view runs it, through a presentation made with the metric
// pair (m, m), names and light descriptions on so that labels are drawn
// too. `draw` is the view's drawing object: made when it holds none.
HarbourPass drawHarbour(IPresentationLibrary* library, IGeoDatabaseQuery* query, int32_t metric,
                        ComPtr<IGeoDraw>* draw = nullptr) {
    testing::HarbourPassSettings settings;
    settings.symbolMetric = metric;
    settings.textFlags = 0x4 | 0x10;
    return testing::DrawHarbourQuery(library, query, settings, draw);
}

// The box of the pixels of a colour within `radius` of a point.
QRect extentOf(const QImage& image, Colour token, QPointF around, int radius) {
    const QRgb wanted = SchemeColour(ColourScheme::DayBright, token) & 0xFFFFFF;
    QRect box;
    const QRect window =
        QRect(around.toPoint() - QPoint(radius, radius), QSize(2 * radius, 2 * radius)).intersected(image.rect());
    for (int y = window.top(); y <= window.bottom(); ++y)
        for (int x = window.left(); x <= window.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == wanted) box |= QRect(x, y, 1, 1);
    return box;
}

// The largest size among the items a test picks out (0 when none).
template <class Pick>
float largest(const DisplayItems& items, Pick pick) {
    float size = 0;
    for (const DisplayItem& item : items.items())
        if (pick(item))
            size =
                std::max(size, item.kind == ItemKind::Stroke && item.mark == LineMark::None ? item.width : item.size);
    return size;
}

class SymbolMagnification : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreatePresentationLibrary(library.Put()), S_OK);
        query = testing::FixedCellsQuery::Create(std::vector<CellDataPtr>{harbourWithCableAndGridiron()});
    }
    HarbourPass draw(int32_t metric) { return drawHarbour(library.Get(), query.Get(), metric); }

    ComPtr<IPresentationLibrary> library;
    ComPtr<testing::FixedCellsQuery> query;
};

TEST(SymbolScaleOfMetric, OwnSizeAtTheManagersMetricHeldWithinBounds) {
    const struct {
        int32_t metric;
        double scale;
    } cases[] = {
        {kOwn, 1.0}, {0, 1.0},       {-3500, 1.0}, {kHalf, kHalf / 4900.0}, {kOneAndHalf, kOneAndHalf / 4900.0},
        {1, 0.25},   {INT_MAX, 4.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(SymbolScaleOfMetric(c.metric), c.scale) << c.metric;
}

// x0.5 < x1.0 < x1.5 on the picture: the red buoy's body grows with the
// metric, about in its proportion; x1.0 is the picture of a presentation
// made without a metric (every caller before the magnification was drawn).
TEST_F(SymbolMagnification, TheBuoyGrowsWithTheMetricAndOwnSizeDrawsAsBefore) {
    const HarbourPass half = draw(kHalf), own = draw(kOwn), larger = draw(kOneAndHalf);
    EXPECT_TRUE(own.image == draw(0).image) << "x1.0 draws as a presentation without a metric";
    const QPointF buoy = HarbourPixelOf(harbour::kRedBuoyLon, harbour::kRedBuoyLat);
    const QRect h = extentOf(half.image, Colour::CHRED, buoy, 40);
    const QRect o = extentOf(own.image, Colour::CHRED, buoy, 40);
    const QRect l = extentOf(larger.image, Colour::CHRED, buoy, 40);
    ASSERT_FALSE(h.isEmpty());
    EXPECT_LT(h.width(), o.width());
    EXPECT_LT(o.width(), l.width());
    EXPECT_LT(h.height(), o.height());
    EXPECT_LT(o.height(), l.height());
    // Pixel edges make small bodies a little off their proportion.
    EXPECT_NEAR(double(l.width()) / o.width(), kOneAndHalf / 4900.0, 0.2);
    EXPECT_NEAR(double(h.width()) / o.width(), kHalf / 4900.0, 0.2);
    testing::SavePicture(half.image, "magnification_x0.5.png");
    testing::SavePicture(larger.image, "magnification_x1.5.png");
}

// What the metric scales and what it leaves: the items of x1.5 against x1.0.
TEST_F(SymbolMagnification, SymbolsFiguresMarksAndPatternsScaleLinesAndLabelsDoNot) {
    const HarbourPass own = draw(kOwn), larger = draw(kOneAndHalf);
    const double factor = kOneAndHalf / 4900.0;
    const struct {
        const char* what;
        bool (*pick)(const DisplayItem&);
        double ratio;
    } cases[] = {
        {"buoys", [](const DisplayItem& i) { return i.kind == ItemKind::Symbol && i.symbol == SymbolKind::Buoy; },
         factor},
        {"light sectors",
         [](const DisplayItem& i) { return i.kind == ItemKind::Symbol && i.symbol == SymbolKind::LightSector; },
         factor},
        {"wreck, rock and obstruction",
         [](const DisplayItem& i) {
             return i.kind == ItemKind::Symbol &&
                    (i.symbol == SymbolKind::Wreck || i.symbol == SymbolKind::IsolatedDanger ||
                     i.symbol == SymbolKind::Rock || i.symbol == SymbolKind::Obstruction);
         },
         factor},
        {"sounding figures",
         [](const DisplayItem& i) { return i.kind == ItemKind::Text && i.textGroup == textgroup::kNone; }, factor},
        {"cable marks", [](const DisplayItem& i) { return i.kind == ItemKind::Stroke && i.mark == LineMark::Cable; },
         factor},
        {"gridiron hatch",
         [](const DisplayItem& i) { return i.kind == ItemKind::Fill && i.pattern == AreaPattern::Hatch; }, factor},
        {"labels", [](const DisplayItem& i) { return i.kind == ItemKind::Text && i.textGroup != textgroup::kNone; },
         1.0},
        {"plain lines (their width)",
         [](const DisplayItem& i) { return i.kind == ItemKind::Stroke && i.mark == LineMark::None; }, 1.0},
    };
    for (const auto& c : cases) {
        const float before = largest(own.items(), c.pick), after = largest(larger.items(), c.pick);
        ASSERT_GT(before, 0.0f) << c.what << " drawn";
        EXPECT_NEAR(after / before, c.ratio, 1e-3) << c.what;
    }
}

// A view keeps its drawing object: the pass after the magnification changed
// draws the new symbols everywhere, not the chart layer of the pass before.
TEST_F(SymbolMagnification, AViewsNextPassShowsTheNewMagnificationWhole) {
    ComPtr<IGeoDraw> view;
    drawHarbour(library.Get(), query.Get(), kOwn, &view);
    const HarbourPass next = drawHarbour(library.Get(), query.Get(), kOneAndHalf, &view);
    EXPECT_TRUE(next.image == draw(kOneAndHalf).image);
}

// Stepping through every magnification leaves a thread's sprites of the
// last two steps only (those of a view going back and forth), not of all.
// A pass shares its items among the paint helpers, so which sprites land in
// which helper's cache varies: the sprites of each pass's items are taken
// here on one thread, as any one helper takes its share.
TEST_F(SymbolMagnification, SpritesOfMagnificationsLeftBehindAreDropped) {
    const int32_t steps[] = {3025, 3340, 3685, 4060, 4465, 4900, 5365, 5860, 6385, 6940, 7525};
    std::map<int32_t, HarbourPass> passes;
    for (int32_t m : steps) passes.emplace(m, draw(m));
    // Each in a fresh thread, with a fresh cache.
    auto spritesAfter = [&](std::vector<int32_t> metrics) {
        SpriteCacheStatistics s;
        std::thread([&] {
            for (int32_t m : metrics) {
                const DisplayItems& items = passes.at(m).items();
                for (const DisplayItem& item : items.items()) {
                    if (item.kind == ItemKind::Symbol && item.symbol != SymbolKind::LightSector)
                        SymbolSprite(item, ColourScheme::DayBright);
                    if (item.kind == ItemKind::Text) {
                        TextSpriteBox(item, items.TextOf(item));
                        TextSprite(item, items.TextOf(item), ColourScheme::DayBright);
                    }
                }
            }
            s = ThisThreadSpriteCache();
        }).join();
        return s;
    };
    const SpriteCacheStatistics lastTwo = spritesAfter({6940, 7525});
    const SpriteCacheStatistics all = spritesAfter(std::vector<int32_t>(std::begin(steps), std::end(steps)));
    ASSERT_GT(lastTwo.sprites, 0u);
    EXPECT_EQ(all.sprites, lastTwo.sprites);
    EXPECT_EQ(all.bytes, lastTwo.bytes);
    // Going back to the step before draws from what is kept.
    const SpriteCacheStatistics back = spritesAfter({6940, 7525, 6940, 7525});
    EXPECT_EQ(back.sprites, lastTwo.sprites);
    EXPECT_EQ(back.bytes, lastTwo.bytes);
}

}  // namespace
}  // namespace chartkernel
