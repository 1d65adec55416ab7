#include "tides/tt_astro.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/chartkernel/kernel_factory.h"
#include "platform/win/civil_date.h"

namespace tides {

namespace ck = chartkernel;

namespace {

// OLE day 0 is 30 December 1899.
constexpr int64_t kOleEpochUnixDays = -25569;

uint16_t U16At(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
double F64At(const uint8_t* p) {
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A rise or set more than this far from the date's noon belongs to another date.
constexpr double kPresentWithinDays = 1.1;

}  // namespace

void TTAstro::SetCalculatorForTest(ck::ComPtr<ck::ICMCLAstroCalculator> calculator) {
    calculator_ = std::move(calculator);
    initialised_ = false;
}

bool TTAstro::Init() {
    if (!calculator_ && ck::FAILED(ck::CreateInstance(ck::CLSID_CMCLTides2, &calculator_))) calculator_ = nullptr;
    if (!calculator_) {
        lastError_ = "TTAstro::Init failed to initialize astro calculation interface";
        return false;
    }
    if (ck::FAILED(calculator_->SetAstroInputZone(1)) || ck::FAILED(calculator_->SetAstroOutputZone(1))) {
        lastError_ = "TTAstro::Init failed to configure astro calculation input time zone";
        return false;
    }
    initialised_ = true;
    return true;
}

bool TTAstro::SetPosition(double latitude, double longitude) {
    if (!initialised_) {
        lastError_ = "TTAstro::SetPosition failed, astro calculation not initialized";
        return false;
    }
    latitude_ = latitude;
    longitude_ = longitude;
    if (ck::FAILED(calculator_->SetObserver(latitude, longitude))) {
        lastError_ = "TTAstro::SetPosition failed to configure astro calculation position";
        return false;
    }
    return true;
}

void TTAstro::Clear() {
    latitude_ = longitude_ = 0.0;
    firstDay_ = 0;
    days_ = 0.0;
    events_.clear();
}

bool TTAstro::UpdateAstro(TDateTime start, double days) {
    if (!initialised_) {
        lastError_ = "TTAstro::UpdateAstro failed, astro calculation not initialized";
        return false;
    }
    events_.clear();
    start_ = start;
    days_ = days;
    firstDay_ = std::floor(start) - 0.5;
    // A calculator that fails on any date leaves no phases: a half-shaded
    // week would show daylight where none was computed.
    auto fail = [this](const char* text) {
        lastError_ = text;
        events_.clear();
        return false;
    };

    // The phase before the first date counts as day. Any event of the first
    // date may replace it, also one at that date's midnight: otherwise a
    // polar night's first midnight would leave "day" as the phase for the
    // next date, which then gets a twilight change at the same instant as
    // its night and no defined order between the two.
    int32_t phase = kPhaseDay;
    double latest = -HUGE_VAL;
    int32_t latestKind = kPhaseDay;
    for (double r = firstDay_; r < firstDay_ + days + 2.0; r += 1.0) {
        const double dayStart = std::floor(r) - start;
        int y, m, d;
        win::CivilFromDays(static_cast<int64_t>(std::floor(r)) + kOleEpochUnixDays, &y, &m, &d);
        if (ck::FAILED(calculator_->SetAstroDate(y, m, d, (r - std::floor(r)) * 24.0, 0, 0)))
            return fail("TTAstro::UpdateAstro failed to configure astro calculation time");
        int statuses[3] = {};
        int index = 0;
        auto add = [&](double time, int32_t kind, bool canBeLatest) {
            events_.push_back({time, kind});
            if (canBeLatest && time > latest) {
                latest = time;
                latestKind = kind;
            }
        };
        // Per limit: the phase below it, the phase above it.
        struct Limit {
            int32_t code;
            int32_t above, below;
        } limits[] = {{ck::astro::kUpperLimb, kPhaseDay, kPhaseFirstTwilight},
                      {ck::astro::kCivilTwilight, kPhaseFirstTwilight, kPhaseSecondTwilight},
                      {ck::astro::kNauticalTwilight, kPhaseSecondTwilight, kPhaseNight}};
        for (const Limit& l : limits) {
            uint8_t record[ck::astro::kRecordSize] = {};
            if (ck::FAILED(calculator_->GetRiseSet(0, l.code, record)))
                return fail("TTAstro::UpdateAstro failed to calculate sun upper limb rise and set");
            int32_t status;
            std::memcpy(&status, record + ck::astro::kStatus, sizeof status);
            statuses[index++] = status;
            if (status == -1) {
                if (phase == l.above) add(dayStart, l.below, false);
                continue;
            }
            if (status == 1) {
                if (phase == l.below) add(dayStart, l.above, false);
                continue;
            }
            double instants[2];
            for (int k = 0; k < 2; ++k) {
                size_t base = k == 0 ? ck::astro::kRiseYear : ck::astro::kSetYear;
                int ry = U16At(record + base), rm = U16At(record + base + 2), rd = U16At(record + base + 4);
                // A rise or set without a date cannot be placed.
                if (ry == 0 || rm == 0 || rd == 0)
                    return fail("TTAstro::UpdateAstro failed to calculate sun upper limb rise and set");
                instants[k] = static_cast<double>(win::DaysFromCivil(ry, rm, rd) - kOleEpochUnixDays) +
                              F64At(record + base + 8) / 24.0;
            }
            bool risePresent = std::fabs(instants[0] - r) < kPresentWithinDays;
            bool setPresent = std::fabs(instants[1] - r) < kPresentWithinDays;
            if (risePresent)
                add(instants[0] - start, l.above, true);
            else
                add(dayStart, l.below, true);
            if (setPresent)
                add(instants[1] - start, l.below, true);
            else
                add(dayStart, l.above, true);
        }
        if (statuses[0] == -1 && statuses[1] == -1 && statuses[2] == -1) add(dayStart, kPhaseNight, true);
        if (statuses[0] == 1 && statuses[1] == 1 && statuses[2] == 1) add(dayStart, kPhaseDay, true);
        phase = latestKind;  // the phase that reaches into the next date
    }
    std::stable_sort(events_.begin(), events_.end());
    return true;
}

}  // namespace tides
