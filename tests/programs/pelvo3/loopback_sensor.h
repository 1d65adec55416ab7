#pragma once

// A sensor on a loopback TCP connection for the program's tests, and the
// sentences it sends.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "sensors/ports/port.h"

namespace {

// "$...*hh\r\n", framed as the sensor ports frame what they send.
std::string Sentence(std::string body) {
    sensors::AppendNmeaChecksum(body);
    return body;
}

// A one-connection TCP server on the loopback address, as a sensor would be.
class LoopbackSensor {
public:
    LoopbackSensor() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 1) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~LoopbackSensor() {
        if (client_ >= 0) ::close(client_);
        if (listen_ >= 0) ::close(listen_);
    }
    int port() const { return port_; }
    bool connected() const { return client_ >= 0; }

    // Takes a waiting connection, if any, without blocking long.
    bool TryAccept(int waitMs) {
        if (client_ >= 0) return true;
        pollfd pfd{listen_, POLLIN, 0};
        if (::poll(&pfd, 1, waitMs) <= 0) return false;
        client_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        return client_ >= 0;
    }
    bool Send(const std::string& text) {
        return client_ >= 0 &&
               ::send(client_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // True when the program closed its end (the read sees end of stream).
    bool PeerClosed(int waitMs) {
        pollfd pfd{client_, POLLIN, 0};
        if (::poll(&pfd, 1, waitMs) <= 0) return false;
        char c;
        return ::recv(client_, &c, 1, 0) == 0;
    }

private:
    int listen_ = -1;
    int client_ = -1;
    int port_ = 0;
};

}  // namespace
