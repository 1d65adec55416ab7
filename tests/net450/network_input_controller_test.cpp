#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "datagram_builder.h"
#include "frame_builder.h"
#include "net450/network_input_controller.h"
#include "net450/receiver_log.h"
#include "support/temp_dir.h"

using namespace net450;

using nmea::nmea_error_counts;

using namespace net450test;

namespace {

struct StartCall {
    std::string address, filter;
    CaptureMode mode;
    std::string fileName;
};

class FakeCapture : public CaptureInput {
public:
    void Start(const std::string& a, const std::string& f, CaptureMode m, const std::string& n) override {
        starts.push_back({a, f, m, n});
    }
    void StopCapture() override { ++stops; }
    bool ReadPacket(CapturedDatagram* out, uint32_t& dropped) override {
        if (ring.empty()) return false;
        *out = ring.front();
        ring.pop_front();
        dropped = 0;
        return true;
    }
    void DeliverReport() override {}

    std::vector<StartCall> starts;
    int stops = 0;
    std::deque<CapturedDatagram> ring;
};

class FakeView : public NetworkInputView {
public:
    bool IsShown() const override { return shown; }
    Net450Page ActivePage() const override { return page; }
    void ShowStatus(const std::string& caption) override { statuses.push_back(caption); }
    void ShowCounters(const nmea_error_counts& c, const std::string& ignored, const std::string& processed) override {
        counts = c;
        ignoredRate = ignored;
        processedRate = processed;
    }
    void ShowLogLines(const std::vector<std::string>& lines, bool) override { logLines = lines; }
    void AddLogMemoLine(const std::string& line) override { logLines.push_back(line); }
    void ReleaseLogButton() override { ++releases; }
    void RefreshScanPage() override { ++scanRefreshes; }

    bool shown = false;
    Net450Page page = Net450Page::Status;
    std::vector<std::string> statuses;
    nmea_error_counts counts;
    std::string ignoredRate = "-", processedRate = "-";
    std::vector<std::string> logLines;
    int releases = 0, scanRefreshes = 0;
};

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() {
        env.settings = {"EI0001", "192.168.1.10", ""};
        env.sensorSlots[0].port = 60004;
        std::snprintf(env.sensorSlots[0].sfi, sizeof env.sensorSlots[0].sfi, "GP0001");
        auto fake = std::make_unique<FakeCapture>();
        capture = fake.get();
        controller =
            std::make_unique<NetworkInputController>(env, dir.file("T450Receiver.log").string(), std::move(fake), true);
        controller->SetView(&view);
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) controller->Timer1SecTimer();
    }
    std::string LastStatus() const { return view.statuses.empty() ? "" : view.statuses.back(); }
    bool SawStatus(const std::string& s) const {
        return std::find(view.statuses.begin(), view.statuses.end(), " " + s) != view.statuses.end();
    }
    std::vector<std::string> LogFile() const {
        std::vector<std::string> lines;
        ReadLogLines(controller->LogFilePath(), lines);
        return lines;
    }
    // Ticks until the next opening; returns the ticks it took.
    int TicksToNextStart() {
        const size_t before = capture->starts.size();
        for (int t = 1; t < 5000; ++t) {
            controller->Timer1SecTimer();
            if (capture->starts.size() > before) return t;
        }
        return -1;
    }

    testsupport::TempDir dir;
    StaticNet450Environment env;
    FakeCapture* capture = nullptr;
    FakeView view;
    std::unique_ptr<NetworkInputController> controller;
};

