#pragma once

// Window messages between programs on one workstation, carried as
// Unix-domain datagrams: each datagram is one message (number, wParam,
// lParam), 16 bytes little-endian. A socket is bound to a path of its own
// and sends to a peer's path; datagrams of another size are counted and
// dropped.

#include <cstdint>
#include <string>
#include <vector>

namespace ipc {

struct WindowMessage {
    uint32_t message = 0;
    int32_t wParam = 0;
    int64_t lParam = 0;
};

inline constexpr size_t kWireSize = 16;

void Encode(const WindowMessage& message, uint8_t* bytes);
bool Decode(const uint8_t* bytes, size_t size, WindowMessage* message);

// A data block as SendDataTo sends it, with who sent it: the sender's
// socket path and its user and process as the kernel reports them (not as
// the sender says).
struct DataBlock {
    uint32_t tag = 0;
    std::vector<uint8_t> bytes;
    std::string senderPath;
    uint32_t senderUid = 0xffffffffu;
    int32_t senderPid = 0;
};

class DatagramSocket {
public:
    DatagramSocket() = default;
    ~DatagramSocket();
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    // Binds to `path` (a stale socket file there is replaced); false with
    // the reason.
    bool Bind(const std::string& path, std::string* why = nullptr);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The descriptor, for a watcher of readiness (-1 while closed).
    int Handle() const { return fd_; }
    const std::string& Path() const { return path_; }

    // False when the peer is not there (no socket at its path) or the send failed.
    bool SendTo(const std::string& peerPath, const WindowMessage& message);
    // A data block, as a window's copy-data message carries one: the tag
    // (4 bytes little-endian), then the bytes, in one datagram. Never waits:
    // false when the peer is not there, its queue is full or the block does
    // not fit one datagram.
    bool SendDataTo(const std::string& peerPath, uint32_t tag, const uint8_t* data, size_t size);
    // Takes one waiting message without blocking; the sender's path when
    // it has one. False when nothing (well-formed) is waiting.
    bool Receive(WindowMessage* message, std::string* senderPath = nullptr);
    // Takes one waiting data block without blocking. Datagrams shorter than
    // a tag, or longer than maxSize bytes after it, are counted as rejected
    // and dropped. False when nothing (well-formed) is waiting.
    bool ReceiveData(DataBlock* block, size_t maxSize = 64 * 1024);
    int Rejected() const { return rejected_; }

private:
    int fd_ = -1;
    std::string path_;
    int rejected_ = 0;
};

}  // namespace ipc
