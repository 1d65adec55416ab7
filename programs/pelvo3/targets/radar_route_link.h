#pragma once

// The radar route link: the route sentences the output composer writes are
// also broadcast over UDP to the radar ("255.255.255.255", the port of the
// route_to_radar_port setting, from the route_to_radar_local_ip address). The
// one-second upkeep opens it when it is not open; the composer's thread sends
// through it. Its own lock keeps the two apart.

#include <atomic>
#include <mutex>
#include <string>

#include "routemonitor/socket_upkeep.h"
#include "sensors/output/output_links.h"

namespace pelvo3 {

class RadarRouteSocket : public sensors::output::RadarRouteLink, public routemonitor::UpkeepSocket {
public:
    RadarRouteSocket() = default;
    ~RadarRouteSocket() override;
    RadarRouteSocket(const RadarRouteSocket&) = delete;
    RadarRouteSocket& operator=(const RadarRouteSocket&) = delete;

    // Output composer side.
    bool Connected() const override { return state_.load() == kConnected; }
    bool SendAndFlush(const char* data, std::size_t length) override;

    // Upkeep side.
    int SocketState() const override { return state_.load(); }
    bool SetRemote(const std::string& address, const std::string& port) override;
    bool SetLocalAddress(const std::string& address) override;
    bool SetProtocol(const std::string& protocol) override;
    const std::string& Protocol() const override { return protocol_; }
    bool Connect() override;
    bool Listen() override { return false; }
    bool Send(const std::string& text) override { return SendAndFlush(text.data(), text.size()); }
    void Close() override;

    uint64_t SendFailures() const { return sendFailures_.load(); }

private:
    void CloseLocked();

    mutable std::mutex lock_;
    int fd_ = -1;
    std::atomic<int> state_{kClosed};
    std::string remote_ = "255.255.255.255";
    int port_ = 15003;
    std::string local_ = "0.0.0.0";
    std::string protocol_ = "udp";
    std::atomic<uint64_t> sendFailures_{0};
};

}  // namespace pelvo3
