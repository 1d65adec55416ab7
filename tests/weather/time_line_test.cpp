#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "weather/time_line.h"
#include "weather_fixtures.h"

using testsupport::TempDir;
using weather::TimeStep;
using weathertest::kHour;
using weathertest::Start;

TEST(TimeLine, StatesAndSteps) {
    TempDir dir;
    weathertest::RecordingView view;
    weather::WeatherManager2 m;
    m.Init(&view);
    auto none = weather::TimeLineFor(m, Start());
    EXPECT_FALSE(none.labels || none.trackBar || none.stepsForward);

    ASSERT_TRUE(m.LoadWeatherFile(dir.write("one.grb", weathertest::FixtureForecast({gribgen::Field::Pressure}, 0)).string()));
    auto single = weather::TimeLineFor(m, Start());
    EXPECT_TRUE(single.labels);
    EXPECT_FALSE(single.trackBar || single.pickers || single.now || single.stepsBack || single.stepsForward);

    ASSERT_TRUE(m.LoadWeatherFile(dir.write("day.grb", weathertest::FixtureForecast()).string()));
    auto period = weather::TimeLineFor(m, Start() + 2);
    EXPECT_TRUE(period.trackBar && period.pickers && period.stepsForward);
    EXPECT_FALSE(period.stepsBack);
    EXPECT_FALSE(period.now);  // the clock lies after the period
    EXPECT_EQ(period.maximum, 24);
    EXPECT_TRUE(weather::TimeLineFor(m, Start() + 0.5).now);

    // Steps keep the minutes and stop at the period's ends.
    ASSERT_TRUE(weather::TrackBarTime(m, 1));
    ASSERT_EQ(m.SetCurrentTime(Start() + 20.0 / 1440, false), weather::S_OK);  // 00:20
    ASSERT_TRUE(weather::StepTime(m, TimeStep::Forward, 0));
    EXPECT_NEAR(m.GetCurrentTimeValue(), Start() + 3 * kHour + 20.0 / 1440, 1e-9);
    EXPECT_EQ(weather::TimeLineFor(m, 0).position, 3);
    ASSERT_TRUE(weather::StepTime(m, TimeStep::ForwardDay, 0));
    EXPECT_NEAR(m.GetCurrentTimeValue(), Start() + 1, 1e-9);
    EXPECT_FALSE(weather::TimeLineFor(m, 0).stepsForward);
    ASSERT_TRUE(weather::StepTime(m, TimeStep::Now, Start() + 0.25));
    EXPECT_NEAR(m.GetCurrentTimeValue(), Start() + 0.25, 1e-9);
    ASSERT_TRUE(weather::TrackBarTime(m, 0));
    EXPECT_NEAR(m.GetCurrentTimeValue(), Start(), 1e-9);
}
