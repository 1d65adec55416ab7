#include "platform/chartkernel/render/paint_workers.h"

#include <malloc.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/chartkernel/render/cell_geometry.h"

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

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// What a pass freed stays with the heaps, resident, until they give it
// back: the last pass under way ending has them do so beside the drawing
// once the process holds more than at any give-back before. A pass that
// only takes up again what the heaps held (a scale drawn before) leaves
// them be: what they gave back it would fault in again.
#if defined(__SANITIZE_ADDRESS__)
TEST(PaintWorkers, APassEndingPastTheMostHeldBeforeHasTheHeapsGiveWhatTheyHoldFreedBack) {
    GTEST_SKIP() << "the sanitizer's own heap";
}
#else
TEST(PaintWorkers, APassEndingPastTheMostHeldBeforeHasTheHeapsGiveWhatTheyHoldFreedBack) {
    // Blocks well under the size the heaps take from the system apart, held
    // in by one kept after them: freed, they stay in the heap.
    constexpr size_t kBlock = size_t{32} << 10;
    auto pass = [&](size_t blocks, const char* label) {
        std::vector<char*> held;
        for (size_t i = 0; i < blocks; ++i) {
            held.push_back(static_cast<char*>(std::malloc(kBlock)));
            std::memset(held.back(), 1, kBlock);
        }
        const size_t before = ResidentBytes();
        std::unique_ptr<char, decltype(&std::free)> after(static_cast<char*>(std::malloc(64)), &std::free);
        const HeapGiveBacks counted = HeapGiveBackCounts();
        auto outer = std::make_unique<DrawingPassUnderWay>();
        {
            const DrawingPassUnderWay inner;  // not the last: nothing asked yet
        }
        for (char* b : held) std::free(b);
        outer.reset();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (HeapGiveBackCounts().asks == counted.asks && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(HeapGiveBackCounts().asks, counted.asks + 1) << label;
        const bool given = HeapGiveBackCounts().given > counted.given;
        if (given) EXPECT_LE(ResidentBytes() + blocks * kBlock / 2, before) << label << ": resident " << before << " -> " << ResidentBytes();
        return given;
    };
    const size_t most = 2 * kHeapGrowthGivenBack / kBlock;  // 128 MiB
    EXPECT_TRUE(pass(most, "the first large pass"));
    EXPECT_FALSE(pass(most, "a pass as large again"));
    EXPECT_FALSE(pass(most / 8, "a small pass"));
    EXPECT_TRUE(pass(2 * most, "a pass larger than any before"));
}
#endif

}  // namespace
}  // namespace chartkernel
