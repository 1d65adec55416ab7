#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "datagram_builder.h"
#include "frame_builder.h"
#include "loopback_injector.h"
#include "net450/capture_drain.h"
#include "net450/capture_thread.h"
#include "net450/network_groups.h"
#include "net450/t450_receiver.h"
#include "platform/capture/capture_library.h"
#include "support/temp_dir.h"

using namespace net450;

using namespace net450test;

namespace {

// An owner that queues the posted messages and pumps them on the test thread
// as the window does on the main thread.
class PumpOwner : public CaptureOwner {
public:
    void PostCaptureMessage(int message) noexcept override {
        std::lock_guard<std::mutex> guard(mutex_);
        messages_.push_back(message);
        cv_.notify_all();
    }
    void CaptureReport(const std::string& text, bool toLog, bool inputFailed) override {
        reports.push_back(text);
        lastToLog = toLog;
        lastInputFailed = inputFailed;
    }

    // Handles messages until `until` arrives; false on timeout.
    bool PumpUntil(TPCapReceiveThread& thread, int until, T450Receiver* rx = nullptr,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int message;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (!cv_.wait_until(lock, end, [this] { return !messages_.empty(); })) return false;
                message = messages_.front();
                messages_.pop_front();
            }
            seen.push_back(message);
            if (message == WM_CAPTURE_REPORT) thread.DeliverReport();
            if (rx && (message == WM_CAPTURE_PACKET || message == WM_CAPTURE_IDLE || message == WM_CAPTURE_STOPPED)) {
                Drain(thread, *rx);
            }
            if (message == until) return true;
        }
    }

    // What the window's drain does: every stored datagram to the receiver.
    void Drain(TPCapReceiveThread& thread, T450Receiver& rx) { drained += DrainCaptureInto(thread, rx); }

    std::vector<std::string> reports;
    std::vector<int> seen;
    bool lastToLog = false;
    bool lastInputFailed = false;
    int drained = 0;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<int> messages_;
};

// A capture facility whose adapters are given by the test; "file://" sources
// open capture files through libpcap.
class ScriptedLibrary : public capture::CaptureLibrary {
public:
    bool Complete() const override { return complete; }
    bool ListAdapters(std::vector<capture::Adapter>& out, std::string&) override {
        out = adapters;
        return true;
    }
    std::unique_ptr<capture::CaptureSource> Open(const std::string& source, int snap, bool promisc, int timeout,
                                                 int bufferBytes, std::string& error) override {
        opened.push_back(source);
        return pcap->Open(source, snap, promisc, timeout, bufferBytes, error);
    }
    bool complete = true;
    std::vector<capture::Adapter> adapters;
    std::vector<std::string> opened;
    std::shared_ptr<capture::CaptureLibrary> pcap = capture::MakePcapLibrary();
};

// A source that plays a script of read results: 1 a packet, 2 a packet cut
// to the snap length, 3 a packet too long for the ring but whole, 0 a
// timeout, -1 an error, 9 throws. Beside each packet it hands on, its
// kernel drops `drops.buffer` datagrams and its adapter `drops.interface`;
// both counts start at `start`.
class ScriptedSource : public capture::CaptureSource {
public:
    ScriptedSource(std::vector<int> script, capture::KernelDropCounts drops, capture::KernelDropCounts start)
        : script_(std::move(script)), drops_(drops), counts_(start) {}
    bool KernelDrops(capture::KernelDropCounts& dropped) override {
        dropped = counts_;
        return drops_.buffer > 0 || drops_.interface > 0;
    }
    int DataLink() const override { return capture::kLinkEthernet; }
    int CompileFilter(const std::string&) override { return 0; }
    int InstallFilter() override { return 0; }
    int Next(capture::Packet& p) override {
        if (step_ >= script_.size()) return capture::kNextError;
        const int r = script_[step_++];
        if (r == 9) throw std::runtime_error("boom");
        if (r < 1) return r;
        counts_.buffer += drops_.buffer;
        counts_.interface += drops_.interface;
        const std::vector<uint8_t>& f = r == 1 ? frame_ : long_;
        p.data = f.data();
        p.wireLength = static_cast<uint32_t>(f.size());
        p.capturedLength = r == 2 ? kMaxCapturedFrame : p.wireLength;
        return capture::kNextPacket;
    }
    // In batches, the packets that follow one another in the script come in
    // one call, as a live capture hands on what waits.
    int NextBatch(int max, const std::function<void(const capture::Packet&)>& take) override {
        if (!batches) return CaptureSource::NextBatch(max, take);
        int handed = 0;
        while (handed < max && step_ < script_.size() && (handed == 0 || script_[step_] >= 1)) {
            capture::Packet p;
            const int rc = Next(p);
            if (rc != capture::kNextPacket) return rc;
            take(p);
            ++handed;
        }
        return handed > 0 ? handed : capture::kNextError;
    }
    std::string LastError() const override { return "scripted"; }
    std::unique_ptr<capture::CaptureDump> OpenDump(const std::string&) override { return nullptr; }
    bool batches = false;

private:
    std::vector<int> script_;
    capture::KernelDropCounts drops_, counts_;
    size_t step_ = 0;
    std::vector<uint8_t> frame_ = UdpFrame(Datagram({Line("s:GP0001,n:1", kGga)}));
    std::vector<uint8_t> long_ = UdpFrame(Datagram({Line("s:GP0001,n:1", kGga + std::string(1500, 'x'))}));
};

