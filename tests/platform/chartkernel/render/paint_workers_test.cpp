#include "platform/chartkernel/render/paint_workers.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace chartkernel {
namespace {

// A process pinned to two cores of a larger machine (taskset, a container's
// cpuset) has one helper beside its own thread, not one per core of the
// machine: the others would only wait for each other's turns. Run in a
// process of its own, pinned before the workers start.
TEST(PaintWorkers, HelpTheCoresTheProcessMayRunOnNotTheMachines) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 3) GTEST_SKIP() << "the process may run on fewer than three cores";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            cpu_set_t two;
            CPU_ZERO(&two);
            for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&two) < 2; ++cpu)
                if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &two);
            if (sched_setaffinity(0, sizeof two, &two) != 0) std::_Exit(2);
            std::_Exit(PaintWorkers::Shared().Helpers() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A job that throws, on the caller's thread or a helper's, fails the call
// once every other job is done; the workers serve the next call as before.
TEST(PaintWorkers, AJobsFailureReachesTheCallerAfterTheOtherJobsAreDone) {
    struct Case {
        std::vector<size_t> throwing;
    };
    for (const Case& c : {Case{{}}, Case{{0}}, Case{{5}}, Case{{5, 40}}, Case{{63}}}) {
        constexpr size_t kJobs = 64;
        std::atomic<size_t> finished{0};
        std::vector<std::function<void()>> jobs;
        for (size_t i = 0; i < kJobs; ++i)
            jobs.push_back([&, i] {
                if (std::find(c.throwing.begin(), c.throwing.end(), i) != c.throwing.end())
                    throw std::runtime_error("job " + std::to_string(i));
                finished.fetch_add(1);
            });
        std::string caught;
        try {
            PaintWorkers::Shared().Run(jobs);
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        const std::string label = "throwing " + std::to_string(c.throwing.size());
        if (c.throwing.empty()) {
            EXPECT_EQ(caught, "") << label;
        } else {
            EXPECT_NE(caught, "") << label;
            bool known = false;
            for (size_t i : c.throwing) known = known || caught == "job " + std::to_string(i);
            EXPECT_TRUE(known) << label << ": " << caught;
        }
        // With helpers every other job runs; without, the caller stops at the first failure.
        if (PaintWorkers::Shared().Helpers() > 0) {
            EXPECT_EQ(finished.load(), kJobs - c.throwing.size()) << label;
        }

        std::atomic<size_t> after{0};
        std::vector<std::function<void()>> next(kJobs, [&] { after.fetch_add(1); });
        PaintWorkers::Shared().Run(next);
        EXPECT_EQ(after.load(), kJobs) << label;
    }
}

}  // namespace
}  // namespace chartkernel
