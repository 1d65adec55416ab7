// Graticule labels and spacing, the scale bar and the scale variation.

#include <gtest/gtest.h>

#include "chart/view/pelvo_map_grid.h"
#include "tests/chart/view/view_fixture.h"

using namespace chart::view;

namespace viewtest {
namespace {

TEST(MapGrid, AngleLabels) {
    struct Case {
        int32_t angle;
        int32_t format;
        const char* text;
    } cases[] = {
        {58 * 18000 + 54 * 300, 1, "58 54'"},
        {58 * 18000 + 54 * 300 + 150, 0, "58 54.5'"},
        {-(10 * 18000 + 40 * 300), 1, "10 40'"},  // no hemisphere
        {45 * 18000, 2, "45"},
        {82 * 18000, 2, ""},  // beyond 81 degrees
        {10 * 18000, 3, ""},
    };
    for (const Case& c : cases) {
        char text[32] = "x";
        FormatGridAngle(c.angle, text, sizeof text, c.format);
        EXPECT_STREQ(text, c.text) << c.angle << " format " << c.format;
    }
}

TEST(MapGrid, SpacingFollowsTheSpan) {
    EXPECT_EQ(GridSpacingIndex(2, 23), 0);
    EXPECT_EQ(GridSpacingUnits(GridSpacingIndex(3000, 23)), 3000);
    EXPECT_EQ(GridSpacingUnits(GridSpacingIndex(3001, 23)), 4500);
    EXPECT_EQ(GridSpacingIndex(1e9, 23), 24);
    EXPECT_EQ(GridLabelFormat(7), 0);
    EXPECT_EQ(GridLabelFormat(8), 1);
    EXPECT_EQ(GridLabelFormat(16), 2);
}

class GridOnView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(view_.Init(&window_, kMapViewMain), 1);
        AttachView(view_, nullptr, DemoValues(20000));
        ASSERT_TRUE(WaitFor([&] { return view_.Renderer().SwapCount() >= 1 && view_.Renderer().IsIdle(); }));
    }
    FakeWindow window_{320, 240};
    MapView view_;
};

TEST_F(GridOnView, ScaleBarAndGraticuleAreDrawn) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    MapGridInputs in;
    in.gridLines = true;
    in.chartArea = ClientRect{0, 0, 319, 239};
    ASSERT_TRUE(view_.ScreenRectToGeo(&in.chartArea, &in.chartAreaGeo));
    in.gridColour = 0x0000FF;    // red
    in.largeSegment = 0x00FF00;  // green
    in.smallSegment = 0xFF0000;
    in.smallFrame = 0xFF0000;
    {
        QPainter painter(&image);
        DrawMapGrid(in, &view_, painter);
    }
    // 1 NM bar of ten segments at 1:20,000: green segments on a red frame.
    const int32_t ppm = view_.State().Position().init.pixelsPerMetreX;
    const int x = static_cast<int>(ppm * 2.4 / 1000);
    const int base = 240 - static_cast<int>(ppm * 3 / 1000);
    EXPECT_EQ(image.pixel(x, base - 2) & 0xFFFFFF, 0x00FF00u);
    int red = 0;
    for (int y = 0; y < 240; ++y) red += (image.pixel(160, y) & 0xFFFFFF) == 0xFF0000u;
    EXPECT_GT(red, 2) << "parallels and frame cross the middle column";
    image.save(QStringLiteral(PELVO_VIEW_OUTPUT_DIR "/grid.png"));

    // Switched off: only the scale bar.
    QImage plain(320, 240, QImage::Format_RGB32);
    plain.fill(Qt::white);
    in.gridLines = false;
    {
        QPainter painter(&plain);
        DrawMapGrid(in, &view_, painter);
    }
    EXPECT_EQ(plain.pixel(160, 120) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(plain.pixel(x, base - 2) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(GridOnView, ScaleVariationNearThePoles) {
    EXPECT_LT(view_.GetScaleVariation(), 5.0);
    view_.SetView(20000, view_.Centre().lon, deg2nrm(75.0), 0, 0);
    EXPECT_EQ(view_.GetScaleVariation(), 6.0);
}

}  // namespace
}  // namespace viewtest
