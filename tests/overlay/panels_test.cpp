// The scale indicator's texts and hints and the route-monitoring panel's
// drawings and number formats.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "overlay/marks.h"
#include "overlay/monitor_panel.h"
#include "overlay/scale_indicator.h"
#include "fake_view.h"

namespace overlay {
namespace {

TEST(ScaleIndicator, TextsAndHints) {
    EXPECT_EQ(ScaleText(2500000), "1:2M");
    EXPECT_EQ(ScaleText(999999), "1:999999");

    ScaleIndicatorInputs in;
    in.highlight = true;
    in.displayed = 10000;
    in.compilation = 12000;
    ScaleIndicatorView v = UpdateScaleIndicator(in);
    EXPECT_TRUE(v.raised);
    EXPECT_EQ(v.hint, "Overscale x1.2 at centre. Click to set to compilation scale 1:12000");
    EXPECT_EQ(v.text, "1:12000");
    in.compilation = 10500;
    EXPECT_EQ(UpdateScaleIndicator(in).hint, "Overscale x1.05 at centre. Click to set to compilation scale 1:10500");
    in.displayed = 20000;
    in.compilation = 12000;
    EXPECT_EQ(UpdateScaleIndicator(in).hint, "Click to set to compilation scale at centre 1:12000");
    // Equal scales: the normal state.
    in.displayed = 12000;
    in.chartPresent = true;
    in.followOwnShip = true;
    v = UpdateScaleIndicator(in);
    EXPECT_FALSE(v.raised);
    EXPECT_EQ(v.colours, ScaleColours::Compilation);
    EXPECT_EQ(v.hint, "Chart in compilation scale at own ship");
    // Without highlight the hint is kept; no chart: the band's scale stands in.
    in.highlight = false;
    in.chartPresent = false;
    in.scaleState = 1;
    v = UpdateScaleIndicator(in);
    EXPECT_FALSE(v.hintChanged);
    EXPECT_EQ(v.colours, ScaleColours::Overscale);
    in.highlight = true;
    in.compilation = 0;
    in.bandScale = 22000;
    in.displayed = 30000;
    in.followOwnShip = false;
    EXPECT_EQ(UpdateScaleIndicator(in).hint, "Click to set to compilation scale at centre 1:22000");
}

TEST(MonitorPanel, CrossTrackBarAndArrowPicture) {
    QImage image(200, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QColor face(236, 236, 236), fill(214, 51, 132);
    // Half the lane to port: the bar fills a quarter of the width left of the middle.
    PaintCrossTrackBar(p, QRect(0, 0, 200, 10), 0.5, face, fill, Qt::black);
    // No deviation: the arrow's tip 20 pixels above the centre (22, 22).
    PaintCourseDeviationArrow(p, QRect(0, 20, 45, 45), 0, face, Qt::black);
    p.end();
    image.save(test::PicturePath("overlay_monitor_panel.png"));
    EXPECT_EQ(image.pixel(100 - 30, 5), fill.rgb());
    EXPECT_EQ(image.pixel(100 + 30, 5), face.rgb());
    EXPECT_EQ(image.pixel(100 - 60, 5), face.rgb());
    EXPECT_EQ(image.pixel(100, 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(22, 20 + 22 - 17), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(4, 20 + 40), face.rgb());
}

}  // namespace
}  // namespace overlay

#include "overlay/bearing_lines.h"

namespace overlay {
namespace {

TEST(BearingLines, ReceivedBearingEblAndVrm) {
    test::FakeView view(60, 10, 100);
    QImage image = test::WhiteBitmap(view);
    QPainter p(&image);
    DirtyRect dirty;
    dirty.SetScreen(view.Width(), view.Height());
    DisplayMeasures m = view.Measures();
    m.chartRotation = 30;
    const OverlayColours colours;
    OverlayCanvas c{p, view, m, colours, dirty, true};
    BearingLineInputs in;
    in.ownScreen = QPoint(400, 300);
    in.ownGeo = view.At(0, 0);
    // A received bearing of 10 degrees with the chart turned 30 is drawn at 340.
    in.receivedValid = true;
    in.receivedBearing = 10;
    DrawReceivedBearing(c, in);
    in.receivedValid = false;
    in.ebl[0] = BearingLine{true, 120, false, {}};
    in.vrm[1] = RangeMarker{true, 1.5f, 0, false, {}, {}};
    DrawElectronicBearingLines(c, in);
    DrawVariableRangeMarkers(c, in);
    p.end();
    image.save(test::PicturePath("overlay_bearing_lines.png"));
    const QPoint rb = LineEnd(in.ownScreen, 340, 150);
    EXPECT_GT(test::ColourNear(image, rb.x(), rb.y(), 2, colours.User(1).rgb()), 0);
    EXPECT_EQ(LineEnd(QPoint(0, 0), 90, 100), QPoint(100, 0));
    // The VRM ring of 1.5 NM: its south point 150 pixels below the ship.
    EXPECT_GT(test::ColourNear(image, 400, 300 + 150, 2, colours.Of(Token::NINFO).rgb()), 0);
    // At zoom level 18 the rings are left out.
    QImage again = test::WhiteBitmap(view);
    QPainter q(&again);
    DirtyRect d2;
    m.zoomLevel = 18;
    OverlayCanvas c2{q, view, m, colours, d2, true};
    DrawVariableRangeMarkers(c2, in);
    q.end();
    EXPECT_EQ(test::ColourNear(again, 400, 300 + 150, 3, colours.Of(Token::NINFO).rgb()), 0);
}

}  // namespace
}  // namespace overlay

namespace overlay {
namespace {

TEST(Marks, TimeMarkIntervalsAndAreaLimit) {
    EXPECT_TRUE(TimeMarkDue(0, 5, 12));
    EXPECT_FALSE(TimeMarkDue(1, 5, 12));
    EXPECT_TRUE(TimeMarkDue(5, 4, 0));
    EXPECT_FALSE(TimeMarkDue(6, 6, 0));
    EXPECT_FALSE(TimeMarkDue(9, 0, 0));
    // 4 x 1 degrees limited to 1 square degree keeps the aspect: 2 x 0.5.
    const GeoPoint a{deg2nrm(10), deg2nrm(60)}, corner{deg2nrm(14), deg2nrm(59)};
    const GeoPoint r = LimitAreaSize(a, corner, 1.0);
    EXPECT_NEAR(nrm2deg(r.lon), 12, 1e-6);
    EXPECT_NEAR(nrm2deg(r.lat), 59.5, 1e-6);
    EXPECT_EQ(LimitAreaSize(a, GeoPoint{deg2nrm(10.5), deg2nrm(60.5)}, 1.0), (GeoPoint{deg2nrm(10.5), deg2nrm(60.5)}));
}

TEST(Marks, OneTimeLabelPerMinute) {
    test::FakeView view(60, 10, 100);
    QImage image = test::WhiteBitmap(view);
    QPainter p(&image);
    DirtyRect dirty;
    OverlayCanvas c{p, view, view.Measures(), OverlayColours(), dirty, true};
    TimeMarks marks;
    marks.settings.track1Interval = 7;
    const int32_t t = 1700000000;
    EXPECT_TRUE(marks.Draw(c, 450, 1, t, 100, 100));
    EXPECT_FALSE(marks.Draw(c, 450, 1, t + 5, 120, 100));
    EXPECT_TRUE(marks.Draw(c, 450, 1, t + 60, 140, 100));
    marks.Forget();
    EXPECT_TRUE(marks.Draw(c, 450, 1, t + 60, 160, 100));
    // Off the chart or zoomed in too far: nothing.
    EXPECT_FALSE(marks.Draw(c, 450, 3, t + 120, -5, 100));
    DrawMarkSymbol(c, 51, 2, 300, 300, t);
    p.end();
    EXPECT_GT(test::ColourNear(image, 300 + 10, 300, 1, OverlayColours().User(2).rgb()), 0);
}

}  // namespace
}  // namespace overlay
