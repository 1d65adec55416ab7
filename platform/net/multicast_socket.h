#pragma once

// A UDP socket that sends to one multicast group: bound to a chosen local
// address and port (address reuse on), its multicast datagrams leave through
// the interface of that address with a time-to-live of 1, so they stay on
// the ship's network. Opening is immediate: Open returns with the connected
// event already run. The data-sent event follows each datagram the system
// took, from the event loop, never from inside Send. All of it runs on the
// thread that owns the socket.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace net {

struct MulticastSettings {
    std::string groupAddress;  // e.g. "239.192.0.21"
    int groupPort = 0;
    std::string localAddress;  // the interface's IPv4 address
    int localPort = 0;         // 0: any
    int ttl = 1;
};

class MulticastSocket {
public:
    struct Events {
        std::function<void()> connected;
        std::function<void()> closed;
        std::function<void()> dataSent;
        std::function<void()> dataAvailable;  // something came back to the sending port
        std::function<void(int code, const std::string& text)> error;
    };

    virtual ~MulticastSocket() = default;
    // False with the reason when the socket cannot be bound or configured.
    virtual bool Open(const MulticastSettings& settings, std::string& error) = 0;
    // Closes; the closed event runs when the socket was open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // One datagram to the group; false with the reason when it was refused.
    virtual bool Send(const void* data, std::size_t length, std::string& error) = 0;
    // Reads and drops whatever arrived on the socket.
    virtual void Drain() = 0;

    Events events;
};

// The Qt Network implementation.
std::unique_ptr<MulticastSocket> MakeMulticastSocket();

}  // namespace net
