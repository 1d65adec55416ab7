#pragma once

// An input slot fed through a real port, through the whole input step: the
// serial end of a pseudo-terminal, or a TCP connection on 127.0.0.1 that
// the TCP input makes to a listening socket of the test.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/serial/serial_device.h"
#include "sensors/input_fixture.h"
#include "sensors/input_readers.h"
#include "sensors/ports/tcp_input.h"
#include "sensors/test_pty.h"

namespace sensortest {

// A listening socket on the loopback address that the TCP input connects to.
class LoopbackServer {
public:
    LoopbackServer() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 4);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~LoopbackServer() {
        if (client_ >= 0) close(client_);
        if (listener_ >= 0) close(listener_);
    }
    int port() const { return port_; }
    bool Accept(int timeoutMs) {
        pollfd pfd{listener_, POLLIN, 0};
        if (poll(&pfd, 1, timeoutMs) <= 0) return false;
        client_ = accept(listener_, nullptr, nullptr);
        return client_ >= 0;
    }
    bool Send(const std::string& bytes) {
        return client_ >= 0 && send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t)bytes.size();
    }
    void DropClient() {
        if (client_ >= 0) close(client_);
        client_ = -1;
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

// Runs input steps until the condition holds or three seconds pass.
inline bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        sensors::RunInputStep();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

enum class Transport { Serial, Tcp };

class StreamTest : public InputTest, public ::testing::WithParamInterface<Transport> {
protected:
    void SetUp() override {
        using namespace sensors;
        InputTest::SetUp();
        if (GetParam() == Transport::Serial) {
            slot = 0;
            ASSERT_FALSE(pty.slavePath().empty());
            serial::SetComDevicePath(0, pty.slavePath());
            portSettings.portBaud[0] = 2;
            ASSERT_TRUE(ComPorts().OpenComPort(0));
            ComPorts()[0].SetOpen(true);
            EXPECT_EQ(ComPorts()[0].BaudRate(), 9600);
        } else {
            slot = kFirstTcpSlot;
            TcpInputAt(0)->Configure("127.0.0.1", server.port());
            RunInputStep();  // starts the connection
            ASSERT_TRUE(server.Accept(2000));
            ASSERT_TRUE(PumpUntil([] { return TcpInputAt(0)->Connected(); }));
        }
    }
    void TearDown() override {
        using namespace sensors;
        ComPorts().CloseComPorts();
        TcpInputAt(0)->Configure("", 0);
        serial::SetComDevicePath(0, "/dev/ttyS0");
        InputTest::TearDown();
    }
    void Send(const std::string& bytes) {
        if (GetParam() == Transport::Serial)
            ASSERT_TRUE(pty.Send(bytes));
        else
            ASSERT_TRUE(server.Send(bytes));
    }
    // Sends the bytes and pumps until `sentences` more have been counted.
    void SendAndPump(const std::string& bytes, uint32_t sentences) {
        const uint32_t want = sensors::SlotCounters(slot).sentences + sentences;
        Send(bytes);
        EXPECT_TRUE(PumpUntil([&] { return sensors::SlotCounters(slot).sentences >= want; }))
            << sensors::SlotCounters(slot).sentences << " of " << want;
    }

    int slot = 0;
    PtyPair pty;
    LoopbackServer server;
};

inline std::string TransportName(const ::testing::TestParamInfo<Transport>& info) {
    return info.param == Transport::Serial ? "Serial" : "Tcp";
}

}  // namespace sensortest
