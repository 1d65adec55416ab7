#include <gtest/gtest.h>

#include "platform/win/ole_date.h"
#include "weather/departure_pickers.h"

namespace {

double At(int day, int hour, int minute) {
    double t = 0;
    win::EncodeDateTime(2026, 12, day, hour, minute, 0, 0, &t);
    return t;
}

}  // namespace

TEST(DeparturePickers, NextHourZoneAndMidnight) {
    EXPECT_NEAR(weather::NextFullHour(At(13, 23, 40)), At(14, 0, 0), 1e-9);
    EXPECT_NEAR(weather::NextFullHour(At(13, 9, 5)), At(13, 10, 0), 1e-9);
    // A zone of +6 steps (one hour): 12:00 stored shows as 11:00; 13:00 chosen stores 14:00.
    EXPECT_NEAR(weather::ShownDeparture(At(13, 12, 0), 6), At(13, 11, 0), 1e-9);
    EXPECT_NEAR(weather::StoredDeparture(At(13, 0, 0), 13.0 / 24, 6), At(13, 14, 0), 1e-9);
    struct Case {
        int from, to, days;
    } cases[] = {{23, 0, 1}, {0, 23, -1}, {21, 2, 1}, {2, 21, -1}, {20, 2, 0}, {10, 11, 0}, {19, 0, 1}, {4, 23, -1}};
    for (const Case& c : cases) EXPECT_EQ(weather::DaysAcrossMidnight(c.from, c.to), c.days) << c.from << "->" << c.to;
}
