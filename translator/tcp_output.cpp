#include "translator/tcp_output.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace translator {

namespace {

bool MakeNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool IsLoopback(uint32_t address) { return (ntohl(address) >> 24) == 127; }

}  // namespace

tcp_output::~tcp_output() { Close(); }

bool tcp_output::Listen(const std::string& address, int port, std::string& error) {
    if (listenFd_ >= 0) return true;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (port < 0 || port > 65535 || inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
        error = "Invalid address " + address + ":" + std::to_string(port);
        return false;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, kListenBacklog) != 0 ||
        !MakeNonBlocking(fd)) {
        error = std::strerror(errno);
        close(fd);
        return false;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    boundPort_ = ntohs(addr.sin_port);
    listenFd_ = fd;
    return true;
}

void tcp_output::Close() {
    if (listenFd_ >= 0) {
        close(listenFd_);
        listenFd_ = -1;
    }
    for (Client& c : clients_) CloseClient(c);
    clients_.clear();
}

void tcp_output::SetAllowedPeers(std::vector<uint32_t> addresses, bool loopback) {
    std::erase(addresses, 0u);
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    allowed_ = std::move(addresses);
    loopback_ = loopback;
    for (Client& c : clients_) {
        uint32_t peer = 0;
        if (!PeerOf(c.address, peer)) CloseClient(c);
    }
    ForgetClosed();
}

bool tcp_output::PeerOf(uint32_t address, uint32_t& peer) const {
    if (std::binary_search(allowed_.begin(), allowed_.end(), address)) {
        peer = address;
        return true;
    }
    if (loopback_ && IsLoopback(address)) {
        peer = htonl(INADDR_LOOPBACK);
        return true;
    }
    return false;
}

std::vector<uint32_t> tcp_output::TakeRefusedPeers() {
    std::vector<uint32_t> taken;
    taken.swap(refusedPeers_);
    return taken;
}

void tcp_output::CloseClient(Client& c) {
    if (c.fd >= 0) close(c.fd);
    c.fd = -1;
}

void tcp_output::ForgetClosed() {
    std::erase_if(clients_, [](const Client& c) { return c.fd < 0; });
}

void tcp_output::Replace(uint32_t peer, bool anyPeer) {
    Client* victim = nullptr;
    for (Client& c : clients_) {
        if (c.fd < 0 || (!anyPeer && c.peer != peer)) continue;
        const size_t behind = c.tail - c.head;
        if (!victim || behind > victim->tail - victim->head ||
            (behind == victim->tail - victim->head && c.order < victim->order))
            victim = &c;
    }
    if (!victim) return;
    CloseClient(*victim);
    ++replaced_;
    ForgetClosed();
}

int tcp_output::Accept() {
    if (listenFd_ < 0) return 0;
    int taken = 0;
    for (; taken < kAcceptsPerCall; ++taken) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const int fd = accept4(listenFd_, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return taken;  // none waits (or no descriptor left: the next call tries again)
        }
        uint32_t peer = 0;
        if (from.sin_family != AF_INET || !PeerOf(from.sin_addr.s_addr, peer)) {
            close(fd);
            ++refused_;
            if (refusedPeers_.size() < kRefusedKept) refusedPeers_.push_back(from.sin_addr.s_addr);
            continue;
        }
        const auto ofPeer =
            std::count_if(clients_.begin(), clients_.end(), [peer](const Client& c) { return c.peer == peer; });
        if (static_cast<size_t>(ofPeer) >= kMaxClientsPerPeer)
            Replace(peer, false);
        else if (clients_.size() >= kMaxClients)
            Replace(0, true);
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Client c;
        c.fd = fd;
        c.address = from.sin_addr.s_addr;
        c.peer = peer;
        c.order = nextOrder_++;
        c.buffer.reset(new char[kClientBufferBytes]);
        ++accepted_;
        if (Queue(c, kBanner, std::strlen(kBanner)))
            clients_.push_back(std::move(c));
        else
            CloseClient(c);
    }
    return taken;
}

bool tcp_output::Flush(Client& c) {
    while (c.head < c.tail) {
        const ssize_t n = send(c.fd, c.buffer.get() + c.head, c.tail - c.head, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c.head += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
    c.head = c.tail = 0;
    return true;
}

bool tcp_output::Queue(Client& c, const char* data, size_t length) {
    if (c.head == c.tail) {
        c.head = c.tail = 0;
        // Nothing waits: straight to the socket, keep only the remainder.
        while (length > 0) {
            const ssize_t n = send(c.fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                data += n;
                length -= static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            return false;
        }
        if (length == 0) return true;
    }
    if (length > kClientBufferBytes - (c.tail - c.head)) {
        ++slowDropped_;
        return false;
    }
    if (c.tail + length > kClientBufferBytes) {
        std::memmove(c.buffer.get(), c.buffer.get() + c.head, c.tail - c.head);
        c.tail -= c.head;
        c.head = 0;
    }
    std::memcpy(c.buffer.get() + c.tail, data, length);
    c.tail += length;
    return true;
}

void tcp_output::Poll() {
    Accept();
    // One look at all clients tells which sent something or went away.
    const size_t n = clients_.size();
    for (size_t i = 0; i < n; ++i) polled_[i] = pollfd{clients_[i].fd, POLLIN, 0};
    if (n > 0 && poll(polled_.data(), n, 0) > 0) {
        char sink[4096];
        for (size_t i = 0; i < n; ++i) {
            if (polled_[i].revents == 0) continue;
            Client& c = clients_[i];
            // Whatever a client sends is read and thrown away, a bounded
            // amount per look so a client that floods cannot hold the
            // thread; end of stream or an error means the client is gone.
            for (int reads = 0; reads < 16; ++reads) {
                const ssize_t got = recv(c.fd, sink, sizeof sink, MSG_DONTWAIT);
                if (got > 0) continue;
                if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) CloseClient(c);
                break;
            }
        }
    }
    for (Client& c : clients_)
        if (c.fd >= 0 && c.head < c.tail && !Flush(c)) CloseClient(c);
    ForgetClosed();
}

void tcp_output::Send(const char* data, size_t length) {
    if (!data || length == 0) return;
    for (Client& c : clients_) {
        if (c.fd < 0) continue;
        if (c.head < c.tail && !Flush(c)) {
            CloseClient(c);
            continue;
        }
        if (!Queue(c, data, length)) CloseClient(c);
    }
    ForgetClosed();
}

bool tcp_output::HasPending() const {
    for (const Client& c : clients_)
        if (c.head < c.tail) return true;
    return false;
}

}  // namespace translator
