// When the engine hands queued sentences to a high-speed output: after a
// quiet spell at once, in a stream at most once per flush delay, and while
// sentences wait for their turn the capture notices do not wake the main
// thread.
#include <gtest/gtest.h>

#include <cstdio>

#include "net450/datagram_builder.h"
#include "net450/frame_builder.h"
#include "support/temp_dir.h"
#include "tcp_client.h"
#include "translator/translator_engine.h"

using net450::TPCapReceiveThread;
using net450::WM_CAPTURE_PACKET;

using namespace translator;

namespace {

std::vector<uint8_t> TextFrame(int n) {
    char body[40];
    std::snprintf(body, sizeof body, "$GPTXT,01,01,02,N%d", n);
    return net450test::UdpFrame(
        net450test::Datagram({net450test::Line("g:1-1-" + std::to_string(n) + ",s:GP0001,n:1", body)}));
}

TEST(OutputFlush, QuietSentenceAtOnceStreamWaitsForItsTurn) {
    testsupport::TempDir dir;
    translator_engine engine(dir.path());
    auto* ring = dynamic_cast<TPCapReceiveThread*>(engine.Capture());
    ASSERT_NE(ring, nullptr);
    nmea_rule all;
    all.output = 0;
    engine.manager.rules = {all};
    engine.manager.input_ports[0] = 60004;
    engine.settings.output_ip = "127.0.0.1";
    engine.settings.output_port[0] = 0;
    engine.settings.output_hi_speed[0] = true;
    engine.UpdateOutputEnables(false);
    ASSERT_TRUE(engine.OpenOutput(0));
    engine.ready = true;
    engine.flushDelay = std::chrono::hours(1);  // the second turn never comes by itself
    int wakes = 0;
    engine.onCaptureMessage = [&] { ++wakes; };
    trtest::TcpClient client(engine.Output(0).BoundPort());
    auto poll = [&] { engine.PollOutputs(); };
    ASSERT_TRUE(client.ReadUntil([&] { return client.data.size() >= 17; }, poll));

    auto feed = [&](int n) {
        const std::vector<uint8_t> f = TextFrame(n);
        ring->StorePacket(f.data(), static_cast<uint32_t>(f.size()));
        engine.PostCaptureMessage(WM_CAPTURE_PACKET);
        engine.PumpCaptureMessages();
    };
    feed(1);
    EXPECT_FALSE(engine.FlushDue()) << "after a quiet spell the sentence goes at once";
    ASSERT_TRUE(client.ReadUntil([&] { return client.data.find("N1*") != std::string::npos; }, poll));

    const int wakesBefore = wakes;
    feed(2);
    ASSERT_TRUE(engine.FlushDue()) << "in a stream the next sentence waits for its turn";
    EXPECT_EQ(engine.manager.QueuedCount(0), 1);
    const std::vector<uint8_t> f = TextFrame(3);
    ring->StorePacket(f.data(), static_cast<uint32_t>(f.size()));
    engine.PostCaptureMessage(WM_CAPTURE_PACKET);
    EXPECT_EQ(wakes, wakesBefore + 1) << "a packet waiting for the flush does not wake the main thread";

    // The 100 ms tick sends whatever waits; the held notice wakes the
    // thread, whose pump sends the packet it brought.
    engine.Tick100ms();
    EXPECT_FALSE(engine.FlushDue());
    EXPECT_EQ(wakes, wakesBefore + 2);
    engine.PumpCaptureMessages();
    engine.Tick100ms();
    ASSERT_TRUE(client.ReadUntil([&] { return client.data.find("N3*") != std::string::npos; }, poll));
    EXPECT_LT(client.data.find("N2*"), client.data.find("N3*"));
}

}  // namespace
