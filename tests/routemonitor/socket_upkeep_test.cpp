// Socket upkeep.

#include <gtest/gtest.h>

#include "routemonitor/socket_upkeep.h"

namespace routemonitor {
namespace {

class FakeSocket : public UpkeepSocket {
public:
    int SocketState() const override { return state; }
    bool SetRemote(const std::string& a, const std::string& p) override {
        remote = a + ":" + p;
        return true;
    }
    bool SetLocalAddress(const std::string& a) override {
        local = a;
        return true;
    }
    bool SetProtocol(const std::string& p) override {
        protocol = p;
        return true;
    }
    const std::string& Protocol() const override { return protocol; }
    bool Connect() override {
        ++connects;
        if (failConnect) return false;
        state = kConnected;
        return true;
    }
    bool Listen() override {
        ++listens;
        state = 1;
        return true;
    }
    bool Send(const std::string& text) override {
        sent.push_back(text);
        return true;
    }
    void Close() override {
        ++closes;
        state = kClosed;
    }
    int state = kClosed;
    std::string remote, local, protocol;
    int connects = 0, listens = 0, closes = 0;
    bool failConnect = false;
    std::vector<std::string> sent;
};

TEST(SocketUpkeepTest, InputsAreReopenedKeptAliveOrLeftAlone) {
    FakeSocket tcp, udp, disabled, failing, server;
    SocketUpkeepSet set;
    set.inputs = {&tcp, &udp, &disabled, &failing};
    set.configs[0] = {true, "10.0.0.5", 10110};
    set.configs[1] = {true, "0.0.0.0", 10111};
    set.configs[2] = {false, "10.0.0.6", 10112};
    set.configs[3] = {true, "10.0.0.7", 10113};
    failing.failConnect = true;
    set.localAddress = "192.168.1.2";
    set.server = &server;
    set.serverEnabled = true;

    EXPECT_EQ(KeepSocketsOpen(set), 1);
    EXPECT_EQ(tcp.remote, "10.0.0.5:10110");
    EXPECT_EQ(tcp.protocol, "tcp");
    EXPECT_EQ(tcp.sent, std::vector<std::string>{"<<>>"});
    EXPECT_EQ(udp.protocol, "udp");
    EXPECT_EQ(udp.local, "0.0.0.0");
    EXPECT_EQ(udp.listens, 1);
    EXPECT_TRUE(set.udp[1]);
    EXPECT_FALSE(set.udp[0]);
    EXPECT_EQ(disabled.connects + disabled.listens, 0);
    EXPECT_TRUE(disabled.remote.empty());
    EXPECT_EQ(failing.closes, 1);
    EXPECT_EQ(server.listens, 1);
    EXPECT_EQ(server.local, "192.168.1.2");

    KeepSocketsOpen(set);
    EXPECT_EQ(tcp.connects, 1);
    EXPECT_EQ(tcp.sent.size(), 2u);  // once a second
    EXPECT_EQ(failing.connects, 2);  // tried again
}

}  // namespace
}  // namespace routemonitor
