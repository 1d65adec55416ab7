// A chart layer painted in strips on several threads is the same picture,
// pixel for pixel, as the layer painted whole on one: on the real cells
// (skipped when the machine lacks them) and on the demo set, at the scales
// where the view splits its full redraws. Likewise the cells portrayed in
// runs on several threads give the same items, in the same order, as one run.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <QRegion>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include <QPainter>
#include <QPolygonF>

#include "chart_pass.h"
#include "platform/chartkernel/render/feature_portrayal.h"
#include "platform/chartkernel/render/layer_cache.h"
#include "support/demo_database.h"
#include "support/real_enc_database.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

struct Layer {
    QImage image;
    size_t painted = 0;
};

Layer PaintLayer(const DisplayItems& items, int width, int height, const QRegion& region, int strips,
                 ColourScheme scheme) {
    // What a kept layer had: the region is painted anew, the rest stays.
    constexpr QRgb kBefore = 0xFF204060;
    Layer layer{QImage(width, height, QImage::Format_ARGB32_Premultiplied), 0};
    layer.image.fill(kBefore);
    layer.painted = items.PaintChartLayer(layer.image, scheme, region, QPoint(3, -5), strips);
    // Within the region nothing of it is left, outside nothing else is
    // (the strips' layers are held to the one painter's).
    if (strips > 1) return layer;
    int kept = 0, changed = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool mine = region.contains(QPoint(x, y));
            if (mine && layer.image.pixel(x, y) == kBefore) ++kept;
            if (!mine && layer.image.pixel(x, y) != kBefore) ++changed;
        }
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(changed, 0);
    return layer;
}

// Pixels that differ, saved for a person to look at when there are any.
int Differing(const QImage& a, const QImage& b, const std::string& name) {
    int differing = 0;
    QImage marked = a.copy();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++differing;
                marked.setPixel(x, y, 0xFFFF00FF);
            }
    if (differing) testing::SavePicture(marked, (name + "_strips_differ.png").c_str());
    return differing;
}

// Whole layers and a pan's strips (an L of two bands), day and night.
void ExpectStripsPaintTheSame(const DisplayItems& items, int width, int height, const std::string& name) {
    ASSERT_FALSE(items.empty()) << name;
    const QRegion whole(0, 0, width, height);
    const QRegion pan = QRegion(0, 0, width, 300) + QRegion(0, 0, 200, height);
    for (const ColourScheme scheme : {ColourScheme::DayBright, ColourScheme::Night})
        for (const QRegion& region : {whole, pan}) {
            const Layer one = PaintLayer(items, width, height, region, 1, scheme);
            for (const int strips : {2, 3, 4, 7}) {
                SCOPED_TRACE(name + " strips " + std::to_string(strips) + " scheme " +
                             std::to_string(static_cast<int>(scheme)) + (region == whole ? " whole" : " pan"));
                const Layer split = PaintLayer(items, width, height, region, strips, scheme);
                EXPECT_EQ(split.painted, one.painted);
                EXPECT_EQ(Differing(one.image, split.image, name), 0);
            }
        }
}

// An area (rings) or a line (parts) of the given points.
void AddShape(DisplayItems& items, ItemKind kind, const std::vector<std::vector<QPointF>>& parts, Colour colour,
              float width = 1.0f, Qt::PenStyle style = Qt::SolidLine) {
    DisplayItem item;
    item.kind = kind;
    item.layer = kind == ItemKind::Fill ? 0 : 1;
    item.colour = colour;
    item.width = width;
    item.penStyle = style;
    item.object = items.AddObject({});
    item.first = static_cast<uint32_t>(items.points().size());
    item.firstPart = static_cast<uint32_t>(items.parts().size());
    QPolygonF all;
    for (const auto& part : parts) {
        for (const QPointF& p : part) {
            items.points().push_back(p);
            all << p;
        }
        items.parts().push_back(static_cast<uint32_t>(part.size()));
        item.count += static_cast<uint32_t>(part.size());
        ++item.partCount;
    }
    // As the portrayal bounds them: the points' box, with a line's width.
    const double room = kind == ItemKind::Stroke ? width : 0.0;
    item.bounds = all.boundingRect().adjusted(-room, -room, room, room);
    items.Add(item);
}

