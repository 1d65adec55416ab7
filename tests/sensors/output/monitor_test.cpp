#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_ports.h"
#include "sensors/output/monitor_frame.h"
#include "sensors/output/monitor_output.h"
#include "sensors/input_hooks.h"
#include "sensors/output/monitor_reply.h"
#include "sensors/output/output_hooks.h"

using namespace sensors::output;
using outputtest::FakePortTable;

namespace monitortest {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> Frame(int n, MonitorSettings& settings, MonitorState& state) {
    uint8_t out[kMonitorFrameMax];
    const int length = MonitorCommandFrame(n, settings, state, out, sizeof out);
    return std::vector<uint8_t>(out, out + length);
}

// A reply frame from the monitor (or a controller frame with marker 0x07).
std::vector<uint8_t> Reply(uint8_t marker, const char* group, const std::vector<uint8_t>& data,
                           uint8_t address = 0xFF) {
    std::vector<uint8_t> f{marker,
                           address,
                           static_cast<uint8_t>(group[0]),
                           static_cast<uint8_t>(group[1]),
                           static_cast<uint8_t>(group[2]),
                           static_cast<uint8_t>(data.size())};
    f.push_back(MonitorCheck(f.data(), 6));
    if (!data.empty()) {
        f.insert(f.end(), data.begin(), data.end());
        f.push_back(MonitorCheck(data.data(), data.size()));
    }
    return f;
}

std::string Group(const std::string& write) { return write.size() >= 5 ? write.substr(2, 3) : ""; }

}  // namespace monitortest

using namespace monitortest;

TEST(MonitorFrame, HeaderAndDataChecksOfTheCommands) {
    MonitorSettings s;
    MonitorState st;
    s.backDay = 200;
    auto brt = Frame(2, s, st);
    ASSERT_EQ(brt.size(), 9u);
    EXPECT_EQ(brt[6], 0x10);
    EXPECT_EQ(brt[8], static_cast<uint8_t>(~200));
    EXPECT_EQ(st.brightness, 200);

    s.brightness = 128;
    EXPECT_EQ(Frame(12, s, st), (std::vector<uint8_t>{0x07, 0xFF, 'M', 'C', 'C', 3, 0x23, 0x81, 0x38, 0x30, 0x16}));
    struct Case {
        int n;
        uint8_t headerCheck;
        std::size_t length;
    } cases[] = {{14, 0x24, 10}, {13, 0x22, 12}, {22, 0x2C, 9}, {36, 0xFC, 7}, {37, 0x1B, 9}, {38, 0x1B, 9}};
    for (const auto& c : cases) {
        auto f = Frame(c.n, s, st);
        ASSERT_EQ(f.size(), c.length) << c.n;
        EXPECT_EQ(f[6], c.headerCheck) << c.n;
    }
    st.isHD27 = true;
    auto swi = Frame(19, s, st);
    ASSERT_EQ(swi.size(), 7u);
    EXPECT_EQ(swi[6], 0x06);
    EXPECT_TRUE(Frame(5, s, st).empty());  // brilliance only for monitor family 1
    EXPECT_TRUE(Frame(99, s, st).empty());
}

TEST(MonitorFrame, VideoInputsAndMinimumBacklight) {
    MonitorSettings s;
    MonitorState st;
    s.ecdisVideoSource = 11;
    s.otherVideoSource[2] = 5;
    s.videoChannel = 2;
    EXPECT_EQ(Frame(30, s, st)[8], 'b');
    EXPECT_EQ(Frame(31, s, st)[8], '5');
    auto code = Frame(33, s, st);
    EXPECT_EQ(std::string(code.begin() + 8, code.begin() + 10), "B2");
    EXPECT_TRUE(Frame(32, s, st).empty());  // input 11 has no code
    s.videoChannel = 1;                     // channel without an input
    EXPECT_TRUE(Frame(31, s, st).empty());

    s.backMin = 200;
    auto bri = Frame(37, s, st);
    EXPECT_EQ(bri[7], 127);
    EXPECT_EQ(s.backMin, 127);
    EXPECT_TRUE(st.briActive);
    Frame(38, s, st);
    EXPECT_FALSE(st.briActive);
}

