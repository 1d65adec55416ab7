// The start-up machine, input retries and no-data fail-over of the engine,
// driven tick by tick against a capture that only records its requests.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <deque>
#include <utility>

#include "net450/datagram_builder.h"
#include "net450/frame_builder.h"
#include "support/temp_dir.h"
#include "tcp_client.h"
#include "translator/translator_engine.h"

using net450::CapturedDatagram;
using net450::CaptureInput;
using net450::CaptureMode;
using net450::TPCapReceiveThread;
using net450::WM_CAPTURE_IDLE;
using net450::WM_CAPTURE_PACKET;
using net450::WM_CAPTURE_STARTED;

using namespace translator;

namespace {

class RecordingCapture : public CaptureInput {
public:
    struct Start {
        std::string address, filter;
        CaptureMode mode;
        std::string file;
    };
    void Start(const std::string& a, const std::string& f, CaptureMode m, const std::string& file) override {
        starts.push_back({a, f, m, file});
    }
    void StopCapture() override { ++stops; }
    bool ReadPacket(CapturedDatagram* out, uint32_t& dropped) override {
        if (stored.empty()) return false;
        *out = stored.front().first;
        dropped = stored.front().second;
        stored.pop_front();
        return true;
    }
    void DeliverReport() override {}
    uint32_t TakeDropped() override { return std::exchange(droppedAlone, 0); }
    void SetBufferBytes(int bytes) override { bufferBytes = bytes; }
    void SetRecordedPorts(std::vector<uint16_t> ports) override { recordedPorts = std::move(ports); }
    std::vector<struct Start> starts;
    int stops = 0;
    std::deque<std::pair<CapturedDatagram, uint32_t>> stored;  // datagram, loss it carries
    uint32_t droppedAlone = 0;
    int bufferBytes = -1;
    std::vector<uint16_t> recordedPorts{1};
};

struct Engine : ::testing::Test {
    Engine() {
        dir.write("Network.ini",
                  "[Network]\r\nsystem_function_id=EI0001\r\niec_ip=127.0.0.1\r\nbackup_iec_ip=127.0.0.5\r\n"
                  "kestra_ip=127.0.0.2\r\n");
        auto c = std::make_unique<RecordingCapture>();
        capture = c.get();
        engine = std::make_unique<translator_engine>(dir.path(), std::move(c));
    }
    // Ticks until the capture was asked to start n times; the tick count.
    int TicksUntilStarts(size_t n, int limit = 200) {
        int ticks = 0;
        while (capture->starts.size() < n && ticks < limit) {
            engine->Tick1s();
            ++ticks;
        }
        return ticks;
    }
    testsupport::TempDir dir;
    RecordingCapture* capture;
    std::unique_ptr<translator_engine> engine;
};

TEST_F(Engine, FailedOpensAlternateAddressesAndBackOff) {
    if (!engine->captureLibraryLoaded) GTEST_SKIP() << "no capture library";
    // No rule: no output to wait for; the input opens at the second tick.
    EXPECT_EQ(TicksUntilStarts(1), 2);
    EXPECT_EQ(capture->starts[0].address, "127.0.0.1");
    EXPECT_EQ(engine->StatusText(), " Opening input");

    std::vector<std::string> addresses;
    std::vector<int> gaps;
    for (int attempt = 1; attempt <= 11; ++attempt) {
        engine->CaptureReport("Error TTE-RECV-104: No netword device found for IP x", true, true);
        gaps.push_back(TicksUntilStarts(static_cast<size_t>(attempt) + 1, 100));
        addresses.push_back(capture->starts.back().address);
    }
    EXPECT_EQ(addresses[0], "127.0.0.5");
    EXPECT_EQ(addresses[1], "127.0.0.1");
    EXPECT_EQ(addresses[2], "127.0.0.5");
    EXPECT_EQ(gaps[0], 11) << "retried 11 ticks later";
    EXPECT_EQ(gaps[8], 11);
    EXPECT_EQ(gaps[9], 61) << "after ten failed attempts the delay is a minute";
    EXPECT_EQ(engine->inputAttempts, 11);
}

TEST_F(Engine, SilentInputSwitchesToTheBackupAfterSixtyTicks) {
    if (!engine->captureLibraryLoaded) GTEST_SKIP() << "no capture library";
    TicksUntilStarts(1);
    engine->PostCaptureMessage(WM_CAPTURE_STARTED);
    engine->PumpCaptureMessages();
    EXPECT_EQ(engine->StatusText(), " Input connected");
    EXPECT_EQ(engine->inputAttempts, 0);
    engine->Tick1s();
    EXPECT_EQ(engine->StatusText(), " Ready");
    for (int i = 2; i < 60; ++i) engine->Tick1s();
    EXPECT_EQ(capture->starts.size(), 1u);
    engine->Tick1s();
    ASSERT_EQ(capture->starts.size(), 2u);
    EXPECT_EQ(capture->stops, 1);
    EXPECT_EQ(capture->starts[1].address, "127.0.0.5");
    const std::string log = testsupport::TempDir::read(engine->GetLogFileName());
    EXPECT_NE(log.find("TTE-RECV-110: No data, switching input to 127.0.0.5"), std::string::npos);

    // Data keeps the input: "Active" stops the count-down.
    engine->PostCaptureMessage(WM_CAPTURE_STARTED);
    engine->PostCaptureMessage(WM_CAPTURE_PACKET);
    engine->PumpCaptureMessages();
    engine->Tick1s();
    engine->Tick1s();
    EXPECT_EQ(engine->StatusText(), " Active");
    for (int i = 0; i < 100; ++i) engine->Tick1s();
    EXPECT_EQ(capture->starts.size(), 2u);
    // Silence again: "Idle", and the count-down runs.
    engine->PostCaptureMessage(WM_CAPTURE_IDLE);
    engine->PumpCaptureMessages();
    engine->Tick1s();
    EXPECT_EQ(engine->StatusText(), " Idle");
}

// Recording one group's raw input (the data monitor's "Log to file") goes
// beside the live feed: the capture keeps every selected group, only the
// file is of the group chosen, and the live run after it records nothing.
TEST_F(Engine, RecordingOneGroupKeepsEveryGroupGoingToTheOutputs) {
    for (bool& s : engine->settings.input_selected) s = false;
    engine->settings.input_selected[0] = engine->settings.input_selected[1] = true;
    std::string live;
    bool portError = false;
    ASSERT_TRUE(engine->BuildInputFilter(-1, live, portError));
    ASSERT_TRUE(engine->OpenInput(1, dir.file("raw.pcap").string(), 1));
    ASSERT_EQ(capture->starts.size(), 1u);
    EXPECT_EQ(capture->starts[0].mode, net450::CaptureLogToFile);
    EXPECT_EQ(capture->starts[0].filter, live);
    EXPECT_EQ(capture->recordedPorts, (std::vector<uint16_t>{60002}));
    ASSERT_TRUE(engine->OpenInput(0, "", -1));
    EXPECT_EQ(capture->starts[1].filter, live);
    EXPECT_TRUE(capture->recordedPorts.empty());
}

TEST_F(Engine, LogTrimKeepsTheNewestHalf) {
    std::string lines;
    for (int i = 0; i < 10; ++i) lines += "line " + std::to_string(i) + "\r\n";
    dir.write("OrdanTranslator.log", lines);
    engine->settings.max_log_lines = 8;
    EXPECT_TRUE(engine->TrimLogFile());
    const std::string log = testsupport::TempDir::read(engine->GetLogFileName());
    EXPECT_EQ(log.rfind("line 6\r\nline 7\r\nline 8\r\nline 9\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("Log file shortened to 4 lines"), std::string::npos);

    engine->settings.max_log_lines = 0;
    EXPECT_TRUE(engine->TrimLogFile());
    const std::string emptied = testsupport::TempDir::read(engine->GetLogFileName());
    EXPECT_EQ(emptied.find("line 9"), std::string::npos) << emptied;
    EXPECT_EQ(emptied.find("\r\n"), emptied.size() - 2) << "only the shortening line is left: " << emptied;
    EXPECT_NE(emptied.find("Log file shortened to 0 lines"), std::string::npos);
}

// The outputs take clients from the addresses of the network file and from
// loopback only; a refused peer is logged, once a minute at the most.
TEST_F(Engine, OutputsAcceptTheNetworkFilePeersAndLogTheOthers) {
    engine->Tick1s();
    ASSERT_EQ(engine->settings.output_ip, "127.0.0.2");
    engine->settings.output_port[0] = 0;
    ASSERT_TRUE(engine->OpenOutput(0));
    tcp_output& out = engine->Output(0);
    std::vector<uint32_t> expected = {inet_addr("127.0.0.1"), inet_addr("127.0.0.2"), inet_addr("127.0.0.5")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(out.AllowedPeers(), expected);
    EXPECT_TRUE(out.LoopbackAllowed());

    // Loopback trust off, so that a loopback client can stand for a stranger.
    out.SetAllowedPeers(out.AllowedPeers(), false);
    for (int attempt = 0; attempt < 2; ++attempt) {
        trtest::TcpClient stranger(out.BoundPort(), 0, "127.0.0.9", "127.0.0.2");
        ASSERT_TRUE(stranger.ReadUntil([&] { return stranger.closed(); }, [&] { engine->PollOutputs(); }));
    }
    EXPECT_EQ(out.ClientsRefused(), 2u);
    const std::string log = testsupport::TempDir::read(engine->GetLogFileName());
    const std::string line = "TCP output 1 refused 127.0.0.9: not an address of the network configuration";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "logged twice within a minute: " << log;
}

// Losses of the capture reach the overflow counter: those a datagram on a
// group no input takes carries, and those no datagram came with. The
// capture's buffer is the setting's.
TEST_F(Engine, CaptureLossesAreCountedAsOverflow) {
    if (!engine->captureLibraryLoaded) GTEST_SKIP() << "no capture library";
    dir.write("OrdanTranslator.ini",
              "[OrdanTranslator]\r\nsystem_function_id=EI0001\r\ncapture_buffer_mb=64\r\n[TTInput]\r\n60001=1\r\n");
    ASSERT_LT(TicksUntilStarts(1), 200) << engine->StatusText();
    EXPECT_EQ(capture->bufferBytes, 64 << 20);

    CapturedDatagram other;
    other.destinationPort = 60099;
    other.length = 50;
    other.payloadOffset = 42;
    other.payloadLength = 8;
    capture->stored.push_back({other, 5});
    capture->droppedAlone = 7;
    engine->PostCaptureMessage(WM_CAPTURE_PACKET);
    engine->PumpCaptureMessages();
    nmea_counters counts;
    engine->manager.GetCounters(-1, counts);
    EXPECT_EQ(counts.udp_buffer_overflow, 12);
}

// The engine drains the capture's ring in batches where the datagrams lie:
// across several batches each datagram comes once and in its place, whatever
// its length, and the loss of a frame the ring refused is counted.
TEST(EngineDrain, BatchesKeepEveryDatagramInItsPlace) {
    struct RawMonitor : monitor_sink {
        void AddRawData(const char* data, size_t length) override { raw.emplace_back(data, length); }
        void AddText(const std::string&) override {}
        void AddLine(const std::string&) override {}
        void FlushPending() override {}
        std::vector<std::string> raw;
    } monitor;
    monitor.show_input = true;
    testsupport::TempDir dir;
    auto capture = std::make_unique<TPCapReceiveThread>(nullptr, net450::OwnerNetworkWindow);
    TPCapReceiveThread& ring = *capture;
    translator_engine engine(dir.path(), std::move(capture));
    engine.manager.input_ports[0] = 60004;
    engine.SetMonitor(&monitor);
    engine.monitorEnabled = true;

    std::vector<std::string> sent;
    for (int i = 0; i < 700; ++i) {
        if (i == 300) {
            const std::vector<uint8_t> stub(30, 0);  // no IPv4 UDP: refused
            ring.StorePacket(stub.data(), static_cast<uint32_t>(stub.size()));
        }
        // Payloads of every length to a multiple of 8 and past it.
        std::string text = "n" + std::to_string(i) + ";" + std::string(static_cast<size_t>(i % 19), 'x');
        const std::vector<uint8_t> frame = net450test::UdpFrame(net450test::Raw(text));
        ring.StorePacket(frame.data(), static_cast<uint32_t>(frame.size()));
        sent.push_back(text);
    }
    engine.PostCaptureMessage(WM_CAPTURE_PACKET);
    engine.PumpCaptureMessages();
    EXPECT_EQ(monitor.raw, sent);
    EXPECT_EQ(engine.DatagramsProcessed(), 700u);
    nmea_counters counts;
    engine.manager.GetCounters(-1, counts);
    EXPECT_EQ(counts.udp_buffer_overflow, 1);
    engine.SetMonitor(nullptr);
}

}  // namespace