// Points up and down the layer, from left to right: each pair of teeth
// crosses every strip, and runs of points lie beyond each strip's rows.
std::vector<QPointF> Teeth(double left, double right, double top, double bottom, int teeth) {
    std::vector<QPointF> points;
    for (int t = 0; t <= teeth; ++t) {
        const double x = left + (right - left) * t / teeth;
        points.emplace_back(x, t % 2 ? top + 0.3 * t : bottom - 0.7 * t);
        points.emplace_back(x + 0.4, t % 2 ? top + 1.1 * t : bottom - 0.2 * t);
    }
    return points;
}

// Areas and wide lines that reach across many strips, with runs of their
// points above and below each strip: a strip that passes over what lies
// beyond its rows paints what one painter does.
TEST(StripPainting, ShapesAcrossTheStripsPaintTheSame) {
    constexpr int kWidth = 320, kHeight = 512;
    DisplayItems items;
    std::vector<QPointF> comb = Teeth(10.2, 300.7, 3.5, 508.1, 24);
    comb.emplace_back(300.7, 511.9);
    comb.emplace_back(10.2, 511.9);
    AddShape(items, ItemKind::Fill, {comb}, Colour::DEPVS);
    // A ring with a hole as tall as the layer, and a star that crosses itself.
    AddShape(items, ItemKind::Fill,
             {{{150.5, -40.0}, {316.0, -40.0}, {316.0, 560.0}, {150.5, 560.0}},
              {{200.3, 2.2}, {260.1, 150.6}, {210.7, 300.4}, {270.2, 509.9}, {190.8, 509.9}}},
             Colour::LANDA);
    std::vector<QPointF> star;
    for (int k = 0; k < 7; ++k) {
        const double a = k * 4.0 * M_PI / 7.0;
        star.emplace_back(160.0 + 150.3 * std::sin(a), 256.0 - 250.7 * std::cos(a));
    }
    AddShape(items, ItemKind::Fill, {star}, Colour::DEPMS);
    // Wide lines: open, a ring starting inside a strip, and dashed.
    AddShape(items, ItemKind::Stroke, {Teeth(5.5, 310.5, -20.0, 530.0, 17)}, Colour::CHBLK, 2.0f);
    AddShape(items, ItemKind::Stroke,
             {{{40.5, 200.2}, {290.4, 7.7}, {300.1, 500.3}, {20.2, 460.6}, {60.3, 300.1}, {40.5, 200.2}}},
             Colour::DEPCN, 3.0f);
    // A ring from above the layer, down across it and back up: its start
    // carries on from its end.
    AddShape(items, ItemKind::Stroke,
             {{{100.3, -30.2}, {120.7, -25.1}, {140.2, 540.3}, {80.9, 530.2}, {100.3, -30.2}}}, Colour::CHBLK, 2.0f);
    AddShape(items, ItemKind::Stroke, {Teeth(15.0, 300.0, 10.0, 500.0, 9)}, Colour::CHMGD, 2.0f, Qt::DashLine);
    ExpectStripsPaintTheSame(items, kWidth, kHeight, "shapes_across_strips");
}

// Short lines of each width, a few rows apart down the whole layer, so that
// some end just beside wherever the strips are cut: a strip passes over
// only lines that cannot reach its rows, so none loses the pixels its width
// or smoothing puts beside its points.
TEST(StripPainting, ShortLinesBesideTheCutsPaintTheSame) {
    constexpr int kWidth = 96, kHeight = 512;
    DisplayItems items;
    int k = 0;
    for (double y = 0.3; y < kHeight; y += 2.7, ++k) {
        const float width = std::array{1.0f, 2.0f, 2.5f, 4.0f}[k % 4];
        const Colour colour = k % 2 ? Colour::CSTLN : Colour::DEPCN;
        const double x = 3.5 + (k % 7) * 12.0;
        AddShape(items, ItemKind::Stroke, {{{x, y}, {x + 7.3, y}}}, colour, width);              // along a row
        AddShape(items, ItemKind::Stroke, {{{x + 2.0, y}, {x + 2.6, y + 1.2}}}, colour, width);  // steep and short
        AddShape(items, ItemKind::Stroke, {{{x + 4.1, y + 0.4}, {x + 9.8, y - 0.9}, {x + 10.2, y + 1.7}}}, colour,
                 width);  // a bend
    }
    ExpectStripsPaintTheSame(items, kWidth, kHeight, "short_lines_beside_cuts");
}

