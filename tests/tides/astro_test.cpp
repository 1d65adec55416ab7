// The sun's light phases over a run of days.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/win/ole_date.h"
#include "tides/tt_astro.h"

namespace tides {
namespace {

namespace ck = chartkernel;

double Date(int y, int m, int d, int h = 0) {
    double t = 0;
    EXPECT_TRUE(win::EncodeDateTime(y, m, d, h, 0, 0, 0, &t));
    return t;
}

// A calculator that answers every date with the same status and hours, and
// fails from a given date on.
class FakeAstro final : public ck::ObjectBase<FakeAstro, ck::ICMCLAstroCalculator> {
public:
    ck::HRESULT SetAstroDate(int32_t y, int32_t m, int32_t d, double hours, int32_t, int32_t) override {
        if (++dates > failFromDate && failFromDate > 0) return ck::E_FAIL;
        y_ = y;
        m_ = m;
        d_ = d;
        EXPECT_EQ(hours, 12.0);
        return ck::S_OK;
    }
    ck::HRESULT SetObserver(double, double) override { return ck::S_OK; }
    ck::HRESULT SetAstroInputZone(int32_t) override { return ck::S_OK; }
    ck::HRESULT SetAstroOutputZone(int32_t) override { return ck::S_OK; }
    ck::HRESULT GetRiseSet(int32_t, int32_t code, uint8_t* r) override {
        std::memset(r, 0, ck::astro::kRecordSize);
        std::memcpy(r + ck::astro::kStatus, &status, 4);
        // Rise earlier and set later for each deeper limit.
        double rise = 6.0 - (3 - code), set = 18.0 + (3 - code);
        for (auto [at, hours] : {std::pair{ck::astro::kRiseYear, rise}, std::pair{ck::astro::kSetYear, set}}) {
            uint16_t ymd[3] = {static_cast<uint16_t>(zeroDate ? 0 : y_), static_cast<uint16_t>(m_),
                               static_cast<uint16_t>(d_)};
            std::memcpy(r + at, ymd, 6);
            std::memcpy(r + at + 8, &hours, 8);
        }
        return ck::S_OK;
    }
    int32_t status = 0;
    int failFromDate = 0;
    int dates = 0;
    bool zeroDate = false;

private:
    int32_t y_ = 0, m_ = 0, d_ = 0;
};

TEST(TideAstro, OrdinaryDaysGiveSixPhasesEachInOrder) {
    auto fake = FakeAstro::Create();
    TTAstro astro;
    astro.SetCalculatorForTest(ck::ComPtr<ck::ICMCLAstroCalculator>(fake.Get()));
    ASSERT_TRUE(astro.Init());
    ASSERT_TRUE(astro.SetPosition(59.0, 10.0));
    double start = Date(2024, 3, 5, 15);
    ASSERT_TRUE(astro.UpdateAstro(start, 7.0));
    EXPECT_EQ(fake->dates, 9);  // the day before to the day after
    EXPECT_EQ(astro.firstDay(), Date(2024, 3, 5) - 0.5);
    ASSERT_EQ(astro.events().size(), 9u * 6u);
    const int32_t order[] = {kPhaseSecondTwilight, kPhaseFirstTwilight,  kPhaseDay,
                             kPhaseFirstTwilight,  kPhaseSecondTwilight, kPhaseNight};
    for (size_t i = 0; i < astro.events().size(); ++i) EXPECT_EQ(astro.events()[i].kind, order[i % 6]) << i;
    // The first day's nautical dawn lies before the start: negative time.
    EXPECT_NEAR(astro.events()[0].time, Date(2024, 3, 4, 4) - start, 1e-9);
    ASSERT_TRUE(astro.UpdateAstro(start, 0.0));
    EXPECT_EQ(astro.events().size(), 12u);  // two dates
}

TEST(TideAstro, PolarNightAndMidnightSun) {
    for (int32_t status : {-1, 1}) {
        auto fake = FakeAstro::Create();
        fake->status = status;
        TTAstro astro;
        astro.SetCalculatorForTest(ck::ComPtr<ck::ICMCLAstroCalculator>(fake.Get()));
        ASSERT_TRUE(astro.Init());
        double start = Date(2024, 12, 21, 10);
        ASSERT_TRUE(astro.UpdateAstro(start, 2.0));
        // One event at each date's midnight (4 dates), and on the first a
        // status row's change at the same instant when the phase moves.
        int32_t kind = status == -1 ? kPhaseNight : kPhaseDay;
        size_t atMidnight = 0;
        for (const TTAstroEvent& e : astro.events())
            if (e.kind == kind) ++atMidnight;
        EXPECT_EQ(atMidnight, 4u);
        EXPECT_EQ(astro.events().size(), status == -1 ? 5u : 4u) << status;
        EXPECT_EQ(astro.events().back().time, Date(2024, 12, 23) - start);
        // Of two changes at one instant the all-day one comes last and holds.
        EXPECT_EQ(astro.events()[1].kind, kind);
    }
}

TEST(TideAstro, FailuresLeaveNoPhases) {
    auto fake = FakeAstro::Create();
    fake->failFromDate = 4;
    TTAstro astro;
    EXPECT_FALSE(astro.UpdateAstro(Date(2024, 3, 5), 7.0));
    EXPECT_EQ(astro.lastError(), "TTAstro::UpdateAstro failed, astro calculation not initialized");
    EXPECT_FALSE(astro.SetPosition(1, 2));
    astro.SetCalculatorForTest(ck::ComPtr<ck::ICMCLAstroCalculator>(fake.Get()));
    ASSERT_TRUE(astro.Init());
    EXPECT_FALSE(astro.UpdateAstro(Date(2024, 3, 5), 7.0));
    EXPECT_EQ(astro.lastError(), "TTAstro::UpdateAstro failed to configure astro calculation time");
    EXPECT_TRUE(astro.events().empty());
    fake->failFromDate = 0;
    fake->zeroDate = true;
    EXPECT_FALSE(astro.UpdateAstro(Date(2024, 3, 5), 7.0));
    EXPECT_TRUE(astro.events().empty());
}

TEST(TideAstro, KernelCalculatorAtMidLatitudeAndInTheArctic) {
    TTAstro astro;
    ASSERT_TRUE(astro.Init()) << astro.lastError();
    // Oslo in March: six changes a day, sunrise near 05:50 UTC.
    ASSERT_TRUE(astro.SetPosition(59.91, 10.75));
    double start = Date(2024, 3, 5);
    ASSERT_TRUE(astro.UpdateAstro(start, 1.0));
    ASSERT_EQ(astro.events().size(), 18u);
    const TTAstroEvent& sunrise = astro.events()[6 + 2];
    EXPECT_EQ(sunrise.kind, kPhaseDay);
    EXPECT_NEAR(sunrise.time * 24.0, 5.8, 0.25);
    // Tromsoe: midnight sun in June, in December never day.
    ASSERT_TRUE(astro.SetPosition(69.65, 18.96));
    ASSERT_TRUE(astro.UpdateAstro(Date(2024, 6, 21), 1.0));
    for (const TTAstroEvent& e : astro.events()) EXPECT_EQ(e.kind, kPhaseDay);
    ASSERT_TRUE(astro.UpdateAstro(Date(2024, 12, 21), 1.0));
    for (const TTAstroEvent& e : astro.events()) EXPECT_NE(e.kind, kPhaseDay);
    EXPECT_FALSE(astro.events().empty());
    astro.Clear();
    EXPECT_TRUE(astro.events().empty());
    EXPECT_EQ(astro.latitude(), 0.0);
}

}  // namespace
}  // namespace tides
