// A column of copies of the harbour cell, each moved by a different part of
// the small-scale forms' grid step, as the copies of the many-cells grid lie:
// at every overview scale each copy's form marks as isolated dangers exactly
// the rocks, wrecks and obstructions the whole copy marks there, whether the
// form is made from the cell read whole or from the cell read for its form
// alone. The grid snaps a form's depth areas by up to half its step (some
// 5 m at 1:842 000), which once put a small obstruction in shallow water
// outside every snapped area in some of the copies, and marked it.

#include <gtest/gtest.h>

#include <QRectF>
#include <map>
#include <set>
#include <string>

#include "chart_pass.h"
#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/danger_surroundings.h"
#include "platform/chartkernel/render/feature_portrayal.h"
#include "platform/chartkernel/render/scene_geometry.h"
#include "platform/chartkernel/small_scale_form.h"
#include "support/real_enc_database.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

// The cell moved by (dLon, dLat) chart units, as a copy of it elsewhere.
CellDataPtr Moved(const CellData& cell, int32_t dLon, int32_t dLat) {
    auto copy = std::make_shared<CellData>(cell);
    auto move = [&](GeoPoint& p) {
        p.lon = static_cast<int32_t>(static_cast<uint32_t>(p.lon) + static_cast<uint32_t>(dLon));
        p.lat += dLat;
    };
    auto moveRect = [&](GeoRect& r) {
        GeoPoint a{r.west, r.south}, b{r.east, r.north};
        move(a);
        move(b);
        r = {a.lon, a.lat, b.lon, b.lat};
    };
    for (Feature& f : copy->features) {
        for (GeoPoint& p : f.points) move(p);
        for (SoundingPoint& s : f.soundings) move(s.position);
        moveRect(f.bounds);
    }
    for (auto& ring : copy->coverage)
        for (GeoPoint& p : ring) move(p);
    moveRect(copy->info.cover);
    return copy;
}

// The objects a cell's portrayal marks as isolated dangers on a 1280 x 1024
// scene at `scale` about `centre`.
std::set<GUID> MarkedDangers(const CellDataPtr& cell, GeoPoint centre, uint32_t scale, double safety) {
    TGeoProjectionInit init;
    init.scale = scale;
    init.centreLon = centre.lon;
    init.centreLat = centre.lat;
    init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
    const SceneGeometry scene(init, 0.0, CentredDeviceTransform(1280, 1024), QRectF(0, 0, 1280, 1024));
    const auto prepared = PreparedCell::Of(cell);
    prepared->GeometryFor(scene.pixelsPerRadian(), nullptr, true);
    PortrayalSettings settings;
    settings.safetyContour = safety;
    DisplayItems items;
    FeaturePortrayer portrayer(scene, settings);
    portrayer.NoteCell(*prepared);
    portrayer.PortrayCell(*prepared, 7, nullptr, items, 1);
    std::set<GUID> marked;
    for (const DisplayItem& item : items.items())
        if (item.kind == ItemKind::Symbol && item.symbol == SymbolKind::IsolatedDanger)
            marked.insert(items.ObjectOf(item.object).object);
    return marked;
}

// The depth around each danger of a prepared cell, by object (-1: none known).
std::map<GUID, double> DepthsAround(const CellDataPtr& cell) {
    const auto prepared = PreparedCell::Of(cell);
    std::map<GUID, double> depths;
    for (uint32_t i = 0; i < cell->features.size(); ++i) {
        if (!MarkFollowsWaterAround(cell->features[i].classCode)) continue;
        double d = 0;
        depths[cell->features[i].guid] = prepared->DepthAround(i, &d) ? d : -1.0;
    }
    return depths;
}

TEST(DangerMarks, EveryCopyOfACellOnTheFormsGridMarksTheDangersItsWholeCellMarks) {
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    std::map<std::string, DataSetInfo> infos;
    if (!testsupport::ImportRealEncSets(dir.path(), "Real", {"US5MD1MC"}, &db, &infos).empty())
        GTEST_SKIP() << "the real cells are absent";
    const DataSetInfo& info = infos["US5MD1MC"];
    const testing::Pass read = testing::DrawDatabase(db.Get(), testsupport::RealEncCentre(info), info.compilationScale);
    ASSERT_EQ(read.cells.size(), 1u);
    const CellData& cell = *read.cells.front();

    // The overview scales of the many-cells grids; the steps of their forms'
    // grids are 512 to 4096 chart units. Twenty copies 1509 units apart
    // fall on each of those steps no more than a nineteenth of it apart.
    const uint32_t scales[] = {410000, 842319, 1700000, 3400000};
    constexpr int kCopies = 20;
    constexpr int32_t kApart = 1509;
    int dangers = 0, marked = 0;
    for (int k = 0; k < kCopies; ++k) {
        const CellDataPtr copy = Moved(cell, k * kApart / 3, -k * kApart);
        const std::map<GUID, double> whole = DepthsAround(copy);
        GeoPoint centre{static_cast<int32_t>(copy->info.cover.west / 2 + copy->info.cover.east / 2),
                        static_cast<int32_t>(copy->info.cover.south / 2 + copy->info.cover.north / 2)};
        for (uint32_t scale : scales) {
            const uint32_t formScale = SmallFormScale(info.compilationScale, scale);
            ASSERT_GT(formScale, 0u);
            // Made from the cell read whole, and from the cell read for the form alone.
            const CellDataPtr fromWhole = SmallScaleFormOf(*copy, formScale);
            const SmallFormSieve sieve(formScale, false);
            const std::vector<uint8_t> stored = EncodeCell(*copy);
            CellData sieved;
            std::string why;
            ASSERT_EQ(DecodeCell(stored.data(), stored.size(), &sieved, &why, &sieve), S_OK) << why;
            const CellDataPtr fromSieve = std::make_shared<CellData>(std::move(sieved));
            for (const CellDataPtr& form : {fromWhole, fromSieve}) {
                const std::string where = "copy " + std::to_string(k) + " at 1:" + std::to_string(scale) +
                                          (form == fromWhole ? " (read whole)" : " (read for the form)");
                for (const auto& [guid, depth] : DepthsAround(form)) {
                    ++dangers;
                    ASSERT_TRUE(whole.count(guid)) << where;
                    EXPECT_EQ(depth, whole.at(guid)) << where;
                }
                // At 10 m the whole cell marks none of its dangers, at 5 m a few.
                for (double safety : {5.0, 10.0}) {
                    const std::set<GUID> formMarks = MarkedDangers(form, centre, scale, safety);
                    EXPECT_EQ(formMarks, MarkedDangers(copy, centre, scale, safety))
                        << where << ", safety contour " << safety << " m";
                    marked += static_cast<int>(formMarks.size());
                }
            }
        }
    }
    // The forms keep dangers, and mark the small ones the whole cell marks.
    EXPECT_GT(dangers, 0);
    EXPECT_GT(marked, 0);
    SetChartArea("");
}

}  // namespace
}  // namespace chartkernel
