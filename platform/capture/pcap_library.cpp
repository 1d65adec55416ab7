#include "platform/capture/capture_library.h"

#include <pcap/pcap.h>
#include <sys/socket.h>
#include <netinet/in.h>

#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace capture {

namespace {

class PcapDump final : public CaptureDump {
public:
    explicit PcapDump(pcap_dumper_t* dumper) : dumper_(dumper) {}
    ~PcapDump() override { pcap_dump_close(dumper_); }
    void Write(const Packet& packet) override {
        pcap_pkthdr header{};
        header.ts = packet.timestamp;
        header.caplen = packet.capturedLength;
        header.len = packet.wireLength;
        pcap_dump(reinterpret_cast<u_char*>(dumper_), &header, packet.data);
    }

private:
    pcap_dumper_t* dumper_;
};

bool IsLoopbackDevice(const std::string& name) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, name.c_str(), IFNAMSIZ - 1);
    const bool loopback = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_LOOPBACK) != 0;
    ::close(fd);
    return loopback;
}

// The kernel's capture buffer is mapped into this process as the socket's
// ring. On some virtual machines the first write to each of its pages from
// here costs tens of microseconds (the page's dirty bit is set through the
// host): the first pass of frames through a fresh ring then ran at some
// 30 000 a second and the kernel dropped frames at 100 000 a second until
// the ring had gone round once. Each page is written once as the capture
// starts instead, with what it holds: an atomic or with zero, so that a frame
// the kernel writes meanwhile is kept as written.
void TouchCaptureRing(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return;
    const std::string name = "socket:[" + std::to_string(st.st_ino) + "]";
    std::ifstream maps("/proc/self/maps");
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (!maps || pageSize <= 0) return;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t at = line.find(name);
        if (at == std::string::npos || at + name.size() != line.size()) continue;
        uintptr_t start = 0, end = 0;
        char permissions[8] = {};
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " %7s", &start, &end, permissions) != 3) continue;
        if (std::strcmp(permissions, "rw-s") != 0) continue;
        for (uintptr_t page = start; page < end; page += static_cast<uintptr_t>(pageSize))
            __atomic_fetch_or(reinterpret_cast<uint32_t*>(page), 0u, __ATOMIC_RELAXED);
    }
}

class PcapSource final : public CaptureSource {
public:
    // A live source reads without blocking and waits for data itself: on
    // Linux a blocking read can sleep past its timeout while the wire is
    // silent, and then a stop request or a silence would go unnoticed.
    PcapSource(pcap_t* handle, int readTimeoutMs, bool live) : handle_(handle), timeoutMs_(readTimeoutMs), live_(live) {
        if (timeoutMs_ > 0) {
            char errbuf[PCAP_ERRBUF_SIZE] = {};
            fd_ = pcap_get_selectable_fd(handle_);
            if (fd_ < 0 || pcap_setnonblock(handle_, 1, errbuf) != 0) fd_ = -1;
        }
    }
    ~PcapSource() override {
        if (compiled_) pcap_freecode(&program_);
        pcap_close(handle_);
    }
    int DataLink() const override { return pcap_datalink(handle_); }
    int CompileFilter(const std::string& expression) override {
        if (compiled_) {
            pcap_freecode(&program_);
            compiled_ = false;
        }
        // The filters select by address and port only; no netmask is needed.
        const int rc = pcap_compile(handle_, &program_, expression.c_str(), 1, PCAP_NETMASK_UNKNOWN);
        compiled_ = rc >= 0;
        return rc;
    }
    int InstallFilter() override {
        if (!compiled_) return -1;
        const int rc = pcap_setfilter(handle_, &program_);
        // Once the filter holds, so that the ring does not meanwhile fill
        // with what the filter would have kept out.
        if (rc == 0 && live_) TouchCaptureRing(pcap_fileno(handle_));
        return rc;
    }
    int Next(Packet& packet) override {
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        int rc = pcap_next_ex(handle_, &header, &data);
        if (rc == 0 && fd_ >= 0) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs_) <= 0) return kNextTimeout;
            rc = pcap_next_ex(handle_, &header, &data);
        }
        if (rc == 1) {
            packet.data = data;
            packet.capturedLength = header->caplen;
            packet.wireLength = header->len;
            packet.timestamp = header->ts;
        }
        return rc;
    }
    // One call into the library for every frame that waits in the kernel's
    // buffer, instead of one per frame.
    int NextBatch(int max, const std::function<void(const Packet&)>& take) override {
        auto* user = reinterpret_cast<u_char*>(const_cast<std::function<void(const Packet&)>*>(&take));
        int rc = pcap_dispatch(handle_, max, &HandBatchPacket, user);
        if (rc == 0 && fd_ >= 0) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs_) <= 0) return kNextTimeout;
            rc = pcap_dispatch(handle_, max, &HandBatchPacket, user);
        }
        // A capture file has no more when a read hands on nothing.
        if (rc == 0 && !live_) return kNextEndOfFile;
        if (rc == PCAP_ERROR_BREAK) return kNextEndOfFile;
        return rc < 0 ? kNextError : rc;
    }
    std::string LastError() const override { return pcap_geterr(handle_); }
    bool KernelDrops(KernelDropCounts& dropped) override {
        if (!live_) return false;
        pcap_stat stats{};
        if (pcap_stats(handle_, &stats) != 0) return false;
        dropped.buffer = stats.ps_drop;
        dropped.interface = stats.ps_ifdrop;
        return true;
    }
    std::unique_ptr<CaptureDump> OpenDump(const std::string& fileName) override {
        pcap_dumper_t* dumper = pcap_dump_open(handle_, fileName.c_str());
        if (!dumper) return nullptr;
        return std::make_unique<PcapDump>(dumper);
    }

