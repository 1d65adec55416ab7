#include <gtest/gtest.h>

#include <cstring>

#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/sun_position.h"
#include "platform/chartkernel/tide_calculators.h"

namespace chartkernel {
namespace {

TEST(SunPosition, RiseAndSetAtKnownPlacesWithinMinutes) {
    struct Case {
        int y, m, d;
        double lat, lon, altitude;
        double rise, set;  // minutes from 00:00 UTC
        double tolerance;  // twilight at midsummer moves slowly through its limit
    } cases[] = {
        // London, midsummer: 03:43 and 20:21 UTC.
        {2024, 6, 21, 51.5074, -0.1278, kSunUpperLimbAltitude, 3 * 60 + 43, 20 * 60 + 21, 2.0},
        // Sydney, 1 January (11:00 ahead of UTC): 05:48 and 20:09 local.
        {2024, 1, 1, -33.8688, 151.2093, kSunUpperLimbAltitude, 5 * 60 + 48 - 660, 20 * 60 + 9 - 660, 2.0},
        // London, midsummer civil twilight: 02:58 and 21:06 UTC.
        {2024, 6, 21, 51.5074, -0.1278, kCivilTwilightAltitude, 2 * 60 + 58, 21 * 60 + 6, 4.0},
    };
    for (const Case& c : cases) {
        SunRiseSet s = ComputeSunRiseSet(c.y, c.m, c.d, c.lat, c.lon, c.altitude);
        ASSERT_EQ(s.status, 0);
        EXPECT_NEAR(s.riseMinutes, c.rise, c.tolerance) << c.lat;
        EXPECT_NEAR(s.setMinutes, c.set, c.tolerance) << c.lat;
    }
}

TEST(SunPosition, MidnightSunAndPolarNight) {
    // Tromsoe: the sun stays up at midsummer and down at midwinter; at
    // midwinter noon it is still above nautical twilight.
    EXPECT_EQ(ComputeSunRiseSet(2024, 6, 21, 69.65, 18.96, kSunUpperLimbAltitude).status, 1);
    EXPECT_EQ(ComputeSunRiseSet(2024, 12, 21, 69.65, 18.96, kSunUpperLimbAltitude).status, -1);
    EXPECT_EQ(ComputeSunRiseSet(2024, 12, 21, 69.65, 18.96, kNauticalTwilightAltitude).status, 0);
    EXPECT_EQ(ComputeSunRiseSet(2024, 12, 21, 89.0, 0.0, kNauticalTwilightAltitude).status, -1);
}

TEST(SunPosition, CalculatorRecordCarriesDatesAcrossMidnight) {
    ComPtr<ICMCLAstroCalculator> astro;
    ASSERT_TRUE(SUCCEEDED(CreateInstance(CLSID_CMCLTides2, &astro)));
    EXPECT_TRUE(FAILED(astro->SetAstroInputZone(0)));
    ASSERT_TRUE(SUCCEEDED(astro->SetAstroInputZone(1)));
    uint8_t record[astro::kRecordSize];
    EXPECT_TRUE(FAILED(astro->GetRiseSet(0, astro::kUpperLimb, record)));  // no date yet
    // Sydney, 1 January: sunrise 18:48 UTC on 31 December.
    ASSERT_TRUE(SUCCEEDED(astro->SetObserver(-33.8688, 151.2093)));
    ASSERT_TRUE(SUCCEEDED(astro->SetAstroDate(2024, 1, 1, 12.0, 0, 0)));
    ASSERT_TRUE(SUCCEEDED(astro->GetRiseSet(0, astro::kUpperLimb, record)));
    uint16_t y, m, d;
    double hours;
    int32_t status;
    std::memcpy(&y, record + astro::kRiseYear, 2);
    std::memcpy(&m, record + astro::kRiseMonth, 2);
    std::memcpy(&d, record + astro::kRiseDay, 2);
    std::memcpy(&hours, record + astro::kRiseHours, 8);
    std::memcpy(&status, record + astro::kStatus, 4);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20231231);
    EXPECT_NEAR(hours, 18.8, 0.05);
    EXPECT_TRUE(FAILED(astro->GetRiseSet(0, 7, record)));
}

}  // namespace
}  // namespace chartkernel
