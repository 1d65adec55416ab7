#pragma once

// The sun's light phases for one position and a run of days, from the
// kernel's astronomical calculator: a time-ordered list of the changes
// between day, first twilight, second twilight and night. The tide graph
// shades its background with them. Main thread only.

#include <string>
#include <vector>

#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/tide_calculators.h"
#include "tides/tt_time_base.h"

namespace tides {

// The phase kinds (not ordered by brightness).
enum TTLightPhase : int32_t { kPhaseDay = 1, kPhaseSecondTwilight = 2, kPhaseFirstTwilight = 3, kPhaseNight = 4 };

struct TTAstroEvent {
    double time = 0.0;  // days from the update's start (negative before it)
    int32_t kind = 0;   // the phase that begins
    bool operator<(const TTAstroEvent& o) const { return time < o.time; }
};

class TTAstro {
public:
    TTAstro() = default;
    TTAstro(const TTAstro&) = delete;
    TTAstro& operator=(const TTAstro&) = delete;

    // Creates the calculator and sets its time bases (UTC).
    bool Init();
    bool SetPosition(double latitude, double longitude);
    // Replaces the events with the phases from the day before the start's
    // date to the day after the end of the period. False, with the events
    // cleared, when the calculator fails on any date.
    bool UpdateAstro(TDateTime start, double days);
    // Forgets position, period and events.
    void Clear();

    const std::vector<TTAstroEvent>& events() const { return events_; }
    const std::string& lastError() const { return lastError_; }
    bool initialised() const { return initialised_; }
    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }
    TDateTime firstDay() const { return firstDay_; }
    TDateTime start() const { return start_; }
    double days() const { return days_; }

    // Tests stand in a calculator of their own.
    void SetCalculatorForTest(chartkernel::ComPtr<chartkernel::ICMCLAstroCalculator> calculator);

private:
    bool initialised_ = false;
    double latitude_ = 0.0;
    double longitude_ = 0.0;
    TDateTime firstDay_ = 0;
    TDateTime start_ = 0;
    double days_ = 0.0;
    std::string lastError_;
    chartkernel::ComPtr<chartkernel::ICMCLAstroCalculator> calculator_;
    std::vector<TTAstroEvent> events_;
};

}  // namespace tides
