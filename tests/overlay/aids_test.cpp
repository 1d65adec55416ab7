// The parallel index line while it is placed, the bearing tool's ends, the
// picked-position cross and the weather drawings:
// legs coloured by state, the coverage hatched outside and the download
// area inside, checked at computed pixels.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>

#include "overlay/bearing_lines.h"
#include "overlay/chart_layer_drawings.h"
#include "overlay/index_line.h"
#include "overlay/weather_drawings.h"
#include "fake_view.h"

namespace overlay {
namespace {

using test::ColourNear;
using test::FakeView;

struct Scene {
    FakeView view{60, 10, 100};
    QImage image = test::WhiteBitmap(view);
    DirtyRect dirty;
    OverlayColours colours;
    std::unique_ptr<QPainter> painter = std::make_unique<QPainter>(&image);
    OverlayCanvas c{*painter, view, view.Measures(), colours, dirty, true};
    Scene() { dirty.SetScreen(view.Width(), view.Height()); }
    QRgb Rgb(const QColor& colour) const { return colour.rgb(); }
    void Save(const char* name) {
        painter->end();
        image.save(test::PicturePath(name));
    }
};

TEST(IndexLine, NewLineFollowsTheCursorParallelToItsLeg) {
    Scene s;
    IndexLineInputs in;
    in.mode = 1;
    in.course = 90;
    in.cursorGeo = s.view.At(0, 0);
    in.legReference = s.view.At(-2, 1.25);  // the leg runs east 1.25 NM north of the cursor
    const IndexLineEnds ends = IndexLineGeometry(in, s.c.measures.pixelsPerNm);
    QPoint a, b;
    DrawIndexLine(s.c, in, ends, &a, &b);
    s.Save("overlay_index_line_new.png");
    // 150 pixels either side of the cursor along the course.
    EXPECT_NEAR(a.x(), 250, 1);
    EXPECT_NEAR(b.x(), 550, 1);
    EXPECT_NEAR(a.y(), 300, 1);
    EXPECT_NEAR(b.y(), 300, 1);
    const QRgb line = s.Rgb(s.colours.User(5));
    EXPECT_GT(ColourNear(s.image, 330, 300, 2, line), 0);
    EXPECT_GT(ColourNear(s.image, b.x() + 3, b.y(), 0, line), 0);  // the square's right side
    // The distance off the leg and the course are written beside the line's middle.
    EXPECT_GT(test::InkNear(s.image, 375, 285, 12) + test::InkNear(s.image, 425, 315, 12), 20);

    // The distance label alone when the waypoint dialog shows the course.
    in.hideCourse = true;
    Scene t;
    DrawIndexLine(t.c, in, ends, &a, &b);
    t.Save("overlay_index_line_no_course.png");
    EXPECT_LT(test::InkNear(t.image, 425, 315, 8), test::InkNear(s.image, 425, 315, 8));
}

TEST(IndexLine, PickedLineStretchesByTheEndThatIsHeld) {
    Scene s;
    IndexLineInputs in;
    in.mode = 2;
    in.course = 90;  // first to second runs east
    in.first = s.view.At(-1, 0);
    in.second = s.view.At(1, 0);
    in.cursorGeo = s.view.At(-2.5, 0.4);
    // Nothing held: the picked line as it was.
    IndexLineEnds ends = IndexLineGeometry(in, 100);
    EXPECT_EQ(ends.anchor.lon, in.first.lon);
    EXPECT_EQ(ends.second.lon, in.second.lon);
    // The first end held: it moves along the line's course (opposite to it
    // from the second end) to the cursor's distance from the second end.
    in.endSelector = 1;
    in.course = 270;
    ends = IndexLineGeometry(in, 100);
    QPoint a = s.c.ToScreen(ends.anchor), b = s.c.ToScreen(ends.second);
    EXPECT_NEAR(a.y(), 300, 1);
    EXPECT_NEAR(a.x(), 500 - static_cast<int>(std::hypot(3.5, 0.4) * 100), 2);
    EXPECT_EQ(b, s.c.ToScreen(in.second));
    // The second end held: it goes from the first end along course + 180.
    in.endSelector = 2;
    in.course = 270;
    in.cursorGeo = s.view.At(2.0, -0.3);
    ends = IndexLineGeometry(in, 100);
    a = s.c.ToScreen(ends.anchor);
    b = s.c.ToScreen(ends.second);
    EXPECT_EQ(a, s.c.ToScreen(in.first));
    EXPECT_NEAR(b.x(), 300 + static_cast<int>(std::hypot(3.0, 0.3) * 100), 2);
    EXPECT_NEAR(b.y(), 300, 1);
}

TEST(IndexLine, CourseOfAPickedLineFromItsWaypoint) {
    auto route = std::make_unique<shell::R_typ>();
    route->count = 3;
    const float courses[3] = {45, 100, 0};
    const uint16_t numbers[3] = {3, 1, 2};  // stored point numbers out of order
    for (int i = 0; i < 3; ++i) {
        route->wp[i].legCourse = courses[i];
        route->wp[i].number = numbers[i];
    }
    EXPECT_DOUBLE_EQ(IndexLineCourse(*route, 1, true), 100);   // by number
    EXPECT_DOUBLE_EQ(IndexLineCourse(*route, 0, true), 45);    // no waypoint 0: position 0
    EXPECT_DOUBLE_EQ(IndexLineCourse(*route, 0, false), 280);  // reversed: number 1, turned round
    EXPECT_DOUBLE_EQ(IndexLineCourse(*route, 2, false), 225);  // number 3: 45 + 180
    EXPECT_DOUBLE_EQ(IndexLineCourse(*route, 9, true), 0);     // nothing found
}

TEST(WeatherLegs, ColouredByStateAndSkippedWithout) {
    Scene s;
    // Four legs east along the middle row, 100 pixels each, then one of unknown state.
    const int32_t states[6] = {1, 2, 0, 3, 7, 0};
    std::vector<WeatherLegPoint> points;
    for (int i = 0; i < 6; ++i) points.push_back({s.view.At(-3 + i, 0), states[i]});
    DrawWeatherLegs(s.c, points);
    s.Save("overlay_weather_legs.png");
    const QRgb arpat = s.Rgb(s.colours.Of(Token::ARPAT)), dnghl = s.Rgb(s.colours.Of(Token::DNGHL)),
               uinfm = s.Rgb(s.colours.Of(Token::UINFM));
    const int y = s.c.ToScreen(points[0].position).y();
    EXPECT_GT(ColourNear(s.image, 150, y, 1, arpat), 0);
    EXPECT_GT(ColourNear(s.image, 250, y, 1, dnghl), 0);
    EXPECT_EQ(test::InkNear(s.image, 350, y, 3), 0);  // state 0: no leg
    EXPECT_GT(ColourNear(s.image, 450, y, 1, uinfm), 0);
    EXPECT_GT(ColourNear(s.image, 550, y, 1, uinfm), 0);  // an unknown state keeps the colour
    // Five pixels wide.
    int rows = 0;
    for (int dy = -6; dy <= 6; ++dy) rows += ColourNear(s.image, 150, y + dy, 0, arpat);
    EXPECT_EQ(rows, 5);

    // Coinciding ends draw nothing.
    Scene t;
    const std::vector<WeatherLegPoint> same = {{t.view.At(0, 0), 2}, {t.view.At(0.001, 0), 2}};
    DrawWeatherLegs(t.c, same);
    EXPECT_EQ(test::InkNear(t.image, 400, 300, 4), 0);
}

// Hatched pixels of a colour in a box.
int Hatched(const QImage& image, QRect box, const QColor& colour) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF)) ++n;
    return n;
}

