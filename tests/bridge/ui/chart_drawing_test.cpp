// The bridge tools' chart drawings as pixels: circles drawn as chords (and
// only where the canvas shows them), lines of position extended and dragged,
// bearing labels laid out once, and the
// DezEza lines' kept screen geometry following a new line or a moved chart.
// Here rather than beside the other bridge tests: text needs this target's
// GUI application.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

#include "bridge/chart_drawing.h"
#include "bridge/dezeza_lines.h"

namespace bridge {
namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }

// 100 pixels a degree, 0..2 degrees each way on a 200 x 200 canvas.
QPoint Screen(const GeoPoint& g) {
    return QPoint(static_cast<int>(std::lround(nrm2deg(g.lon) * 100)),
                  static_cast<int>(std::lround(200 - nrm2deg(g.lat) * 100)));
}

int Count(const QImage& img, QColor colour, QRect in = QRect(0, 0, 200, 200)) {
    int n = 0;
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) n += QColor(img.pixel(x, y)) == colour;
    return n;
}

QImage Blank() {
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

TEST(ChartDrawing, RangeCirclesShowWhereTheyCrossTheCanvas) {
    const ChartColours colours;
    const struct {
        GeoPoint centre, edge;
        QPoint lit, dark;  // a point on the circle, one off it
        bool anything;
    } cases[] = {
        {Deg(1, 1), Deg(1.5, 1), {100, 50}, {100, 100}, true},  // whole circle, radius 50 px
        {Deg(-98, 1), Deg(1, 1), {100, 100}, {100, 90}, true},  // centre far below: its top arc crosses
        {Deg(1, 1), Deg(30, 1), {}, {}, false},                 // the canvas lies inside the circle
        {Deg(40, 40), Deg(40.5, 40), {}, {}, false},            // far away
    };
    for (const auto& c : cases) {
        LopTable table;
        std::array<LopSlotView, kLopSlots> views;
        LopSlot& s = table.slot[kLopBearingSlots];  // the first range slot
        s.anchor = c.centre;
        s.farPoint = c.edge;
        views[kLopBearingSlots].shown = true;
        ASSERT_TRUE(s.InUse());
        QImage img = Blank();
        {
            QPainter p(&img);
            DrawLops(p, table, views, Screen, colours);
        }
        const int lit = Count(img, colours.lop);
        if (!c.anything) {
            EXPECT_EQ(lit, 0);
            continue;
        }
        EXPECT_GT(Count(img, colours.lop, QRect(c.lit - QPoint(2, 2), QSize(5, 5))), 0) << c.lit.y();
        EXPECT_EQ(Count(img, colours.lop, QRect(c.dark - QPoint(2, 2), QSize(5, 5))), 0) << c.dark.y();
    }
}

// A line of position carries its observation time ("1234") and its value
// beside its middle, in the line's colour.
TEST(ChartDrawing, LinesOfPositionCarryTimeAndValue) {
    const ChartColours colours;
    LopTable table;
    std::array<LopSlotView, kLopSlots> views;
    table.slot[0].anchor = Deg(1, 0.6);
    table.slot[0].farPoint = Deg(1, 1.4);
    table.slot[0].anchorMark = 1;
    views[0].shown = true;
    const auto drawn = [&] {
        QImage img = Blank();
        QPainter p(&img);
        DrawLops(p, table, views, Screen, colours);
        p.end();
        // Above and below the line's middle (100, 100), clear of the line itself.
        return std::pair{Count(img, colours.lop, QRect(104, 80, 40, 17)), Count(img, colours.lop, QRect(104, 103, 40, 17))};
    };
    EXPECT_EQ(drawn(), (std::pair{0, 0})) << "no texts, no labels";
    views[0].time = " 12:34";
    views[0].value = "047.5";
    const auto [above, below] = drawn();
    EXPECT_GT(above, 0) << "the time";
    EXPECT_GT(below, 0) << "the value";
}

TEST(ChartDrawing, ExtendedAndDraggedLinesOfPosition) {
    const ChartColours colours;
    LopTable table;
    std::array<LopSlotView, kLopSlots> views;
    // A horizontal bearing line from (60, 100) to (140, 100), anchored by the operator.
    table.slot[0].anchor = Deg(1, 0.6);
    table.slot[0].farPoint = Deg(1, 1.4);
    table.slot[0].anchorMark = 1;
    views[0].shown = true;
    for (const bool extend : {false, true}) {
        QImage img = Blank();
        {
            QPainter p(&img);
            DrawLops(p, table, views, Screen, colours, extend);
        }
        EXPECT_GT(Count(img, colours.lop, QRect(100, 98, 1, 4)), 0);
        EXPECT_EQ(Count(img, colours.lop, QRect(5, 98, 1, 4)) > 0, extend) << extend;
        EXPECT_EQ(Count(img, colours.lop, QRect(195, 98, 1, 4)) > 0, extend) << extend;
    }
    // Picked and dragged: drawn at the cursor, the line translated with it.
    QImage img = Blank();
    {
        QPainter p(&img);
        DrawLopDrag(p, table, 0, QPoint(40, 150), Screen, colours, false);
        DrawLopDrag(p, table, 3, QPoint(40, 150), Screen, colours, false);  // an empty slot: nothing
    }
    EXPECT_GT(Count(img, colours.lop, QRect(36, 146, 9, 9)), 0);     // the circle at the cursor
    EXPECT_GT(Count(img, colours.lop, QRect(60, 148, 50, 4)), 10);   // the dotted line
    EXPECT_EQ(Count(img, colours.lop, QRect(0, 95, 200, 10)), 0);    // not at the old place
}

TEST(ChartDrawing, CachedBearingLabelsLandWhereDrawnTextWould) {
    BearingList list;
    list.now = [] { return 46000.5; };
    BearingInputs in;
    in.ownShip = Deg(0.5, 0.5);
    in.cursor = Deg(1.5, 1.5);
    list.AddBearing(kBearingToCursor, 0, in);
    const ChartColours colours;
    LabelCache labels;
    QImage plain = Blank(), cached = Blank();
    {
        QPainter p(&plain);
        DrawBearings(p, list, Screen, colours);
    }
    for (int pass = 0; pass < 2; ++pass) {  // the second pass draws from the cache
        cached = Blank();
        QPainter p(&cached);
        DrawBearings(p, list, Screen, colours, &labels);
    }
    // Text pixels (neither black nor the line colour) lie in the same box.
    auto textBox = [&](const QImage& img) {
        QRect box;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const QColor c(img.pixel(x, y));
                if (c != QColor(Qt::black) && c != colours.bearing) box |= QRect(x, y, 1, 1);
            }
        return box;
    };
    const QRect a = textBox(plain), b = textBox(cached);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_LE(std::abs(a.top() - b.top()), 1);
    EXPECT_LE(std::abs(a.left() - b.left()), 1);
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1);
}

