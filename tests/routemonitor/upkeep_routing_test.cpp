// Socket upkeep and the loading of weather-routing results.

#include <gtest/gtest.h>

#include <map>

#include "routemonitor/routing_result.h"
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

class FakeSlots : public RoutingResultSlots {
public:
    bool HasRoute(int slot) const override { return loaded.count(slot) != 0; }
    bool LoadResponse(const std::filesystem::path& file, int slot) override {
        calls.push_back(file);
        if (file.empty()) {
            loaded.erase(slot);
            return true;
        }
        if (fail) return false;
        loaded[slot] = file;
        return true;
    }
    std::string GetLastError() const override { return "no such file"; }
    std::map<int, std::filesystem::path> loaded;
    std::vector<std::filesystem::path> calls;
    bool fail = false;
};

TEST(RoutingResultTest, ResponsesOfStoredRoutesAreLoadedFromTheRoutingFolderOnly) {
    FakeSlots slots;
    std::map<int32_t, std::string> infos = {{5, "{FR}Bergen\r\n{SW}voyage_12"}, {6, "{SW}../../etc/passwd\r\n"},
                                            {7, "{FR}Oslo\r\n"}};
    std::vector<std::string> failures;
    bool hidden = false;
    RoutingResultHost host;
    host.programFolder = "/opt/pelvo3";
    host.readInfoText = [&](int32_t id) { return infos.count(id) ? infos[id] : std::string(); };
    host.showFailure = [&](const std::string& heading, const std::string&) { failures.push_back(heading); };
    host.hideRoutingWindow = [&] { hidden = true; };

    // "{SW}" last, without a line break: the value runs to the end.
    LoadRoutingResult(&slots, 5, 0, host);
    EXPECT_EQ(slots.loaded[1], std::filesystem::path("/opt/pelvo3/Routing/voyage_12.rsp"));
    // Not reloaded while the route keeps its id.
    LoadRoutingResult(&slots, 5, 0, host);
    EXPECT_EQ(slots.calls.size(), 1u);

    // A name that would leave the folder is refused and reported.
    LoadRoutingResult(&slots, 5, 6, host);
    EXPECT_FALSE(slots.HasRoute(2));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Failed to load routing data. Reason:");
    // Without "{SW}" nothing is loaded or reported.
    LoadRoutingResult(&slots, 5, 7, host);
    EXPECT_EQ(failures.size(), 1u);
    // The primary route gone: its slot is emptied and the window hidden.
    LoadRoutingResult(&slots, 0, 7, host);
    EXPECT_FALSE(slots.HasRoute(1));
    EXPECT_TRUE(hidden);

    for (const char* bad : {"a/b", "..", "c:\\x", "a\\b", "x\ny"})
        EXPECT_FALSE(RoutingResponsePath("/opt/pelvo3", bad).has_value()) << bad;
    EXPECT_TRUE(RoutingResponsePath("/opt/pelvo3", "route..v2").has_value());
}

TEST(RoutingResultTest, AFailedLoadIsReportedAndTriedAgain) {
    FakeSlots slots;
    slots.fail = true;
    int failures = 0;
    RoutingResultHost host;
    host.programFolder = "/opt/pelvo3";
    host.readInfoText = [](int32_t) { return std::string("{SW}r1\r\n"); };
    host.showFailure = [&](const std::string&, const std::string& message) {
        EXPECT_EQ(message, "no such file");
        ++failures;
    };
    LoadRoutingResult(&slots, 3, 0, host);
    LoadRoutingResult(&slots, 3, 0, host);
    EXPECT_EQ(failures, 2);
}

}  // namespace
}  // namespace routemonitor
