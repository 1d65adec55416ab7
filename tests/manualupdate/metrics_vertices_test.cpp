// The Metrics page's vertices: degrees and minutes in and out, the rules of
// unset vertices and of the list edits, and clicks on the chart.

#include "manualupdate/metrics_vertices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace manualupdate {
namespace {

// Texts are in the Windows code page: the degree sign is one byte.
std::string Cp(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) == 0xC2 && i + 1 < utf8.size()) {
            out += utf8[++i];
            continue;
        }
        out += utf8[i];
    }
    return out;
}

TEST(MetricsVertices, DegreesAndMinutesInAndOut) {
    struct Case {
        const char* text;
        bool latitude;
        double degrees;  // NAN: not valid (0)
        const char* shown;
    } cases[] = {
        {" 45° 30.500' N", true, 45.508341, " 45° 30.500' N"},
        {" 45° 30.500' S", true, -45.508341, " 45° 30.500' S"},
        {"  5°  7.  3' N", true, 5.116725, "  5° 07.003' N"},  // optional digits left blank
        {" 91° 00.000' N", true, NAN, nullptr},
        {" 45° 60.000' N", true, NAN, nullptr},
        {" 90° 00.000' N", true, 90.000008, " 90° 00.000' N"},
        {" 90° 00.001' N", true, NAN, nullptr},  // beyond the pole
        {" 45° 30.500' E", true, NAN, nullptr},  // no latitude hemisphere
        {" 45° 3 .500' N", true, NAN, nullptr},  // last minute digit blank
        {" 4 ° 30.500' N", true, NAN, nullptr},  // last degree digit blank
        {" 45° 30.500'", true, NAN, nullptr},    // too short
        {"", true, NAN, nullptr},
        {"123° 45.678' W", false, -123.761308, "123° 45.678' W"},
        {"180° 00.000' E", false, -180.0, "180° 00.000' W"},  // stored as 180 W
        {"181° 00.000' E", false, NAN, nullptr},
        {"  7° 00.000' X", false, NAN, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = Cp(c.text);
        const int32_t units = c.latitude ? ParseLatitude(text) : ParseLongitude(text);
        if (std::isnan(c.degrees)) {
            EXPECT_EQ(units, 0) << c.text;
            continue;
        }
        EXPECT_NEAR(nrm2deg(units), c.degrees, 1e-6) << c.text;
        EXPECT_EQ(c.latitude ? FormatLatitude(units) : FormatLongitude(units), Cp(c.shown)) << c.text;
    }
    EXPECT_EQ(ParseLatitude(Cp("  0° 00.000' N")), kZeroPositionUnits);
    EXPECT_EQ(ParseLongitude(Cp("  0° 00.000' E")), kZeroPositionUnits);
    EXPECT_EQ(FormatLatitude(deg2nrm(-0.5)).size(), 14u);
}

TEST(MetricsVertices, TypedCellsStoreOnlyPositions) {
    MetricsVertices m;
    m.SetVertices({{deg2nrm(10.0), deg2nrm(59.0)}, {}}, VertexKind::Line);
    EXPECT_EQ(m.RowCount(), 4);
    EXPECT_EQ(m.CellText(0, 1), "Lat");
    EXPECT_EQ(m.CellText(1, 0), "1");
    EXPECT_EQ(m.CellText(1, 1), Cp(" 59° 00.000' N"));
    EXPECT_EQ(m.CellText(2, 1), "");  // the vertex to be placed
    EXPECT_EQ(m.CellText(3, 0), "*");
    EXPECT_FALSE(m.SaveEnabled());  // one set vertex of a line

    // A bad value keeps the vertex and shows it again.
    EXPECT_EQ(m.CommitCell(1, 1, Cp(" 91° 00.000' N")), Cp(" 59° 00.000' N"));
    EXPECT_EQ(m.Vertices()[0].lat, deg2nrm(59.0));
    // Zero is shown as typed but the vertex stays unset.
    EXPECT_EQ(m.CommitCell(2, 1, Cp("  0° 00.000' N")), Cp("  0° 00.000' N"));
    EXPECT_EQ(m.Vertices()[1].lat, 0);
    // 0° 00.000' S is a position.
    EXPECT_EQ(m.CommitCell(2, 1, Cp("  0° 00.000' S")), Cp("  0° 00.000' S"));
    EXPECT_NE(m.Vertices()[1].lat, 0);
    EXPECT_EQ(m.CommitCell(2, 2, Cp(" 10° 30.000' E")), Cp(" 10° 30.000' E"));
    EXPECT_TRUE(m.SaveEnabled());
    EXPECT_TRUE(m.IsRowValid(2, m.CellText(2, 1), m.CellText(2, 2)));
    EXPECT_FALSE(m.IsRowValid(3, "", ""));
    EXPECT_FALSE(m.IsRowValid(1, Cp(" 99° 00.000' N"), m.CellText(1, 2)));

    // A vertex that is {95, 95} counts as unset and goes before saving.
    m.Vertices().push_back({kZeroPositionUnits, kZeroPositionUnits});
    m.Vertices().push_back({});
    EXPECT_EQ(m.SetCount(), 2);
    m.DropUnset();
    EXPECT_EQ(m.Vertices().size(), 2u);
}

TEST(MetricsVertices, ListEditsKeepTheLeastAGeometryNeeds) {
    struct Case {
        VertexKind kind;
        size_t entries;
        bool deletes;
    } cases[] = {{VertexKind::Point, 1, false}, {VertexKind::Line, 2, false}, {VertexKind::Line, 3, true},
                 {VertexKind::Area, 3, false},  {VertexKind::Area, 4, true}};
    for (const Case& c : cases) {
        MetricsVertices m;
        m.SetVertices(std::vector<GeoPoint>(c.entries, GeoPoint{1000, 1000}), c.kind);
        EXPECT_EQ(m.Delete(2), c.deletes) << static_cast<int>(c.kind) << " " << c.entries;
        EXPECT_FALSE(m.Delete(0));
        EXPECT_FALSE(m.Delete(static_cast<int>(m.Vertices().size()) + 1));
    }
    MetricsVertices point;
    point.SetVertices({}, VertexKind::Point);
    EXPECT_FALSE(point.Append({}));
    EXPECT_FALSE(point.Insert(1, {}));
    MetricsVertices line;
    line.SetVertices({{1, 1}, {}}, VertexKind::Line);
    EXPECT_TRUE(line.Insert(1, {2, 2}));
    EXPECT_EQ(line.Vertices().front(), (GeoPoint{2, 2}));
}

// A chart of 1000 units a pixel, origin at the top left.
ScreenMapping Linear() {
    return {[](const GeoPoint& p, int* x, int* y) {
                *x = p.lon / 1000;
                *y = -p.lat / 1000;
                return true;
            },
            [](int x, int y, GeoPoint* out) {
                *out = {x * 1000, -y * 1000};
                return true;
            }};
}

GeoPoint At(int x, int y) { return {x * 1000, -y * 1000}; }

TEST(MetricsVertices, ClicksPlacePickDropAndInsertIntoAnEdge) {
    const ScreenMapping screen = Linear();
    MetricsVertices m;
    m.SetVertices({}, VertexKind::Area);
    auto click = [&](int button, int x, int y) { return m.MapClick(button, At(x, y), x, y, screen); };
    // Clicks that hit nothing place the vertices, each followed by the next to come.
    ASSERT_TRUE(click(0, 100, 100));
    ASSERT_TRUE(click(0, 300, 100));
    ASSERT_TRUE(click(0, 300, 300));
    ASSERT_EQ(m.Vertices().size(), 4u);
    EXPECT_EQ(m.Vertices().back(), GeoPoint{});
    EXPECT_TRUE(m.SaveEnabled());

    // A click on the closing edge (300,300 back to 100,100) inserts there.
    ASSERT_TRUE(click(0, 200, 200));
    ASSERT_EQ(m.Vertices().size(), 5u);
    ASSERT_TRUE(m.HasSelected());
    EXPECT_EQ(m.Vertices()[static_cast<size_t>(m.Selected())], At(200, 200));
    // It follows the mouse and the next click drops it.
    EXPECT_TRUE(m.Drag(At(150, 250)));
    ASSERT_TRUE(click(0, 160, 260));
    EXPECT_FALSE(m.HasSelected());
    EXPECT_EQ(m.Vertices()[0], At(160, 260));

    // A click within 10 pixels picks a vertex; a click on a plain edge inserts.
    ASSERT_TRUE(click(0, 308, 92));
    EXPECT_EQ(m.Selected(), 2);
    ASSERT_TRUE(click(0, 310, 90));
    ASSERT_TRUE(click(0, 200, 100));
    EXPECT_EQ(m.Selected(), 2);
    EXPECT_EQ(m.Vertices().size(), 6u);
    ASSERT_TRUE(click(0, 200, 95));

    // Right removes the vertex within reach, whatever the count; else nothing.
    EXPECT_FALSE(click(1, 600, 600));
    EXPECT_TRUE(click(1, 200, 95));
    EXPECT_EQ(m.Vertices().size(), 5u);
    EXPECT_FALSE(click(2, 0, 0));

    // A point moves wherever it is clicked.
    MetricsVertices p;
    p.SetVertices({}, VertexKind::Point);
    EXPECT_TRUE(p.MapClick(0, At(5, 5), 5, 5, screen));
    EXPECT_TRUE(p.MapClick(0, At(50, 5), 50, 5, screen));
    EXPECT_EQ(p.Vertices(), std::vector<GeoPoint>{At(50, 5)});
    EXPECT_FALSE(p.HasSelected());
}

// An edge starting on the equator or the prime meridian takes a click on
// it like any other edge: the vertex goes in between, not at the end.
TEST(MetricsVertices, EdgesFromTheEquatorOrPrimeMeridianTakeInsertions) {
    const ScreenMapping screen = Linear();
    struct Case {
        const char* what;
        GeoPoint start, end;
        int clickX, clickY;
    };
    for (const Case& c : {Case{"on the equator", At(100, 0), At(300, 0), 200, 0},
                          Case{"on the prime meridian", At(0, 100), At(0, 300), 0, 200},
                          Case{"from the equator northward", At(100, 0), At(100, -200), 100, -100},
                          Case{"away from both", At(100, 100), At(300, 100), 200, 100}}) {
        MetricsVertices m;
        m.SetVertices({c.start, c.end, GeoPoint{}}, VertexKind::Line);
        ASSERT_TRUE(m.MapClick(0, At(c.clickX, c.clickY), c.clickX, c.clickY, screen)) << c.what;
        ASSERT_EQ(m.Vertices().size(), 4u) << c.what;
        EXPECT_EQ(m.Vertices()[1], At(c.clickX, c.clickY)) << c.what;
        EXPECT_EQ(m.Selected(), 1) << c.what;
        EXPECT_EQ(m.Vertices()[3], GeoPoint{}) << c.what;
    }
}

TEST(MetricsVertices, AnAreaIsStoredClockwise) {
    MetricsVertices m;
    const std::vector<GeoPoint> counter{{deg2nrm(0), deg2nrm(0)}, {deg2nrm(1), deg2nrm(0)}, {deg2nrm(1), deg2nrm(1)}};
    m.SetVertices(counter, VertexKind::Area);
    m.OrientArea();
    EXPECT_EQ(m.Vertices(), (std::vector<GeoPoint>{counter[2], counter[1], counter[0]}));
    m.OrientArea();  // already clockwise: unchanged
    EXPECT_EQ(m.Vertices().front(), counter[2]);
}

}  // namespace
}  // namespace manualupdate