TEST(ChartDrawing, DezEzaScreenGeometryFollowsNewLinesAndAMovedChart) {
    DezEzaManager m;
    auto line = [&m](double lat) {
        for (int p = 1; p <= 50; ++p) m.OnLineRecord(0, 'X', "L", 1, p, 50, 'S', lat, 0.1 + 0.036 * p, 0, 0, 0);
    };
    line(1.0);
    DezEzaView view;
    view.visible = GeoRect{deg2nrm(0), deg2nrm(0), deg2nrm(2), deg2nrm(2)};
    int shift = 0;
    view.toScreen = [&shift](const GeoPoint& g) { return Screen(g) + QPoint(0, shift); };
    view.key = 7;
    const DezEzaManager::Colours colours;
    auto draw = [&] {
        QImage img = Blank();
        QPainter p(&img);
        m.Draw(&p, view, colours);
        return img;
    };
    QImage img = draw();
    EXPECT_GT(Count(img, colours.yellow, QRect(0, 98, 200, 4)), 150);  // 49 segments, one straight line
    // A new transmission of the line, same projection: drawn at its new place.
    line(0.5);
    img = draw();
    EXPECT_EQ(Count(img, colours.yellow, QRect(0, 98, 200, 4)), 0);
    EXPECT_GT(Count(img, colours.yellow, QRect(0, 148, 200, 4)), 150);
    // The chart moved: a new key converts again; the same key would keep the old place.
    shift = -20;
    img = draw();
    EXPECT_GT(Count(img, colours.yellow, QRect(0, 148, 200, 4)), 150);
    view.key = 8;
    img = draw();
    EXPECT_GT(Count(img, colours.yellow, QRect(0, 128, 200, 4)), 150);
}

TEST(ChartDrawing, APannedChartShiftsTheDezEzaLinesAsConvertingAnewWould) {
    DezEzaManager m;
    // A wavy line with a clockwise arc and a "P" point on the current line.
    for (int p = 1; p <= 40; ++p)
        m.OnLineRecord(1, p % 7 == 0 ? 'P' : ' ', "", 1, p, 40, p % 9 == 0 ? 'C' : 'S', 1.0 + 0.2 * std::sin(p * 0.4),
                       0.1 + 0.045 * p, 1, 1.0 + 0.2 * std::sin(p * 0.4) - 0.05, 0.1 + 0.045 * p - 0.02);
    QPoint shift;
    double zoom = 1;
    DezEzaView view;
    view.visible = GeoRect{deg2nrm(-1), deg2nrm(-1), deg2nrm(3), deg2nrm(3)};
    view.toScreen = [&](const GeoPoint& g) {
        return QPoint(static_cast<int>(std::lround(nrm2deg(g.lon) * 100 * zoom)),
                      static_cast<int>(std::lround(200 - nrm2deg(g.lat) * 100 * zoom))) +
               shift;
    };
    const DezEzaManager::Colours colours;
    auto draw = [&](uint64_t key) {
        view.key = key;
        QImage img = Blank();
        QPainter p(&img);
        m.Draw(&p, view, colours);
        return img;
    };
    const struct {
        QPoint shift;
        double zoom;
    } steps[] = {{{0, 0}, 1}, {{-60, 35}, 1}, {{-150, 0}, 1}, {{-150, 0}, 1.5}, {{40, -20}, 1.5}};
    uint64_t key = 0;
    for (const auto& step : steps) {
        shift = step.shift;
        zoom = step.zoom;
        const QImage kept = draw(++key);  // shifted or built from the last pass
        const QImage fresh = draw(0);     // converted anew
        EXPECT_EQ(kept, fresh) << step.shift.x() << " " << step.zoom;
        EXPECT_GT(Count(kept, colours.blue), 20);
    }
}

}  // namespace
}  // namespace bridge
