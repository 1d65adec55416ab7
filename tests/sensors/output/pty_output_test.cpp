// The output threads writing through the program's serial port objects to
// pseudo-terminals: periodic sentences, alert queues and autopilot commands
// arrive whole, in order and with correct checksums.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fake_ports.h"
#include "sensors/output/com_port_output.h"
#include "platform/geodesy/geodesy.h"
#include "sensors/output/output_threads.h"
#include "sensors/output/queue_writer.h"
#include "sensors/output/sentence_framing.h"

using namespace sensors::output;
using namespace std::chrono_literals;

namespace ptytest {

// The master side of a pseudo-terminal; the slave's path is what the port opens.
class PtyMaster {
public:
    PtyMaster() {
        fd_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (fd_ < 0 || grantpt(fd_) != 0 || unlockpt(fd_) != 0) return;
        const char* name = ptsname(fd_);
        if (name) slave_ = name;
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyMaster() {
        if (fd_ >= 0) close(fd_);
    }
    const std::string& slavePath() const { return slave_; }

    // Reads until `bytes` have arrived in total or the time is up.
    std::string ReadAtLeast(std::size_t bytes, std::chrono::milliseconds limit = 3000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (received_.size() < bytes && std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n > 0) received_.append(buffer, static_cast<std::size_t>(n));
        }
        return received_;
    }
    // Reads until a sentence starting with the prefix has arrived whole.
    std::string ReadUntil(const std::string& prefix, std::chrono::milliseconds limit = 3000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            const std::size_t at = received_.find(prefix);
            if (at != std::string::npos && received_.find("\r\n", at) != std::string::npos) break;
            ReadAtLeast(received_.size() + 1, 20ms);
        }
        return received_;
    }
    void Clear() { received_.clear(); }

private:
    int fd_ = -1;
    std::string slave_;
    std::string received_;
};

std::vector<std::string> Sentences(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : outputtest::SplitSentences(text))
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

}  // namespace ptytest

using ptytest::PtyMaster;

struct PtyOutputTest : ::testing::Test {
    PtyMaster rmcPty, alarmPty, autopilotPty;
    // The program's port table (its ports live as long as the program).
    sensors::SerialPortTable& table = sensors::ComPorts();
    std::unique_ptr<ComPortTableOutput> ports;
    OutputStateStore store;
    OutputRequests requests;
    std::unique_ptr<OutputState> state = std::make_unique<OutputState>();
    SentenceQueue alarmQueue;
    SentenceQueue commandQueue;

    void SetUp() override {
        ASSERT_FALSE(rmcPty.slavePath().empty());
        ASSERT_TRUE(table[0].OpenDevice(rmcPty.slavePath(), 4800));
        ASSERT_TRUE(table[2].OpenDevice(alarmPty.slavePath(), 38400));
        ASSERT_TRUE(table[5].OpenDevice(autopilotPty.slavePath(), 4800));
        for (int i : {0, 2, 5}) table[i].SetOpen(true);
        ports = std::make_unique<ComPortTableOutput>(table);

        OutputSettings& cfg = state->settings;
        cfg.portXmit[0] = kXmitRmc;
        cfg.portAlarm = 2;
        cfg.alarmComType = 1;
        cfg.sensorPort[29 - 1] = 6;
        std::strcpy(state->ownShip.positionText, "5930.000,N,01005.000,E");
        state->ownShip.fixQuality = 1;
        state->ownShip.sog = 12.5f;
        state->ownShip.cog = 271.0f;
        state->ownShip.utcHours = 8;
        state->clock.localDay = 12;
        state->clock.localMonth0 = 11;
        state->clock.localYear2 = 26;
        store.Publish(*state);
    }
    void TearDown() override { table.CloseComPorts(); }
};