TEST(WeatherAreas, CoverageHatchedOutsideDownloadInside) {
    struct Case {
        const char* name;
        QPoint ne, sw;
        // Boxes that must be hatched and boxes that must stay clear, for the
        // coverage (outside) and the download area (inside).
        std::vector<QRect> coverageHatched, coverageClear, downloadHatched, downloadClear;
    };
    const QRect top(100, 20, 600, 40), inside(320, 220, 160, 60), bottom(100, 520, 600, 40);
    const QRect left(20, 220, 150, 60), right(630, 220, 150, 60);
    const std::vector<Case> cases = {
        {"plain", {600, 150}, {200, 450}, {top, bottom, left, right}, {inside}, {inside}, {top, left, right}},
        // Both corners at one x: the bands above and below, or the band between.
        {"whole_way_round", {400, 150}, {400, 450}, {top, bottom}, {inside, left, right}, {inside, left, right},
         {top, bottom}},
        // West right of east: the area wraps past the chart's edge.
        {"wrapped", {200, 150}, {600, 450}, {top, bottom, inside}, {left, right}, {left, right}, {top, inside}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Scene s;
        const QRect map(0, 0, 800, 600);
        DrawWeatherCoverage(*s.painter, map, s.colours, {true, k.ne, k.sw});
        s.Save((std::string("overlay_weather_coverage_") + k.name + ".png").c_str());
        const QColor sndg2 = s.colours.Of(Token::SNDG2);
        for (const QRect& r : k.coverageHatched) EXPECT_GT(Hatched(s.image, r, sndg2), r.width() * r.height() / 20);
        for (const QRect& r : k.coverageClear) EXPECT_EQ(Hatched(s.image, r, sndg2), 0);

        Scene d;
        DrawWeatherDownloadArea(*d.painter, map, d.colours, {true, k.ne, k.sw});
        d.Save((std::string("overlay_weather_download_") + k.name + ".png").c_str());
        const QColor dnghl = d.colours.Of(Token::DNGHL);
        for (const QRect& r : k.downloadHatched) EXPECT_GT(Hatched(d.image, r, dnghl), r.width() * r.height() / 20);
        for (const QRect& r : k.downloadClear) EXPECT_EQ(Hatched(d.image, r, dnghl), 0);
    }
    // An area not shown draws nothing.
    Scene n;
    DrawWeatherCoverage(*n.painter, QRect(0, 0, 800, 600), n.colours, {false, {600, 150}, {200, 450}});
    EXPECT_EQ(test::InkNear(n.image, 400, 50, 30), 0);
}

}  // namespace
}  // namespace overlay

