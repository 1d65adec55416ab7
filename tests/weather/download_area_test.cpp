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
