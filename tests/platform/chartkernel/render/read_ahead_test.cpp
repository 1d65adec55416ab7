// Items read ahead of a consumer's turn: each read once, never more than the
// window past the turn, the one at the turn read there when no thread took
// it; a read that throws on a thread is counted and leaves its item read;
// ending early waits for the reads under way and takes no more.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/read_ahead.h"

namespace chartkernel {
namespace {

using namespace std::chrono_literals;

// What the reads of a list did.
struct Reads {
    std::mutex mutex;
    std::vector<int> times, atTurn;
    std::atomic<size_t> turn{0};      // the consumer's, set before it awaits
    std::atomic<size_t> furthest{0};  // the most an item read lay past the turn
    std::atomic<int> underWay{0};
    explicit Reads(size_t count) : times(count, 0), atTurn(count, 0) {}

    std::function<void(size_t, bool)> reader(std::chrono::microseconds each = 0us) {
        return [this, each](size_t index, bool onTurn) {
            ++underWay;
            const size_t past = index - std::min(index, turn.load());
            for (size_t f = furthest.load(); past > f && !furthest.compare_exchange_weak(f, past);) {}
            if (each > 0us) std::this_thread::sleep_for(each);
            {
                std::lock_guard lock(mutex);
                ++times[index];
                atTurn[index] += onTurn;
            }
            --underWay;
        };
    }
};

TEST(ReadAhead, EachItemReadOnceWithinTheWindow) {
    struct Case {
        size_t count, window;
        int threads;
    };
    for (const Case& c : {Case{200, 8, 4}, Case{50, 1, 3}, Case{3, 20, 8}, Case{40, 4, 0}, Case{1, 0, 0}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.count << " items, window " << c.window << ", " << c.threads << " threads");
        Reads reads(c.count);
        ReadAhead ahead(c.count, c.window, c.threads, reads.reader(100us));
        for (size_t i = 0; i < c.count; ++i) {
            reads.turn = i;
            ahead.Await(i);
            std::lock_guard lock(reads.mutex);
            ASSERT_EQ(reads.times[i], 1) << "item " << i << " not read by its turn";
        }
        ahead.Stop();
        EXPECT_LE(reads.furthest.load(), c.window);
        for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(reads.times[i], 1) << i;
        if (c.threads == 0 || c.window == 0) {
            for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(reads.atTurn[i], 1) << "item " << i << " read on a thread";
        }
    }
}

TEST(ReadAhead, AFullWindowWaitsForTheTurn) {
    Reads reads(100);
    ReadAhead ahead(100, 5, 4, reads.reader());
    ahead.Await(0);
    for (int wait = 0; wait < 500 && !ahead.Ready(5); ++wait) std::this_thread::sleep_for(10ms);
    // The threads have nothing more to take until the turn moves.
    std::this_thread::sleep_for(50ms);
    {
        std::lock_guard lock(reads.mutex);
        EXPECT_EQ(std::count(reads.times.begin(), reads.times.end(), 1), 6);
    }
    reads.turn = 50;
    ahead.Await(50);  // a turn that jumps leaves the items it passed unread
    ahead.Stop();
    EXPECT_EQ(reads.times[50], 1);
    EXPECT_EQ(reads.times[20], 0);
    EXPECT_LE(std::count(reads.times.begin(), reads.times.end(), 1), 6 + 6);
}

TEST(ReadAhead, AReadThatThrowsIsCountedOnAThreadAndThrownAtTheTurn) {
    const uint64_t before = SharedDrawingFaults().failedCalls.Total();
    {
        ReadAhead ahead(10, 4, 2, [](size_t, bool atTurn) {
            if (!atTurn) throw std::runtime_error("bad cell");
        });
        // Items 0 to 4 taken by the threads, each failing there.
        for (int wait = 0; wait < 500; ++wait) {
            bool all = true;
            for (size_t i = 0; i <= 4; ++i) all = all && ahead.Ready(i);
            if (all) break;
            std::this_thread::sleep_for(10ms);
        }
        for (size_t i = 0; i <= 4; ++i) {
            ASSERT_TRUE(ahead.Ready(i)) << i;
            ahead.Await(i);  // stands read: no wait for ever
        }
    }
    // With the turn at 4, the threads may have taken up to 8 before the end.
    const uint64_t onThreads = SharedDrawingFaults().failedCalls.Total() - before;
    EXPECT_GE(onThreads, 5u);
    EXPECT_LE(onThreads, 9u);

    ReadAhead alone(3, 0, 0, [](size_t index, bool) {
        if (index == 1) throw std::runtime_error("bad cell");
    });
    alone.Await(0);
    EXPECT_THROW(alone.Await(1), std::runtime_error);
    alone.Await(1);  // asked again, it does not wait for ever
    alone.Await(2);
    EXPECT_EQ(SharedDrawingFaults().failedCalls.Total(), before + onThreads);
}

TEST(ReadAhead, EndingEarlyWaitsForTheReadsUnderWay) {
    Reads reads(100);
    {
        ReadAhead ahead(100, 6, 4, reads.reader(20ms));
        reads.turn = 0;
        ahead.Await(0);
        // Gone before the turn reaches the others: the reads under way end
        // first, and no more start.
    }
    EXPECT_EQ(reads.underWay.load(), 0);
    std::lock_guard lock(reads.mutex);
    const auto read = std::count(reads.times.begin(), reads.times.end(), 1);
    EXPECT_GE(read, 1);
    EXPECT_LE(read, 7);
}

}  // namespace
}  // namespace chartkernel
