// The track button on a real serial line: after the readiness check the
// commands reach the autopilot port (a pseudo-terminal) in their order,
// framed; a refused request sends nothing.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "mainwindow/commands/track_control.h"
#include "sensors/output/autopilot_commands.h"
#include "sensors/output/com_port_output.h"
#include "sensors/ports/port.h"

using namespace mainwindow;

namespace {

// The instrument's side of a pseudo-terminal.
class Autopilot {
public:
    Autopilot() {
        fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0 && grantpt(fd_) == 0 && unlockpt(fd_) == 0) path_ = ptsname(fd_);
    }
    ~Autopilot() {
        if (fd_ >= 0) close(fd_);
    }
    const std::string& path() const { return path_; }
    // The sentences received until `count` have come or half a second of silence.
    std::vector<std::string> Sentences(std::size_t count) {
        std::string text;
        pollfd p{fd_, POLLIN, 0};
        while (Split(text).size() < count && poll(&p, 1, 500) > 0) {
            char buffer[1024];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return Split(text);
    }

private:
    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
            out.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return out;
    }
    int fd_ = -1;
    std::string path_;
};

struct TrackControlOnALine : ::testing::Test {
    Autopilot autopilot;
    sensors::SerialPortTable& table = sensors::ComPorts();
    std::unique_ptr<sensors::output::ComPortTableOutput> ports;
    sensors::output::OutputSettings output;
    std::unique_ptr<sensors::output::RouteOutput> route = std::make_unique<sensors::output::RouteOutput>();

    void SetUp() override {
        ASSERT_FALSE(autopilot.path().empty());
        ASSERT_TRUE(table[5].OpenDevice(autopilot.path(), 4800));
        table[5].SetOpen(true);
        ports = std::make_unique<sensors::output::ComPortTableOutput>(table);
        output.sensorPort[29 - 1] = 6;  // the autopilot on COM6
        output.tcApType = 2;
        route->count = 6;
        for (int i = 0; i < route->count; ++i) {
            route->wp[i].lat = 700000000 + i * 100000;
            route->wp[i].lon = 50000000 + i * 100000;
            route->wp[i].lane = 20;
        }
    }
    void TearDown() override { table.CloseComPorts(); }

    std::function<void(const trackcontrol::Command&)> Sender(int current) {
        return [this, current](const trackcontrol::Command& c) {
            sensors::output::AutopilotLinks links;
            links.ports = ports.get();
            sensors::output::SendAutopilotCommand(c.kind, c.letter, c.value, output, *route, current, links);
        };
    }
};

trackcontrol::Situation Ready() {
    trackcontrol::Situation s;
    s.position1 = s.position2 = s.heading1 = s.heading2 = s.waterSpeed = 10;
    s.speedOverGround = 10;
    s.laneLimit = 20;
    return s;
}

TEST_F(TrackControlOnALine, CommandsArriveInTheirOrder) {
    trackcontrol::Settings settings;
    settings.apType = 2;
    settings.courseDelta = 20;
    settings.speedMin = 2;
    settings.turnStd = 5;
    trackcontrol::ModeCountdowns countdowns;
    const int current = 2;
    const auto expected = trackcontrol::TrackRequestCommands(settings, current, route->count, 180);
    const auto readiness =
        trackcontrol::RequestTrackControl(settings, Ready(), current, route->count, 180, countdowns, Sender(current));
    ASSERT_TRUE(readiness.Ready());
    EXPECT_EQ(countdowns.trackRequest, 30);

    // Every command's own sentence, composed alone, in the order sent.
    std::vector<std::string> own;
    for (const auto& c : expected) {
        char buffer[256];
        const int n = sensors::output::ComposeAutopilotCommand(c.kind, c.letter, c.value, *route, current, "",
                                                               buffer, sizeof buffer);
        if (n > 0) own.emplace_back(buffer, static_cast<std::size_t>(n) - 2);
    }
    ASSERT_GE(own.size(), 8u);  // the extended set up to the "D" waypoint
    const std::vector<std::string> got = autopilot.Sentences(own.size());
    ASSERT_EQ(got.size(), own.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], own[i]) << i;
}

TEST_F(TrackControlOnALine, RefusedRequestSendsNothing) {
    trackcontrol::Settings settings;
    settings.apType = 2;
    settings.speedMin = 5;
    trackcontrol::Situation slow = Ready();
    slow.speedOverGround = 1;
    trackcontrol::ModeCountdowns countdowns;
    const auto readiness =
        trackcontrol::RequestTrackControl(settings, slow, 2, route->count, 180, countdowns, Sender(2));
    EXPECT_FALSE(readiness.Ready());
    EXPECT_EQ(countdowns.trackRequest, 0);
    EXPECT_TRUE(autopilot.Sentences(1).empty());
}

}  // namespace
