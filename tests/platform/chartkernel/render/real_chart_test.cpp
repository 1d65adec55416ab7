// The two real exchange sets drawn (skipped when the machine lacks them):
// at each cell's compilation scale and at 1:50 000 the chart shows land,
// depth shading, the safety contour, lights and buoys and no unknown
// objects; on the harbour cell no two labels overlap at any scale; objects
// hidden by their viewing group or their minimum scale draw no text; the
// harbour cell at the screen's edge, kept whole, draws as cut to the scene.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <map>

#include "chart_pass.h"
#include "platform/chartkernel/render/portrayed_cells.h"
#include "platform/chartkernel/render/portrayal_table.h"
#include "support/real_enc_database.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

class RealChart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir();
        db_ = new ComPtr<IGeoDatabase>();
        missing_ = testsupport::ImportRealEncSets(dir_->path(), "Real", {"US4MD81M", "US5MD1MC"}, db_, &infos_);
    }
    static void TearDownTestSuite() {
        delete db_;
        db_ = nullptr;
        SetChartArea("");
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (!missing_.empty()) GTEST_SKIP() << missing_;
    }

    static GeoPoint Centre(const char* set) { return testsupport::RealEncCentre(infos_[set]); }
    static testing::Pass Draw(const char* set, uint32_t scale, testing::PassSettings settings = {}) {
        return testing::DrawDatabase(db_->Get(), Centre(set), scale, settings);
    }
    // The feature behind a drawn object.
    static const Feature* FeatureOf(const testing::Pass& pass, const DrawnObject& o) {
        for (const CellDataPtr& cell : pass.cells) {
            if (!(cell->info.id == o.dataSet)) continue;
            for (const Feature& f : cell->features)
                if (f.guid == o.object) return &f;
        }
        return nullptr;
    }

    static inline testsupport::TempDir* dir_ = nullptr;
    static inline ComPtr<IGeoDatabase>* db_ = nullptr;
    static inline std::map<std::string, DataSetInfo> infos_;
    static inline std::string missing_;
};

TEST_F(RealChart, CompilationScaleAndFiftyThousandShowWhatAMarinerNeeds) {
    struct Case {
        const char* set;
        uint32_t scale;
        double safetyContour;
    } const cases[] = {
        {"US5MD1MC", 12000, 5.0},
        {"US5MD1MC", 50000, 5.0},
        {"US4MD81M", 80000, 10.0},
        {"US4MD81M", 50000, 10.0},
    };
    for (const Case& c : cases) {
        testing::PassSettings settings;
        settings.safetyContour = c.safetyContour;
        const testing::Pass pass = Draw(c.set, c.scale, settings);
        const std::string where = std::string(c.set) + " at 1:" + std::to_string(c.scale);
        const int pixels = pass.width * pass.height;
        EXPECT_GT(pass.PixelsOf(Colour::LANDA), pixels / 50) << "land, " << where;
        EXPECT_GT(pass.PixelsOf(Colour::DEPVS), pixels / 50) << "water shallower than the safety contour, " << where;
        EXPECT_GT(pass.PixelsOf(Colour::DEPDW), pixels / 200) << "deep water, " << where;
        EXPECT_GE(pass.items().safetyContour(), c.safetyContour) << where;
        EXPECT_GT(pass.PixelsOf(Colour::DEPSC), 200) << "the safety contour, " << where;
        EXPECT_GT(pass.Symbols(SymbolKind::LightFlare) + pass.Symbols(SymbolKind::LightSector), 0)
            << "lights, " << where;
        EXPECT_GT(pass.PixelsOf(Colour::LITRD) + pass.PixelsOf(Colour::LITGN), 50) << "light flares, " << where;
        EXPECT_GT(pass.Symbols(SymbolKind::Buoy) + pass.Symbols(SymbolKind::Beacon), 3) << "buoys, " << where;
        EXPECT_EQ(pass.items().QuestionMarks(), 0u) << "unknown objects, " << where;
        const std::string name = std::string(c.set) + "_" + std::to_string(c.scale) + ".png";
        testing::SavePicture(pass.image, name.c_str());
    }
}

TEST_F(RealChart, AtNightTheChartStaysDark) {
    // Night colours keep the bridge dark: no pixel of the chart, its texts
    // and symbols included, is brighter than the night palette allows.
    for (const char* set : {"US5MD1MC", "US4MD81M"}) {
        testing::PassSettings night;
        night.scheme = static_cast<int>(ColourScheme::Night);
        const testing::Pass pass = Draw(set, infos_[set].compilationScale, night);
        // The pass's ground (not a chart colour) shows only through seams
        // between areas, a pixel here and there.
        int brightest = 0, seams = 0;
        double sum = 0;
        for (int y = 0; y < pass.height; ++y)
            for (int x = 0; x < pass.width; ++x) {
                const QRgb rgb = pass.image.pixel(x, y);
                if (rgb == testing::kGround) {
                    ++seams;
                    continue;
                }
                const int v = qGray(rgb);
                brightest = std::max(brightest, v);
                sum += v;
            }
        EXPECT_LT(seams, 50) << set;
        EXPECT_LT(brightest, 128) << set;
        EXPECT_LT(sum / (pass.width * pass.height), 40.0) << set;
        EXPECT_EQ(pass.items().QuestionMarks(), 0u) << set;
        testing::SavePicture(pass.image, (std::string(set) + "_night.png").c_str());
    }
}

