// Datagrams captured by the capture layer (replayed from a capture file, or
// live on the loopback device) go through the whole translator and come out
// of a TCP output to a real client on 127.0.0.1.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "net450/frame_builder.h"
#include "net450/loopback_injector.h"
#include "platform/capture/capture_library.h"
#include "support/temp_dir.h"
#include "tcp_client.h"
#include "translator/translator_engine.h"
#include "translator_lines.h"

using net450::CaptureLive;
using net450::FindAdapterByAddress;

using namespace translator;

using namespace trtest;
using net450test::FrameOptions;
using net450test::kGga;
using net450test::kHdt;
using net450test::UdpFrame;

namespace {

// Replays a capture file as if it were an adapter, or reads a live one, and
// nothing comes until the test releases it (as a capture thread that gets
// no processor reads nothing); after a file's last packet the adapter stays
// silent instead of closing, as a live one does.
class GatedSource : public capture::CaptureSource {
public:
    GatedSource(std::unique_ptr<capture::CaptureSource> file, std::atomic<bool>& released)
        : file_(std::move(file)), released_(released) {}
    int DataLink() const override { return file_->DataLink(); }
    int CompileFilter(const std::string& e) override { return file_->CompileFilter(e); }
    int InstallFilter() override { return file_->InstallFilter(); }
    int Next(capture::Packet& p) override {
        if (!released_ || done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return capture::kNextTimeout;
        }
        const int r = file_->Next(p);
        if (r == capture::kNextEndOfFile) done_ = true;
        return r == capture::kNextEndOfFile ? capture::kNextTimeout : r;
    }
    std::string LastError() const override { return file_->LastError(); }
    std::unique_ptr<capture::CaptureDump> OpenDump(const std::string& f) override { return file_->OpenDump(f); }
    bool KernelDrops(capture::KernelDropCounts& d) override { return file_->KernelDrops(d); }

private:
    std::unique_ptr<capture::CaptureSource> file_;
    std::atomic<bool>& released_;
    bool done_ = false;
};

class ReplayLibrary : public capture::CaptureLibrary {
public:
    explicit ReplayLibrary(std::string path) : path_(std::move(path)) {}
    bool ListAdapters(std::vector<capture::Adapter>& out, std::string&) override {
        out = {{"replay0", "capture file", {{127, 0, 0, 1}}}};
        return true;
    }
    std::unique_ptr<capture::CaptureSource> Open(const std::string&, int snap, bool promisc, int timeout,
                                                 int bufferBytes, std::string& error) override {
        auto file = pcap_->Open(capture::kFileSourcePrefix + path_, snap, promisc, timeout, bufferBytes, error);
        if (!file) return nullptr;
        return std::make_unique<GatedSource>(std::move(file), released);
    }
    std::atomic<bool> released{false};

private:
    std::string path_;
    std::shared_ptr<capture::CaptureLibrary> pcap_ = capture::MakePcapLibrary();
};

struct BoundLibrary {
    explicit BoundLibrary(std::shared_ptr<capture::CaptureLibrary> lib) { capture::BindCaptureLibrary(std::move(lib)); }
    ~BoundLibrary() { capture::UnbindCaptureLibrary(); }
};

class RecordingMonitor : public monitor_sink {
public:
    void AddRawData(const char*, size_t) override { ++raw; }
    void AddText(const std::string& text) override { texts.push_back(text); }
    void AddLine(const std::string& text) override { lines.push_back(text); }
    void FlushPending() override {}
    int raw = 0;
    std::vector<std::string> texts;
    std::vector<std::string> lines;
};

// Below the kernel's ephemeral range (32768 on), so that no client socket of a
// test running beside this one can hold an output port.
int PortBase() { return 20000 + (getpid() % 750) * 16; }

void WriteSettings(const testsupport::TempDir& dir, int firstPort) {
    dir.write("OrdanTranslator.ini",
              "[OrdanTranslator]\r\nfirst_output_port=" + std::to_string(firstPort) +
                  "\r\n[TTInput]\r\n60004=1\r\n[TTOutput]\r\noutput_1_hi_speed=1\r\n[Rules]\r\nrule_count=2\r\n"
                  "rule_0=" +
                  Sentence("$PODNNRL,NAVD,,,,GGA,1") + "\r\nrule_1=" + Sentence("$PODNNRL,,,,,TXT,1") + "\r\n");
    dir.write("Network.ini",
              "[Network]\r\nsystem_function_id=EI0001\r\niec_ip=127.0.0.1\r\nbackup_iec_ip=\r\n"
              "kestra_ip=127.0.0.1\r\n");
}

// Ticks the start-up until the output listens and the input is about to open.
void StartOutputs(translator_engine& e) {
    for (int i = 0; i < 3 && !e.OutputListening(0); ++i) e.Tick1s();
}

bool RunUntil(translator_engine& e, const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        e.PumpCaptureMessages();
        e.Tick100ms();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Text sentences are never replaced by a newer one while waiting, so every
// one of them must arrive.
std::string TxtAt(int i) {
    char b[64];
    std::snprintf(b, sizeof b, "$GPTXT,01,01,02,MSG %03d", i);
    return b;
}

std::string GgaAt(int i) {
    char b[96];
    std::snprintf(b, sizeof b, "$GPGGA,12%02d%02d,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", (i / 60) % 60,
                  i % 60);
    return b;
}

TEST(EndToEnd, ReplayedCaptureComesOutOfTheTcpOutput) {
    testsupport::TempDir dir;
    const int port = PortBase();
    WriteSettings(dir, port);

    // The capture file: text sentences and groups to forward, lines the
    // rules ignore, and faults of every layer.
    const std::string pcapPath = dir.file("input.pcap").string();
    capture::CaptureFileWriter writer;
    ASSERT_TRUE(writer.Open(pcapPath));
    timeval ts{1700000000, 0};
    std::string expected;
    int written = 0;
    auto write = [&](const std::vector<uint8_t>& frame) {
        ASSERT_TRUE(writer.Write(frame.data(), static_cast<uint32_t>(frame.size()), ts));
        ++ts.tv_usec;
        ++written;
    };
    const std::string txt1 = "$GPTXT,01,01,02,PART ONE", txt2 = "$GPTXT,01,01,02,PART TWO";
    for (int i = 0; i < 120; ++i) {
        const std::string gga = GgaAt(i);
        switch (i % 6) {
            case 0: {  // two lines, one forwarded, one ignored by the rules
                const std::string txt = TxtAt(i);
                write(UdpFrame(
                    Datagram({Line("g:1-1-" + std::to_string(i % 99 + 1) + ",s:GP0001,n:" + std::to_string(i + 1), txt),
                              Line("s:HE0001,n:" + std::to_string(i + 1), kHdt)})));
                expected += Sentence(txt) + "\r\n";
                break;
            }
            case 1: {  // broken UDP checksum
                std::vector<uint8_t> f = UdpFrame(Datagram({Line("s:GP0001,n:1", gga)}));
                f[f.size() - 5] ^= 0x20;
                write(f);
                break;
            }
            case 2:  // not a 450 datagram
                write(UdpFrame(net450test::Raw("RaUdP" + std::string(1, '\0') + Sentence(gga))));
                break;
            case 3:  // a sentence without its TAG block
                write(UdpFrame(Datagram({Sentence(gga)})));
                break;
            case 4:  // a two-part group, second part first
                write(UdpFrame(Datagram({Line("g:2-2-" + std::to_string(i % 90 + 1) + ",s:GP0001,n:1", txt2),
                                         Line("g:1-2-" + std::to_string(i % 90 + 1) + ",s:GP0001,n:2", txt1)})));
                expected += Sentence(txt1) + "\r\n" + Sentence(txt2) + "\r\n";
                break;
            case 5: {  // another group (port) that the input does not take
                FrameOptions other;
                other.dst = {239, 192, 0, 2};
                other.dstPort = 60002;
                write(UdpFrame(Datagram({Line("s:GP0001,n:1", gga)}), other));
                break;
            }
        }
    }
    writer.Close();

    auto library = std::make_shared<ReplayLibrary>(pcapPath);
    BoundLibrary bound(library);
    translator_engine engine(dir.path());
    RecordingMonitor monitor;
    monitor.show_output = monitor.show_rejected = true;
    engine.SetMonitor(&monitor);
    engine.monitorEnabled = true;
    engine.manager.StartRejectCapture();

    StartOutputs(engine);
    ASSERT_TRUE(engine.OutputListening(0)) << engine.StatusText();
    EXPECT_FALSE(engine.OutputListening(1)) << "no rule sends to output 2";

    TcpClient client(port);
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(RunUntil(
        engine, [&] { return engine.Output(0).ClientCount() == 1; }, std::chrono::seconds(5)));

    // The input opens at the next ticks; "Ready" follows once it is connected.
    for (int i = 0; i < 4 && !engine.ready; ++i) {
        engine.Tick1s();
        RunUntil(
            engine, [&] { return engine.inputOpen; }, std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(engine.ready) << engine.StatusText();
    EXPECT_EQ(engine.StatusText(), " Ready");

    library->released = true;
    const std::string want = std::string(tcp_output::kBanner) + expected;
    ASSERT_TRUE(client.ReadUntil([&] { return client.data.size() >= want.size(); },
                                 [&] {
                                     engine.PumpCaptureMessages();
                                     engine.Tick100ms();
                                 }));
    EXPECT_EQ(client.data, want) << "banner, then the sentences without TAG blocks, CR LF";

    nmea_counters c;
    engine.manager.GetCounters(0, c);
    EXPECT_EQ(c.forwarded, 40);
    EXPECT_EQ(c.udp_checksum_error, 20);
    EXPECT_EQ(c.udp_header_error, 20);
    EXPECT_EQ(c.tag_framing_error, 20);
    EXPECT_EQ(c.ignored, 20);
    EXPECT_EQ(engine.DatagramsProcessed(), 100u) << "datagrams of other ports are dropped";

    for (const std::string& block : monitor.texts) {
        if (block.find(':') != std::string::npos) continue;  // a reject heading
        EXPECT_LE(block.size(), 4800u);
        EXPECT_EQ(block.substr(block.size() - 2), "\r\n") << "blocks hold whole sentences";
    }
    engine.Tick100ms();
    EXPECT_NE(std::find(monitor.texts.begin(), monitor.texts.end(), "NAVD (60004), UDP checksum error:"),
              monitor.texts.end());
    EXPECT_NE(std::find(monitor.texts.begin(), monitor.texts.end(), "NAVD (60004), Tag framing error:"),
              monitor.texts.end());
    EXPECT_NE(std::find(monitor.lines.begin(), monitor.lines.end(), Sentence(GgaAt(3))), monitor.lines.end());

    // The data made the status "Active".
    engine.Tick1s();
    EXPECT_EQ(engine.StatusText(), " Active");
    const std::string log = testsupport::TempDir::read(engine.GetLogFileName());
    EXPECT_NE(log.find("Ordan Translator starting..."), std::string::npos);
}

TEST(EndToEnd, StartsWithoutSettingsAndAsksForTheNetwork) {
    testsupport::TempDir dir;
    translator_engine engine(dir.path());
    engine.Tick1s();
    if (!engine.captureLibraryLoaded) {
        EXPECT_EQ(engine.StatusText(), " WinPCap is required, please install.");
    } else {
        EXPECT_EQ(engine.StatusText(), " Please configure network settings");
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("OrdanTranslator.ini"))) << "defaults written when missing";
    const std::string log = testsupport::TempDir::read(engine.GetLogFileName());
    EXPECT_NE(log.find("Error TTE-613"), std::string::npos);
}

TEST(EndToEnd, InputFilterOfTheSelectedGroups) {
    testsupport::TempDir dir;
    translator_engine engine(dir.path());
    for (bool& s : engine.settings.input_selected) s = false;
    engine.settings.input_selected[0] = engine.settings.input_selected[1] = true;
    std::string filter;
    bool portError = false;
    ASSERT_TRUE(engine.BuildInputFilter(-1, filter, portError));
    EXPECT_EQ(filter,
              "ip and udp and ( ( dst port 60001 and dst host 239.192.0.1 ) or ( dst port 60002 and dst host "
              "239.192.0.2 ) )");
    ASSERT_TRUE(engine.BuildInputFilter(1, filter, portError));
    EXPECT_EQ(filter, "ip and udp and ( ( dst port 60002 and dst host 239.192.0.2 ) )");
    EXPECT_FALSE(engine.BuildInputFilter(5, filter, portError));
    EXPECT_EQ(engine.StatusText(), " Error TTE-105: No input ports are selected");
    engine.settings.input_port[1] = 60017;
    EXPECT_FALSE(engine.OpenInput(0, "", -1));
    EXPECT_EQ(engine.inputAttempts, 31) << "an illegal port waits a day";
    EXPECT_EQ(engine.inputRetryCountdown, 86400);
}

// Sends one UDP datagram to 127.0.0.1 through a raw socket, so that its UDP
// checksum is the one computed here and not left to the loopback device.
bool SendRawUdp(int fd, uint16_t port, const std::vector<uint8_t>& payload) {
    FrameOptions o;
    o.src = {127, 0, 0, 1};
    o.dst = {127, 0, 0, 1};
    o.dstPort = port;
    const std::vector<uint8_t> frame = UdpFrame(payload, o);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const size_t udp = 14 + 20;
    return sendto(fd, frame.data() + udp, frame.size() - udp, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(frame.size() - udp);
}

TEST(EndToEnd, LiveCaptureOnLoopback) {
    // Multicast group addresses lie outside 127.0.0.0/8, so the live test
    // sends to 127.0.0.1 and captures with a loopback filter instead.
    const int raw = socket(AF_INET, SOCK_RAW, IPPROTO_UDP);
    if (raw < 0) GTEST_SKIP() << "no raw socket rights here: live capture is not tested";
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{raw};

    testsupport::TempDir dir;
    const int port = PortBase() + 8;
    WriteSettings(dir, port);
    BoundLibrary bound(capture::MakePcapLibrary());
    auto lib = capture::BoundCaptureLibrary();
    if (!lib || FindAdapterByAddress(*lib, "127.0.0.1").empty()) GTEST_SKIP() << "no capture adapter carries 127.0.0.1";

    translator_engine engine(dir.path());
    StartOutputs(engine);
    ASSERT_TRUE(engine.OutputListening(0)) << engine.StatusText();
    TcpClient client(port);
    ASSERT_TRUE(RunUntil(
        engine, [&] { return engine.Output(0).ClientCount() == 1; }, std::chrono::seconds(5)));
    engine.Capture()->Start("127.0.0.1", "ip and udp and dst host 127.0.0.1 and dst port 60004", CaptureLive, "");
    RunUntil(
        engine, [&] { return engine.inputOpen || engine.inputAttempts > 0; }, std::chrono::seconds(5));
    if (!engine.inputOpen) GTEST_SKIP() << "live capture not permitted here: " << engine.StatusText();
    engine.Tick1s();
    ASSERT_TRUE(engine.ready) << engine.StatusText();

    std::string expected;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(SendRawUdp(raw, 60004, Datagram({Line("s:GP0001,n:" + std::to_string(i + 1), GgaAt(i))})));
        expected += Sentence(GgaAt(i)) + "\r\n";
        // The client reads in between, so no value replaces another. A loaded
        // machine can hold a captured frame back for seconds: wait long, and
        // stop at the first sentence that does not come.
        ASSERT_TRUE(client.ReadUntil([&] { return client.data.size() >= 17 + expected.size(); },
                                     [&] {
                                         // As the window does: the notices, then the flush
                                         // a held sentence waits for.
                                         engine.PumpCaptureMessages();
                                         engine.FlushDueOutputs();
                                     },
                                     std::chrono::seconds(15)))
            << "sentence " << i << " did not arrive; " << engine.StatusText();
    }
    EXPECT_EQ(client.data, std::string(tcp_output::kBanner) + expected);
}

}  // namespace

namespace {

// The run's own mark in each sentence, so that lines another program injects
// into the same group at the same time are told apart.
std::string RunMark() { return "R" + std::to_string(getpid()) + "S"; }

// The sequence numbers of this run's lines in what a client received.
std::vector<int> RunSequence(const std::string& data, const std::string& mark) {
    std::vector<int> seq;
    for (size_t at = data.find(mark); at != std::string::npos; at = data.find(mark, at + 1))
        seq.push_back(std::atoi(data.c_str() + at + mark.size()));
    return seq;
}

}  // namespace

// Frames put on the loopback device as an adapter receives them, through the
// kernel's capture buffer, the capture, the checks, the rules and the TCP
// output to eight clients: 5000 datagrams in bursts, every one of them at
// every client, in order.
TEST(EndToEnd, InjectedBurstsReachEveryClientWhole) {
    net450test::LoopbackInjector injector;
    if (!injector.Ready()) GTEST_SKIP() << injector.Problem();
    testsupport::TempDir dir;
    const int port = PortBase() + 12;
    dir.write("OrdanTranslator.ini", "[OrdanTranslator]\r\nfirst_output_port=" + std::to_string(port) +
                                         "\r\n[TTInput]\r\n60016=1\r\n[TTOutput]\r\noutput_1_hi_speed=1\r\n"
                                         "[Rules]\r\nrule_count=1\r\nrule_0=" +
                                         Sentence("$PODNNRL,,,,,TXT,1") + "\r\n");
    dir.write("Network.ini",
              "[Network]\r\nsystem_function_id=EI0001\r\niec_ip=127.0.0.1\r\nbackup_iec_ip=\r\nkestra_ip=127.0.0.1\r\n");
    BoundLibrary bound(capture::MakePcapLibrary());
    auto lib = capture::BoundCaptureLibrary();
    if (!lib || FindAdapterByAddress(*lib, "127.0.0.1").empty()) GTEST_SKIP() << "no capture adapter carries 127.0.0.1";

    translator_engine engine(dir.path());
    StartOutputs(engine);
    ASSERT_TRUE(engine.OutputListening(0)) << engine.StatusText();
    // One at a time: the output's listen queue is short.
    std::vector<std::unique_ptr<TcpClient>> clients;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<TcpClient>(port));
        ASSERT_TRUE(RunUntil(
            engine, [&] { return engine.Output(0).ClientCount() == clients.size(); }, std::chrono::seconds(30)));
    }
    ASSERT_TRUE(engine.OpenInput(0, "", -1));
    RunUntil(
        engine, [&] { return engine.inputOpen || engine.inputAttempts > 0; }, std::chrono::seconds(30));
    if (!engine.inputOpen) GTEST_SKIP() << "live capture not permitted here: " << engine.StatusText();
    engine.Tick1s();
    ASSERT_TRUE(engine.ready) << engine.StatusText();