// An overview's hundreds of thousands of items: each is counted once as
// painted, whichever strips it reaches, and none of those off the layer.
TEST(StripPainting, ManyItemsAreCountedOnceWhateverTheStrips) {
    constexpr int kWidth = 320, kHeight = 512, kItems = 150000;
    DisplayItems items;
    int onLayer = 0;
    for (int k = 0; k < kItems; ++k) {
        // Short lines down a column, and every tenth well off the layer.
        const double x = 1.5 + (k % 317), y = (k / 317) % 500 + 0.5 + (k % 10 == 9 ? 1000.0 : 0.0);
        AddShape(items, ItemKind::Stroke, {{{x, y}, {x + 0.5, y + 9.0}}}, Colour::CHBLK);
        onLayer += k % 10 != 9;
    }
    const QRegion whole(0, 0, kWidth, kHeight);
    const Layer one = PaintLayer(items, kWidth, kHeight, whole, 1, ColourScheme::DayBright);
    EXPECT_EQ(one.painted, static_cast<size_t>(onLayer));
    for (const int strips : {2, 7}) {
        const Layer split = PaintLayer(items, kWidth, kHeight, whole, strips, ColourScheme::DayBright);
        EXPECT_EQ(split.painted, one.painted) << strips << " strips";
    }
}

// Symbols down the whole layer, some across wherever the strips are cut,
// some reaching over its edges, some thinned out (not placed): each strip
// paints only the sprites, and the shares of the light sectors' arcs, that
// meet its rows, and every symbol is counted once as a single painter
// counts it.
TEST(StripPainting, SymbolsAcrossTheCutsPaintAndCountTheSame) {
    constexpr int kWidth = 320, kHeight = 512;
    DisplayItems items;
    const SymbolKind kinds[] = {SymbolKind::Circle, SymbolKind::Buoy, SymbolKind::Rock, SymbolKind::Beacon,
                                SymbolKind::LightSector};
    for (int k = 0; k < 600; ++k) {
        DisplayItem item;
        item.kind = ItemKind::Symbol;
        item.layer = 2;
        item.symbol = kinds[k % 5];
        item.colour = k % 3 ? Colour::CHBLK : Colour::CHMGD;
        item.size = 6.0f + static_cast<float>(k % 5) * 3.0f;
        if (item.symbol == SymbolKind::LightSector) {
            // Arcs a strip's height across and more, some through north
            // and one all round.
            item.colour = k % 2 ? Colour::LITRD : Colour::LITGN;
            item.size = 30.0f + static_cast<float>(k % 7) * 9.0f;
            item.width = 3.0f + static_cast<float>(k % 3);
            item.angle1 = static_cast<float>((k * 53) % 360);
            item.angle2 = k % 45 == 4 ? item.angle1 : static_cast<float>((k * 53 + 20 + (k * 7) % 200) % 360);
        }
        item.at = QPointF(-6.3 + (k * 37) % 331, -9.7 + k * 0.89);
        item.placed = k % 7 != 3;
        item.object = items.AddObject({});
        item.bounds = QRectF(item.at - QPointF(item.size, item.size), QSizeF(2 * item.size, 2 * item.size));
        items.Add(item);
    }
    ExpectStripsPaintTheSame(items, kWidth, kHeight, "symbols_across_strips");
}

