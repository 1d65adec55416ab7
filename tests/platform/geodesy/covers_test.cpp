#include "platform/geodesy/geodesy.h"

#include <gtest/gtest.h>

namespace {

GeoPoint deg(double lon, double lat) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }

GeoRect rect(double w, double s, double e, double n) { return GeoRect{deg2nrm(w), deg2nrm(s), deg2nrm(e), deg2nrm(n)}; }

TEST(GeoRects, PointInRectIncludingAcross180) {
    EXPECT_TRUE(cross__GeoPoint_GeoRect(deg(5, 5), rect(0, 0, 10, 10)));
    EXPECT_TRUE(cross__GeoPoint_GeoRect(deg(10, 10), rect(0, 0, 10, 10)));  // edge
    EXPECT_FALSE(cross__GeoPoint_GeoRect(deg(11, 5), rect(0, 0, 10, 10)));
    EXPECT_FALSE(cross__GeoPoint_GeoRect(deg(5, -1), rect(0, 0, 10, 10)));
    const GeoRect across = rect(170, -10, -170, 10);
    EXPECT_TRUE(cross__GeoPoint_GeoRect(deg(175, 0), across));
    EXPECT_TRUE(cross__GeoPoint_GeoRect(deg(-175, 0), across));
    EXPECT_FALSE(cross__GeoPoint_GeoRect(deg(0, 0), across));
    EXPECT_TRUE(cross__GeoPoint_GeoRect(deg(-123, 45), kWholeWorldGeoRect));
}

TEST(GeoRects, OverlapAndInclusion) {
    const GeoRect a = rect(0, 0, 10, 10);
    EXPECT_TRUE(cross__GeoRect_GeoRect(a, rect(5, 5, 20, 20)));
    EXPECT_TRUE(cross__GeoRect_GeoRect(rect(5, 5, 20, 20), a));
    EXPECT_TRUE(cross__GeoRect_GeoRect(a, rect(2, 2, 3, 3)));
    EXPECT_FALSE(cross__GeoRect_GeoRect(a, rect(11, 0, 20, 10)));
    EXPECT_FALSE(cross__GeoRect_GeoRect(a, rect(0, 11, 10, 20)));
    EXPECT_TRUE(cross__GeoRect_GeoRect(rect(170, 0, -170, 10), rect(-175, 5, -160, 6)));
    EXPECT_FALSE(cross__GeoRect_GeoRect(rect(170, 0, -170, 10), rect(-160, 5, 160, 6)));

    EXPECT_TRUE(include__GeoRect_GeoRect(a, rect(2, 2, 3, 3)));
    EXPECT_FALSE(include__GeoRect_GeoRect(rect(2, 2, 3, 3), a));
    EXPECT_FALSE(include__GeoRect_GeoRect(a, rect(5, 5, 20, 8)));
    EXPECT_TRUE(include__GeoRect_GeoRect(rect(170, 0, -170, 10), rect(175, 1, -175, 2)));
    EXPECT_TRUE(include__GeoRect_GeoRect(kWholeWorldGeoRect, rect(-170, -80, 170, 80)));
}

TEST(GeoCovers, PolygonBoundsTakeTheShortWayRound) {
    TGeoPolygone poly;
    GeoRect r;
    EXPECT_FALSE(TGeoPolygone__calcCover_GeoRect(poly, &r));
    TGeoPolygone__add_GeoPoint(&poly, deg(179, 1));
    TGeoPolygone__add_GeoPoint(&poly, deg(-179, 3));
    TGeoPolygone__add_GeoPoint(&poly, deg(178, -2));
    ASSERT_TRUE(TGeoPolygone__calcCover_GeoRect(poly, &r));
    EXPECT_EQ(r, rect(178, -2, -179, 3));

    GeoCover cover;
    ASSERT_TRUE(TGeoPolygone__calcCover_GeoCover(poly, &cover));
    EXPECT_TRUE(cross__GeoCover_GeoRect(cover, rect(-179.5, 0, -179.2, 1)));
    EXPECT_FALSE(cross__GeoCover_GeoRect(cover, rect(0, 0, 1, 1)));
    TGeoPolygone__clear(&poly);
    EXPECT_FALSE(TGeoPolygone__calcCover_GeoCover(poly, &cover));
    EXPECT_TRUE(cover.rects.empty());
}

TEST(GeoCovers, CoverTestsAndBounds) {
    GeoCover view, line, empty;
    GeoCover__asn_GeoRect(&view, rect(0, 50, 10, 60));
    GeoCover__asn_GeoRect(&line, rect(9, 59, 12, 61));
    EXPECT_TRUE(cross__GeoCover_GeoCover(view, line));
    EXPECT_FALSE(cross__GeoCover_GeoCover(view, empty));
    GeoCover__clear(&line);
    EXPECT_FALSE(cross__GeoCover_GeoCover(view, line));

    GeoRect b;
    EXPECT_EQ(GeoCover__calc_GeoRect(empty, &b), kGeoCoverEmpty);
    EXPECT_EQ(GeoCover__calc_GeoRect(view, &b), kGeoCoverSingleRect);
    EXPECT_EQ(b, rect(0, 50, 10, 60));

    GeoCover two;
    two.rects = {rect(170, 0, 175, 5), rect(-175, -5, -170, 0)};
    EXPECT_EQ(GeoCover__calc_GeoRect(two, &b), kGeoCoverAntimeridian);
    EXPECT_EQ(b, rect(170, -5, -170, 5));
    two.rects = {rect(-180, 0, 0, 1), rect(0, 0, 179.9999999, 1)};
    GeoCover__calc_GeoRect(two, &b);
    EXPECT_EQ(b.west, kWholeWorldGeoRect.west);
    EXPECT_EQ(b.east, kWholeWorldGeoRect.east);
}

}  // namespace
