#include "platform/weatherservice/grib_valid_time.h"

#include <eccodes.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/ole_date.h"

namespace ws = weatherservice;

namespace {

struct HandleDeleter {
    void operator()(codes_handle* h) const { codes_handle_delete(h); }
};
using Handle = std::unique_ptr<codes_handle, HandleDeleter>;

// A message of an edition with keys set over ecCodes' sample.
struct MessageCase {
    const char* what;
    int edition;
    std::vector<std::pair<const char*, long>> keys;
};

// A message from ecCodes' own sample of the edition with the keys set in order.
Handle Message(int edition, const std::vector<std::pair<const char*, long>>& keys) {
    Handle h(codes_grib_handle_new_from_samples(nullptr, edition == 1 ? "GRIB1" : "GRIB2"));
    EXPECT_NE(h, nullptr);
    if (!h) return h;
    EXPECT_EQ(codes_set_long(h.get(), "dataDate", 20240131), 0);
    EXPECT_EQ(codes_set_long(h.get(), "dataTime", 1800), 0);
    for (const auto& [key, value] : keys) EXPECT_EQ(codes_set_long(h.get(), key, value), 0) << key;
    return h;
}

double Ole(long date, long time) {
    double t = 0;
    EXPECT_TRUE(win::EncodeDateTime(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                                    static_cast<int>(date % 100), static_cast<int>(time / 100),
                                    static_cast<int>(time % 100), 0, 0, &t));
    return t;
}

}  // namespace

// Sound messages: the time worked out from the plain octets is the one
// ecCodes gives for its validity keys.
TEST(GribValidTime, SoundMessagesAreValidWhenEcCodesSays) {
    const MessageCase cases[] = {
        {"hours", 2, {{"indicatorOfUnitOfTimeRange", 1}, {"forecastTime", 30}}},
        {"minutes", 2, {{"indicatorOfUnitOfTimeRange", 0}, {"forecastTime", 90}}},
        {"six hours", 2, {{"indicatorOfUnitOfTimeRange", 11}, {"forecastTime", 2}}},
        {"accumulation",
         2,
         {{"productDefinitionTemplateNumber", 8}, {"stepUnits", 1}, {"startStep", 6}, {"endStep", 12}}},
        {"forecast", 1, {{"unitOfTimeRange", 1}, {"timeRangeIndicator", 0}, {"P1", 6}}},
        {"analysis", 1, {{"timeRangeIndicator", 1}, {"P1", 0}}},
        {"accumulation", 1, {{"unitOfTimeRange", 1}, {"timeRangeIndicator", 4}, {"P1", 0}, {"P2", 12}}},
        {"two-octet step", 1, {{"unitOfTimeRange", 1}, {"timeRangeIndicator", 10}, {"P1", 1}, {"P2", 44}}},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(std::string("edition ") + std::to_string(c.edition) + ", " + c.what);
        Handle h = Message(c.edition, c.keys);
        ASSERT_NE(h, nullptr);
        long date = 0, time = 0;
        ASSERT_EQ(codes_get_long(h.get(), "validityDate", &date), 0);
        ASSERT_EQ(codes_get_long(h.get(), "validityTime", &time), 0);
        double t = 0;
        ASSERT_TRUE(ws::GribValidTime(h.get(), &t));
        EXPECT_NEAR(t, Ole(date, time), 1e-6) << date << " " << time;
    }
}

// Damaged times make the message unusable, never a wrong time (nor, in
// ecCodes' own keys, a hang or a division by zero).
TEST(GribValidTime, DamagedTimesAreRefused) {
    const MessageCase cases[] = {
        {"missing step unit", 2, {{"indicatorOfUnitOfTimeRange", 255}, {"forecastTime", 6}}},
        {"step in months", 2, {{"indicatorOfUnitOfTimeRange", 3}, {"forecastTime", 1}}},
        {"step of 240 000 years", 2, {{"indicatorOfUnitOfTimeRange", 1}, {"forecastTime", 2'100'000'000}}},
        {"thirteenth month", 2, {{"month", 13}}},
        {"hour 24", 2, {{"hour", 24}}},
        {"interval ending in no date",
         2,
         {{"productDefinitionTemplateNumber", 8}, {"monthOfEndOfOverallTimeInterval", 0}}},
        {"unknown step unit", 1, {{"unitOfTimeRange", 200}, {"timeRangeIndicator", 0}, {"P1", 6}}},
        {"climatological indicator", 1, {{"unitOfTimeRange", 1}, {"timeRangeIndicator", 51}}},
        {"day 0", 1, {{"day", 0}}},
        {"century 0", 1, {{"centuryOfReferenceTimeOfData", 0}}},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(std::string("edition ") + std::to_string(c.edition) + ", " + c.what);
        Handle h = Message(c.edition, c.keys);
        ASSERT_NE(h, nullptr);
        double t = 0;
        EXPECT_FALSE(ws::GribValidTime(h.get(), &t));
    }
}