class ScriptedSourceLibrary : public capture::CaptureLibrary {
public:
    explicit ScriptedSourceLibrary(std::vector<int> script, capture::KernelDropCounts drops = {},
                                   capture::KernelDropCounts start = {})
        : script_(std::move(script)), drops_(drops), start_(start) {}
    bool ListAdapters(std::vector<capture::Adapter>& out, std::string&) override {
        out = {{"eth9", "", {{127, 0, 0, 1}}}};
        return true;
    }
    std::unique_ptr<capture::CaptureSource> Open(const std::string&, int snap, bool, int, int buffer,
                                                 std::string&) override {
        bufferBytes = buffer;
        snapLength = snap;
        auto source = std::make_unique<ScriptedSource>(script_, drops_, start_);
        source->batches = batches;
        return source;
    }
    bool batches = false;
    std::atomic<int> bufferBytes{0};
    std::atomic<int> snapLength{0};

private:
    std::vector<int> script_;
    capture::KernelDropCounts drops_, start_;
};

// Binds a library for one test and unbinds it afterwards.
struct BoundLibrary {
    explicit BoundLibrary(std::shared_ptr<capture::CaptureLibrary> lib) { capture::BindCaptureLibrary(std::move(lib)); }
    ~BoundLibrary() { capture::UnbindCaptureLibrary(); }
};

// A run of the capture thread on a scripted source, its messages pumped as
// the window pumps them.
struct ScriptedRun {
    explicit ScriptedRun(std::shared_ptr<ScriptedSourceLibrary> lib) : library(lib), bound(std::move(lib)) {
        thread.Start("127.0.0.1", "ip and udp", CaptureLive, "");
    }
    std::shared_ptr<ScriptedSourceLibrary> library;
    BoundLibrary bound;
    PumpOwner owner;
    T450Receiver rx;
    TPCapReceiveThread thread{&owner, OwnerNetworkWindow};
};

capture::Adapter FileAdapter(const std::string& path, std::array<uint8_t, 4> ip = {127, 0, 0, 1}) {
    return capture::Adapter{capture::kFileSourcePrefix + path, "capture file", {ip}};
}

// The frame as a capture on the sending host sees it.
std::vector<uint8_t> LeftToDevice(const std::vector<uint8_t>& payload) {
    FrameOptions local;
    local.checksumLeftToDevice = true;
    return UdpFrame(payload, local);
}

// Sends the datagram `times` times back to back to a port on 127.0.0.1;
// how many were sent.
int SendToLoopback(uint16_t port, const std::vector<uint8_t>& datagram, int times) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int sent = 0;
    for (int i = 0; i < times; ++i)
        if (sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
            static_cast<ssize_t>(datagram.size()))
            ++sent;
    close(fd);
    return sent;
}

TEST(UdpChecksum, VerifiesOverThePseudoHeader) {
    const std::vector<uint8_t> payload = Datagram({Line("s:GP0001,n:1", kGga)});
    EXPECT_TRUE(UdpChecksumValid(UdpFrame(payload).data(), static_cast<uint32_t>(UdpFrame(payload).size())));

    std::vector<uint8_t> corrupt = UdpFrame(payload);
    corrupt[50] ^= 0x01;
    EXPECT_FALSE(UdpChecksumValid(corrupt.data(), static_cast<uint32_t>(corrupt.size())));

    FrameOptions options;
    options.ipOptionWords = 1;  // IPv4 header with options
    std::vector<uint8_t> withOptions = UdpFrame(payload, options);
    EXPECT_TRUE(UdpChecksumValid(withOptions.data(), static_cast<uint32_t>(withOptions.size())));

    // A short frame padded to the Ethernet minimum with non-zero filler.
    std::vector<uint8_t> shortFrame = UdpFrame(Raw(std::string("UdPbC\0", 6)));
    shortFrame.resize(60, 0xAA);
    EXPECT_TRUE(UdpChecksumValid(shortFrame.data(), static_cast<uint32_t>(shortFrame.size())));
    EXPECT_FALSE(UdpChecksumValid(shortFrame.data(), 40));  // truncated

    // Sent on this host: the field holds the pseudo-header sum that the
    // device would complete. It is told apart from a corrupted datagram.
    const std::vector<uint8_t> local = LeftToDevice(payload);
    EXPECT_FALSE(UdpChecksumValid(local.data(), static_cast<uint32_t>(local.size())));
    EXPECT_TRUE(UdpChecksumLeftToDevice(local.data(), static_cast<uint32_t>(local.size())));
    for (const auto* f : {&corrupt, &withOptions})
        EXPECT_FALSE(UdpChecksumLeftToDevice(f->data(), static_cast<uint32_t>(f->size())));
}

// The ring has the room of 8192 of the longest frames; a short frame takes
// only its own length, so a burst of 450 datagrams fills it many times
// later. What it refuses is handed on with the next read and counted as the
// ring's loss.
TEST(CaptureRing, HoldsWhatItsRoomTakesAndHandsOnTheDroppedCount) {
    const std::vector<uint8_t> gga = UdpFrame(Datagram({Line("s:GP0001,n:1", kGga)}));
    const std::vector<uint8_t> longest = UdpFrame(std::vector<uint8_t>(kMaxCapturedFrame - 42, 'x'));
    ASSERT_EQ(longest.size(), kMaxCapturedFrame);
    for (const auto* frame : {&longest, &gga}) {
        const size_t room = TPCapReceiveThread::kRingBytes / TPCapReceiveThread::EntryBytes(uint32_t(frame->size()));
        TPCapReceiveThread thread(nullptr, OwnerNetworkWindow);
        for (size_t i = 0; i < room + 3; ++i)
            thread.StorePacket(frame->data(), static_cast<uint32_t>(frame->size()));

        CapturedDatagram d;
        uint32_t dropped = 99;
        ASSERT_TRUE(thread.ReadPacket(&d, dropped));
        EXPECT_EQ(dropped, 3u);
        EXPECT_EQ(d.destinationPort, 60004u);
        EXPECT_EQ(d.length, frame->size());
        EXPECT_EQ(d.payloadOffset, 42u);
        EXPECT_EQ(d.payloadLength, frame->size() - 42);
        EXPECT_EQ(d.checksumMissing, 0);
        EXPECT_EQ(d.checksumWrong, 0);
        EXPECT_EQ(0, std::memcmp(d.frame, frame->data(), frame->size()));
        size_t held = 1;
        while (thread.ReadPacket(&d, dropped)) {
            EXPECT_EQ(dropped, 0u);
            ++held;
        }
        EXPECT_EQ(held, room);
        EXPECT_GE(held, size_t{TPCapReceiveThread::kSlots});
        EXPECT_EQ(thread.LossTotals().ring, 3u);
        EXPECT_EQ(thread.LossTotals().refused, 0u);
        EXPECT_FALSE(thread.ReadPacket(nullptr, dropped));
    }
}

