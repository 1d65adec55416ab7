#pragma once

// Shared by the weather download tests: the chart kernel generation a test
// runs under, and a pinned time zone.

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "platform/chartsdk/chart_versions.h"

namespace weathertest {

// Sets ChartKernelVersion for the scope and TZ to UTC, so that times made
// from the clock do not depend on the machine.
class KernelVersion {
public:
    explicit KernelVersion(int32_t version) : saved_(ChartKernelVersion) {
        ChartKernelVersion = version;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~KernelVersion() { ChartKernelVersion = saved_; }
    KernelVersion(const KernelVersion&) = delete;
    KernelVersion& operator=(const KernelVersion&) = delete;

private:
    int32_t saved_;
};

// The versions whose branches differ: first dialect, second, second just
// below the database format, database format.
inline constexpr int32_t kVersions[] = {404, 405, 499, 500};

}  // namespace weathertest