namespace overlay {
namespace {

TEST(BearingToolEnds, CrossBearingPanelAndFixedEnds) {
    FakeView view{60, 10, 100};
    BearingToolInputs in;
    in.originSet = true;
    in.anchorGeo = view.At(0, 0);                // screen (400, 300)
    in.cursorGeo = view.At(0.6, 0.8);            // 1 NM away on 036.9
    in.cursorScreen = QPoint(460, 220);
    in.ownGeo = view.At(-2, -1);
    in.ownScreen = QPoint(200, 400);
    in.crossPanel = true;
    struct Case {
        const char* text;
        QPoint end;  // expected screen end (within 2 pixels)
        bool cleared;
    };
    const Case cases[] = {
        {"0", {460, 220}, false},     // 0: the end stays at the cursor
        {"", {460, 220}, false},      // nothing typed
        {"090", {300, 300}, false},   // the reverse bearing 270 at the cursor's distance
        {"400", {400, 400}, true},    // 361 or more counts as 0 and empties the entry: 180
        {"3601", {400, 400}, false},  // only three characters count: 360, reversed 540 - 360 = 180
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        in.crossText = k.text;
        const BearingToolGeometry g = BearingToolEnds(view, in);
        EXPECT_LE((g.origin - QPoint(400, 300)).manhattanLength(), 1);
        EXPECT_LE((g.end - k.end).manhattanLength(), 3) << g.end.x() << "," << g.end.y();
        EXPECT_EQ(g.clearCrossText, k.cleared);
        EXPECT_NEAR(g.radiusNm, 1.0, 0.01);  // the ring goes through the cursor
    }
    // With the calculator taking a line through a distance the entry is NM
    // along the bearing to the cursor.
    in.crossText = "2";
    in.crossIsDistance = true;
    BearingToolGeometry g = BearingToolEnds(view, in);
    EXPECT_LE((g.end - QPoint(520, 140)).manhattanLength(), 3);

    // The bearing panel: the end at its range and bearing from the own ship,
    // relative to the heading when asked; the ring of that range.
    in = BearingToolInputs{};
    in.ownGeo = view.At(0, 0);
    in.ownScreen = QPoint(400, 300);
    in.panel = true;
    in.panelEbl = 45;
    in.panelVrm = 1.5;
    in.eblRelative = true;
    in.heading = 45;
    g = BearingToolEnds(view, in);
    EXPECT_LE((g.end - QPoint(550, 300)).manhattanLength(), 3);
    EXPECT_DOUBLE_EQ(g.radiusNm, 1.5);
    EXPECT_DOUBLE_EQ(g.bearing, 90);

    // From the own ship with a fixed end: the end stays where it was fixed.
    in.panel = false;
    in.endFixed = true;
    in.secondGeo = view.At(0, -1);
    g = BearingToolEnds(view, in);
    EXPECT_LE((g.end - QPoint(400, 400)).manhattanLength(), 2);
    EXPECT_FALSE(g.secondSet);
    EXPECT_NEAR(g.radiusNm, 1.0, 0.01);
}

}  // namespace
}  // namespace overlay