// Frames of every length, stored and read a few at a time over several
// turns of the ring, come out whole and in order where an entry would have
// reached past the ring's end (a mark there, or less room than a header),
// read one by one or in batches where they lie; the zero a batch reader ends
// a payload with never reaches the next frame.
TEST(CaptureRing, FramesOfAnyLengthComeOutWholeAcrossTheRingsEnd) {
    auto frameOf = [](uint32_t n) {
        std::string text = "seq" + std::to_string(n) + ";";
        text.append((n * 37) % 1300, static_cast<char>('a' + n % 26));
        return UdpFrame(Raw(text));
    };
    for (const bool batches : {false, true}) {
        SCOPED_TRACE(batches ? "ReadBatch" : "ReadPacket");
        TPCapReceiveThread thread(nullptr, OwnerNetworkWindow);
        size_t bytesThrough = 0;
        uint32_t stored = 0, taken = 0;
        bool sound = true;
        const std::function<void(CapturedView&)> check = [&](CapturedView& v) {
            const std::vector<uint8_t> f = frameOf(taken++);
            sound = sound && v.length == f.size() && std::memcmp(v.frame, f.data(), f.size()) == 0 &&
                    v.frame[v.length] == '\0' && v.dropped == 0;
            v.frame[v.payloadOffset + v.payloadLength] = '\0';
        };
        auto read = [&](size_t count) {
            if (batches) return thread.ReadBatch(count, check);
            CapturedDatagram d;
            uint32_t dropped = 0;
            size_t n = 0;
            while (n < count && thread.ReadPacket(&d, dropped)) {
                ++n;
                CapturedView v{d.frame, d.length, d.payloadOffset, d.payloadLength, 0, 0, 0, dropped};
                check(v);
            }
            return n;
        };
        while (bytesThrough < 3 * TPCapReceiveThread::kRingBytes) {
            for (int i = 0; i < 7; ++i) {
                const std::vector<uint8_t> f = frameOf(stored++);
                thread.StorePacket(f.data(), static_cast<uint32_t>(f.size()));
                bytesThrough += TPCapReceiveThread::EntryBytes(static_cast<uint32_t>(f.size()));
            }
            ASSERT_EQ(read(stored - taken > 4000 ? 4000 : 5), stored - taken > 4000 ? 4000u : 5u);
            ASSERT_TRUE(sound) << "frame " << taken - 1;
        }
        read(SIZE_MAX);
        EXPECT_TRUE(sound);
        EXPECT_EQ(taken, stored);
        EXPECT_EQ(thread.LossTotals().ring, 0u);
    }
}