TEST_F(ControllerTest, StartUpLoadsConfigThenOpensAndBecomesReady) {
    env.startupComplete = false;
    Ticks(3);
    EXPECT_TRUE(view.statuses.empty());
    env.startupComplete = true;

    Ticks(1);
    EXPECT_EQ(view.statuses, (std::vector<std::string>{" IEC 61162-450 handler starting...",
                                                       " Loading IEC 61162-450 config...", " Config loaded"}));
    EXPECT_EQ(controller->QueueCount(), 1);
    EXPECT_EQ(env.sensorSlots[0].queue_index, 0);
    EXPECT_STREQ(controller->Receiver().own_sfi, "EI0001");
    EXPECT_TRUE(capture->starts.empty());

    Ticks(1);  // the first opening follows the tick that loaded the configuration
    ASSERT_EQ(capture->starts.size(), 1u);
    EXPECT_EQ(capture->starts[0].address, "192.168.1.10");
    EXPECT_EQ(capture->starts[0].filter, "ip and udp and ( ( dst port 60004 and dst host 239.192.0.4 ) )");
    EXPECT_EQ(LastStatus(), " Opening input");
    EXPECT_FALSE(controller->InputReady());

    controller->Dispatch(WM_CAPTURE_STARTED);
    EXPECT_EQ(LastStatus(), " Input connected");
    Ticks(1);
    EXPECT_EQ(LastStatus(), " Ready");
    EXPECT_TRUE(controller->InputReady());

    // Data, then a silence of a whole tick.
    controller->Dispatch(WM_CAPTURE_PACKET);
    Ticks(1);
    EXPECT_EQ(LastStatus(), " Active");
    controller->Dispatch(WM_CAPTURE_IDLE);
    Ticks(1);
    EXPECT_EQ(LastStatus(), " Idle");

    controller->Dispatch(WM_CAPTURE_STOPPED);
    EXPECT_EQ(LastStatus(), " Input disconnected");
    EXPECT_FALSE(controller->InputReady());
    Ticks(1);
    EXPECT_EQ(capture->starts.size(), 1u);
    Ticks(1);  // reopened after two ticks
    EXPECT_EQ(capture->starts.size(), 2u);
}

TEST_F(ControllerTest, UnconfiguredNetworkOpensNothing) {
    env.settings.iecIp.clear();
    Ticks(5);
    EXPECT_EQ(LastStatus(), " Please configure network settings");
    EXPECT_EQ(std::count(view.statuses.begin(), view.statuses.end(), " Config loaded"), 1);
    EXPECT_TRUE(capture->starts.empty());
}

TEST_F(ControllerTest, FailedOpeningsAreRetriedWithGrowingDelays) {
    Ticks(2);
    ASSERT_EQ(capture->starts.size(), 1u);
    // The capture thread reports that the adapter is missing.
    controller->CaptureReport("Error TTE-RECV-104: No netword device found for IP 192.168.1.10", true, true);
    EXPECT_EQ(controller->InputFailures(), 1);
    for (int failure = 1; failure < 10; ++failure) {
        EXPECT_EQ(TicksToNextStart(), 11) << failure;
        controller->CaptureReport("Error TTE-RECV-104: No netword device found for IP 192.168.1.10", true, true);
    }
    EXPECT_EQ(TicksToNextStart(), 61);
    for (const StartCall& s : capture->starts) EXPECT_EQ(s.address, "192.168.1.10");
    const std::vector<std::string> log = LogFile();
    ASSERT_EQ(log.size(), 10u);
    EXPECT_TRUE(std::regex_match(log[0], std::regex(R"(\d\d\.\d\d\.\d\d \d\d:\d\d Error TTE-RECV-104: .*)"))) << log[0];

    // A successful start resets the count.
    controller->Dispatch(WM_CAPTURE_STARTED);
    EXPECT_EQ(controller->InputFailures(), 0);
}

TEST_F(ControllerTest, SilentPrimarySwitchesToBackupAndBack) {
    env.settings.backupIecIp = "10.0.0.20";
    Ticks(2);
    controller->Dispatch(WM_CAPTURE_STARTED);
    EXPECT_EQ(controller->NoDataSeconds(), 60);
    Ticks(59);
    EXPECT_EQ(capture->starts.size(), 1u);
    Ticks(1);
    EXPECT_EQ(LastStatus(), " TTE-RECV-110: No data, switching input to 10.0.0.20");
    ASSERT_EQ(capture->starts.size(), 2u);
    EXPECT_EQ(capture->starts[1].address, "10.0.0.20");
    EXPECT_EQ(capture->stops, 1);
    EXPECT_EQ(LogFile().size(), 1u);

    controller->Dispatch(WM_CAPTURE_STOPPED);
    controller->Dispatch(WM_CAPTURE_STARTED);
    Ticks(60);
    EXPECT_EQ(capture->starts.back().address, "192.168.1.10");
}

TEST_F(ControllerTest, LoggingRunEndsAfterSixtyTicks) {
    Ticks(2);
    controller->Dispatch(WM_CAPTURE_STARTED);
    ASSERT_TRUE(controller->OpenInput(CaptureLogToFile, "/tmp/x.pcap"));
    EXPECT_NE(capture->starts.back().filter.find("dst port 60016"), std::string::npos);  // all groups
    controller->Dispatch(WM_CAPTURE_LOGGING);
    EXPECT_EQ(LastStatus(), " Logging input to file");
    Ticks(1);
    EXPECT_EQ(LastStatus(), " Logging input to file (59 seconds left)");
    Ticks(58);
    EXPECT_EQ(view.releases, 0);
    Ticks(1);
    EXPECT_EQ(view.releases, 1);
    EXPECT_EQ(capture->starts.back().mode, CaptureLive);
    EXPECT_EQ(capture->starts.back().fileName, "");
}

