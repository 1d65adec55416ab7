#include <gtest/gtest.h>

#include <eccodes.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/gribgen/depression.h"
#include "tools/gribgen/grib_forecast.h"

namespace {

struct Message {
    std::string shortName;
    long step = 0;
    long ni = 0;
    long nj = 0;
    double north = 0, west = 0;
    std::vector<double> values;
};

std::vector<Message> Decode(const std::string& bytes) {
    std::vector<Message> out;
    size_t offset = 0;
    while (offset < bytes.size()) {
        codes_handle* h = codes_handle_new_from_message_copy(nullptr, bytes.data() + offset, bytes.size() - offset);
        if (!h) break;
        Message m;
        char name[32];
        size_t length = sizeof name;
        codes_get_string(h, "shortName", name, &length);
        m.shortName = name;
        codes_get_long(h, "step", &m.step);
        codes_get_long(h, "Ni", &m.ni);
        codes_get_long(h, "Nj", &m.nj);
        codes_get_double(h, "latitudeOfFirstGridPointInDegrees", &m.north);
        codes_get_double(h, "longitudeOfFirstGridPointInDegrees", &m.west);
        size_t count = 0;
        codes_get_size(h, "values", &count);
        m.values.resize(count);
        codes_get_double_array(h, "values", m.values.data(), &count);
        size_t size = 0;
        codes_get_message_size(h, &size);
        offset += size;
        codes_handle_delete(h);
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace

TEST(GribForecast, TheDepressionIsDeepestAtTheDemoPointOneDayIn) {
    gribgen::ForecastPlan plan;
    plan.north = 62.0;
    plan.south = 56.0;
    plan.west = 4.0;
    plan.east = 16.0;
    plan.periodHours = 48;
    plan.stepHours = 12;
    plan.fields = {gribgen::Field::Pressure, gribgen::Field::WindU};
    std::string bytes, error;
    ASSERT_TRUE(gribgen::WriteForecast(plan, &bytes, &error)) << error;
    const std::vector<Message> messages = Decode(bytes);
    ASSERT_EQ(messages.size(), 5u * 2u);    // steps 0, 12, 24, 36, 48
    const Message& pressure = messages[4];  // step 24
    EXPECT_EQ(pressure.shortName, "msl");
    EXPECT_EQ(pressure.step, 24);
    EXPECT_EQ(pressure.ni, 49);
    EXPECT_EQ(pressure.nj, 25);
    EXPECT_DOUBLE_EQ(pressure.north, 62.0);
    size_t lowest = 0;
    for (size_t i = 0; i < pressure.values.size(); ++i)
        if (pressure.values[i] < pressure.values[lowest]) lowest = i;
    const double lat = 62.0 - static_cast<double>(lowest / 49) * 0.25;
    const double lon = 4.0 + static_cast<double>(lowest % 49) * 0.25;
    EXPECT_NEAR(lat, gribgen::kDemoLatitude, 0.25);
    EXPECT_NEAR(lon, gribgen::kDemoLongitude, 0.25);
    EXPECT_NEAR(pressure.values[lowest], 97500.0, 100.0);
    // A day earlier the centre lay to the west and was shallower.
    EXPECT_GT(*std::min_element(messages[0].values.begin(), messages[0].values.end()), pressure.values[lowest] + 300);
    EXPECT_EQ(messages[1].shortName, "10u");
}

TEST(GribForecast, UnusableRequestsAreRefused) {
    std::string bytes, error;
    gribgen::ForecastPlan inverted;
    inverted.north = 50.0;
    inverted.south = 60.0;
    inverted.west = 0.0;
    inverted.east = 10.0;
    inverted.fields = {gribgen::Field::Pressure};
    EXPECT_FALSE(gribgen::WriteForecast(inverted, &bytes, &error));
    gribgen::ForecastPlan huge = inverted;
    huge.north = 80.0;
    huge.south = -80.0;
    huge.west = -180.0;
    huge.east = 180.0;
    huge.resolution = 0.05;
    EXPECT_FALSE(gribgen::WriteForecast(huge, &bytes, &error));
    EXPECT_EQ(error, "The forecast area is too large for its resolution.");
}