    // The window's work between bursts: notices, flushes, the clients read.
    const auto pump = [&] {
        engine.PumpCaptureMessages();
        engine.FlushDueOutputs();
        engine.Tick100ms();
        for (auto& c : clients) c->ReadSome(0);
    };
    FrameOptions to;
    to.src = {10, 45, 0, 1};
    to.dst = {239, 192, 0, 16};
    to.dstPort = 60016;
    const std::string mark = RunMark();
    constexpr int kDatagrams = 5000, kBurst = 100;
    for (int i = 0; i < kDatagrams; ++i) {
        char body[80];
        std::snprintf(body, sizeof body, "$GPTXT,01,01,02,%s%05d", mark.c_str(), i);
        // A text sentence is one of a group: its TAG block says so.
        const std::string tag = "g:1-1-" + std::to_string(i % 99 + 1) + ",s:GP0001,n:" + std::to_string(i % 999 + 1);
        ASSERT_TRUE(injector.Send(UdpFrame(Datagram({Line(tag, body)}), to)));
        if (i % kBurst == kBurst - 1) {
            const auto pause = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
            while (std::chrono::steady_clock::now() < pause) pump();
        }
    }
    // Generous for a loaded machine; ends as soon as all are in.
    const auto allIn = [&] {
        for (auto& c : clients)
            if (RunSequence(c->data, mark).size() < static_cast<size_t>(kDatagrams)) return false;
        return true;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!allIn() && std::chrono::steady_clock::now() < end) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    nmea_counters c;
    engine.manager.GetCounters(-1, c);
    EXPECT_EQ(c.udp_buffer_overflow, 0) << "lost before the engine";
    EXPECT_GE(c.forwarded, kDatagrams) << "datagrams " << engine.DatagramsProcessed() << ", ignored " << c.ignored
                                       << ", checksum errors " << c.udp_checksum_error << ", tag content errors "
                                       << c.tag_content_error << "; " << engine.StatusText();
    EXPECT_EQ(c.out_buffer_overflow, 0);
    EXPECT_EQ(engine.Output(0).SlowClientsDropped(), 0u);
    for (size_t k = 0; k < clients.size(); ++k) {
        const std::vector<int> seq = RunSequence(clients[k]->data, mark);
        int expected = 0;
        for (const int s : seq) {
            if (s != expected) break;
            ++expected;
        }
        EXPECT_EQ(expected, kDatagrams) << "client " << k << " received " << seq.size() << "; the first missing or out of order is "
                                        << expected;
    }
}

