#pragma once

// The conditions interpreter: reads the alarm expression, the enabled alarm
// sets as text ("4,15,>,10.295798&10,25,>,4.000000|1,5,<,98000.000000":
// sets joined by "|", the terms of a set by "&", a term being class,
// metric, operator and limit in the base unit), then evaluates the values
// of one position one by one. The alarm holds where every term of at least
// one set holds; a term whose quantity was not given does not hold.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/weatherservice/service_result.h"

namespace weatherservice {

// Alarm states answered for a position or route point.
inline constexpr int32_t kAlarmNone = 0;
inline constexpr int32_t kAlarmRaised = 1;

class ConditionsInterpreter {
public:
    // E_INVALIDARG for a text that does not read; the conditions held before
    // then stay. An empty text has no sets: no alarm anywhere.
    HRESULT SetConditions(const std::string& expression);
    void ResetEvaluation();
    // Takes one value (base unit) and answers the alarm state after it.
    HRESULT Evaluate(int32_t paramClass, int32_t metric, double value, int32_t* state);
    int32_t State() const;

    struct Term {
        int32_t paramClass = 0;
        int32_t metric = 0;
        enum class Op { Above, Below, AboveEqual, BelowEqual, Equal, NotEqual } op = Op::Above;
        double limit = 0.0;
        bool holds = false;
    };
    using Set = std::vector<Term>;
    const std::vector<Set>& sets() const { return sets_; }
    // Every (class, metric) pair the sets test, once each.
    std::vector<std::pair<int32_t, int32_t>> TestedQuantities() const;

private:
    std::vector<Set> sets_;
};

}  // namespace weatherservice
