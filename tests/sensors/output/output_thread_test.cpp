#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "sensors/output/output_thread.h"

using namespace sensors::output;
using namespace std::chrono_literals;

namespace {
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = 2000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}
}  // namespace

TEST(OutputThread, SignalsDuringARunCollapseIntoOneFurtherRun) {
    std::atomic<int> entered{0};
    std::atomic<bool> release{false};
    OutputThread thread({"test_CollapseEvent"}, [&] {
        if (entered.fetch_add(1) == 0)
            while (!release.load()) std::this_thread::sleep_for(1ms);
    });
    ASSERT_TRUE(thread.Start());
    thread.Trigger();
    ASSERT_TRUE(WaitFor([&] { return entered.load() == 1; }));
    for (int i = 0; i < 10; ++i) thread.Trigger();
    release.store(true);
    ASSERT_TRUE(WaitFor([&] { return thread.runs() == 2; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(thread.runs(), 2u);
    thread.Stop();
    EXPECT_FALSE(thread.running());
}

TEST(OutputThread, ExceptionsStayInsideAndTheThreadRunsOn) {
    std::atomic<int> calls{0};
    OutputThread thread({"test_ThrowEvent"}, [&] {
        if (calls.fetch_add(1) == 0) throw std::runtime_error("port gone");
    });
    ASSERT_TRUE(thread.Start());
    thread.Trigger();
    ASSERT_TRUE(WaitFor([&] { return thread.runs() == 1; }));
    thread.Trigger();
    ASSERT_TRUE(WaitFor([&] { return thread.runs() == 2; }));
    EXPECT_EQ(thread.failedRuns(), 1u);
}

TEST(OutputThread, StopsPromptlyWhileWaitingAndStartsOnlyOnce) {
    OutputThread thread({"test_StopEvent"}, [] {});
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    const auto begin = std::chrono::steady_clock::now();
    thread.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 500ms);
    EXPECT_EQ(thread.runs(), 0u);
    thread.Trigger();  // after Stop: no effect, no crash
}

TEST(OutputThread, TimedWaitRunsWithoutSignals) {
    OutputThread::Options options{"test_TimedEvent", 20, 0ms};
    OutputThread thread(options, [] {});
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(WaitFor([&] { return thread.runs() >= 2; }));
}

TEST(OutputThread, DestructorEndsARunningThread) {
    auto thread = std::make_unique<OutputThread>(OutputThread::Options{"test_DtorEvent"}, [] {});
    ASSERT_TRUE(thread->Start());
    thread->Trigger();
    thread.reset();  // must not hang or leave a thread behind
    SUCCEED();
}