TEST(StripPainting, TheRealCellsPaintTheSameInStrips) {
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    std::map<std::string, DataSetInfo> infos;
    const std::string missing = testsupport::ImportRealEncSets(dir.path(), "Real", {"US4MD81M", "US5MD1MC"}, &db, &infos);
    if (!missing.empty()) GTEST_SKIP() << missing;
    struct Case {
        const char* set;
        uint32_t scale;
        int width, height;
    };
    for (const Case& c : {Case{"US4MD81M", 80000, 1280, 1024}, Case{"US4MD81M", 320000, 1920, 1080},
                          Case{"US5MD1MC", 24000, 1280, 1024}, Case{"US5MD1MC", 42000, 1920, 1080}}) {
        testing::PassSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        const testing::Pass pass =
            testing::DrawDatabase(db.Get(), testsupport::RealEncCentre(infos[c.set]), c.scale, settings);
        ExpectStripsPaintTheSame(pass.items(), pass.width, pass.height, std::string(c.set) + "_" + std::to_string(c.scale));
    }
    SetChartArea("");
}

TEST(StripPainting, TheDemoSetPaintsTheSameInStrips) {
    const std::filesystem::path root(PELVO_DEMO_ENC_ROOT);
    if (!std::filesystem::exists(root / "CATALOG.031")) GTEST_SKIP() << "demo exchange set not built: " << root;
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    uint32_t imported = 0;
    ASSERT_EQ(testsupport::ImportDemoDatabase(dir.path(), "Demo", root, &db, &imported), "");
    const GeoPoint centre{deg2nrm(10.0 + 40.5 / 60.0), deg2nrm(58.0 + 54.0 / 60.0)};
    for (const uint32_t scale : {20000u, 90000u}) {
        const testing::Pass pass = testing::DrawDatabase(db.Get(), centre, scale);
        ExpectStripsPaintTheSame(pass.items(), pass.width, pass.height, "demo_" + std::to_string(scale));
    }
    SetChartArea("");
}

// The layer laid over the scene in strips is the scene a painter makes by
// drawing the layer over it; a scene shared with a copy is left to the
// painter (writing through it would change the copy too).
TEST(StripPainting, TheLayerLaidOverInStripsIsThePaintersScene) {
    const std::filesystem::path root(PELVO_DEMO_ENC_ROOT);
    if (!std::filesystem::exists(root / "CATALOG.031")) GTEST_SKIP() << "demo exchange set not built: " << root;
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    ASSERT_EQ(testsupport::ImportDemoDatabase(dir.path(), "Demo", root, &db), "");
    const testing::Pass pass =
        testing::DrawDatabase(db.Get(), GeoPoint{deg2nrm(10.0 + 40.5 / 60.0), deg2nrm(58.0 + 54.0 / 60.0)}, 20000);
    SetChartArea("");
    ChartLayerCache cache;
    const QRegion whole = cache.Prepare({1, pass.width, pass.height, 0, 0.0}, pass.init);
    pass.items().PaintChartLayer(cache.Layer(), ColourScheme::DayBright, whole, QPoint());
    QImage painted(pass.width, pass.height, QImage::Format_ARGB32_Premultiplied);
    painted.fill(QColor(testing::kGround));
    QImage laid = painted.copy();
    {
        QPainter painter(&painted);
        painter.drawImage(QPoint(0, 0), cache.Layer());
    }
    const QImage shared = laid;
    EXPECT_FALSE(cache.LayOver(laid));
    EXPECT_EQ(laid, shared);
    laid.detach();
    if (!cache.LayOver(laid)) GTEST_SKIP() << "no paint workers on this machine";
    EXPECT_NE(laid, shared);
    EXPECT_EQ(Differing(painted, laid, "laid_over"), 0);
}

