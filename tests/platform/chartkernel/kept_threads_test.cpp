#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/chartkernel/kept_threads.h"

namespace chartkernel {
namespace {

using namespace std::chrono_literals;

// Work that waits for other work it started (the copies' syncs inside the
// copy) runs to the end however many jobs are under way: a job never waits
// for a free thread.
TEST(KeptThreads, JobsThatWaitForTheirOwnJobsAllFinish) {
    std::vector<BesideResult<int>> outer;
    for (int i = 0; i < 12; ++i)
        outer.push_back(Beside(true, [i] {
            std::vector<BesideResult<int>> inner;
            for (int k = 0; k < 3; ++k)
                inner.push_back(Beside(true, [i, k] {
                    std::this_thread::sleep_for(2ms);
                    return i * 10 + k;
                }));
            int sum = 0;
            for (auto& r : inner) sum += r.get();
            return sum;
        }));
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(outer[static_cast<size_t>(i)].OnThread());
        EXPECT_EQ(outer[static_cast<size_t>(i)].get(), i * 30 + 3);
    }
}

// Work asked for at once is run by the caller or by the thread it was handed
// to, whichever comes first, and never by both: each result is its own work's
// and every piece of work runs once, asked for or let go.
TEST(KeptThreads, WorkAskedForAtOnceRunsOnceWhereverItRuns) {
    std::atomic<int> runs{0};
    for (int i = 0; i < 300; ++i) {
        BesideResult<int> asked = Beside(true, [&runs, i] {
            runs.fetch_add(1);
            return i;
        });
        BesideResult<int> letGo = Beside(true, [&runs] {
            runs.fetch_add(1);
            return 0;
        });
        EXPECT_TRUE(asked.OnThread());
        ASSERT_EQ(asked.get(), i);
    }
    EXPECT_EQ(runs.load(), 600);
    // The threads that came too late to their jobs have let them go.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (IdleKeptThreads() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(runs.load(), 600);
}

// A thread that finished its job waits for the next instead of ending.
TEST(KeptThreads, AThreadIsKeptForTheNextJob) {
    Beside(true, [] { return 0; }).get();
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (IdleKeptThreads() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    EXPECT_GT(IdleKeptThreads(), 0);
}

// A result let go before it was asked for still waits for its work, which
// may use the caller's things; work not put beside runs only when asked for.
TEST(KeptThreads, AResultWaitsForItsWorkAndDeferredWorkRunsWhenAsked) {
    std::atomic<bool> done{false};
    {
        BesideResult<bool> r = Beside(true, [&done] {
            std::this_thread::sleep_for(20ms);
            done = true;
            return true;
        });
    }
    EXPECT_TRUE(done);

    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> ran{false};
    BesideResult<std::thread::id> later = Beside(false, [&ran] {
        ran = true;
        return std::this_thread::get_id();
    });
    EXPECT_FALSE(later.OnThread());
    std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(ran);
    EXPECT_EQ(later.get(), caller);
}

}  // namespace
}  // namespace chartkernel
