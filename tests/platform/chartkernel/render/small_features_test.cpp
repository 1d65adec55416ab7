// Lines and land and depth areas smaller than a pixel, on a cell shown far
// smaller than its own scale, joined into few items: the picture stays, the
// items and their bytes shrink; at the cell's own scale, or for an object
// search, every object keeps its own items. Portrayed in runs, the same
// items as in one.

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "chart_pass.h"
#include "platform/chartkernel/render/feature_portrayal.h"
#include "support/real_enc_database.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

DisplayItem SmallStroke(Colour colour, float width) {
    DisplayItem item;
    item.kind = ItemKind::Stroke;
    item.layer = 1;
    item.priority = 7;
    item.colour = colour;
    item.width = width;
    return item;
}

// A stroke of two points from `at`, with an object of its own.
void AddSmallStroke(DisplayItems& items, DisplayItem item, QPointF at) {
    item.object = items.AddObject(DrawnObject{});
    item.first = static_cast<uint32_t>(items.points().size());
    item.firstPart = static_cast<uint32_t>(items.parts().size());
    items.points().push_back(at);
    items.points().push_back(at + QPointF(0.5, 0.5));
    items.parts().push_back(2);
    item.count = 2;
    item.partCount = 1;
    item.bounds = QRectF(at, QSizeF(0.5, 0.5)).adjusted(-1, -1, 1, 1);
    items.Add(item);
}

TEST(SmallFeatures, StrokesOfOneLookJoinAfterTheFirstJoinable) {
    struct Case {
        const char* what;
        DisplayItem second;
        size_t from;
        bool joined;
    };
    const DisplayItem line = SmallStroke(Colour::CSTLN, 2.0f);
    DisplayItem fill = line;
    fill.kind = ItemKind::Fill;
    const std::vector<Case> cases = {
        {"same look", line, 0, true},
        {"another colour", SmallStroke(Colour::CHBLK, 2.0f), 0, false},
        {"another width", SmallStroke(Colour::CSTLN, 3.0f), 0, false},
        {"a fill after a stroke", fill, 0, false},
        {"the one before not joinable", line, 1, false},
    };
    for (const Case& c : cases) {
        DisplayItems items;
        AddSmallStroke(items, line, QPointF(10, 10));
        AddSmallStroke(items, c.second, QPointF(20, 30));
        EXPECT_EQ(items.JoinLast(c.from), c.joined) << c.what;
        if (!c.joined) {
            EXPECT_EQ(items.items().size(), 2u) << c.what;
            continue;
        }
        ASSERT_EQ(items.items().size(), 1u);
        const DisplayItem& one = items.items().front();
        EXPECT_EQ(one.partCount, 2u);
        EXPECT_EQ(one.count, 4u);
        EXPECT_TRUE(one.bounds.contains(QPointF(20.25, 30.25)));
        // The second's object went with it; the joined item is the first's.
        EXPECT_EQ(items.ObjectCount(), 1u);
        EXPECT_EQ(one.object, 0u);
    }
    // Points added between the two: they no longer follow each other.
    DisplayItems apart;
    AddSmallStroke(apart, line, QPointF(10, 10));
    apart.points().push_back(QPointF(0, 0));
    AddSmallStroke(apart, line, QPointF(20, 30));
    EXPECT_FALSE(apart.JoinLast(0));
}

// The harbour cell far smaller than its scale, as at an overview of
// hundreds of cells.
TEST(SmallFeatures, AnOverviewCellPaintsTheSamePictureFromFewerItems) {
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    std::map<std::string, DataSetInfo> infos;
    if (!testsupport::ImportRealEncSets(dir.path(), "Real", {"US5MD1MC"}, &db, &infos).empty())
        GTEST_SKIP() << "the real cells are absent";
    const GeoPoint centre = testsupport::RealEncCentre(infos["US5MD1MC"]);
    const uint32_t compilation = infos["US5MD1MC"].compilationScale;
    ASSERT_GT(compilation, 0u);
    for (const uint32_t scale : {compilation, 842319u}) {
        const testing::Pass pass = testing::DrawDatabase(db.Get(), centre, scale);
        ASSERT_FALSE(pass.cells.empty());
        const SceneGeometry scene(pass.init, 0.0, CentredDeviceTransform(pass.width, pass.height),
                                  QRectF(0, 0, pass.width, pass.height));
        for (const CellDataPtr& cell : pass.cells) {
            const auto form = PreparedCell::Of(cell);
            form->GeometryFor(scene.pixelsPerRadian());
            for (int wait = 0; wait < 1000 && !form->BandMade(scene.pixelsPerRadian()); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // `runs`: PortrayCell's (0 as many as suit the paint workers).
        auto portray = [&](bool join, int runs = 0) {
            PortrayalSettings settings;
            settings.safetyContour = 10.0;
            settings.joinSmall = join;
            DisplayItems items;
            FeaturePortrayer portrayer(scene, settings);
            for (const CellDataPtr& cell : pass.cells) portrayer.NoteCell(*PreparedCell::Of(cell));
            for (const CellDataPtr& cell : pass.cells)
                portrayer.PortrayCell(*PreparedCell::Of(cell), 7, nullptr, items, runs);
            return items;
        };
        const DisplayItems own = portray(false);
        const DisplayItems joined = portray(true);
        if (scale == compilation) {
            EXPECT_EQ(testing::FirstDifference(own, joined), "") << "at the cell's own scale";
            continue;
        }
        // Portrayed in runs on the paint workers, the same items as in one.
        EXPECT_EQ(testing::FirstDifference(joined, portray(true, 1)), "");
        EXPECT_LT(joined.items().size() * 2, own.items().size());
        EXPECT_LT(joined.ObjectCount() * 2, own.ObjectCount());
        const QRect whole(0, 0, pass.width, pass.height);
        auto paint = [&](const DisplayItems& items) {
            QImage layer(whole.size(), QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            items.PaintChartLayer(layer, ColourScheme::DayBright, QRegion(whole), QPoint(), 1);
            return layer;
        };
        const QImage a = paint(own), b = paint(joined);
        int painted = 0, differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                painted += qAlpha(a.pixel(x, y)) != 0;
                differ += a.pixel(x, y) != b.pixel(x, y);
            }
        ASSERT_GT(painted, 200);
        EXPECT_LT(differ * 40, painted) << differ << " of " << painted << " pixels differ";
    }
    SetChartArea("");
}

}  // namespace
}  // namespace chartkernel