// The query's cells portrayed in one run and in several (more than threads,
// and more than a small cell has features for), under a clip of the list:
// the items follow the features' order whoever portrays them. The labels
// placed while the layer is painted in strips are those placed after it.
TEST(PortrayalRuns, CellsPortrayedInRunsGiveTheSameItems) {
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    std::map<std::string, DataSetInfo> infos;
    struct Case {
        std::string name;
        GeoPoint centre;
        uint32_t scale;
    };
    std::vector<Case> cases;
    const std::filesystem::path root(PELVO_DEMO_ENC_ROOT);
    if (testsupport::ImportRealEncSets(dir.path(), "Real", {"US4MD81M", "US5MD1MC"}, &db, &infos).empty()) {
        cases.push_back({"US4MD81M", testsupport::RealEncCentre(infos["US4MD81M"]), 160000});
        cases.push_back({"US5MD1MC", testsupport::RealEncCentre(infos["US5MD1MC"]), 42000});
    } else if (std::filesystem::exists(root / "CATALOG.031")) {
        ASSERT_EQ(testsupport::ImportDemoDatabase(dir.path(), "Demo", root, &db), "");
        cases.push_back({"demo", GeoPoint{deg2nrm(10.0 + 40.5 / 60.0), deg2nrm(58.0 + 54.0 / 60.0)}, 90000});
    } else {
        GTEST_SKIP() << "neither the real cells nor the demo set";
    }
    for (const Case& c : cases) {
        const testing::Pass pass = testing::DrawDatabase(db.Get(), c.centre, c.scale);
        ASSERT_FALSE(pass.cells.empty()) << c.name;
        const SceneGeometry scene(pass.init, 0.0, CentredDeviceTransform(pass.width, pass.height),
                                  QRectF(0, 0, pass.width, pass.height));
        // The bands of the scale made first: one asked for while it is made
        // is answered by a finer one, and the items would change under the test.
        for (const CellDataPtr& cell : pass.cells) {
            const auto form = PreparedCell::Of(cell);
            form->GeometryFor(scene.pixelsPerRadian());
            for (int wait = 0; wait < 1000 && !form->BandMade(scene.pixelsPerRadian()); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_TRUE(form->BandMade(scene.pixelsPerRadian())) << c.name;
        }
        PortrayalSettings settings;
        settings.textFlags = 0xFFF;
        settings.safetyContour = 10.0;
        auto portray = [&](int runs) {
            DisplayItems items;
            FeaturePortrayer portrayer(scene, settings);
            std::vector<std::shared_ptr<const PreparedCell>> prepared;
            for (const CellDataPtr& cell : pass.cells) prepared.push_back(PreparedCell::Of(cell));
            for (const auto& cell : prepared) portrayer.NoteCell(*cell);
            QPainterPath half;
            half.addRect(QRectF(0, 0, pass.width / 2.0, pass.height));
            portrayer.SetClip(items.AddClip(half));
            for (const auto& cell : prepared) portrayer.PortrayCell(*cell, 7, nullptr, items, runs);
            return items;
        };
        const DisplayItems one = portray(1);
        ASSERT_GT(one.items().size(), 200u) << c.name;
        for (const int runs : {2, 3, 7, 40}) {
            const DisplayItems split = portray(runs);
            EXPECT_EQ(testing::FirstDifference(one, split), "") << c.name << " in " << runs << " runs";
        }
        const QRect whole(0, 0, pass.width, pass.height);
        QImage layer(whole.size(), QImage::Format_ARGB32_Premultiplied);
        DisplayItems after = portray(1);
        after.PaintChartLayer(layer, ColourScheme::DayBright, QRegion(whole), QPoint(), 1);
        after.PlaceLabels(QRectF(whole));
        const auto left = std::count_if(after.items().begin(), after.items().end(), [](const DisplayItem& item) {
            return item.kind == ItemKind::Text && item.textGroup != textgroup::kNone && !item.placed;
        });
        EXPECT_GT(left, 0) << c.name << ": no label left out, nothing to compare";
        DisplayItems meanwhile = portray(1);
        meanwhile.PaintChartLayer(layer, ColourScheme::DayBright, QRegion(whole), QPoint(), 4);
        EXPECT_EQ(testing::FirstDifference(after, meanwhile), "") << c.name << " labels";
    }
    SetChartArea("");
}

}  // namespace
}  // namespace chartkernel
