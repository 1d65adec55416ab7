#include <gtest/gtest.h>

#include <cmath>

#include "weather/download_area.h"

using weather::AreaResult;
using weather::DegreeRect;

TEST(DownloadArea, ClippedToTheCoverageAndShrunkBelowTheLargestArea) {
    const DegreeRect world{-180, -90, 180, 90};
    const DegreeRect screen{0, 40, 30, 60};
    DegreeRect area;
    const double lat = 50, lon = 15;
    ASSERT_EQ(weather::DownloadArea(screen, world, 400, &lat, &lon, &area), AreaResult::Ok);
    const double H = std::sqrt(20.0 * 400 / 30) - 0.0001, W = 30 * H / 20 - 0.0001;
    EXPECT_NEAR(area.Height(), H, 1e-9);
    EXPECT_NEAR(area.Width(), W, 1e-9);
    EXPECT_NEAR((area.north + area.south) / 2, 50, 1e-9);
    EXPECT_NEAR((area.east + area.west) / 2, 15, 1e-9);
    EXPECT_EQ(weather::AreaSizeText(AreaResult::Ok, weather::GeoRectAreaSqDeg(area), 400), "400 sq.deg (Max 400)");
    EXPECT_LT(weather::GeoRectAreaSqDeg(area), 400);

    // A smaller area is only clipped; a centre north of the coverage puts
    // the shrunk area against its north edge.
    const DegreeRect model{5, 45, 20, 55};
    ASSERT_EQ(weather::DownloadArea(screen, model, 400, &lat, &lon, &area), AreaResult::Ok);
    EXPECT_EQ(area.west, 5);
    EXPECT_EQ(area.east, 20);
    EXPECT_EQ(area.south, 45);
    EXPECT_EQ(area.north, 55);
    const double north = 70;
    ASSERT_EQ(weather::DownloadArea(screen, screen, 100, &north, &lon, &area), AreaResult::Ok);
    EXPECT_EQ(area.north, 60);
    EXPECT_NEAR(area.south, 60 - (std::sqrt(20.0 * 100 / 30) - 0.0001), 1e-9);

    // Across the 180th meridian, and off the model.
    const DegreeRect pacific{170, -10, -170, 10};
    ASSERT_EQ(weather::DownloadArea(pacific, world, 10000, nullptr, nullptr, &area), AreaResult::Ok);
    EXPECT_NEAR(area.Width(), 20, 1e-9);
    EXPECT_EQ(weather::DownloadArea(DegreeRect{-60, 0, -50, 10}, model, 400, &lat, &lon, &area), AreaResult::NoData);
    EXPECT_TRUE(area.Empty());
    EXPECT_EQ(weather::AreaSizeText(AreaResult::NoData, 0, 400), "The Model has no data here!!");
}

// A view or a model coverage beyond the earth (a damaged file's corners of
// 10^9 degrees) is no area, told at once; one within a turn of it is read.
TEST(DownloadArea, RectanglesOffTheEarthAreRefused) {
    const DegreeRect world{-180, -90, 180, 90}, far{3.6e9, 40, 3.6e9 + 30, 60};
    const double nan = std::nan("");
    struct Case {
        DegreeRect requested, coverage;
        AreaResult expected;
    } cases[] = {
        {far, far, AreaResult::Unusable},
        {far, world, AreaResult::Unusable},
        {DegreeRect{0, 40, 30, 60}, far, AreaResult::NoData},
        {DegreeRect{0, 40, 30, 95}, world, AreaResult::Unusable},
        {DegreeRect{nan, 40, 30, 60}, world, AreaResult::Unusable},
        {DegreeRect{0, 40, 30, 60}, DegreeRect{-180, -90, INFINITY, 90}, AreaResult::NoData},
        {DegreeRect{170, 40, 190, 60}, world, AreaResult::Ok},
    };
    for (const Case& c : cases) {
        DegreeRect area;
        EXPECT_EQ(weather::DownloadArea(c.requested, c.coverage, 1e6, nullptr, nullptr, &area), c.expected)
            << c.requested.west << " " << c.coverage.west;
        if (c.expected != AreaResult::Ok) {
            EXPECT_TRUE(area.Empty());
        }
    }
    DegreeRect area;
    ASSERT_EQ(weather::DownloadArea(DegreeRect{170, 40, 190, 60}, world, 1e6, nullptr, nullptr, &area), AreaResult::Ok);
    EXPECT_NEAR(area.west, 170, 1e-9);
    EXPECT_NEAR(area.east, -170, 1e-9);
}
