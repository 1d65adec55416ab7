#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>

#include <cerrno>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tcp_client.h"
#include "translator/tcp_output.h"

using namespace translator;

using trtest::TcpClient;

namespace {

struct Output : ::testing::Test {
    Output() {
        std::string error;
        listening = out.Listen("127.0.0.1", 0, error);
    }
    void PollUntilClients(size_t n) {
        for (int i = 0; i < 200 && out.ClientCount() < n; ++i) {
            out.Poll();
            usleep(2000);
        }
    }
    tcp_output out;
    bool listening = false;
};

TEST_F(Output, BannerThenIdenticalBlocksToEveryClient) {
    ASSERT_TRUE(listening);
    TcpClient a(out.BoundPort()), b(out.BoundPort());
    PollUntilClients(2);
    ASSERT_EQ(out.ClientCount(), 2u);
    out.Send("$ONE\r\n", 6);
    TcpClient late(out.BoundPort());
    PollUntilClients(3);
    a.Write("ignored by the translator\r\n");
    out.Poll();
    out.Send("$TWO\r\n", 6);
    auto poll = [&] { out.Poll(); };
    ASSERT_TRUE(a.ReadUntil([&] { return a.data.size() >= 29; }, poll));
    ASSERT_TRUE(b.ReadUntil([&] { return b.data.size() >= 29; }, poll));
    ASSERT_TRUE(late.ReadUntil([&] { return late.data.size() >= 23; }, poll));
    EXPECT_EQ(a.data, "OrdanTranslator\r\n$ONE\r\n$TWO\r\n");
    EXPECT_EQ(b.data, a.data);
    EXPECT_EQ(late.data, "OrdanTranslator\r\n$TWO\r\n");
}

TEST_F(Output, ClientThatNeverReadsIsDroppedAndOthersKeepReceiving) {
    ASSERT_TRUE(listening);
    TcpClient stalled(out.BoundPort(), 4096);
    TcpClient reader(out.BoundPort());
    PollUntilClients(2);
    ASSERT_EQ(out.ClientCount(), 2u);

    const std::string block(4700, 'x');
    size_t sent = 0;
    // Until the stalled client's socket buffers and its own buffer are full.
    while (out.SlowClientsDropped() == 0 && sent < (64u << 20)) {
        out.Send(block.data(), block.size());
        sent += block.size();
        reader.ReadSome(0);
        out.Poll();
    }
    ASSERT_TRUE(reader.ReadUntil([&] { return reader.data.size() >= sent + 17; }, [&] { out.Poll(); }));
    EXPECT_EQ(reader.data.size(), sent + 17) << "the reading client lost nothing";
    EXPECT_EQ(out.SlowClientsDropped(), 1u);
    EXPECT_EQ(out.ClientCount(), 1u);
}

// Only the allowed peers get in; the others are closed at once, without the
// banner, and kept for the log.
TEST_F(Output, OnlyAllowedPeersConnect) {
    ASSERT_TRUE(listening);
    out.SetAllowedPeers({inet_addr("127.0.0.2")}, false);
    TcpClient stranger(out.BoundPort(), 0, "127.0.0.3");
    TcpClient known(out.BoundPort(), 0, "127.0.0.2");
    auto poll = [&] { out.Poll(); };
    ASSERT_TRUE(stranger.ReadUntil([&] { return stranger.closed(); }, poll));
    EXPECT_EQ(stranger.data, "");
    ASSERT_TRUE(known.ReadUntil([&] { return known.data.size() >= 17; }, poll));
    EXPECT_EQ(known.data, "OrdanTranslator\r\n");
    EXPECT_EQ(out.ClientsRefused(), 1u);
    EXPECT_EQ(out.TakeRefusedPeers(), std::vector<uint32_t>{inet_addr("127.0.0.3")});
    EXPECT_TRUE(out.TakeRefusedPeers().empty());

    // A peer dropped from the list loses the clients it has.
    out.SetAllowedPeers({inet_addr("127.0.0.4")}, false);
    EXPECT_EQ(out.ClientCount(), 0u);
    ASSERT_TRUE(known.ReadUntil([&] { return known.closed(); }, poll));
}

// One peer holding all its places, with clients that never read, locks out
// neither another peer nor its own next client: that one replaces the
// client furthest behind.
TEST_F(Output, NoPeerLocksAClientOut) {
    ASSERT_TRUE(listening);
    out.SetAllowedPeers({inet_addr("127.0.0.2"), inet_addr("127.0.0.3")}, false);
    std::vector<std::unique_ptr<TcpClient>> idle;
    for (size_t i = 0; i < tcp_output::kMaxClients + 2; ++i) {
        idle.push_back(std::make_unique<TcpClient>(out.BoundPort(), 0, "127.0.0.2"));
        PollUntilClients(std::min(i + 1, tcp_output::kMaxClientsPerPeer));
        for (int k = 0; k < 5; ++k) out.Poll();
    }
    EXPECT_EQ(out.ClientCount(), tcp_output::kMaxClientsPerPeer);
    EXPECT_EQ(out.ClientsReplaced(), tcp_output::kMaxClients + 2 - tcp_output::kMaxClientsPerPeer);

    TcpClient other(out.BoundPort(), 0, "127.0.0.3");
    PollUntilClients(tcp_output::kMaxClientsPerPeer + 1);
    out.Send("$ONE\r\n", 6);
    auto poll = [&] { out.Poll(); };
    ASSERT_TRUE(other.ReadUntil([&] { return other.data.size() >= 23; }, poll));
    EXPECT_EQ(other.data, "OrdanTranslator\r\n$ONE\r\n");
    // The newest client of the busy peer is among those kept.
    TcpClient& newest = *idle.back();
    ASSERT_TRUE(newest.ReadUntil([&] { return newest.data.size() >= 23; }, poll));
    EXPECT_EQ(newest.data, "OrdanTranslator\r\n$ONE\r\n");
    EXPECT_EQ(out.ClientsRefused(), 0u);

    out.Close();
    EXPECT_FALSE(out.Listening());
    EXPECT_EQ(out.ClientCount(), 0u);
}

// A socket connecting from `from` without waiting; -1 when it cannot start.
int ConnectWithoutWaiting(int port, const char* from) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = inet_addr(from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = inet_addr("127.0.0.1");
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

// A stranger's connect storm, not yet accepted, leaves room in the queue:
// the allowed clients' handshakes complete at once, and each of them is
// taken in with the strangers refused.
TEST_F(Output, AConnectStormOfAStrangerLeavesRoomForTheAllowedClients) {
    ASSERT_TRUE(listening);
    out.SetAllowedPeers({inet_addr("127.0.0.2")}, false);
    std::vector<int> strangers, known;
    for (int i = 0; i < 100; ++i) strangers.push_back(ConnectWithoutWaiting(out.BoundPort(), "127.0.0.3"));
    for (int i = 0; i < 15; ++i) known.push_back(ConnectWithoutWaiting(out.BoundPort(), "127.0.0.2"));
    ASSERT_EQ(std::count(known.begin(), known.end(), -1), 0);
    // The handshakes, with nothing accepted yet (a full queue drops them and
    // the client tries again a second later).
    std::vector<pollfd> waits;
    for (int fd : known) waits.push_back(pollfd{fd, POLLOUT, 0});
    size_t done = 0;
    for (int i = 0; i < 300 && done < waits.size(); ++i) {
        poll(waits.data(), waits.size(), 10);
        done = static_cast<size_t>(std::count_if(waits.begin(), waits.end(), [](const pollfd& p) { return p.revents != 0; }));
    }
    EXPECT_EQ(done, known.size()) << "handshakes completed before the first accept";
    for (int i = 0; i < 50 && out.ClientsAccepted() < known.size(); ++i) {
        out.Accept();
        usleep(2000);
    }
    EXPECT_EQ(out.ClientsAccepted(), known.size());
    EXPECT_EQ(out.ClientCount(), tcp_output::kMaxClientsPerPeer) << "a peer's newest clients kept";
    EXPECT_EQ(out.ClientsRefused(), strangers.size());
    for (int fd : strangers)
        if (fd >= 0) close(fd);
    for (int fd : known) close(fd);
}

TEST(OutputListen, PortInUseFails) {
    tcp_output a, b;
    std::string error;
    ASSERT_TRUE(a.Listen("127.0.0.1", 0, error));
    EXPECT_FALSE(b.Listen("127.0.0.1", a.BoundPort(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(b.Listen("127.0.0.300", 1, error));
}

}  // namespace