TEST_F(PtyOutputTest, ThreadsWritePeriodicSentencesAndDrainAlertQueuesInBatches) {
    ComposerLinks links;
    links.ports = ports.get();
    links.outputLock = &table.OutputLock();
    auto threads = std::make_unique<OutputThreads>(store, requests, *ports, links);
    threads->SetAlertQueues({&alarmQueue, nullptr, nullptr, &commandQueue});
    threads->StartAll(0, {});
    ASSERT_NE(threads->comOutThread(), nullptr);
    EXPECT_EQ(threads->queueThread(QueueKind::NP5000), nullptr);  // only for autopilot type 2
    ASSERT_EQ(threads->StartComOutThread(), 0);
    threads->TriggerNP5000ComOut();  // no thread: nothing happens

    threads->TriggerComOut();
    const std::string rmcText = rmcPty.ReadUntil("$EIRMC");
    auto rmc = ptytest::Sentences(rmcText, "$EIRMC");
    ASSERT_FALSE(rmc.empty()) << rmcText;
    EXPECT_TRUE(HasValidFrame(rmc[0]));
    EXPECT_EQ(outputtest::Body(rmc[0]), "$EIRMC,080000,A,5930.000,N,01005.000,E,12.5,271.0,121226,,,A");

    // 70 sentences of 80 characters: one batch of 4800, the rest next time.
    std::vector<std::string> queued;
    for (int i = 0; i < 70; ++i) {
        std::string body = "$ALALR,,";
        body += std::to_string(1000 + i);
        body += ",A,V,";
        body.append(75 - body.size(), 'x');
        queued.push_back(FramedSentence(body));
        alarmQueue.Queue(queued.back());
    }
    threads->TriggerAlarmComOut();
    std::string got = alarmPty.ReadAtLeast(4800);
    EXPECT_EQ(got.size(), 4800u);
    EXPECT_EQ(alarmQueue.size(), 10u);
    threads->TriggerAlarmComOut();
    got = alarmPty.ReadAtLeast(5600);
    ASSERT_EQ(got.size(), 5600u);
    auto sentences = ptytest::Sentences(got, "$ALALR");
    ASSERT_EQ(sentences.size(), 70u);
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(sentences[i], queued[i]);
        EXPECT_TRUE(HasValidFrame(sentences[i]));
    }

    threads->StopAll();
    EXPECT_EQ(threads->writer(QueueKind::AlarmPort).stats().batches, 2u);
    EXPECT_EQ(threads->writer(QueueKind::AlarmPort).stats().writeFailures, 0u);
    threads.reset();  // no hang, no thread left behind
}

TEST_F(PtyOutputTest, AutopilotCommandsReachTheAutopilotPortFramed) {
    auto route = std::make_unique<RouteOutput>();
    AutopilotLinks links;
    links.ports = ports.get();
    OutputSettings cfg = state->settings;
    cfg.tcApType = 0;
    SendAutopilotCommand(2, ' ', 45.0f, cfg, *route, 1, links);
    SendAutopilotCommand(1, 'C', 0, cfg, *route, 1, links);
    const std::string text = autopilotPty.ReadUntil("$PANZCRQ");
    auto all = ptytest::Sentences(text, "$");
    ASSERT_EQ(all.size(), 2u) << text;
    EXPECT_EQ(all[0], FramedSentence("$IIHSC,045.0,T"));
    EXPECT_EQ(all[1], FramedSentence("$PANZCRQ,C,,,"));
}

TEST_F(PtyOutputTest, AutopilotQueueOfTheNP5000GoesThroughItsThread) {
    ComposerLinks links;
    links.ports = ports.get();
    OutputThreads threads(store, requests, *ports, links);
    threads.SetAlertQueues({nullptr, nullptr, nullptr, &commandQueue});
    ASSERT_EQ(threads.StartNP5000ComOutThread(), 1);
    AutopilotLinks ap;
    ap.ports = ports.get();
    ap.queueCommand = [&](const std::string& framed) { return threads.QueueAutopilotCommand(framed); };
    OutputSettings cfg = state->settings;
    cfg.tcApType = 2;
    auto route = std::make_unique<RouteOutput>();
    SendAutopilotCommand(7, 'A', -0.25f, cfg, *route, 1, ap);
    const std::string text = autopilotPty.ReadUntil("$PANZXTD");
    EXPECT_EQ(ptytest::Sentences(text, "$PANZXTD"), (std::vector<std::string>{FramedSentence("$PANZXTD,A,0.250,L,N")}));
}

