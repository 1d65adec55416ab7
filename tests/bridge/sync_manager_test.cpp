// The synchronisation peer's link against a fake peer: hello, lock
// reports and their notifications, requests, polls, a silent peer, a
// stranger's hellos and reports, and a flooding peer.

#include "bridge/sync_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/temp_dir.h"

using bridge::SyncManager;

namespace {

struct FakePeer {
    ipc::DatagramSocket socket;
    std::string manager;
    void Send(uint32_t message, int32_t w) { socket.SendTo(manager, ipc::WindowMessage{message, w, 0}); }
    std::vector<std::pair<uint32_t, int32_t>> Received() {
        std::vector<std::pair<uint32_t, int32_t>> all;
        ipc::WindowMessage m;
        while (socket.Receive(&m)) all.emplace_back(m.message, m.wParam);
        return all;
    }
};

}  // namespace

TEST(SyncManager, FollowsTheRegisteredPeerAndDropsItWhenSilent) {
    testsupport::TempDir dir;
    SyncManager sync;
    std::vector<int> codes;
    sync.notify = [&](int code) { codes.push_back(code); };
    ASSERT_TRUE(sync.Open(dir.file("pelvo3.sock").string()));
    FakePeer peer;
    ASSERT_TRUE(peer.socket.Bind(dir.file("peer.sock").string()));
    peer.manager = dir.file("pelvo3.sock").string();

    sync.PostChartLoaderLock(true);  // no peer: nothing is sent
    EXPECT_TRUE(peer.Received().empty());

    peer.Send(SyncManager::kHello, 0);
    peer.Send(SyncManager::kServiceLockReport, 1);
    sync.Tick();
    EXPECT_TRUE(sync.IsConnected());
    EXPECT_TRUE(sync.IsLockedByService());
    EXPECT_EQ(codes, (std::vector<int>{1, 5}));
    EXPECT_EQ(peer.Received(), (std::vector<std::pair<uint32_t, int32_t>>{{1324, 0}}));

    sync.PostChartLoaderLock(true);
    sync.PostServiceMayLock(false);
    EXPECT_EQ(peer.Received(), (std::vector<std::pair<uint32_t, int32_t>>{{1325, 1}, {1326, 0}}));

    // A stranger's report changes nothing.
    FakePeer stranger;
    ASSERT_TRUE(stranger.socket.Bind(dir.file("stranger.sock").string()));
    stranger.manager = peer.manager;
    stranger.Send(SyncManager::kChartLoaderLockReport, 1);
    peer.Send(SyncManager::kServiceLockReport, 0);
    sync.Tick();
    EXPECT_FALSE(sync.IsLockedByChartLoader());
    EXPECT_FALSE(sync.IsLockedByService());
    EXPECT_EQ(sync.IgnoredMessages(), 1);
    EXPECT_EQ(codes.back(), SyncManager::kServiceLockOff);

    // Silent for 20 ticks: the peer is lost.
    codes.clear();
    for (int i = 0; i < SyncManager::kSilentTicks; ++i) sync.Tick();
    EXPECT_FALSE(sync.IsConnected());
    EXPECT_EQ(codes, (std::vector<int>{SyncManager::kPeerLost}));
}