// A batch hands on no more than asked, the loss before it with its first
// datagram only, and frees its room; a datagram whose handler throws is
// taken all the same, and the next batch goes on after it.
TEST(CaptureRing, ABatchCarriesTheLossOnceAndFreesItsRoom) {
    auto frameOf = [](uint32_t n) {
        char text[16];
        std::snprintf(text, sizeof text, "seq%06u", n);
        return UdpFrame(Raw(text));
    };
    const size_t room = TPCapReceiveThread::kRingBytes / TPCapReceiveThread::EntryBytes(uint32_t(frameOf(0).size()));
    TPCapReceiveThread thread(nullptr, OwnerNetworkWindow);
    uint32_t stored = 0;
    for (; stored < room + 2; ++stored) {
        const std::vector<uint8_t> f = frameOf(stored);
        thread.StorePacket(f.data(), static_cast<uint32_t>(f.size()));
    }
    std::vector<std::string> seen;
    std::vector<uint32_t> dropped;
    auto note = [&](CapturedView& v) {
        seen.emplace_back(v.frame + v.payloadOffset, v.payloadLength);
        dropped.push_back(v.dropped);
    };
    EXPECT_EQ(thread.ReadBatch(10, note), 10u);
    EXPECT_EQ(dropped, (std::vector<uint32_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(seen.front(), "seq000000");
    EXPECT_EQ(seen.back(), "seq000009");

    // The room of the ten takes ten more frames.
    for (uint32_t end = stored + 10; stored < end; ++stored) {
        const std::vector<uint8_t> f = frameOf(stored);
        thread.StorePacket(f.data(), static_cast<uint32_t>(f.size()));
    }
    EXPECT_EQ(thread.LossTotals().ring, 2u);

    int calls = 0;
    EXPECT_THROW(thread.ReadBatch(10,
                                  [&](CapturedView&) {
                                      if (++calls == 3) throw std::runtime_error("handler");
                                  }),
                 std::runtime_error);
    seen.clear();
    EXPECT_EQ(thread.ReadBatch(1, note), 1u);
    EXPECT_EQ(seen.back(), "seq000013");
    EXPECT_EQ(thread.ReadBatch(SIZE_MAX, note), room - 4);
    EXPECT_EQ(seen.back(), "seq" + std::to_string(room + 11));
    EXPECT_EQ(thread.ReadBatch(SIZE_MAX, note), 0u);
}

TEST(CaptureRing, FlagsChecksumsAndRefusesWhatCannotBeRead) {
    TPCapReceiveThread thread(nullptr, OwnerNetworkWindow);
    const std::vector<uint8_t> payload = Datagram({Line("s:GP0001,n:1", kGga)});
    FrameOptions noSum;
    noSum.udpChecksum = false;
    std::vector<uint8_t> missing = UdpFrame(payload, noSum);
    std::vector<uint8_t> wrong = UdpFrame(payload);
    wrong[60] ^= 0x20;
    std::vector<uint8_t> huge = UdpFrame(std::vector<uint8_t>(1461 - 42, 'x'));
    std::vector<uint8_t> stub(30, 0);  // too short for IPv4 and UDP headers
    std::vector<uint8_t> local = LeftToDevice(payload);
    for (const auto* f : {&missing, &wrong, &huge, &stub, &local})
        thread.StorePacket(f->data(), static_cast<uint32_t>(f->size()));

    CapturedDatagram d;
    uint32_t dropped = 0;
    ASSERT_TRUE(thread.ReadPacket(&d, dropped));
    EXPECT_EQ(dropped, 2u) << "the 1461-byte frame and the stub, counted by the next read";
    EXPECT_EQ(d.checksumMissing, 1);
    EXPECT_EQ(d.checksumWrong, 0);
    ASSERT_TRUE(thread.ReadPacket(&d, dropped));
    EXPECT_EQ(d.checksumMissing, 0);
    EXPECT_EQ(d.checksumWrong, 1);
    ASSERT_TRUE(thread.ReadPacket(&d, dropped));  // the local one
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(d.checksumMissing, 0);
    EXPECT_EQ(d.checksumWrong, 0);
    EXPECT_FALSE(thread.ReadPacket(&d, dropped));
    EXPECT_EQ(thread.TakeDropped(), 0u);
    EXPECT_EQ(thread.LossTotals().refused, 2u);
    EXPECT_EQ(thread.LossTotals().ring, 0u);
}

TEST(CaptureRing, OnlyIpv4UdpFramesWithTheirHeaderAreTakenForDatagrams) {
    // Bytes of another protocol or of a later fragment read as a UDP header
    // would hand their data to the receiver as a datagram.
    const std::vector<uint8_t> sound = UdpFrame(Datagram({Line("s:GP0001,n:1", kGga)}));
    std::vector<uint8_t> tcp = sound, arp = sound, fragment = sound, vlan = sound;
    tcp[14 + 9] = 6;
    arp[12] = 0x08;
    arp[13] = 0x06;
    fragment[14 + 7] = 0xB9;  // offset 185 * 8 bytes into the datagram
    vlan[12] = 0x81;
    vlan[13] = 0x00;
    std::vector<uint8_t> firstFragment = sound;
    firstFragment[14 + 6] = 0x20;  // more fragments follow: its header is whole
    TPCapReceiveThread thread(nullptr, OwnerNetworkWindow);
    for (const auto* f : {&tcp, &arp, &fragment, &vlan, &firstFragment})
        thread.StorePacket(f->data(), static_cast<uint32_t>(f->size()));
    CapturedDatagram d;
    uint32_t dropped = 0;
    ASSERT_TRUE(thread.ReadPacket(&d, dropped));
    EXPECT_EQ(dropped, 4u);
    EXPECT_EQ(d.destinationPort, 60004u);
    EXPECT_FALSE(thread.ReadPacket(&d, dropped));
    EXPECT_EQ(thread.LossTotals().refused, 4u);
}

TEST(CaptureAdapters, AddressChoice) {
    ScriptedLibrary lib;
    lib.adapters = {
        {"eth0", "", {}}, {"eth1", "", {{10, 0, 0, 5}, {192, 168, 1, 10}}}, {"eth2", "", {{192, 168, 1, 10}}}};
    EXPECT_EQ(FirstAdapterAddress(lib), "10.0.0.5");
    EXPECT_EQ(FindAdapterByAddress(lib, "192.168.1.10"), "eth2");  // the last one wins
    EXPECT_EQ(FindAdapterByAddress(lib, "192.168.001.010"), "");
    EXPECT_EQ(FindAdapterByAddress(lib, ""), "");
    lib.adapters.clear();
    EXPECT_EQ(FirstAdapterAddress(lib), "0.0.0.0");
}

TEST(CaptureThread, OpeningFailuresAreReported) {
    testsupport::TempDir dir;
    capture::CaptureFileWriter writer;
    const std::string file = dir.file("empty.pcap").string();
    ASSERT_TRUE(writer.Open(file));
    writer.Close();

    struct Case {
        const char* name;
        bool complete;
        std::string address, filter;
        CaptureMode mode;
        std::string dumpFile;
        std::string report;
        bool toLog;
    };
    const std::string filter = "ip and udp";
    const Case cases[] = {
        {"incomplete library", false, "127.0.0.1", filter, CaptureLive, "",
         "Error TTE-RECV-112: WinPCap is not installed", true},
        {"no address", true, "", filter, CaptureLive, "", "Error TTE-RECV-103: No connection IP address specified",
         true},
        {"unknown address", true, "10.9.9.9", filter, CaptureLive, "",
         "Error TTE-RECV-104: No netword device found for IP 10.9.9.9", true},
        {"no filter", true, "127.0.0.1", "", CaptureLive, "", "Error TTE-RECV-107: No packet filter specified.", true},
        {"bad filter", true, "127.0.0.1", "ip and ( (", CaptureLive, "",
         "Error TTE-RECV-108: Packet filter syntax error.", true},
        {"log file", true, "127.0.0.1", filter, CaptureLogToFile, dir.file("no/such/dir/x.pcap").string(),
         "Error TTE-RECV-111: Error opening pcap file (", false},
    };
    for (const Case& c : cases) {
        auto lib = std::make_shared<ScriptedLibrary>();
        lib->complete = c.complete;
        lib->adapters = {FileAdapter(file)};
        BoundLibrary bound(lib);
        PumpOwner owner;
        TPCapReceiveThread thread(&owner, OwnerNetworkWindow);
        thread.Start(c.address, c.filter, c.mode, c.dumpFile);
        ASSERT_TRUE(owner.PumpUntil(thread, WM_CAPTURE_REPORT)) << c.name;
        ASSERT_EQ(owner.reports.size(), 1u) << c.name;
        EXPECT_EQ(owner.reports[0].rfind(c.report, 0), 0u) << c.name << ": " << owner.reports[0];
        EXPECT_EQ(owner.lastToLog, c.toLog) << c.name;
        EXPECT_TRUE(owner.lastInputFailed) << c.name;
    }

    // A missing adapter: the name it was asked to open is in the report.
    auto lib = std::make_shared<ScriptedLibrary>();
    lib->adapters = {FileAdapter(dir.file("gone.pcap").string())};
    BoundLibrary bound(lib);
    PumpOwner owner;
    TPCapReceiveThread thread(&owner, OwnerRouteTransfer);
    thread.Start("0.0.0.0", filter, CaptureLive, "");
    ASSERT_TRUE(owner.PumpUntil(thread, WM_CAPTURE_REPORT));
    EXPECT_EQ(owner.reports.at(0),
              "Error TTE-RECV-105: Unable to open adapter 'file://" + dir.file("gone.pcap").string() + "'");
}

TEST(CaptureThread, OneIdleMessagePerSilenceAndLoopFaultsEndTheRun) {
    struct Case {
        std::vector<int> script;
        std::vector<int> messages;
        std::string report;
        bool batches = false;
        int drained = -1;
    };
    const Case cases[] = {
        {{0, 0, 0, 1, 0, 0, -1},
         {WM_CAPTURE_STARTED, WM_CAPTURE_IDLE, WM_CAPTURE_PACKET, WM_CAPTURE_IDLE, WM_CAPTURE_STOPPED},
         ""},
        {{1, 9, 1},
         {WM_CAPTURE_STARTED, WM_CAPTURE_PACKET, WM_CAPTURE_REPORT, WM_CAPTURE_STOPPED},
         "Error TTE-RECV-102: (std::runtime_error) boom"},
        // In batches: one notice for the three, and a fault within a batch
        // still hands on what came before it, and says so first.
        {{0, 1, 1, 1, 0, -1},
         {WM_CAPTURE_STARTED, WM_CAPTURE_IDLE, WM_CAPTURE_PACKET, WM_CAPTURE_IDLE, WM_CAPTURE_STOPPED},
         "",
         true,
         3},
        {{1, 1, 9, 1},
         {WM_CAPTURE_STARTED, WM_CAPTURE_PACKET, WM_CAPTURE_REPORT, WM_CAPTURE_STOPPED},
         "Error TTE-RECV-102: (std::runtime_error) boom",
         true,
         2},
    };
    for (const Case& c : cases) {
        auto library = std::make_shared<ScriptedSourceLibrary>(c.script);
        library->batches = c.batches;
        ScriptedRun run(library);
        PumpOwner& owner = run.owner;
        ASSERT_TRUE(owner.PumpUntil(run.thread, WM_CAPTURE_STOPPED, &run.rx));
        EXPECT_EQ(owner.seen, c.messages);
        if (c.drained >= 0) {
            EXPECT_EQ(owner.drained, c.drained);
        }
        if (c.report.empty()) {
            EXPECT_TRUE(owner.reports.empty());
        } else {
            ASSERT_EQ(owner.reports.size(), 1u);
            EXPECT_EQ(owner.reports[0], c.report);
            EXPECT_TRUE(owner.lastToLog);
            EXPECT_FALSE(owner.lastInputFailed);  // the input did open
        }
    }
}

// Datagrams the kernel dropped for a full buffer, and those the adapter
// dropped, reach the overflow counter, also those of a burst's tail that no
// datagram follows; the counts the source had before the run are not
// taken, and a count that wraps is still taken as its difference. The
// buffer is sized for bursts unless the setting says otherwise.
TEST(CaptureThread, KernelDropsAreCountedAsOverflow) {
    std::vector<int> script(100, 1);  // 100 packets, the kernel drops 3 and the adapter 1 beside each
    script.push_back(0);
    script.push_back(-1);
    for (const bool batches : {false, true}) {
        SCOPED_TRACE(batches ? "in batches" : "one by one");
        auto library = std::make_shared<ScriptedSourceLibrary>(script, capture::KernelDropCounts{3, 1},
                                                               capture::KernelDropCounts{0xFFFFFF00u, 17});
        library->batches = batches;
        ScriptedRun run(library);
        auto [owner, rx, thread] = std::tie(run.owner, run.rx, run.thread);
        ASSERT_TRUE(owner.PumpUntil(thread, WM_CAPTURE_IDLE, &rx));
        EXPECT_EQ(library->bufferBytes, TPCapReceiveThread::kDefaultBufferBytes);
        EXPECT_EQ(owner.drained, 100);
        EXPECT_EQ(rx.Statistics().udp_buffer_overflow, 400) << "all seen at the silence after the burst";
        EXPECT_EQ(thread.LossTotals().kernel, 400u);
        ASSERT_TRUE(owner.PumpUntil(thread, WM_CAPTURE_STOPPED, &rx));

        thread.SetBufferBytes(8 << 20);
        thread.Start("127.0.0.1", "ip and udp", CaptureLive, "");
        ASSERT_TRUE(owner.PumpUntil(thread, WM_CAPTURE_STOPPED, &rx));
        EXPECT_EQ(library->bufferBytes, 8 << 20);
        EXPECT_EQ(rx.Statistics().udp_buffer_overflow, 800);
    }
}

// The capture keeps no more of a frame than the ring holds. A frame the
// snap length cut, and a whole one too long for the ring, are never read:
// each is counted as dropped, also when nothing follows it.
TEST(CaptureThread, CutAndOverlongFramesAreRefusedAndCounted) {
    for (const bool batches : {false, true}) {
        SCOPED_TRACE(batches ? "in batches" : "one by one");
        auto library = std::make_shared<ScriptedSourceLibrary>(std::vector<int>{1, 2, 3, 1, 2, 0, -1});
        library->batches = batches;
        ScriptedRun run(library);
        auto [owner, rx, thread] = std::tie(run.owner, run.rx, run.thread);
        rx.AddQueue(60004, "GP0001");
        ASSERT_TRUE(owner.PumpUntil(thread, WM_CAPTURE_STOPPED, &rx));
        EXPECT_EQ(library->snapLength, static_cast<int>(kMaxCapturedFrame));
        EXPECT_EQ(owner.drained, 2);
        EXPECT_EQ(rx.Statistics().forwarded, 2);
        EXPECT_EQ(rx.Statistics().udp_buffer_overflow, 3);
        EXPECT_EQ(thread.LossTotals().refused, 3u);
        EXPECT_EQ(rx.Statistics().udp_header_error + rx.Statistics().nmea_syntax_error, 0);
    }
}

TEST(CaptureThread, ReplayOf450DatagramsReachesTheQueues) {
    // 450 datagrams: 300 for the configured group and sources (150 of them
    // with two lines), 100 on another group the filter leaves out, 30 with a
    // broken UDP checksum and 20 without the 450 header.
    testsupport::TempDir dir;
    const std::string path = dir.file("traffic.pcap").string();
    capture::CaptureFileWriter writer;
    ASSERT_TRUE(writer.Open(path));
    timeval ts{1700000000, 0};
    FrameOptions otherGroup;
    otherGroup.dst = {239, 192, 0, 2};
    otherGroup.dstPort = 60002;
    int written = 0;
    auto write = [&](const std::vector<uint8_t>& f) {
        ASSERT_TRUE(writer.Write(f.data(), static_cast<uint32_t>(f.size()), ts));
        ts.tv_usec = (ts.tv_usec + 1000) % 1000000;
        ++written;
    };
    for (int i = 0; i < 450; ++i) {
        char txt[64];
        std::snprintf(txt, sizeof txt, "$GPTXT,01,01,02,MSG %04d", i);
        if (i < 150) {
            write(UdpFrame(Datagram({Line("s:GP0001,n:1", txt)})));
        } else if (i < 300) {
            write(UdpFrame(Datagram({Line("s:GP0001,n:2", txt), Line("s:HE0001,n:3", kHdt)})));
        } else if (i < 400) {
            write(UdpFrame(Datagram({Line("s:GP0001,n:4", txt)}), otherGroup));
        } else if (i < 430) {
            std::vector<uint8_t> f = UdpFrame(Datagram({Line("s:GP0001,n:5", txt)}));
            f[f.size() - 3] ^= 0x40;
            write(f);
        } else {
            write(UdpFrame(Raw("RaUdP" + std::string(1, '\0') + txt)));
        }
    }
    writer.Close();
    ASSERT_EQ(written, 450);

    T450Receiver rx;
    rx.AddQueue(60004, "GP0001");
    rx.AddQueue(60004, "HE0001");
    auto lib = std::make_shared<ScriptedLibrary>();
    lib->adapters = {FileAdapter(path)};
    BoundLibrary bound(lib);
    PumpOwner owner;
    TPCapReceiveThread thread(&owner, OwnerNetworkWindow);
    thread.Start("127.0.0.1", BuildCaptureFilter(rx, false), CaptureLive, "");
    ASSERT_TRUE(owner.PumpUntil(thread, WM_CAPTURE_STOPPED, &rx));
    EXPECT_TRUE(owner.reports.empty());
    EXPECT_EQ(owner.seen.front(), WM_CAPTURE_STARTED);
    EXPECT_EQ(owner.drained, 350);

    const nmea_error_counts& s = rx.Statistics();
    EXPECT_EQ(s.forwarded, 300);
    EXPECT_EQ(s.udp_checksum_error, 30);
    EXPECT_EQ(s.udp_header_error, 20);
    EXPECT_EQ(s.udp_buffer_overflow, 0);
    EXPECT_EQ(rx.Queue(0)->Pending(), 300);  // TXT does not replace
    EXPECT_EQ(rx.Queue(1)->Pending(), 1);    // HDT keeps only its latest value
    // Read in batches, every datagram keeps its place.
    for (int i = 0; i < 300; ++i) {
        char buf[100];
        int32_t n = sizeof buf, f = 0;
        ASSERT_TRUE(rx.ReadQueueSentence(0, f, buf, n));
        char txt[64];
        std::snprintf(txt, sizeof txt, "$GPTXT,01,01,02,MSG %04d", i);
        ASSERT_EQ(std::string(buf), Sentence(txt) + "\r\n");
    }
    // The owner is woken once per batch of what waits, not once per frame.
    const auto notices = std::count(owner.seen.begin(), owner.seen.end(), int{WM_CAPTURE_PACKET});
    EXPECT_LE(notices, (450 + TPCapReceiveThread::kBatchFrames - 1) / TPCapReceiveThread::kBatchFrames);
}

TEST(CaptureThread, LogToFileWritesEveryCapturedPacket) {
    testsupport::TempDir dir;
    const std::string in = dir.file("in.pcap").string(), out = dir.file("out.pcap").string();
    capture::CaptureFileWriter writer;
    ASSERT_TRUE(writer.Open(in));
    const std::vector<uint8_t> big = UdpFrame(std::vector<uint8_t>(1500, 'x'));  // logged, not stored
    const std::vector<uint8_t> small = UdpFrame(Datagram({Line("s:GP0001,n:1", kGga)}));
    writer.Write(big.data(), static_cast<uint32_t>(big.size()), timeval{1, 0});
    writer.Write(small.data(), static_cast<uint32_t>(small.size()), timeval{2, 0});
    writer.Close();

    auto lib = std::make_shared<ScriptedLibrary>();
    lib->adapters = {FileAdapter(in)};
    BoundLibrary bound(lib);
    PumpOwner owner;
    T450Receiver rx;
    TPCapReceiveThread thread(&owner, OwnerNetworkWindow);
    thread.Start("127.0.0.1", "ip and udp", CaptureLogToFile, out);
    ASSERT_TRUE(owner.PumpUntil(thread, WM_CAPTURE_STOPPED, &rx));
    ASSERT_GE(owner.seen.size(), 2u);
    EXPECT_EQ(owner.seen[0], WM_CAPTURE_STARTED);
    EXPECT_EQ(owner.seen[1], WM_CAPTURE_LOGGING);
    EXPECT_EQ(owner.drained, 1);
    EXPECT_EQ(rx.Statistics().udp_buffer_overflow, 1);  // the long one, refused and counted

    std::string error;
    auto source = lib->pcap->Open(capture::kFileSourcePrefix + out, 65536, false, 100, 0, error);
    ASSERT_TRUE(source) << error;
    capture::Packet p;
    int packets = 0;
    while (source->Next(p) == capture::kNextPacket) ++packets;
    EXPECT_EQ(packets, 2);
}

// A recording of one group is beside the live feed: the reader gets every
// group's datagrams, the file only those of the recorded port.
TEST(CaptureThread, ARecordingOfOneGroupKeepsEveryGroupLive) {
    testsupport::TempDir dir;
    const std::string in = dir.file("in.pcap").string(), out = dir.file("out.pcap").string();
    capture::CaptureFileWriter writer;
    ASSERT_TRUE(writer.Open(in));
    for (int i = 0; i < 6; ++i) {
        FrameOptions o;
        o.dstPort = static_cast<uint16_t>(i % 2 == 0 ? 60001 : 60002);
        const std::vector<uint8_t> f = UdpFrame(Datagram({Line("s:GP0001,n:" + std::to_string(i + 1), kGga)}), o);
        writer.Write(f.data(), static_cast<uint32_t>(f.size()), timeval{i + 1, 0});
    }
    writer.Close();

    auto lib = std::make_shared<ScriptedLibrary>();
    lib->adapters = {FileAdapter(in)};
    BoundLibrary bound(lib);
    PumpOwner owner;
    T450Receiver rx;
    TPCapReceiveThread thread(&owner, OwnerNetworkWindow);
    thread.SetRecordedPorts({60002});
    thread.Start("127.0.0.1", "ip and udp", CaptureLogToFile, out);
    ASSERT_TRUE(owner.PumpUntil(thread, WM_CAPTURE_STOPPED, &rx));
    EXPECT_EQ(owner.drained, 6);

    std::string error;
    auto source = lib->pcap->Open(capture::kFileSourcePrefix + out, 65536, false, 100, 0, error);
    ASSERT_TRUE(source) << error;
    capture::Packet p;
    std::vector<int> ports;
    while (source->Next(p) == capture::kNextPacket) ports.push_back(UdpDestinationPort(p.data, p.capturedLength));
    EXPECT_EQ(ports, (std::vector<int>{60002, 60002, 60002}));
}

TEST(CaptureThread, LiveCaptureOnLoopback) {
    BoundLibrary bound(capture::MakePcapLibrary());
    auto lib = capture::BoundCaptureLibrary();
    ASSERT_TRUE(lib);
    if (FindAdapterByAddress(*lib, "127.0.0.1").empty()) GTEST_SKIP() << "no capture adapter carries 127.0.0.1";

    PumpOwner owner;
    T450Receiver rx;
    TPCapReceiveThread thread(&owner, OwnerNetworkWindow);
    // Loopback only: the datagrams go to 127.0.0.1 and nowhere else, on a
    // port of this run's own, so a live test of another program running at
    // the same time neither sees them nor sends into this capture.
    const uint16_t port = static_cast<uint16_t>(40000 + ::getpid() % 20000);
    thread.Start("127.0.0.1", "ip and udp and dst host 127.0.0.1 and dst port " + std::to_string(port), CaptureLive,
                 "");
    // Each wait ends as soon as its message comes; the bounds are for a loaded machine.
    const bool started = owner.PumpUntil(thread, WM_CAPTURE_STARTED, nullptr, std::chrono::seconds(30));
    if (!owner.reports.empty()) GTEST_SKIP() << "live capture not permitted here: " << owner.reports.front();
    ASSERT_TRUE(started);

    const std::vector<uint8_t> d = Datagram({Line("s:GP0001,n:1", kGga)});
    ASSERT_EQ(SendToLoopback(port, d, 3), 3);

    ASSERT_TRUE(owner.PumpUntil(thread, WM_CAPTURE_PACKET, nullptr, std::chrono::seconds(30)));
    std::vector<CapturedDatagram> got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    CapturedDatagram c;
    uint32_t dropped = 0;
    while (got.size() < 3 && std::chrono::steady_clock::now() < end) {
        if (thread.ReadPacket(&c, dropped))
            got.push_back(c);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].destinationPort, port);
    // The UDP checksum of locally sent datagrams is left to the device on
    // loopback, so it is not checked here; the replay test covers that path.
    EXPECT_EQ(std::vector<uint8_t>(got[0].frame + got[0].payloadOffset,
                                   got[0].frame + got[0].payloadOffset + got[0].payloadLength),
              d);
    thread.StopCapture();
    EXPECT_TRUE(owner.PumpUntil(thread, WM_CAPTURE_STOPPED));
}

// A burst of back-to-back datagrams on the loopback address: what the kernel
// buffer cannot hold is counted, so no loss goes unseen. The library's old
// 2 MB buffer is tried beside the default one.
TEST(CaptureThread, BurstOnLoopbackLosesNothingUnseen) {
    BoundLibrary bound(capture::MakePcapLibrary());
    auto lib = capture::BoundCaptureLibrary();
    ASSERT_TRUE(lib);
    if (FindAdapterByAddress(*lib, "127.0.0.1").empty()) GTEST_SKIP() << "no capture adapter carries 127.0.0.1";
    const uint16_t port = static_cast<uint16_t>(40000 + ::getpid() % 20000);  // apart from other runs
    constexpr int kBurst = 3000;
    for (const int buffer : {0, 2 << 20}) {
        SCOPED_TRACE(buffer);
        PumpOwner owner;
        T450Receiver rx;
        TPCapReceiveThread thread(&owner, OwnerNetworkWindow);
        thread.SetBufferBytes(buffer);
        thread.Start("127.0.0.1", "ip and udp and dst host 127.0.0.1 and dst port " + std::to_string(port), CaptureLive,
                     "");
        const bool started = owner.PumpUntil(thread, WM_CAPTURE_STARTED, nullptr, std::chrono::seconds(30));
        if (!owner.reports.empty()) GTEST_SKIP() << "live capture not permitted here: " << owner.reports.front();
        ASSERT_TRUE(started);

        const int sent =
            SendToLoopback(port, Datagram({Line("s:GP0001,n:1", kGga), Line("s:GP0001,n:2", kGga2)}), kBurst);

        // Until every datagram is either taken or counted as lost.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (owner.drained + rx.Statistics().udp_buffer_overflow < sent && std::chrono::steady_clock::now() < end)
            owner.PumpUntil(thread, WM_CAPTURE_IDLE, &rx, std::chrono::milliseconds(500));
        const int lost = rx.Statistics().udp_buffer_overflow;
        std::printf("burst of %d datagrams, %s buffer: %d taken, %d lost and counted\n", sent,
                    buffer == 0 ? "default" : "2 MB", owner.drained, lost);
        EXPECT_EQ(owner.drained + lost, sent);
        thread.StopCapture();
        owner.PumpUntil(thread, WM_CAPTURE_STOPPED, &rx);
    }
}

}  // namespace

