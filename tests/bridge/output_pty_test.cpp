// The autopilot panel's commands and the ACR sentences on pty-backed serial
// ports: through the sentence composer's autopilot command and through the
// general output thread, whole and with their checksums.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "bridge/acr_manager.h"
#include "bridge/autopilot_panel.h"
#include "sensors/output/autopilot_commands.h"
#include "sensors/output/com_port_output.h"
#include "sensors/output/output_threads.h"
#include "sensors/output/sentence_framing.h"
#include "sensors/ports/port.h"

namespace bridge {
namespace {

using namespace sensors::output;
using namespace std::chrono_literals;

class Pty {
public:
    Pty() {
        fd_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (fd_ < 0 || grantpt(fd_) != 0 || unlockpt(fd_) != 0) return;
        if (const char* name = ptsname(fd_)) slave_ = name;
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        if (fd_ >= 0) close(fd_);
    }
    const std::string& slave() const { return slave_; }
    // Reads until the text holds `count` complete lines starting with the prefix.
    std::string ReadLines(const std::string& prefix, int count) {
        const auto end = std::chrono::steady_clock::now() + 3000ms;
        while (std::chrono::steady_clock::now() < end) {
            int n = 0;
            for (std::size_t at = got_.find(prefix); at != std::string::npos; at = got_.find(prefix, at + 1))
                n += got_.find("\r\n", at) != std::string::npos;
            if (n >= count) break;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buffer[2048];
            const ssize_t r = read(fd_, buffer, sizeof buffer);
            if (r > 0) got_.append(buffer, static_cast<std::size_t>(r));
        }
        return got_;
    }

private:
    int fd_ = -1;
    std::string slave_, got_;
};

struct OutputPtyTest : ::testing::Test {
    Pty autopilot, acr;
    sensors::SerialPortTable& table = sensors::ComPorts();
    std::unique_ptr<ComPortTableOutput> ports;
    OutputStateStore store;
    OutputRequests requests;
    std::unique_ptr<OutputState> state = std::make_unique<OutputState>();
    void SetUp() override {
        ASSERT_FALSE(autopilot.slave().empty());
        ASSERT_TRUE(table[5].OpenDevice(autopilot.slave(), 4800));
        ASSERT_TRUE(table[7].OpenDevice(acr.slave(), 4800));
        table[5].SetOpen(true);
        table[7].SetOpen(true);
        ports = std::make_unique<ComPortTableOutput>(table);
        state->settings.sensorPort[29 - 1] = 6;  // autopilot on COM6
        state->settings.sensorPort[25 - 1] = 8;  // ACR output on COM8
        store.Publish(*state);
    }
    void TearDown() override { table.CloseComPorts(); }
};

TEST_F(OutputPtyTest, AutopilotPanelCommandsReachTheAutopilotPort) {
    PilotValues values;
    values.course = 355;
    auto route = std::make_unique<RouteOutput>();
    AutopilotLinks links;
    links.ports = ports.get();
    OutputSettings cfg = state->settings;
    cfg.tcApType = 0;
    AutopilotPanel panel(values, [&](unsigned kind, float value) { SendAutopilotCommand(kind, ' ', value, cfg, *route, 1, links); });
    panel.SetKnob(1);
    panel.SetKnob(8);  // 355 + 8 -> 3
    for (int i = 0; i < 7; ++i) panel.Tick100();
    panel.SetSlider(12);
    panel.SlideFinished();
    const std::string text = autopilot.ReadLines("$II", 2);
    EXPECT_NE(text.find(FramedSentence("$IIHSC,003.0,T")), std::string::npos) << text;
    EXPECT_NE(text.find(FramedSentence("$IIHTR,12.0")), std::string::npos) << text;
}

TEST_F(OutputPtyTest, AcrSentenceGoesOutWithTheGeneralOutputThread) {
    ACRManager acrManager;
    acrManager.SetMode(true, 2);
    AcrSensorValues s;
    s.ncsId = 'A';
    s.steeringMode = 'H';
    acrManager.SetSensorValues(s);
    acrManager.SetRouteData(AcrRouteData{true, true, 10, 5, 0.25});
    ComposerLinks links;
    links.ports = ports.get();
    links.outputLock = &table.OutputLock();
    links.acr = &acrManager;
    auto threads = std::make_unique<OutputThreads>(store, requests, *ports, links);
    threads->StartAll(0, {});
    ASSERT_EQ(threads->StartComOutThread(), 0);
    threads->TriggerComOut();
    const std::string text = acr.ReadLines("$PNAX", 1);
    EXPECT_NE(text.find(FramedSentence("$PNAX,A,H,A,10.000,5.000,060000,000,,")), std::string::npos) << text;
    threads->StopAll();
}

}  // namespace
}  // namespace bridge
