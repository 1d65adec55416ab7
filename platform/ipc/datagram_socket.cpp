#include "platform/ipc/datagram_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace ipc {

namespace {

bool Address(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.c_str(), path.size());
    return true;
}

}  // namespace

void Encode(const WindowMessage& m, uint8_t* b) {
    const uint32_t w = static_cast<uint32_t>(m.wParam);
    const uint64_t l = static_cast<uint64_t>(m.lParam);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(m.message >> (8 * i));
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(w >> (8 * i));
    for (int i = 0; i < 8; ++i) b[8 + i] = static_cast<uint8_t>(l >> (8 * i));
}

bool Decode(const uint8_t* b, size_t size, WindowMessage* m) {
    if (size != kWireSize || !m) return false;
    uint32_t message = 0, w = 0;
    uint64_t l = 0;
    for (int i = 3; i >= 0; --i) message = (message << 8) | b[i];
    for (int i = 7; i >= 4; --i) w = (w << 8) | b[i];
    for (int i = 15; i >= 8; --i) l = (l << 8) | b[i];
    m->message = message;
    m->wParam = static_cast<int32_t>(w);
    m->lParam = static_cast<int64_t>(l);
    return true;
}

DatagramSocket::~DatagramSocket() { Close(); }

bool DatagramSocket::Bind(const std::string& path, std::string* why) {
    Close();
    sockaddr_un address{};
    if (!Address(path, &address)) {
        if (why) *why = "socket path too long or empty";
        return false;
    }
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) ::unlink(path.c_str());
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (why) *why = std::strerror(errno);
        Close();
        return false;
    }
    // Only this user's programs may send to it; the kernel names each sender.
    ::chmod(path.c_str(), 0600);
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    path_ = path;
    return true;
}

void DatagramSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

bool DatagramSocket::SendTo(const std::string& peerPath, const WindowMessage& message) {
    sockaddr_un address{};
    if (fd_ < 0 || !Address(peerPath, &address)) return false;
    uint8_t bytes[kWireSize];
    Encode(message, bytes);
    return ::sendto(fd_, bytes, sizeof bytes, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address),
                    sizeof address) == static_cast<ssize_t>(sizeof bytes);
}

bool DatagramSocket::SendDataTo(const std::string& peerPath, uint32_t tag, const uint8_t* data, size_t size) {
    sockaddr_un address{};
    if (fd_ < 0 || !Address(peerPath, &address) || (size > 0 && data == nullptr)) return false;
    const uint8_t head[4] = {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8), static_cast<uint8_t>(tag >> 16),
                             static_cast<uint8_t>(tag >> 24)};
    iovec parts[2] = {{const_cast<uint8_t*>(head), sizeof head}, {const_cast<uint8_t*>(data), size}};
    msghdr m{};
    m.msg_name = &address;
    m.msg_namelen = sizeof address;
    m.msg_iov = parts;
    m.msg_iovlen = 2;
    return ::sendmsg(fd_, &m, MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(sizeof head + size);
}

bool DatagramSocket::Receive(WindowMessage* message, std::string* senderPath) {
    if (fd_ < 0) return false;
    for (;;) {
        uint8_t bytes[64];
        sockaddr_un from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n = ::recvfrom(fd_, bytes, sizeof bytes, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n < 0) return false;
        if (!Decode(bytes, static_cast<size_t>(n), message)) {
            ++rejected_;
            continue;
        }
        if (senderPath) {
            const size_t offset = offsetof(sockaddr_un, sun_path);
            *senderPath = fromSize > offset ? std::string(from.sun_path, strnlen(from.sun_path, fromSize - offset))
                                            : std::string();
        }
        return true;
    }
}

bool DatagramSocket::ReceiveData(DataBlock* block, size_t maxSize) {
    if (fd_ < 0 || !block) return false;
    for (;;) {
        // The waiting datagram's size first, so that a large one is read whole.
        uint8_t probe[4];
        const ssize_t size = ::recv(fd_, probe, sizeof probe, MSG_PEEK | MSG_TRUNC);
        if (size < 0) return false;
        const size_t n = static_cast<size_t>(size);
        const bool fits = n >= 4 && n - 4 <= maxSize;
        std::vector<uint8_t> bytes(fits ? n : 4);
        sockaddr_un from{};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec part{bytes.data(), bytes.size()};
        msghdr m{};
        m.msg_name = &from;
        m.msg_namelen = sizeof from;
        m.msg_iov = &part;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(fd_, &m, MSG_TRUNC);
        if (got < 0) return false;
        if (!fits || static_cast<size_t>(got) != n) {
            ++rejected_;
            continue;
        }
        block->tag = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        block->bytes.assign(bytes.begin() + 4, bytes.end());
        const size_t offset = offsetof(sockaddr_un, sun_path);
        block->senderPath = m.msg_namelen > offset
                                ? std::string(from.sun_path, strnlen(from.sun_path, m.msg_namelen - offset))
                                : std::string();
        block->senderUid = 0xffffffffu;
        block->senderPid = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_CREDENTIALS) continue;
            ucred who{};
            std::memcpy(&who, CMSG_DATA(c), sizeof who);
            block->senderUid = who.uid;
            block->senderPid = who.pid;
        }
        return true;
    }
}

}  // namespace ipc
