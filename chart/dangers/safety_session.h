#pragma once

// The kernel objects of one danger-check thread (safety-navigation object
// and contour filter) and the parameters both checks give them.

#include <functional>
#include <string>

#include "chart/dangers/danger_check_host.h"
#include "platform/chartkernel/safety_navigation.h"

namespace chart::dangers {

struct SafetyKernelObjects {
    chartkernel::ComPtr<chartkernel::ISafetyNavigation2> navigation;
    chartkernel::ComPtr<chartkernel::ISafetyContourCM93v3> contour;
    chartkernel::ComPtr<chartkernel::IGeoDatabaseQueryFilter> filter;
};

// Makes the objects; replaceable so that tests can put a kernel in front.
using SafetyKernelMaker = std::function<chartkernel::HRESULT(SafetyKernelObjects* out)>;
chartkernel::HRESULT MakeSafetyKernelObjects(SafetyKernelObjects* out);

// The values a query is made with.
struct SafetyQueryValues {
    double contour = 0;                // the safety value the contour filter uses
    chartkernel::Variant safetyDepth;  // contour property 2
    double shipHeight = 0;
    chartkernel::Variant displayMode;  // property 3
    chartkernel::Variant firstDate;    // property 4
    chartkernel::Variant lastDate;     // property 5
};

// Failures while setting a query up: how many, and the first reason.
struct SafetyFailures {
    int32_t count = 0;
    std::string reason;
    void Add(const std::string& what) {
        if (count++ == 0) reason = what;
    }
};

// Sets the navigation object's filter and the contour filter's values.
// Every failing call is counted; the kept ISafetyNavigationFilter3 goes into
// *judge (released by the caller at the end of the check).
void ApplySafetyParameters(const SafetyKernelObjects& objects, const SafetyQueryValues& values,
                           chartkernel::ComPtr<chartkernel::ISafetyNavigationFilter3>* judge, SafetyFailures* failures);

// Reads a display property; a failed lookup is counted. False when the
// property is missing or failed.
bool ReadDangerProperty(DangerCheckHost& host, int32_t id, chartkernel::Variant* out, SafetyFailures* failures);

}  // namespace chart::dangers
