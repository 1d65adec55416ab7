#pragma once

// Keeping the network sockets of the main window open: every second a
// closed sensor input is reopened (a TCP client, or a UDP listener for the
// address "0.0.0.0"), a connected TCP input gets its keep-alive text, and
// the fifth socket and the TCP server are reopened when closed. A socket
// that fails is closed and tried again on the next call.

#include <array>
#include <string>

namespace routemonitor {

// The socket operations used; false means the operation failed.
class UpkeepSocket {
public:
    enum State { kConnected = 5, kClosed = 8 };
    virtual ~UpkeepSocket() = default;
    virtual int SocketState() const = 0;
    virtual bool SetRemote(const std::string& address, const std::string& port) = 0;
    virtual bool SetLocalAddress(const std::string& address) = 0;
    virtual bool SetProtocol(const std::string& protocol) = 0;  // "tcp" or "udp"
    virtual const std::string& Protocol() const = 0;
    virtual bool Connect() = 0;
    virtual bool Listen() = 0;
    virtual bool Send(const std::string& text) = 0;
    virtual void Close() = 0;
};

struct NetworkInputConfig {
    bool enabled = false;
    std::string address;  // tcp_adr_%d
    int port = 0;         // tcp_port_%d
};

constexpr const char* kKeepAliveText = "<<>>";
constexpr const char* kUdpListenAddress = "0.0.0.0";

struct SocketUpkeepSet {
    std::array<UpkeepSocket*, 4> inputs{};
    std::array<NetworkInputConfig, 4> configs{};
    std::array<bool, 4> udp{};  // how each input was last opened
    std::string localAddress;   // the main window's local network address
    UpkeepSocket* fifth = nullptr;
    int fifthPort = 0;
    std::string fifthLocalAddress = kUdpListenAddress;
    UpkeepSocket* server = nullptr;
    bool serverEnabled = false;
};

// One call of the one-second timer; returns how many sockets failed and were closed.
int KeepSocketsOpen(SocketUpkeepSet& set);

}  // namespace routemonitor