TEST_F(RealChart, NoTwoLabelsOverlapOnTheHarbourCell) {
    for (uint32_t scale : {4000u, 12000u, 25000u, 50000u}) {
        const testing::Pass pass = Draw("US5MD1MC", scale);
        std::vector<QRectF> labels;
        for (const DisplayItem& item : pass.items().items())
            if (item.kind == ItemKind::Text && item.textGroup != textgroup::kNone && item.placed)
                labels.push_back(item.bounds);
        EXPECT_GT(labels.size(), 10u) << scale;
        int overlaps = 0;
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j) overlaps += labels[i].intersects(labels[j]);
        EXPECT_EQ(overlaps, 0) << "at 1:" << scale;
        for (const QRectF& r : labels)
            EXPECT_TRUE(QRectF(0, 0, pass.width, pass.height).contains(r)) << "a label reaching out of the scene";
    }
}

// The harbour cell alone in a database of its own, so that it is drawn at
// every scale.
class RealHarbourCell : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = testsupport::ImportRealEncSets(dir_.path(), "Harbour", {"US5MD1MC"}, &db_, &infos_);
        if (!missing.empty()) GTEST_SKIP() << missing;
    }
    void TearDown() override {
        db_ = nullptr;
        SetChartArea("");
    }
    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    std::map<std::string, DataSetInfo> infos_;
};

// The harbour cell at the edge of the screen, partly on it and smaller than
// it: portrayed whole on a grown scene and kept, then panned along the edge,
// it draws the picture of the cell cut to each scene.
TEST_F(RealHarbourCell, AtTheEdgeOfTheScreenItDrawsAsCutToTheScene) {
    constexpr uint32_t kScale = 60000;
    const GeoRect cover = infos_["US5MD1MC"].cover;
    testing::PassSettings streamed, cut;
    streamed.readCells = false;
    cut.readCells = true;
    PortrayedCells::Shared().Clear();
    size_t fromKept = 0;
    for (double f : {0.9, 0.95, 1.0, 1.05}) {
        // The view's middle east of the cell's by about half the screen's
        // width: the screen's west edge runs through the cell.
        GeoPoint at = testsupport::RealEncCentre(infos_["US5MD1MC"]);
        at.lon += static_cast<int32_t>(f * 1.55 * (static_cast<double>(cover.east) - cover.west));
        const uint64_t hits = PortrayedCells::Shared().Stats().hits;
        const testing::Pass whole = testing::DrawDatabase(db_.Get(), at, kScale, streamed);
        const bool found = PortrayedCells::Shared().Stats().hits > hits;
        const testing::Pass fresh = testing::DrawDatabase(db_.Get(), at, kScale, cut);
        // Kept items that served hold what lies off the screen too.
        fromKept += found && whole.items().items().size() > fresh.items().items().size();
        // Kept items hold their points to within a thousandth of a pixel
        // (packed): where one lies on the rasterizer's rounding, an edge's
        // smoothing may come out a shade apart, no more.
        int apart = 0, shaded = 0;
        for (int y = 0; y < whole.image.height(); ++y)
            for (int x = 0; x < whole.image.width(); ++x) {
                const QRgb a = whole.image.pixel(x, y), b = fresh.image.pixel(x, y);
                if (a == b) continue;
                const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                           std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                ++(most <= 8 ? shaded : apart);
            }
        EXPECT_EQ(apart, 0) << "at " << f;
        EXPECT_LE(shaded, 16) << "at " << f;
    }
    EXPECT_GT(fromKept, 0u);
    PortrayedCells::Shared().Clear();
}