namespace overlay {
namespace {

// The depth unit box takes the scheme's interface background: dark at night.
TEST(DepthUnitBox, TakesTheSchemesBackground) {
    for (const int scheme : {0, 4}) {
        FakeView view(60, 10, 100);
        QImage image = test::WhiteBitmap(view);
        QPainter p(&image);
        DirtyRect dirty;
        const OverlayColours colours(scheme);
        OverlayCanvas c{p, view, view.Measures(), colours, dirty, false};
        const QRect box = DrawDepthUnitBox(c, image.width(), image.height());
        p.end();
        // Between the text's end and the box's right edge, half way down.
        const QColor inside = image.pixelColor(box.left() + box.width() + 2, box.top() + box.height() / 2);
        EXPECT_EQ(inside, colours.Of(Token::UIBCK)) << "scheme " << scheme;
        if (scheme == 4) {
            image.save(test::PicturePath("overlay_depth_unit_night.png"));
            EXPECT_LT(inside.lightness(), 60);
        }
    }
}

TEST(PickedPositionCross, LinesAndCircleAroundThePosition) {
    FakeView view{60, 10, 100};
    QImage image = test::WhiteBitmap(view);
    QPainter p(&image);
    DirtyRect dirty;
    dirty.SetScreen(view.Width(), view.Height());
    const OverlayColours colours;
    OverlayCanvas c{p, view, view.Measures(), colours, dirty, false};
    DrawPickedPositionCross(c, QPoint(200, 150));
    p.end();
    const QRgb dnghl = colours.Of(Token::DNGHL).rgb();
    for (QPoint at : {QPoint(180, 150), QPoint(220, 150), QPoint(200, 130), QPoint(200, 170), QPoint(210, 150)})
        EXPECT_GT(ColourNear(image, at.x(), at.y(), 0, dnghl), 0) << at.x() << "," << at.y();
    EXPECT_EQ(ColourNear(image, 204, 146, 1, dnghl), 0);  // inside the circle, off the lines
    EXPECT_EQ(ColourNear(image, 225, 150, 2, dnghl), 0);
}

}  // namespace
}  // namespace overlay
