#include "platform/chartkernel/render/paint_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace chartkernel {
namespace {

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