namespace {

// A source address of this run's own, so that a run of another program
// injecting on the loopback device at the same time stays out of the filter.
std::array<uint8_t, 4> RunSource() {
    const unsigned pid = static_cast<unsigned>(::getpid());
    return {10, 45, static_cast<uint8_t>(pid >> 8), static_cast<uint8_t>(pid | 1)};
}

std::string RunFilter(const std::array<uint8_t, 4>& src) {
    return "ip and udp and src host " + capture::FormatIpv4(src) + " and dst host 239.192.0.14 and dst port 60014";
}

}  // namespace

// Frames put on the loopback device as an adapter receives them: a burst of
// 5000, far more than the kernel's capture buffer held when the capture kept
// 64 KiB of each frame, arrives whole while the owner does not read; a frame
// longer than the ring's slots, cut by the capture, is counted, not read.
TEST(CaptureThread, InjectedBurstIsKeptWholeAndLongFramesCounted) {
    LoopbackInjector injector;
    if (!injector.Ready()) GTEST_SKIP() << injector.Problem();
    BoundLibrary bound(capture::MakePcapLibrary());
    auto lib = capture::BoundCaptureLibrary();
    ASSERT_TRUE(lib);
    if (FindAdapterByAddress(*lib, "127.0.0.1").empty()) GTEST_SKIP() << "no capture adapter carries 127.0.0.1";

    PumpOwner owner;
    T450Receiver rx;
    rx.AddQueue(60014, "GP0001");
    TPCapReceiveThread thread(&owner, OwnerNetworkWindow);
    // A group of this test's own: the other injecting tests use others.
    FrameOptions to;
    to.src = RunSource();
    to.dst = {239, 192, 0, 14};
    to.dstPort = 60014;
    thread.Start("127.0.0.1", RunFilter(to.src), CaptureLive, "");
    const bool started = owner.PumpUntil(thread, WM_CAPTURE_STARTED, nullptr, std::chrono::seconds(30));
    if (!owner.reports.empty()) GTEST_SKIP() << "live capture not permitted here: " << owner.reports.front();
    ASSERT_TRUE(started);

    constexpr int kBurst = 5000;
    int sent = 0;
    for (int i = 0; i < kBurst; ++i) {
        char txt[64];
        std::snprintf(txt, sizeof txt, "$GPTXT,01,01,02,B%05d", i);
        sent += injector.Send(UdpFrame(Datagram({Line("s:GP0001,n:1", txt)}), to)) ? 1 : 0;
        if (i == kBurst / 2) {
            const std::vector<uint8_t> longFrame =
                UdpFrame(Datagram({Line("s:GP0001,n:1", kTxt + std::string(1400, 'x'))}), to);
            ASSERT_GT(longFrame.size(), kMaxCapturedFrame);
            ASSERT_TRUE(injector.Send(longFrame));
        }
    }
    ASSERT_EQ(sent, kBurst);

    // Until every datagram is taken or counted; generous for a loaded machine.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (owner.drained + rx.Statistics().udp_buffer_overflow < kBurst + 1 && std::chrono::steady_clock::now() < end)
        owner.PumpUntil(thread, WM_CAPTURE_IDLE, &rx, std::chrono::milliseconds(500));
    EXPECT_EQ(owner.drained, kBurst);
    EXPECT_EQ(rx.Statistics().udp_buffer_overflow, 1) << "only the long frame";
    EXPECT_EQ(rx.Statistics().forwarded, kBurst);
    thread.StopCapture();
    owner.PumpUntil(thread, WM_CAPTURE_STOPPED, &rx);
}