namespace {

struct SyncFixture : ::testing::Test {
    testsupport::TempDir dir;
    SyncManager sync;
    std::vector<int> codes;
    FakePeer peer, other;
    void SetUp() override {
        sync.notify = [&](int code) { codes.push_back(code); };
        ASSERT_TRUE(sync.Open(dir.file("pelvo3.sock").string()));
        ASSERT_TRUE(peer.socket.Bind(dir.file("peer.sock").string()));
        ASSERT_TRUE(other.socket.Bind(dir.file("other.sock").string()));
        peer.manager = other.manager = dir.file("pelvo3.sock").string();
    }
    int Polls(FakePeer& p) {
        int n = 0;
        for (const auto& [message, w] : p.Received()) n += message == SyncManager::kPoll;
        return n;
    }
};


TEST_F(SyncFixture, AHelloThenSilenceGivesNineteenPollsAndTheLossOnTheTwentiethTick) {
    EXPECT_TRUE(sync.ServiceMayLock());  // until the service says otherwise
    sync.PostServiceMayLock(false);       // before any hello: posted nowhere
    peer.Send(SyncManager::kHello, 0);
    int polls = 0;
    for (int i = 1; i < SyncManager::kSilentTicks; ++i) {
        sync.Tick();
        polls += Polls(peer);  // read each second: the socket queues only a few datagrams
    }
    EXPECT_TRUE(sync.IsConnected());
    EXPECT_EQ(polls, 19);
    sync.Tick();
    EXPECT_FALSE(sync.IsConnected());
    EXPECT_EQ(codes, (std::vector<int>{SyncManager::kConnected, SyncManager::kPeerLost}));
    EXPECT_TRUE(peer.Received().empty());
}

TEST_F(SyncFixture, ReportsOnlyChangeTheStateOnAChangeAndOnlyOneMeansSet) {
    peer.Send(SyncManager::kHello, 0);
    sync.Tick();
    codes.clear();
    const struct {
        uint32_t message;
        int32_t wParam;
        std::vector<int> codes;
    } cases[] = {
        {SyncManager::kChartLoaderLockReport, 1, {SyncManager::kLoaderLockOn}},
        {SyncManager::kChartLoaderLockReport, 1, {}},  // repeated: nothing
        {SyncManager::kChartLoaderLockReport, 2, {SyncManager::kLoaderLockOff}},
        {SyncManager::kServiceMayLockReport, 2, {SyncManager::kServiceMayLockOff}},
        {SyncManager::kServiceMayLockReport, 0, {}},
        {SyncManager::kServiceLockReport, 1, {SyncManager::kServiceLockOn}},
    };
    for (const auto& c : cases) {
        codes.clear();
        peer.Send(c.message, c.wParam);
        sync.Pump();
        EXPECT_EQ(codes, c.codes) << c.message << " " << c.wParam;
    }
    // The states outlive the peer's loss.
    for (int i = 0; i < SyncManager::kSilentTicks; ++i) sync.Tick();
    EXPECT_FALSE(sync.IsConnected());
    EXPECT_TRUE(sync.IsLockedByService());
    EXPECT_FALSE(sync.ServiceMayLock());
}

TEST_F(SyncFixture, AnotherProgramsHelloNeitherReplacesNorKeepsAlive) {
    peer.Send(SyncManager::kHello, 0);
    sync.Tick();
    for (int i = 1; i < SyncManager::kSilentTicks; ++i) {
        other.Send(SyncManager::kHello, 0);
        sync.Tick();
    }
    EXPECT_FALSE(sync.IsConnected());  // the registered peer fell silent
    EXPECT_EQ(sync.IgnoredMessages(), SyncManager::kSilentTicks - 1);
    EXPECT_EQ(Polls(other), 0);
    // Once no peer is registered, the next hello registers its sender.
    other.Send(SyncManager::kHello, 0);
    sync.Tick();
    EXPECT_TRUE(sync.IsConnected());
    EXPECT_EQ(Polls(other), 1);
    EXPECT_EQ(codes, (std::vector<int>{SyncManager::kConnected, SyncManager::kPeerLost, SyncManager::kConnected}));
}

TEST_F(SyncFixture, AFloodingPeerIsTakenInBoundedSlices) {
    peer.Send(SyncManager::kHello, 0);
    sync.Pump();
    codes.clear();
    int queued = 0;
    for (int i = 0; i < 2 * SyncManager::kMessagesPerPump; ++i)
        queued += peer.socket.SendTo(peer.manager, ipc::WindowMessage{SyncManager::kServiceLockReport, 1 - i % 2, 0});
    sync.Pump();  // every report changes the state: one notification each
    EXPECT_EQ(codes.size(), size_t(std::min(queued, SyncManager::kMessagesPerPump)));
    sync.Pump();
    EXPECT_EQ(codes.size(), size_t(std::min(queued, 2 * SyncManager::kMessagesPerPump)));
}

}  // namespace
