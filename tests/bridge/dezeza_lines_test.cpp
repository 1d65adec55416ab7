#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "bridge/dezeza_lines.h"

namespace bridge {
namespace {

void Named(DezEzaManager& m, int line, int point, int count, double lat = 1, double lon = 1,
           const std::string& name = "N") {
    m.OnLineRecord(0, 'X', name, line, point, count, 'S', lat + point * 0.01, lon, 0, 0, 0);
}

// A view of 0..2 degrees each way on a 200 x 200 picture.
DezEzaView View() {
    DezEzaView v;
    v.visible = GeoRect{deg2nrm(0), deg2nrm(0), deg2nrm(2), deg2nrm(2)};
    v.toScreen = [](const GeoPoint& g) {
        return QPoint(static_cast<int>(nrm2deg(g.lon) * 100), static_cast<int>(200 - nrm2deg(g.lat) * 100));
    };
    return v;
}

TEST(DezEza, NamedLinesAssembleSortedAndReplace) {
    DezEzaManager m;
    Named(m, 2, 1, 3);
    Named(m, 2, 3, 3);
    Named(m, 2, 3, 3);  // a repeated point is ignored
    EXPECT_TRUE(m.NamedLines().empty());
    Named(m, 2, 2, 3);
    ASSERT_EQ(m.NamedLines().count(2), 1u);
    const auto& pts = m.NamedLines().at(2).points;
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1].number, 2);
    // The same number again replaces it when complete.
    Named(m, 2, 1, 2, 5);
    Named(m, 2, 2, 2, 5);
    EXPECT_EQ(m.NamedLines().at(2).points.size(), 2u);
    // Out of sequence: another name for point 2 is dropped.
    Named(m, 3, 1, 2);
    Named(m, 3, 2, 2, 1, 1, "other");
    EXPECT_EQ(m.NamedLines().count(3), 0u);
    EXPECT_EQ(m.dropped, 1u);
    // Point 1 of line 1 clears every stored line at once.
    Named(m, 1, 1, 4);
    EXPECT_TRUE(m.NamedLines().empty());
    // Count 0 never completes; count 1 completes at once.
    Named(m, 4, 1, 0);
    EXPECT_EQ(m.NamedLines().count(4), 0u);
    Named(m, 5, 1, 1);
    EXPECT_EQ(m.NamedLines().count(5), 1u);
    // An absurd count is refused rather than grown.
    Named(m, 6, 1, 2000000000);
    Named(m, 6, 2, 2000000000);
    EXPECT_EQ(m.dropped, 3u);
}

TEST(DezEza, CurrentLineReplacesOnlyWhenComplete) {
    DezEzaManager m;
    m.OnLineRecord(1, 'P', "", 1, 1, 2, 'S', 1, 1, 0, 0, 0);
    m.OnLineRecord(1, 'P', "", 1, 2, 2, 'S', 1.5, 1, 0, 0, 0);
    ASSERT_TRUE(m.CurrentLine().Complete());
    m.OnLineRecord(1, ' ', "", 1, 1, 3, 'S', 0.5, 0.5, 0, 0, 0);  // the next one starts
    EXPECT_EQ(m.CurrentLine().points.size(), 2u);
    EXPECT_TRUE(m.CurrentLine().points[1].alternateColour);
}

TEST(DezEza, DrawsVisibleLinesAndRestoresThePen) {
    DezEzaManager m;
    m.OnLineRecord(1, ' ', "", 1, 1, 3, 'S', 1.0, 0.5, 0, 0, 0);
    m.OnLineRecord(1, 'P', "", 1, 2, 3, 'S', 1.0, 1.0, 0, 0, 0);
    // A clockwise half circle about (0.75 N, 1.0 E) from (1.0 N, 1.0 E) to (0.5 N, 1.0 E).
    m.OnLineRecord(1, ' ', "", 1, 3, 3, 'C', 0.5, 1.0, 0, 0.75, 1.0);
    Named(m, 7, 1, 2, 30, 30);  // far outside the view
    Named(m, 7, 2, 2, 30, 30);
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    QPen pen(Qt::red, 5, Qt::DashLine);
    p.setPen(pen);
    DezEzaManager::Colours c;
    m.Draw(&p, View(), c);
    EXPECT_EQ(p.pen().color(), QColor(Qt::red));
    EXPECT_EQ(p.pen().width(), 5);
    EXPECT_EQ(p.pen().style(), Qt::DashLine);
    p.end();
    bool straight = false;  // the straight segment ends at a "P" point
    for (int y = 97; y < 103; ++y) straight |= QColor(img.pixel(75, y)) == c.green;
    EXPECT_TRUE(straight);
    EXPECT_EQ(QColor(img.pixel(100, 90)), QColor(Qt::black));
    int blue = 0;
    for (int y = 90; y < 160; ++y)
        for (int x = 90; x < 140; ++x) blue += QColor(img.pixel(x, y)) == c.blue;
    EXPECT_GT(blue, 10);  // the arc, ending at a plain point
}

}  // namespace
}  // namespace bridge
