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
// back: the last pass under way ending has them do so beside the drawing,
// and what they hold freed leaves the process's resident memory soon after.
#if defined(__SANITIZE_ADDRESS__)
TEST(PaintWorkers, TheLastPassEndingHasTheHeapsGiveWhatTheyHoldFreedBack) {
    GTEST_SKIP() << "the sanitizer's own heap";
}
#else
TEST(PaintWorkers, TheLastPassEndingHasTheHeapsGiveWhatTheyHoldFreedBack) {
    // Blocks well under the size the heaps take from the system apart, held
    // in by one kept after them: freed, they stay in the heap.
    constexpr size_t kBlock = size_t{32} << 10, kBlocks = 3072;  // 96 MiB, more than kHeapGrowthGivenBack
    std::vector<char*> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), 1, kBlock);
    }
    const size_t before = ResidentBytes();
    std::unique_ptr<char, decltype(&std::free)> after(static_cast<char*>(std::malloc(64)), &std::free);
    auto held = std::make_unique<DrawingPassUnderWay>();
    {
        const DrawingPassUnderWay inner;  // not the last: nothing given back yet
    }
    for (char* b : blocks) std::free(b);
    const size_t freed = kBlock * kBlocks;
    const uint64_t givenBefore = HeapPagesGivenBack();
    held.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ResidentBytes() + freed / 2 > before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(HeapPagesGivenBack(), givenBefore);
    EXPECT_LE(ResidentBytes() + freed / 2, before) << "resident " << before << " -> " << ResidentBytes();
}
#endif

}  // namespace
}  // namespace chartkernel