TEST_F(ControllerTest, OpeningRefusalsAreReported) {
    env.sensorSlots[0].port = 0;  // no sensor takes network input: nothing to capture
    Ticks(2);
    EXPECT_EQ(LastStatus(), " Configure a sensor for SF input fully to start reception");
    EXPECT_EQ(controller->InputFailures(), 1);
    EXPECT_TRUE(capture->starts.empty());

    StaticNet450Environment env2;
    env2.settings.iecIp = "1.2.3.4";
    NetworkInputController noThread(env2, dir.file("other.log").string(), nullptr, false);
    EXPECT_FALSE(noThread.OpenInput(CaptureLive, ""));
    EXPECT_EQ(noThread.StatusCaption(), " Error TTE-102: Receive thread not running");
}

TEST_F(ControllerTest, QueueSetUpFailureKeepsThePublishedCount) {
    Ticks(1);
    ASSERT_EQ(controller->QueueCount(), 1);
    env.sensorSlots[1].port = 5000;
    std::snprintf(env.sensorSlots[1].sfi, sizeof env.sensorSlots[1].sfi, "GP0002");
    controller->Reconfigure();
    Ticks(1);
    EXPECT_EQ(controller->QueueCount(), 1);
    ASSERT_FALSE(LogFile().empty());
    EXPECT_NE(LogFile().back().find("Failed to add receiver queues from config."), std::string::npos);
}

TEST_F(ControllerTest, DrainFeedsTheReceiverAndRatesAverage) {
    Ticks(2);
    controller->Dispatch(WM_CAPTURE_STARTED);
    view.shown = true;
    view.page = Net450Page::Status;
    controller->TabSheetStatusShow();
    EXPECT_EQ(view.processedRate, "");

    TPCapReceiveThread ring(nullptr, OwnerNetworkWindow);
    const std::vector<uint8_t> frame = UdpFrame(Datagram({Line("s:GP0001,n:1", kGga)}));
    auto deliver = [&](int n) {
        for (int i = 0; i < n; ++i) ring.StorePacket(frame.data(), static_cast<uint32_t>(frame.size()));
        CapturedDatagram d;
        uint32_t dropped;
        while (ring.ReadPacket(&d, dropped)) capture->ring.push_back(d);
        controller->Dispatch(WM_CAPTURE_PACKET);
    };
    deliver(4);
    EXPECT_TRUE(controller->Receiver().QueueHasData(0));
    Ticks(1);  // primes the totals
    EXPECT_EQ(view.processedRate, "");
    deliver(6);
    Ticks(1);
    EXPECT_EQ(view.processedRate, "6");
    deliver(2);
    Ticks(1);
    EXPECT_EQ(view.processedRate, "4");
    EXPECT_EQ(view.counts.forwarded, 12);

    controller->ButtonResetClick();
    EXPECT_EQ(view.processedRate, "");
    EXPECT_EQ(view.counts.forwarded, 0);
}

TEST_F(ControllerTest, LogFileIsShortenedToItsLast512Lines) {
    const std::string path = controller->LogFilePath();
    EXPECT_TRUE(controller->ShortenLogFile());  // missing file
    std::vector<std::string> lines;
    for (int i = 0; i < 1023; ++i) lines.push_back("line " + std::to_string(i));
    WriteLogLines(path, lines);
    EXPECT_TRUE(controller->ShortenLogFile());
    EXPECT_EQ(LogFile().size(), 1023u);

    lines.push_back("line 1023");
    WriteLogLines(path, lines);
    EXPECT_TRUE(controller->ShortenLogFile());
    const std::vector<std::string> after = LogFile();
    ASSERT_EQ(after.size(), 513u);
    EXPECT_EQ(after.front(), "line 512");
    EXPECT_NE(after.back().find(" Log file shortened to 512 lines"), std::string::npos);

    view.shown = true;
    view.page = Net450Page::Logs;
    controller->TabSheetLogShow();
    EXPECT_EQ(view.logLines.size(), 513u);
    std::remove(path.c_str());
    controller->TabSheetLogShow();
    EXPECT_EQ(view.logLines, (std::vector<std::string>{"No logged events"}));
}

TEST(ReceiverLog, TimestampFormat) {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 3;
    t.tm_isdst = -1;
    EXPECT_EQ(LogTimestamp(std::mktime(&t)), "05.12.26 07:03");
}

}  // namespace
