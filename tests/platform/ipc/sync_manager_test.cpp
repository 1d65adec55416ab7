// The synchronisation peer's link against a fake peer: hello, lock
// reports and their notifications, requests, polls, a silent peer and a
// stranger's reports.

#include "bridge/sync_manager.h"

#include <gtest/gtest.h>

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