TEST_F(PtyOutputTest, RouteSteeringReachesTheAutopilotThroughTheGeneralOutputThread) {
    state->settings.tcApType = 0;
    state->settings.portXmit[0] = kXmitRmc | kXmitApb | kXmitRmb;
    RouteOutput& r = state->route;
    r.routeId = 4;
    r.selectedRouteId = 4;
    r.count = 3;
    r.state = 1;
    r.defaultTurnRadius = 50;
    for (int i = 0; i < 3; ++i) {
        r.wp[i].lat = deg2nrm(59.0 + i * 0.1);
        r.wp[i].lon = deg2nrm(10.0);
        r.wp[i].legCourse = 0.0f;
    }
    state->monitor.monitoring = true;
    state->monitor.toWaypoint = 1;
    state->monitor.crossTrackError = 0.1;
    state->monitor.turnFlag = true;
    store.Publish(*state);

    ComposerLinks links;
    links.ports = ports.get();
    links.autopilot.ports = ports.get();
    OutputThreads threads(store, requests, *ports, links);
    threads.StartComOutThread();
    threads.TriggerComOut();
    const std::string text = autopilotPty.ReadUntil("$EIGGA");
    auto all = ptytest::Sentences(text, "$");
    std::vector<std::string> heads;
    for (const auto& s : all) {
        EXPECT_TRUE(HasValidFrame(s)) << s;
        heads.push_back(s.substr(0, s.find(',')));
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"$EIAPB", "$PANZXTD", "$PANZPSR", "$EIGGA"}));
    const std::string xmit = rmcPty.ReadUntil("$EIAPB");
    EXPECT_EQ(ptytest::Sentences(xmit, "$EIRMB").size(), 1u);
    EXPECT_EQ(ptytest::Sentences(xmit, "$EIAPB").size(), 1u);
}

TEST_F(PtyOutputTest, AlertTextsOfAWriteThatStallsAreKeptAndSentLater) {
    // Nobody reads the alert system's line: once the line's buffer is full
    // a write gives up, and what did not get out whole stays queued.
    QueueWriter writer(QueueKind::AlarmPort);
    OutputSettings cfg = state->settings;
    std::vector<std::string> all;
    int next = 0;
    for (int run = 0; run < 40 && writer.stats().writeFailures == 0; ++run) {
        for (int i = 0; i < 60; ++i) {
            std::string body = "$ALALR,," + std::to_string(100000 + next++) + ",A,V,";
            body.append(75 - body.size(), 'y');
            all.push_back(FramedSentence(body));
            alarmQueue.Queue(all.back());
        }
        writer.Run(cfg, *ports, &alarmQueue);
    }
    ASSERT_EQ(writer.stats().writeFailures, 1u);
    EXPECT_GT(writer.stats().textsKept, 0u);
    const std::size_t queued = alarmQueue.size();
    EXPECT_GE(queued, writer.stats().textsKept.load());

    // The line drains; the kept texts go first and nothing is missing.
    std::string received;
    for (int run = 0; run < 200 && alarmQueue.size() > 0; ++run) {
        received = alarmPty.ReadAtLeast(received.size() + 1, std::chrono::milliseconds(50));
        writer.Run(cfg, *ports, &alarmQueue);
    }
    // A fragment of the stalled write comes before the resent texts, so
    // read until the last text has arrived rather than by count.
    received = alarmPty.ReadUntil(all.back(), std::chrono::milliseconds(3000));
    // Every sentence arrives whole at least once and in order; a sentence
    // cut by the stalled write may also arrive as a broken fragment.
    std::size_t at = 0;
    for (const auto& sentence : all) {
        const std::size_t found = received.find(sentence, at);
        ASSERT_NE(found, std::string::npos) << sentence;
        at = found + sentence.size();
    }
}

TEST_F(PtyOutputTest, Np5000SteeringGoesThroughTheCommandQueueAndItsThread) {
    state->settings.tcApType = 2;
    RouteOutput& r = state->route;
    r.routeId = 4;
    r.count = 3;
    r.state = 1;
    state->monitor.monitoring = true;
    state->monitor.toWaypoint = 1;
    state->monitor.crossTrackError = -0.05;
    store.Publish(*state);

    OutputThreads threads(store, requests, *ports, ComposerLinks{});
    threads.SetAlertQueues({nullptr, nullptr, nullptr, &commandQueue});
    threads.StartAll(2, {});
    threads.TriggerComOut();
    const std::string text = autopilotPty.ReadUntil("$PANZXTD");
    EXPECT_EQ(ptytest::Sentences(text, "$PANZEST"),
              (std::vector<std::string>{FramedSentence("$PANZEST,A,1EC61162,,")}));
    EXPECT_EQ(ptytest::Sentences(text, "$PANZXTD"), (std::vector<std::string>{FramedSentence("$PANZXTD,A,0.050,L,N")}));
    threads.StopAll();
}
