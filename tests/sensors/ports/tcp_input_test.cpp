#include "sensors/ports/tcp_input.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using sensors::TcpInput;

int Listen(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd, 2);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

int AcceptWithin(int listener, int ms) {
    pollfd pfd{listener, POLLIN, 0};
    if (poll(&pfd, 1, ms) <= 0) return -1;
    return accept(listener, nullptr, nullptr);
}

bool PollUntil(TcpInput& in, std::size_t bytes) {
    for (int i = 0; i < 200; ++i) {
        in.Poll();
        if (in.Text().size() >= bytes) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(TcpInput, ReceivesTextBoundedPerPollAndKeepsWhatACycleLeaves) {
    int port = 0;
    const int listener = Listen(port);
    TcpInput in;
    in.Configure("127.0.0.1", port);
    in.Poll();
    const int peer = AcceptWithin(listener, 2000);
    ASSERT_GE(peer, 0);
    const std::string data(40000, 'x');
    ASSERT_EQ(send(peer, data.data(), data.size(), MSG_NOSIGNAL), (ssize_t)data.size());
    ASSERT_TRUE(PollUntil(in, TcpInput::kPollBytes));
    EXPECT_TRUE(in.Connected());
    EXPECT_EQ(in.Text().size(), TcpInput::kPollBytes) << "the rest waits in the socket";
    in.ReadPosition() = 1000;
    in.EndCycle();
    // What the cycle did not read waits for the next one.
    EXPECT_EQ(in.BytesDropped(), 0u);
    EXPECT_EQ(in.Text().size(), TcpInput::kPollBytes - 1000);
    EXPECT_EQ(in.ReadPosition(), 0u);
    close(peer);
    close(listener);
}

// A flood beyond the carry loses its oldest whole sentences; what is kept
// starts at a sentence.
TEST(TcpInput, OverflowBeyondTheCarryDropsOldestWholeSentences) {
    TcpInput in;
    std::string flood;
    while (flood.size() < TcpInput::kCarryBytes + 5000) flood += "$YXMTW,12.5,C*00\r\n";
    in.Append(flood.data(), flood.size());
    in.ReadPosition() = 10;
    in.EndCycle();
    ASSERT_FALSE(in.Text().empty());
    EXPECT_EQ(in.Text().front(), '$');
    EXPECT_LE(in.Text().size(), TcpInput::kCarryBytes);
    EXPECT_EQ(in.Text().size() + in.BytesDropped() + 10, flood.size());
}

TEST(TcpInput, APeerThatGoesAwayIsTriedAgainLater) {
    int port = 0;
    const int listener = Listen(port);
    TcpInput in;
    in.Configure("127.0.0.1", port);
    in.Poll();
    int peer = AcceptWithin(listener, 2000);
    ASSERT_GE(peer, 0);
    for (int i = 0; i < 50 && !in.Connected(); ++i) in.Poll();
    close(peer);
    for (int i = 0; i < 100 && in.Connected(); ++i) {
        in.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(in.Connected());
    in.Poll();  // within the pause: no new attempt
    EXPECT_LT(AcceptWithin(listener, 50), 0);
    EXPECT_EQ(in.Connects(), 1u);
    close(listener);
}

// The keep-alive reaches the peer of a connected input; without a
// connection nothing is sent and nothing fails.
TEST(TcpInput, SendsTheKeepAliveOnlyWhileConnected) {
    TcpInput in;
    in.Send("<<>>");
    EXPECT_EQ(in.Errors(), 0u);
    int port = 0;
    const int listener = Listen(port);
    in.Configure("127.0.0.1", port);
    in.Poll();
    const int peer = AcceptWithin(listener, 2000);
    ASSERT_GE(peer, 0);
    for (int i = 0; i < 50 && !in.Connected(); ++i) in.Poll();
    ASSERT_TRUE(in.Connected());
    in.Send("<<>>");
    char got[8] = {};
    pollfd pfd{peer, POLLIN, 0};
    ASSERT_EQ(poll(&pfd, 1, 2000), 1);
    EXPECT_EQ(recv(peer, got, sizeof got - 1, 0), 4);
    EXPECT_STREQ(got, "<<>>");
    close(peer);
    close(listener);
}

TEST(TcpInput, UnusableSettingsLeaveTheInputOff) {
    TcpInput in;
    for (auto [addr, port] :
         {std::pair<const char*, int>{"", 5000}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}, {"not-an-address", 5000}}) {
        in.Configure(addr, port);
        in.Poll();
        in.Poll();
        EXPECT_FALSE(in.Connected()) << addr << ":" << port;
        EXPECT_FALSE(in.Configured()) << addr << ":" << port;
    }
    EXPECT_EQ(sensors::TcpInputAt(6), nullptr);
    EXPECT_NE(sensors::TcpInputAt(5), nullptr);
}

}  // namespace