private:
    static void HandBatchPacket(u_char* user, const pcap_pkthdr* header, const u_char* data) {
        Packet packet;
        packet.data = data;
        packet.capturedLength = header->caplen;
        packet.wireLength = header->len;
        packet.timestamp = header->ts;
        (*reinterpret_cast<const std::function<void(const Packet&)>*>(user))(packet);
    }

    pcap_t* handle_;
    int timeoutMs_ = 0;
    bool live_ = false;
    int fd_ = -1;
    bpf_program program_{};
    bool compiled_ = false;
};

class PcapLibrary final : public CaptureLibrary {
public:
    bool ListAdapters(std::vector<Adapter>& adapters, std::string& error) override {
        adapters.clear();
        char errbuf[PCAP_ERRBUF_SIZE] = {};
        pcap_if_t* list = nullptr;
        if (pcap_findalldevs(&list, errbuf) != 0) {
            error = errbuf;
            return false;
        }
        for (pcap_if_t* dev = list; dev; dev = dev->next) {
            Adapter adapter;
            adapter.name = dev->name ? dev->name : "";
            adapter.description = dev->description ? dev->description : "";
            for (pcap_addr_t* a = dev->addresses; a; a = a->next) {
                if (!a->addr || a->addr->sa_family != AF_INET) continue;
                const auto* in = reinterpret_cast<const sockaddr_in*>(a->addr);
                std::array<uint8_t, 4> bytes{};
                std::memcpy(bytes.data(), &in->sin_addr.s_addr, 4);
                adapter.ipv4.push_back(bytes);
            }
            adapters.push_back(std::move(adapter));
        }
        pcap_freealldevs(list);
        return true;
    }

    std::unique_ptr<CaptureSource> Open(const std::string& source, int snapLength, bool promiscuous, int readTimeoutMs,
                                        int bufferBytes, std::string& error) override {
        char errbuf[PCAP_ERRBUF_SIZE] = {};
        const std::string prefix = kFileSourcePrefix;
        if (source.compare(0, prefix.size(), prefix) == 0) {
            pcap_t* handle = pcap_open_offline(source.c_str() + prefix.size(), errbuf);
            if (!handle) {
                error = errbuf;
                return nullptr;
            }
            return std::make_unique<PcapSource>(handle, 0, false);
        }
        pcap_t* handle = pcap_create(source.c_str(), errbuf);
        if (!handle) {
            error = errbuf;
            return nullptr;
        }
        pcap_set_snaplen(handle, snapLength);
        pcap_set_promisc(handle, promiscuous ? 1 : 0);
        pcap_set_timeout(handle, readTimeoutMs);
        // Hand every datagram on as it arrives instead of in filled blocks.
        pcap_set_immediate_mode(handle, 1);
        if (bufferBytes > 0) pcap_set_buffer_size(handle, bufferBytes);
        const int rc = pcap_activate(handle);
        if (rc < 0) {
            error = pcap_geterr(handle);
            if (error.empty()) error = pcap_statustostr(rc);
            pcap_close(handle);
            return nullptr;
        }
        // The loopback device shows every packet twice, sent and received
        // (libpcap passes over the sent copy). The kernel keeps only the
        // received one, so the buffer holds each datagram once and its drop
        // count counts each lost datagram once.
        if (IsLoopbackDevice(source)) {
            const int ignore = 1;
            ::setsockopt(pcap_fileno(handle), SOL_PACKET, PACKET_IGNORE_OUTGOING, &ignore, sizeof ignore);
        }
        return std::make_unique<PcapSource>(handle, readTimeoutMs, true);
    }
};

}  // namespace

std::shared_ptr<CaptureLibrary> MakePcapLibrary() { return std::make_shared<PcapLibrary>(); }

std::string FormatIpv4(const std::array<uint8_t, 4>& a) {
    char text[20];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
    return text;
}

struct CaptureFileWriter::Handles {
    pcap_t* dead = nullptr;
    pcap_dumper_t* dumper = nullptr;
};

CaptureFileWriter::CaptureFileWriter() = default;
CaptureFileWriter::~CaptureFileWriter() { Close(); }

bool CaptureFileWriter::Open(const std::string& fileName, int linkType, int snapLength) {
    Close();
    auto handles = std::make_unique<Handles>();
    handles->dead = pcap_open_dead(linkType, snapLength);
    if (!handles->dead) {
        error_ = "cannot create a capture handle";
        return false;
    }
    handles->dumper = pcap_dump_open(handles->dead, fileName.c_str());
    if (!handles->dumper) {
        error_ = pcap_geterr(handles->dead);
        pcap_close(handles->dead);
        return false;
    }
    handles_ = std::move(handles);
    return true;
}

bool CaptureFileWriter::Write(const uint8_t* data, uint32_t length, const timeval& timestamp) {
    if (!handles_ || !data) return false;
    pcap_pkthdr header{};
    header.ts = timestamp;
    header.caplen = length;
    header.len = length;
    pcap_dump(reinterpret_cast<u_char*>(handles_->dumper), &header, data);
    return true;
}

void CaptureFileWriter::Close() {
    if (!handles_) return;
    pcap_dump_close(handles_->dumper);
    pcap_close(handles_->dead);
    handles_.reset();
}

}  // namespace capture
