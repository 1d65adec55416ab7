#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "platform/win/worker_thread.h"

using namespace std::chrono_literals;
using win::WorkerThread;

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

TEST(WorkerThread, WakeUpsDuringARunCollapseIntoOneFurtherRun) {
    std::atomic<int> entered{0};
    std::atomic<bool> release{false};
    WorkerThread thread({.eventName = "test_CollapseEvent"}, [&] {
        if (entered.fetch_add(1) == 0)
            while (!release.load()) std::this_thread::sleep_for(1ms);
    });
    ASSERT_TRUE(thread.Start());
    thread.Wake();
    ASSERT_TRUE(WaitFor([&] { return entered.load() == 1; }));
    for (int i = 0; i < 10; ++i) thread.Wake();
    release.store(true);
    ASSERT_TRUE(WaitFor([&] { return thread.runs() == 2; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(thread.runs(), 2u);
    thread.Stop();
    EXPECT_FALSE(thread.running());
}

TEST(WorkerThread, ExceptionsStayInsideAndTheThreadRunsOn) {
    std::atomic<int> calls{0};
    std::string logged;  // written by the worker before the run is counted
    WorkerThread::Options options{.eventName = "test_ThrowEvent"};
    options.log = [&](const win::CaughtFailure& failure) { logged = failure.what; };
    WorkerThread thread(options, [&] {
        if (calls.fetch_add(1) == 0) throw std::runtime_error("port gone");
    });
    ASSERT_TRUE(thread.Start());
    thread.Wake();
    ASSERT_TRUE(WaitFor([&] { return thread.runs() == 1; }));
    thread.Wake();
    ASSERT_TRUE(WaitFor([&] { return thread.runs() == 2; }));
    EXPECT_EQ(thread.failedRuns(), 1u);
    EXPECT_EQ(thread.failures().Count(win::FailureKind::Standard), 1u);
    EXPECT_EQ(logged, "port gone");
}

TEST(CaughtFailure, EdgesTellTheKindOfWhatTheyCaught) {
    struct Case {
        void (*raise)();
        win::FailureKind kind;
        const char* what;
    };
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, win::FailureKind::OutOfMemory, "out of memory"},
        {[] { throw std::system_error(std::make_error_code(std::errc::broken_pipe), "write"); },
         win::FailureKind::System, nullptr},
        {[] { throw std::out_of_range("index"); }, win::FailureKind::Standard, "index"},
        {[] { throw 7; }, win::FailureKind::Other, "unknown exception"},
    };
    // Each raised at the worker thread's edge, which sorts and counts it.
    uint64_t total = 0, system = 0;
    for (const Case& c : cases) {
        win::CaughtFailure logged;  // written by the worker before the run is counted
        WorkerThread::Options options{.eventName = "test_KindEvent"};
        options.log = [&](const win::CaughtFailure& failure) { logged = failure; };
        WorkerThread thread(options, c.raise);
        ASSERT_TRUE(thread.Start());
        thread.Wake();
        ASSERT_TRUE(WaitFor([&] { return thread.runs() == 1; }));
        thread.Stop();
        EXPECT_EQ(logged.kind, c.kind) << win::FailureKindName(c.kind);
        if (c.what) { EXPECT_EQ(logged.what, c.what); }
        EXPECT_EQ(thread.failures().Count(c.kind), 1u);
        total += thread.failures().Total();
        system += thread.failures().Count(win::FailureKind::System);
    }
    EXPECT_EQ(total, 4u);
    EXPECT_EQ(system, 1u);
}

TEST(WorkerThread, StopsPromptlyWhileWaitingAndStartsAgainOnlyOnceStopped) {
    WorkerThread thread({.eventName = "test_StopEvent"}, [] {});
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    const auto begin = std::chrono::steady_clock::now();
    thread.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 500ms);
    EXPECT_EQ(thread.runs(), 0u);
    EXPECT_TRUE(thread.stopping());
    thread.Wake();  // after Stop: no effect, no crash
    ASSERT_TRUE(thread.Start());
    thread.Wake();
    EXPECT_TRUE(WaitFor([&] { return thread.runs() == 1; }));
}

TEST(WorkerThread, TimedWaitRunsWithoutWakeUpsUntilTheLimitIsLifted) {
    WorkerThread thread({.eventName = "test_TimedEvent", .waitMs = 20}, [] {});
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(WaitFor([&] { return thread.runs() >= 2; }));
    thread.SetWaitMs(win::NamedEvent::kInfinite);
    thread.Wake();  // ends the wait that may still run with the old limit
    std::this_thread::sleep_for(30ms);
    const auto runs = thread.runs();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(thread.runs(), runs);
}

TEST(WorkerThread, AFailingBodyIsRetriedAfterTheDelayUntilThePolicyGivesUp) {
    std::atomic<int> calls{0};
    WorkerThread::Options options;
    options.runOnce = true;
    options.retryDelay = 30ms;
    options.onFailure = [](std::uint64_t failed) { return failed < 3; };
    WorkerThread thread(options, [&] {
        calls.fetch_add(1);
        throw std::runtime_error("kernel failure");
    });
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.WaitFinished(2000ms));
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 60ms);
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(thread.failedRuns(), 3u);
    // A body that returns is done: it is not run again.
    WorkerThread once({.runOnce = true}, [&] { calls.fetch_add(1); });
    ASSERT_TRUE(once.Start());
    ASSERT_TRUE(once.WaitFinished(2000ms));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(once.runs(), 1u);
}

TEST(WorkerThread, DestructorEndsARunningThread) {
    auto thread = std::make_unique<WorkerThread>(WorkerThread::Options{.eventName = "test_DtorEvent"}, [] {});
    ASSERT_TRUE(thread->Start());
    thread->Wake();
    thread.reset();  // must not hang or leave a thread behind
    SUCCEED();
}

}  // namespace
