// A chart across 180 degrees: the generated cell that straddles the
// meridian (an island west of it, a wreck and a buoy beyond it) drawn at
// several scales with the view centred on either side. Every probe shows
// where the projection puts it, on both sides of the meridian.

#include <gtest/gtest.h>

#include <filesystem>

#include "chart_pass.h"
#include "platform/chartkernel/render/mercator.h"
#include "support/demo_database.h"
#include "support/temp_dir.h"
#include "support/demo_positions.h"

namespace chartkernel {
namespace {

namespace am = s57demo::antimeridian;

GeoPoint At(double x, double y) { return testsupport::DatelinePoint(x, y); }

class AntimeridianDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path root(PELVO_ANTIMERIDIAN_ENC_ROOT);
        if (!std::filesystem::exists(root / "CATALOG.031")) GTEST_SKIP() << "antimeridian test set not built: " << root;
        uint32_t imported = 0;
        ASSERT_EQ(testsupport::ImportDemoDatabase(dir_.path(), "Antimeridian", root, &db_, &imported), "");
        ASSERT_EQ(imported, 1u);
    }
    void TearDown() override { SetChartArea(""); }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
};

Rgb PixelAt(const testing::Pass& pass, const GeoPoint& p) {
    const QPointF px = pass.PixelOf(p);
    return pass.image.pixel(static_cast<int>(px.x()), static_cast<int>(px.y())) & 0xFFFFFF;
}

TEST_F(AntimeridianDrawing, BothSidesShowAtEveryScaleWhicheverSideTheViewIsCentredOn) {
    // Texts and soundings off: the probes see the chart's ground.
    testing::PassSettings settings;
    settings.safetyContour = 10.0;
    settings.textFlags = 0;
    settings.groupsOff = {33010};
    struct Probe {
        const char* what;
        GeoPoint at;
        Colour colour;
    };
    const Probe probes[] = {
        {"island west of the meridian", At(am::kIslandX, 0), Colour::LANDA},
        // Probes between the rings of contours, clear of them.
        {"shallow water beyond the meridian", At(300, 1500), Colour::DEPVS},
        {"shallow water this side", At(-300, -2000), Colour::DEPVS},
        {"deep water beyond the meridian", At(1000, -2000), Colour::DEPDW},
        {"deep water this side", At(-3500, 2500), Colour::DEPDW},
    };
    int checked = 0;
    for (double side : {-1.0, 1.0}) {
        for (uint32_t scale : {20000u, 45000u, 120000u}) {
            const GeoPoint centre = At(side * 800.0, 0.0);
            const testing::Pass pass = testing::DrawDatabase(db_.Get(), centre, scale, settings);
            const std::string where =
                std::string(side < 0 ? "centred west" : "centred east") + " at 1:" + std::to_string(scale);
            ASSERT_EQ(pass.cells.size(), 1u) << where;
            for (const Probe& p : probes) {
                if (!QRectF(8, 8, pass.width - 16, pass.height - 16).contains(pass.PixelOf(p.at))) continue;
                EXPECT_EQ(PixelAt(pass, p.at), SchemeColour(0, p.colour)) << p.what << ", " << where;
                ++checked;
            }
            // The wreck beyond the meridian is an isolated danger at this
            // safety contour; the buoy east of it stands where it should.
            const DisplayItems& items = pass.items();
            bool wreck = false, buoy = false;
            for (const DisplayItem& item : items.items()) {
                if (item.kind != ItemKind::Symbol) continue;
                const uint16_t code = items.ObjectOf(item.object).classCode;
                if (code == objclass::WRECKS && item.symbol == SymbolKind::IsolatedDanger) {
                    wreck = true;
                    const QPointF expected = pass.PixelOf(At(am::kWreckX, am::kWreckY));
                    EXPECT_NEAR(item.at.x(), expected.x(), 1.0) << where;
                    EXPECT_NEAR(item.at.y(), expected.y(), 1.0) << where;
                }
                if (code == 14 && item.symbol == SymbolKind::Buoy) buoy = true;
            }
            EXPECT_TRUE(wreck) << where;
            EXPECT_TRUE(buoy) << where;
            if (scale == 20000)
                testing::SavePicture(pass.image, side < 0 ? "antimeridian_west.png" : "antimeridian_east.png");
        }
    }
    EXPECT_GE(checked, 26);  // every probe at most scales
}

// The meridian itself leaves no seam: along it and beside it the chart
// covers the view's ground everywhere inside the cell.
TEST_F(AntimeridianDrawing, NoSeamAlongTheMeridian) {
    const testing::Pass pass = testing::DrawDatabase(db_.Get(), At(0, 0), 45000);
    const QRgb ground = QColor(0xAB, 0xC0, 0xB1).rgb() & 0xFFFFFF;
    const QPointF top = pass.PixelOf(At(0, am::kCellHalfHeight - 200));
    const QPointF bottom = pass.PixelOf(At(0, -am::kCellHalfHeight + 200));
    int bare = 0;
    for (int y = static_cast<int>(top.y()); y <= static_cast<int>(bottom.y()); ++y)
        for (int dx = -3; dx <= 3; ++dx)
            bare += (pass.image.pixel(static_cast<int>(top.x()) + dx, y) & 0xFFFFFF) == ground;
    EXPECT_EQ(bare, 0);
}

// A view panned in whole pixels across the meridian keeps the chart layer it
// painted and paints only the strips that came into view; the picture is the
// one a fresh pass paints.
TEST_F(AntimeridianDrawing, APanAcrossTheMeridianPaintsOnlyWhatCameIntoView) {
    constexpr uint32_t kScale = 20000;
    ComPtr<IGeoDraw> draw;
    auto painted = [&] {
        ComPtr<IGeoProperties> props;
        Variant v;
        int32_t n = -1;
        if (SUCCEEDED(draw.As(&props)) && SUCCEEDED(props->GetProperty(kPaintedItemsProperty, &v))) v.ToInt32(&n);
        return n;
    };
    GeoPoint centre = At(-1800, 0);
    const testing::Pass first = testing::DrawDatabase(db_.Get(), centre, kScale, {}, &draw);
    const int full = painted();
    ASSERT_GT(full, 5);
    for (int step = 1; step <= 4; ++step) {
        // 160 pixels east and 40 north, as a drag of the chart would move it.
        MercatorProjection projection;
        TGeoProjectionInit init = first.init;
        init.centreLon = centre.lon;
        init.centreLat = centre.lat;
        projection.setInit(init);
        centre = projection.planeToGeo({160.0, 40.0});
        const testing::Pass moved = testing::DrawDatabase(db_.Get(), centre, kScale, {}, &draw);
        EXPECT_LT(painted(), full) << "step " << step;
        const testing::Pass fresh = testing::DrawDatabase(db_.Get(), centre, kScale);
        // Lines may differ in their smoothing by the hundredths of a pixel
        // the move is off whole pixels; nothing may be out of place.
        int differing = 0;
        for (int y = 0; y < moved.image.height(); ++y)
            for (int x = 0; x < moved.image.width(); ++x) {
                const QRgb a = moved.image.pixel(x, y), b = fresh.image.pixel(x, y);
                const int d = std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                differing += d > 48;
            }
        EXPECT_LT(differing, 400) << "step " << step;
        if (step == 4) testing::SavePicture(moved.image, "antimeridian_panned.png");
    }
}

}  // namespace
}  // namespace chartkernel