// Far beyond its scale the harbour cell is drawn from its small-scale form
// (alone in its database, so that it is drawn at every scale): the same
// picture and the same marks as the whole cell drawn there. An isolated
// danger's mark follows the depth area its anchor lies in, which the form
// carries from the whole cell: its own areas lie up to a fiftieth of a
// millimetre at its scale from the cell's (some 20 m at 1:1 500 000), and
// the same dangers are marked within a pixel.
TEST_F(RealHarbourCell, FarBeyondItsScaleTheSmallFormDrawsAsTheWholeCell) {
    const GeoPoint centre = testsupport::RealEncCentre(infos_["US5MD1MC"]);
    auto marks = [](const testing::Pass& pass) {
        std::vector<std::pair<int, QString>> out;
        for (const DisplayItem& item : pass.items().items())
            if ((item.kind == ItemKind::Symbol && item.symbol != SymbolKind::IsolatedDanger) ||
                item.kind == ItemKind::Text)
                out.emplace_back(static_cast<int>(item.kind) * 1000 + static_cast<int>(item.symbol),
                                 pass.items().TextOf(item).text);
        return out;
    };
    // The isolated dangers of `pass` that `other` marks nowhere within a pixel.
    auto dangersOnlyIn = [](const testing::Pass& pass, const testing::Pass& other) {
        QRegion where;
        for (const DisplayItem& item : pass.items().items()) {
            if (item.kind != ItemKind::Symbol || item.symbol != SymbolKind::IsolatedDanger) continue;
            bool found = false;
            for (const DisplayItem& o : other.items().items())
                found |= o.kind == ItemKind::Symbol && o.symbol == SymbolKind::IsolatedDanger &&
                         QLineF(o.at, item.at).length() <= 1.5;
            if (!found) where += item.bounds.toAlignedRect();
        }
        return where;
    };
    testing::PassSettings formSettings;
    formSettings.readCells = false;
    ComPtr<IGeoDatabaseCells> cells;
    ASSERT_EQ(db_.As(&cells), S_OK);
    for (uint32_t scale : {100000u, 400000u, 1500000u}) {
        // Each drawn afresh (a cell drawn before draws a finer band while
        // its new one is made).
        cells->DatabasesChanged();
        const testing::Pass whole = testing::DrawDatabase(db_.Get(), centre, scale);
        const testing::Pass form = testing::DrawDatabase(db_.Get(), centre, scale, formSettings);
        ASSERT_EQ(whole.image.size(), form.image.size());
        // Both simplify to half a pixel from their own features (which edges
        // are shared differs), so an edge may fall a pixel apart and a dash
        // pattern start elsewhere: no area or line grows or goes.
        EXPECT_TRUE(dangersOnlyIn(whole, form).isEmpty()) << "at 1:" << scale;
        const QRegion formAlone = dangersOnlyIn(form, whole);
        EXPECT_TRUE(formAlone.isEmpty()) << "at 1:" << scale;
        for (Colour c : {Colour::LANDA, Colour::DEPIT, Colour::DEPVS, Colour::DEPMS, Colour::DEPMD, Colour::DEPDW,
                         Colour::CSTLN, Colour::DEPSC, Colour::CHBLK}) {
            const int w = whole.PixelsOf(c, 0, formAlone), f = form.PixelsOf(c, 0, formAlone);
            EXPECT_LE(std::abs(w - f), w / 50 + 8) << "colour " << static_cast<int>(c) << " at 1:" << scale;
        }
        EXPECT_GT(marks(whole).size(), 0u) << "at 1:" << scale;
        EXPECT_EQ(marks(whole), marks(form)) << "at 1:" << scale;
        EXPECT_EQ(whole.items().safetyContour(), form.items().safetyContour()) << "at 1:" << scale;
    }
}

TEST_F(RealChart, HiddenObjectsDrawNoText) {
    // With the standard display off, buoys, beacons, lights and the
    // geographic names are hidden: none of their texts shows.
    auto standardTexts = [](const testing::Pass& pass) {
        int n = 0;
        for (const DisplayItem& item : pass.items().items()) {
            if (item.kind != ItemKind::Text) continue;
            const uint16_t code = pass.items().ObjectOf(item.object).classCode;
            n += CategoryOfGroup(PortrayalOf(code).viewingGroup) == DisplayCategory::Standard;
        }
        return n;
    };
    EXPECT_GT(standardTexts(Draw("US5MD1MC", 12000)), 10);
    testing::PassSettings baseOnly;
    baseOnly.groupsOff = {20000};
    EXPECT_EQ(standardTexts(Draw("US5MD1MC", 12000, baseOnly)), 0);

    // Beyond its minimum scale an object shows no text either.
    const uint32_t scale = 50000;
    const testing::Pass pass = Draw("US4MD81M", scale);
    int texts = 0;
    for (const DisplayItem& item : pass.items().items()) {
        if (item.kind != ItemKind::Text) continue;
        const Feature* f = FeatureOf(pass, pass.items().ObjectOf(item.object));
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->scamin == 0 || static_cast<uint32_t>(f->scamin) >= scale) << pass.items().TextOf(item).text.toStdString();
        ++texts;
    }
    EXPECT_GT(texts, 10);
}

