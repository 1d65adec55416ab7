#pragma once

// A sensor on a loopback TCP connection for the program's tests, and the
// sentences it sends.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/geodesy/geodesy.h"
#include "sensors/ports/port.h"

namespace {

// "$...*hh\r\n", framed as the sensor ports frame what they send.
std::string Sentence(std::string body) {
    sensors::AppendNmeaChecksum(body);
    return body;
}

// A GGA fix at `at`, stamped now, as a receiver sends it.
inline std::string GgaFix(const GeoPoint& at) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    auto angle = [](double degrees, int width, char positive, char negative) {
        const double a = std::abs(degrees);
        const int whole = static_cast<int>(a);
        char text[32];
        std::snprintf(text, sizeof text, "%0*d%07.4f,%c", width, whole, (a - whole) * 60.0, degrees >= 0 ? positive : negative);
        return std::string(text);
    };
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d.00", utc.tm_hour, utc.tm_min, utc.tm_sec);
    return Sentence("$GPGGA," + std::string(time) + "," + angle(nrm2deg(at.lat), 2, 'N', 'S') + "," +
                    angle(nrm2deg(at.lon), 3, 'E', 'W') + ",1,08,0.9,10.0,M,-35.0,M,,");
}

// A GPS fix at `at` now: GGA for the position, VTG for course and speed.
inline std::string GpsFix(const GeoPoint& at, double course, double speed) {
    char vtg[64];
    std::snprintf(vtg, sizeof vtg, "$GPVTG,%.1f,T,,M,%.1f,N,%.1f,K,A", course, speed, speed * 1.852);
    return GgaFix(at) + Sentence(vtg);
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
    // A connection the program dropped (a restart) is let go: the next
    // TryAccept takes the new one.
    bool Send(const std::string& text) {
        if (client_ < 0) return false;
        if (::send(client_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size())) return true;
        ::close(client_);
        client_ = -1;
        return false;
    }
    // True when the program closed its end (the read sees end of stream);
    // the keep-alives it sent before are read past.
    bool PeerClosed(int waitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < end) {
            pollfd pfd{client_, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0) continue;
            char c[64];
            const ssize_t n = ::recv(client_, c, sizeof c, 0);
            if (n == 0) return true;
            if (n < 0) return false;
        }
        return false;
    }

private:
    int listen_ = -1;
    int client_ = -1;
    int port_ = 0;
};

}  // namespace