struct MonitorControlTest : ::testing::Test {
    FakePortTable ports;
    OutputStateStore store;
    MonitorSettings settings;
    MonitorState state;
    void SetUp() override {
        ports.Com(2).open = true;
        ports.Com(5).open = true;
        settings.monitorPort = 2;
        auto s = std::make_unique<OutputState>();
        s->settings.sensorPort[30 - 1] = 2;
        s->settings.monitorForwardPort = 5;
        store.Publish(*s);
    }
};

TEST_F(MonitorControlTest, BacklightCommandIsFollowedByTheMinimumBacklight) {
    MonitorControl control(settings, state, ports);
    settings.displayMode = 1;
    control.SendMonitorCommand(3);
    ASSERT_EQ(ports.Com(2).writes.size(), 2u);  // written at once without a monitor thread
    EXPECT_EQ(Group(ports.Com(2).writes[0]), "BRT");
    EXPECT_EQ(static_cast<uint8_t>(ports.Com(2).writes[0][7]), settings.backDusk);
    EXPECT_EQ(Group(ports.Com(2).writes[1]), "BRI");
    EXPECT_EQ(ports.Com(2).writes[1][7], 0);

    ports.Com(2).writes.clear();
    settings.screentype = 2;
    control.SendMonitorCommand(4);  // night on family 2: ECD 2, no minimum backlight
    ASSERT_EQ(ports.Com(2).writes.size(), 1u);
    EXPECT_EQ(Group(ports.Com(2).writes[0]), "ECD");
    EXPECT_EQ(ports.Com(2).writes[0][7], 2);

    ports.Com(2).open = false;
    control.SendMonitorCommand(36);
    EXPECT_EQ(ports.Com(2).writes.size(), 1u);
}

TEST_F(MonitorControlTest, MonitorThreadSendsQueuedFramesThenTheBuzzerPattern) {
    uint32_t tick = 10000000;
    std::vector<std::string> sounds, keyboard;
    int warningRepeats = 0;
    MonitorSoundLinks links;
    links.tickMs = [&] { return tick; };
    links.playSound = [&](const char* f) { sounds.push_back(f); };
    links.keyboardText = [&](const std::string& t) { keyboard.push_back(t); };
    links.requestWarningRepeat = [&] { ++warningRepeats; };
    MonitorComOutThread thread(store, ports, links);
    thread.SetPausesEnabled(false);
    thread.SetSoundSettings({true, true, true, false, true, 5});

    MonitorControl control(settings, state, ports);
    control.SetThread(&thread);
    control.SendMonitorCommand(36);
    EXPECT_TRUE(ports.Com(2).writes.empty());  // queued for the thread
    EXPECT_EQ(thread.queuedFrames(), 1u);

    control.SetAlarmSoundState(true, true);
    thread.RunPass();
    ASSERT_EQ(ports.Com(2).writes.size(), 7u);  // TYP, then on/off three times
    EXPECT_EQ(Group(ports.Com(2).writes[0]), "TYP");
    EXPECT_EQ(Group(ports.Com(2).writes[1]), "BZZ");
    EXPECT_EQ(sounds, (std::vector<std::string>{"new_alarm.wav"}));
    EXPECT_EQ(keyboard, (std::vector<std::string>{"TA,5"}));
    EXPECT_EQ(warningRepeats, 0);  // no warning repetition while an alarm is unacknowledged

    tick += 5000;  // within 8 s: no repetition
    thread.RunPass();
    EXPECT_EQ(sounds.size(), 1u);
    tick += 3001;
    thread.RunPass();
    EXPECT_EQ(sounds.size(), 2u);

    // Warnings alone repeat after 288 s without the 60-second setting.
    control.SetAlarmSoundState(false, true);
    sounds.clear();
    thread.RunPass();  // the warning held back by the alarm sounds at once
    EXPECT_EQ(sounds, (std::vector<std::string>{"new_warning.wav"}));
    EXPECT_EQ(warningRepeats, 1);
    tick += 288000;
    thread.RunPass();
    EXPECT_EQ(sounds.size(), 1u);
    tick += 1;
    thread.RunPass();
    EXPECT_EQ(sounds.size(), 2u);
    control.RestartWarningSoundTimer();  // a new warning is sounded at the next pass
    thread.RunPass();
    EXPECT_EQ(sounds.size(), 3u);
}