// The harbour cell at x0.5, x1.0 and x1.5 (the chart manager's metrics on a
// monitor at 100 %): each buoy and light flare is drawn in proportion, they
// cover less and more of the picture, and x1.0 is the picture of a
// presentation made without a metric.
TEST_F(RealChart, BuoysAndLightsGrowWithTheSymbolMagnification) {
    const int32_t metrics[] = {3025, 4900, 7525};
    std::vector<testing::Pass> passes;
    for (int32_t metric : metrics) {
        testing::PassSettings settings;
        settings.symbolMetric = metric;
        passes.push_back(Draw("US5MD1MC", 12000, settings));
    }
    EXPECT_TRUE(passes[1].image == Draw("US5MD1MC", 12000).image) << "x1.0 draws as before";
    auto sizes = [](const testing::Pass& pass) {
        double sum = 0;
        for (const DisplayItem& item : pass.items().items())
            if (item.kind == ItemKind::Symbol &&
                (item.symbol == SymbolKind::Buoy || item.symbol == SymbolKind::LightFlare))
                sum += item.size;
        return sum;
    };
    auto symbolPixels = [](const testing::Pass& pass) {
        return pass.PixelsOf(Colour::CHRED) + pass.PixelsOf(Colour::CHGRN) + pass.PixelsOf(Colour::LITRD) +
               pass.PixelsOf(Colour::LITGN) + pass.PixelsOf(Colour::LITYW);
    };
    ASSERT_GT(sizes(passes[1]), 0.0);
    EXPECT_NEAR(sizes(passes[0]) / sizes(passes[1]), 3025 / 4900.0, 1e-3);
    EXPECT_NEAR(sizes(passes[2]) / sizes(passes[1]), 7525 / 4900.0, 1e-3);
    // A symbol's area goes with the square of its size; symbols overlap and
    // the scene's edge cuts some, so less than that.
    const int half = symbolPixels(passes[0]), own = symbolPixels(passes[1]), larger = symbolPixels(passes[2]);
    EXPECT_LT(half, own * 0.7);
    EXPECT_GT(larger, own * 1.5);
    testing::SavePicture(passes[0].image, "US5MD1MC_12000_x0.5.png");
    testing::SavePicture(passes[2].image, "US5MD1MC_12000_x1.5.png");
}

// At small scales the symbols crowd: a placed label never covers a symbol
// or a sounding of another position, nor reaches where a better cell hides
// its own (it would be cut), and the minor symbols of a cell shown smaller
// than its own scale do not pile on one another.
TEST_F(RealChart, AtSmallScalesLabelsKeepClearOfSymbols) {
    struct Case {
        const char* set;
        uint32_t scale;
    } const cases[] = {
        {"US5MD1MC", 25000}, {"US5MD1MC", 50000}, {"US5MD1MC", 100000},
        {"US4MD81M", 160000}, {"US4MD81M", 320000}, {"US4MD81M", 640000},
    };
    for (const Case& c : cases) {
        const testing::Pass pass = Draw(c.set, c.scale);
        const std::string where = std::string(c.set) + " at 1:" + std::to_string(c.scale);
        const auto& items = pass.items().items();
        EXPECT_EQ(testing::LabelsOverMarks(pass.items()), 0) << "labels over symbols, " << where;
        EXPECT_EQ(testing::LabelsCut(pass.items()), 0) << "labels cut where a better cell shows, " << where;
        EXPECT_GT(std::count_if(items.begin(), items.end(),
                                [](const DisplayItem& i) {
                                    return i.kind == ItemKind::Text && i.textGroup != textgroup::kNone && i.placed;
                                }),
                  0)
            << where;
        EXPECT_EQ(pass.items().QuestionMarks(), 0u) << where;
        // Only minor symbols are thinned, and those kept do not pile.
        std::vector<QRectF> minor;
        int thinned = 0;
        for (const DisplayItem& item : items) {
            if (item.kind != ItemKind::Symbol) continue;
            if (!item.placed) {
                EXPECT_TRUE(item.thinnable) << where;
                EXPECT_NE(item.symbol, SymbolKind::IsolatedDanger) << where;
                ++thinned;
            } else if (item.thinnable) {
                minor.push_back(testing::MarkBox(item));
            }
        }
        int piled = 0;
        for (size_t i = 0; i < minor.size(); ++i)
            for (size_t j = i + 1; j < minor.size(); ++j)
                piled += std::abs(minor[i].center().x() - minor[j].center().x()) <
                             std::max(minor[i].width(), minor[j].width()) / 2 - 2 &&
                         std::abs(minor[i].center().y() - minor[j].center().y()) <
                             std::max(minor[i].height(), minor[j].height()) / 2 - 2;
        EXPECT_EQ(piled, 0) << where;
        if (c.scale >= 320000) {
            EXPECT_GT(thinned, 0) << where;
        }
        testing::SavePicture(pass.image, (std::string(c.set) + "_" + std::to_string(c.scale) + "_small.png").c_str());
    }
}

}  // namespace
}  // namespace chartkernel
