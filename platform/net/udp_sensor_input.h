#pragma once

// A network sensor input that listens for UDP datagrams on a port (the
// configured address "0.0.0.0"): every datagram arrives, on the thread that
// owns the listener, as its text (at most kDatagramBytes) and its source
// address. Address reuse is on so a second program on the bridge can listen
// too. A datagram longer than the read size is cut there and counted.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QUdpSocket;

namespace net {

class UdpSensorInput {
public:
    using DatagramHandler = std::function<void(std::string_view data, const std::string& sourceAddress)>;

    UdpSensorInput();
    ~UdpSensorInput();
    UdpSensorInput(const UdpSensorInput&) = delete;
    UdpSensorInput& operator=(const UdpSensorInput&) = delete;

    // Binds to the local address and port; false with the reason when it cannot.
    bool Open(const std::string& localAddress, int port, std::string& error);
    void Close();
    bool IsOpen() const;
    int Port() const { return port_; }

    DatagramHandler onDatagram;

    uint64_t Datagrams() const { return datagrams_; }
    uint64_t Truncated() const { return truncated_; }

private:
    void ReadPending();

    std::unique_ptr<QUdpSocket> socket_;
    int port_ = 0;
    uint64_t datagrams_ = 0;
    uint64_t truncated_ = 0;
};

}  // namespace net
