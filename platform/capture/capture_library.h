#pragma once

#include <sys/time.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The packet-capture component: adapters with their IPv4 addresses, live
// capture with a packet filter, capture files. One interface, one libpcap
// implementation; the capture threads only ever talk to this interface.
namespace capture {

// Data-link type of Ethernet (and of the Linux loopback device).
constexpr int kLinkEthernet = 1;
// Sources that begin with this prefix are capture files, not adapters.
constexpr const char* kFileSourcePrefix = "file://";

struct Adapter {
    std::string name;
    std::string description;
    std::vector<std::array<uint8_t, 4>> ipv4;  // in the library's order
};

struct Packet {
    const uint8_t* data = nullptr;  // valid until the next read of the same source
    uint32_t capturedLength = 0;
    uint32_t wireLength = 0;
    timeval timestamp{};
};

// What a live source lost before the capture could read it.
struct KernelDropCounts {
    uint32_t buffer = 0;     // passed the filter, found the capture buffer full
    uint32_t interface = 0;  // dropped by the adapter or its driver
};

enum NextResult : int { kNextPacket = 1, kNextTimeout = 0, kNextError = -1, kNextEndOfFile = -2 };

// A capture file being written; closed by its destructor.
class CaptureDump {
public:
    virtual ~CaptureDump() = default;
    virtual void Write(const Packet& packet) = 0;
};

// An opened adapter or capture file; closed by its destructor.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;
    virtual int DataLink() const = 0;
    // Both return a negative value on failure; LastError then says why.
    virtual int CompileFilter(const std::string& expression) = 0;
    virtual int InstallFilter() = 0;
    // One of NextResult; on kNextPacket `packet` describes the captured bytes.
    virtual int Next(Packet& packet) = 0;
    // The packets that wait, at most `max`, handed to `take` in their order
    // (each packet's bytes are valid until `take` returns; `take` must not
    // throw); waits for the first as Next does. Returns how many were handed
    // on, or kNextTimeout or a negative NextResult. This one hands on one
    // packet a call.
    virtual int NextBatch(int max, const std::function<void(const Packet&)>& take) {
        (void)max;
        Packet packet;
        const int rc = Next(packet);
        if (rc != kNextPacket) return rc;
        take(packet);
        return 1;
    }
    virtual std::string LastError() const = 0;
    // Null on failure (LastError says why).
    virtual std::unique_ptr<CaptureDump> OpenDump(const std::string& fileName) = 0;
    // The kernel's loss counts since the source was opened (each wraps at
    // 2^32). False when the source keeps none (capture files).
    virtual bool KernelDrops(KernelDropCounts& dropped) {
        (void)dropped;
        return false;
    }
};

class CaptureLibrary {
public:
    virtual ~CaptureLibrary() = default;
    // False when the facility lacks one of the operations the capture needs.
    virtual bool Complete() const { return true; }
    virtual bool ListAdapters(std::vector<Adapter>& adapters, std::string& error) = 0;
    // `source` is an adapter name, or kFileSourcePrefix and a capture file path.
    // bufferBytes sizes the kernel's buffer of a live source, so that a burst
    // fits while the capture thread catches up (0: the library's default).
    // Null on failure with the reason in `error`.
    virtual std::unique_ptr<CaptureSource> Open(const std::string& source, int snapLength, bool promiscuous,
                                                int readTimeoutMs, int bufferBytes, std::string& error) = 0;
};

// The libpcap implementation.
std::shared_ptr<CaptureLibrary> MakePcapLibrary();

// Process-wide binding shared by every capture owner. Binds are counted so
// one owner's unbind cannot take the library away from another's capture.
bool BindCaptureLibrary();
bool BindCaptureLibrary(std::shared_ptr<CaptureLibrary> library);
bool CaptureLibraryBound();
bool UnbindCaptureLibrary();
// The bound library, null when none is bound. Callers keep the pointer for
// the length of one capture run.
std::shared_ptr<CaptureLibrary> BoundCaptureLibrary();

// "%d.%d.%d.%d" of an IPv4 address.
std::string FormatIpv4(const std::array<uint8_t, 4>& address);

// Writes a standard libpcap capture file without an open adapter (tests,
// tools that build capture files).
class CaptureFileWriter {
public:
    CaptureFileWriter();
    ~CaptureFileWriter();
    CaptureFileWriter(const CaptureFileWriter&) = delete;
    CaptureFileWriter& operator=(const CaptureFileWriter&) = delete;

    bool Open(const std::string& fileName, int linkType = kLinkEthernet, int snapLength = 65536);
    bool Write(const uint8_t* data, uint32_t length, const timeval& timestamp);
    void Close();
    const std::string& Error() const { return error_; }

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::string error_;
};

}  // namespace capture
