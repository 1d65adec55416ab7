#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/win/locks.h"
#include "platform/win/named_event.h"

using ordan::util::AutoLockCritSection;
using ordan::util::cLock;
using ordan::util::CritSection;
using win::NamedEvent;

namespace {

// True when another thread can enter the section right now.
bool FreeForOthers(CritSection& cs) {
    bool got = false;
    std::thread t([&] {
        got = cs.TryEnter();
        if (got) cs.Leave();
    });
    t.join();
    return got;
}

}  // namespace

TEST(Locks, SectionIsReentrantAndLockObjectLeavesEveryCountedEntry) {
    CritSection cs;
    {
        cLock outer(&cs);
        {
            AutoLockCritSection inner(cs);  // same thread enters again
            EXPECT_FALSE(FreeForOthers(cs));
        }
        outer.Lock();
        EXPECT_EQ(outer.count(), 2);
        EXPECT_FALSE(FreeForOthers(cs));
    }
    EXPECT_TRUE(FreeForOthers(cs));

    cLock early(cs);
    early.Unlock();
    early.Unlock();  // nothing counted: no extra leave
    EXPECT_EQ(early.count(), 0);
    EXPECT_TRUE(FreeForOthers(cs));

    cLock none(nullptr);  // an absent section is allowed
    none.Lock();
    EXPECT_EQ(none.count(), 0);
}

TEST(Locks, SectionSerialisesThreads) {
    CritSection cs;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                cLock lock(&cs);
                ++counter;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 80000);
}

TEST(NamedEvent, CreateOpensTheSameEventByName) {
    auto a = NamedEvent::Create("TestEvent_Shared");
    auto b = NamedEvent::Create("TestEvent_Shared");
    EXPECT_EQ(a, b);
    EXPECT_EQ(NamedEvent::Open("TestEvent_Shared"), a);
    EXPECT_EQ(NamedEvent::Open("TestEvent_Missing"), nullptr);
    EXPECT_NE(NamedEvent::Create(""), NamedEvent::Create(""));
    a.reset();
    b.reset();
    EXPECT_EQ(NamedEvent::Open("TestEvent_Shared"), nullptr);  // gone with its last holder
}

TEST(NamedEvent, WaitTimesOutAndTheEventResetsAfterOneWait) {
    auto ev = NamedEvent::Create("TestEvent_Timeout");
    EXPECT_FALSE(ev->Wait(0));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ev->Wait(30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));

    ev->Set();
    ev->Set();  // setting a set event changes nothing
    EXPECT_TRUE(ev->Wait(0));
    EXPECT_FALSE(ev->Wait(0));

    ev->Set();
    ev->Reset();
    EXPECT_FALSE(ev->Wait(0));
    EXPECT_TRUE(NamedEvent::Create("TestEvent_Initial", true)->Wait(0));
}

TEST(NamedEvent, OneSetReleasesExactlyOneWaiter) {
    auto ev = NamedEvent::Create("TestEvent_OneWaiter");
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (ev->Wait(5000)) ++released;
        });
    auto waitFor = [&](int n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (released.load() < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    NamedEvent::Open("TestEvent_OneWaiter")->Set();
    waitFor(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(released.load(), 1);  // the others still wait
    ev->Set();
    waitFor(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(released.load(), 2);
    ev->Set();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released.load(), 3);
    EXPECT_FALSE(ev->Wait(0));  // each release reset the event
}