TEST_F(MonitorControlTest, QueueRefusesOversizedFramesAndClosedPorts) {
    MonitorComOutThread thread(store, ports, {});
    MonFwdComOutThread forward(store, ports);
    uint8_t big[21] = {0x07};
    EXPECT_FALSE(thread.QueueFrame(big, 21, true));
    EXPECT_FALSE(forward.QueueFrame(big, 21));
    EXPECT_FALSE(thread.QueueFrame(nullptr, 5, false));
    EXPECT_TRUE(forward.QueueFrame(big, 20));
    ports.Com(5).open = false;
    EXPECT_FALSE(forward.QueueFrame(big, 9));
}

TEST_F(MonitorControlTest, ThreadsStartWriteAndStopCleanly) {
    MonitorComOutThread thread(store, ports, {});
    MonFwdComOutThread forward(store, ports);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(forward.Start());
    MonitorControl control(settings, state, ports);
    control.SetThread(&thread);
    control.SendMonitorCommand(12);
    control.SendMonitorCommand(13);
    uint8_t f[9] = {0x06, 0xFF, 'B', 'R', 'T', 1, 0, 0x80, 0};
    forward.QueueFrame(f, 9);
    for (int i = 0; i < 200 && (ports.Com(2).WriteCount() < 1 || ports.Com(5).WriteCount() == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    thread.Stop();  // ends inside the 250 ms pauses
    forward.Stop();
    EXPECT_GE(ports.Com(2).writes.size(), 1u);
    EXPECT_EQ(ports.Com(5).writes.size(), 1u);
}

struct MonitorReplyTest : MonitorControlTest {
    std::unique_ptr<MonitorComOutThread> monitor;
    std::unique_ptr<MonFwdComOutThread> forward;
    std::unique_ptr<MonitorReplyHandler> handler;
    OutputSettings cfg;
    std::vector<int> timeouts;
    void SetUp() override {
        MonitorControlTest::SetUp();
        store.ReadSettings(cfg);
        monitor = std::make_unique<MonitorComOutThread>(store, ports, MonitorSoundLinks{});
        forward = std::make_unique<MonFwdComOutThread>(store, ports);
        MonitorReplyLinks links;
        links.ports = &ports;
        links.monitorThread = monitor.get();
        links.forwardThread = forward.get();
        links.setSensorTimeout = [this](int id, int seconds) { timeouts.push_back(id * 1000 + seconds); };
        handler = std::make_unique<MonitorReplyHandler>(state, links);
    }
    void Feed(int portIndex, bool fromForward, const std::vector<uint8_t>& bytes) {
        handler->HandleMonitorReply(portIndex, fromForward, bytes.data(), static_cast<int>(bytes.size()), cfg);
    }
};

TEST_F(MonitorReplyTest, LearnsTheModelOnceFromAnAcknowledgedReply) {
    Feed(1, false, Reply(kMonitorAck, "TYP", Bytes("HD27T22DEC-X")));
    EXPECT_EQ(state.model, "HD27T22DEC-X");
    EXPECT_TRUE(state.isHD27);
    EXPECT_FALSE(state.isHD24);
    EXPECT_EQ(timeouts, (std::vector<int>{18030}));
    Feed(1, false, Reply(kMonitorAck, "TYP", Bytes("HD24T21MEC")));
    EXPECT_EQ(state.model, "HD27T22DEC-X");

    MonitorState fresh;
    MonitorReplyHandler other(fresh, {});
    auto nine = Reply(kMonitorAck, "TYP", Bytes("HD24T21ME"));
    other.HandleMonitorReply(1, false, nine.data(), static_cast<int>(nine.size()), cfg);
    EXPECT_EQ(fresh.model, "HD24T21ME");
    EXPECT_FALSE(fresh.isHD24 || fresh.isHD27);
}

TEST_F(MonitorReplyTest, ChecksFramesByteByByteAcrossReads) {
    auto ack = Reply(kMonitorAck, "SWI", {});
    auto brt = Reply(kMonitorAck, "BRT", {0x55});
    std::vector<uint8_t> block{0x00, 0x42};  // noise before the marker
    block.insert(block.end(), ack.begin(), ack.end());
    block.insert(block.end(), brt.begin(), brt.end() - 3);
    Feed(1, false, block);
    EXPECT_EQ(handler->framesHandled(), 1u);
    Feed(1, false, std::vector<uint8_t>(brt.end() - 3, brt.end()));
    EXPECT_EQ(handler->framesHandled(), 2u);
    EXPECT_EQ(state.brightness, 0x55);

    auto bad = Reply(kMonitorAck, "BRT", {0x10});
    bad[6] ^= 1;
    Feed(1, false, bad);
    std::vector<uint8_t> tooLong{kMonitorAck, 0xFF, 'T', 'Y', 'P', 80};
    tooLong.push_back(MonitorCheck(tooLong.data(), 6));
    tooLong.resize(100, 0x41);
    Feed(1, false, tooLong);
    EXPECT_EQ(handler->framesHandled(), 2u);
    EXPECT_EQ(handler->framesRejected(), 2u);
    Feed(3, false, Reply(kMonitorAck, "BRT", {0x20}));  // not the monitor port
    EXPECT_EQ(handler->framesHandled(), 2u);
}

TEST_F(MonitorReplyTest, ForwardsControllerFramesAndMatchingReplies) {
    // A brightness acknowledge is forwarded with no forwarded command pending.
    Feed(1, false, Reply(kMonitorAck, "BRT", {0x40}));
    MonitorFrameData pending;
    EXPECT_FALSE(monitor->TakePendingForwarded(pending));

    // A controller's command goes to the monitor and is remembered.
    Feed(4, true, Reply(kMonitorCommand, "MCC", {0x81, '?'}));
    EXPECT_EQ(monitor->queuedFrames(), 1u);
    // Only the reply of the same group goes back.
    Feed(1, false, Reply(kMonitorAck, "MCC", {0x81, '8', '0'}));
    forward->SetPausesEnabled(false);
    forward->RunPass();
    ASSERT_EQ(ports.Com(5).writes.size(), 2u);
    EXPECT_EQ(Group(ports.Com(5).writes[0]), "BRT");
    EXPECT_EQ(Group(ports.Com(5).writes[1]), "MCC");

    // A controller frame of group BRT sets the brightness.
    Feed(4, true, Reply(kMonitorCommand, "BRT", {0x33}));
    EXPECT_EQ(state.brightness, 0x33);
}

TEST_F(MonitorReplyTest, InputHookDeliversMonitorBytesToTheHandler) {
    InstallOutputHooks(handler.get(), &store, nullptr, nullptr);
    ASSERT_TRUE(sensors::Hooks().monitorReply);
    auto ack = Reply(kMonitorAck, "BRT", {0x21});
    sensors::Hooks().monitorReply(1, reinterpret_cast<const char*>(ack.data()), static_cast<int>(ack.size()), 0);
    EXPECT_EQ(state.brightness, 0x21);
    InstallOutputHooks(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(sensors::Hooks().monitorReply);
    EXPECT_FALSE(sensors::Hooks().forwardHeading);
}