namespace {

// The live capture library with a reader the test holds back.
class HeldLibrary : public capture::CaptureLibrary {
public:
    bool ListAdapters(std::vector<capture::Adapter>& out, std::string& error) override {
        return pcap_->ListAdapters(out, error);
    }
    std::unique_ptr<capture::CaptureSource> Open(const std::string& source, int snap, bool promisc, int timeout,
                                                 int bufferBytes, std::string& error) override {
        opened.bufferBytes = bufferBytes;
        auto live = pcap_->Open(source, snap, promisc, timeout, bufferBytes, error);
        if (!live) return nullptr;
        return std::make_unique<GatedSource>(std::move(live), released);
    }
    std::atomic<bool> released{false};
    struct {
        std::atomic<int> bufferBytes{-1};
    } opened;

private:
    std::shared_ptr<capture::CaptureLibrary> pcap_ = capture::MakePcapLibrary();
};

}  // namespace

// A quarter of a second at 100 000 datagrams a second, 25 000 frames, while
// neither the capture thread nor the main thread reads: the translator's
// own capture (its default buffer) keeps every one of them.
TEST(EndToEnd, AQuarterSecondStallAtFullRateLosesNothing) {
    net450test::LoopbackInjector injector;
    if (!injector.Ready()) GTEST_SKIP() << injector.Problem();
    auto library = std::make_shared<HeldLibrary>();
    BoundLibrary bound(library);
    auto lib = capture::BoundCaptureLibrary();
    if (!lib || FindAdapterByAddress(*lib, "127.0.0.1").empty()) GTEST_SKIP() << "no capture adapter carries 127.0.0.1";

    testsupport::TempDir dir;
    translator_engine engine(dir.path());
    engine.manager.input_ports[0] = 60012;
    // A source of this run's own: another run injecting at the same time stays out.
    const unsigned pid = static_cast<unsigned>(::getpid());
    FrameOptions to;
    to.src = {10, 46, static_cast<uint8_t>(pid >> 8), static_cast<uint8_t>(pid | 1)};
    to.dst = {239, 192, 0, 12};
    to.dstPort = 60012;
    engine.Capture()->Start(
        "127.0.0.1",
        "ip and udp and src host " + capture::FormatIpv4(to.src) + " and dst host 239.192.0.12 and dst port 60012",
        CaptureLive, "");
    RunUntil(
        engine, [&] { return engine.inputOpen || engine.inputAttempts > 0; }, std::chrono::seconds(30));
    if (!engine.inputOpen) GTEST_SKIP() << "live capture not permitted here: " << engine.StatusText();

    constexpr int kStall = 25000;
    std::vector<std::vector<uint8_t>> frames;
    frames.reserve(kStall);
    for (int i = 0; i < kStall; ++i)
        frames.push_back(UdpFrame(Datagram({Line("s:GP0001,n:" + std::to_string(i % 999 + 1), GgaAt(i))}), to));
    for (const auto& f : frames) ASSERT_TRUE(injector.Send(f));
    library->released = true;
    // The main thread stalls as well while the capture catches up.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    nmea_counters c;
    for (;;) {
        engine.PumpCaptureMessages();
        engine.manager.GetCounters(-1, c);
        if (engine.DatagramsProcessed() + static_cast<uint64_t>(c.udp_buffer_overflow) >= kStall ||
            std::chrono::steady_clock::now() > end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const net450::CaptureInput::Losses lost = engine.Capture()->LossTotals();
    EXPECT_EQ(lost.kernel, 0u) << "the kernel's buffer of " << library->opened.bufferBytes << " bytes";
    EXPECT_EQ(lost.ring, 0u);
    EXPECT_EQ(c.udp_buffer_overflow, 0);
    EXPECT_EQ(engine.DatagramsProcessed(), static_cast<uint64_t>(kStall));
    engine.Capture()->StopCapture();
    RunUntil(
        engine, [&] { return !engine.inputOpen; }, std::chrono::seconds(5));
}
