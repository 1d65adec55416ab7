// Real sentence streams through a pseudo-terminal serial port and a TCP
// input on 127.0.0.1 into the own-ship state, through the whole input step.

#include <cstring>
#include <deque>
#include <thread>

#include "platform/geodesy/geodesy.h"
#include "sensors/sensor_input.h"
#include "sensors/stream_fixture.h"
#include "shell/settings_block.h"

namespace sensortest {
namespace {

using namespace sensors;

// Own-ship sensors on a serial or TCP input; every heading talker counts
// (no track control).
class InputStreamTest : public StreamTest {
protected:
    void SetUp() override {
        StreamTest::SetUp();
        shell::SettingsBlock.tcApType = 3;
    }
    // Sends framed sentences and pumps until the last one has been counted.
    void SendSentences(const std::vector<std::string>& bodies, const std::string& noise = "") {
        std::string bytes = noise;
        for (const std::string& b : bodies) bytes += Frame(b);
        SendAndPump(bytes, static_cast<uint32_t>(bodies.size()));
    }
};

TEST_P(InputStreamTest, NavigationSensorsReachTheOwnShipState) {
    Source(kFnPosition1, slot, 1);  // GGA
    Source(kFnCogSog1, slot, 10);   // VTG
    Source(kFnHeading1, slot, 20);  // HDT
    Source(kFnSpeedLog, slot, 42);  // VBW
    Source(kFnDepth, slot, 30);     // DPT
    Source(kFnWind, slot, 0);
    SendSentences({
        "$GPGGA,101530.00,5330.5000,N,00959.2500,E,2,11,0.8,12.0,M,45.0,M,,",
        "$GPZDA,101530.00,12,12,2026,00,00",
        "$GPDTM,W84,,0.0,N,0.0,E,0.0,W84",
        "$HEHDT,271.5,T",
        "$HEROT,-12.5,A",
        "$GPVTG,268.0,T,265.0,M,11.2,N,20.7,K,D",
        "$VDVBW,11.5,0.2,A,11.0,0.1,A,0.0,V,0.0,V",
        "$SDDPT,25.4,0.5",
        "$YXMTW,8.5,C",
        "$WIMWV,045.0,T,15.0,N,A",
    });
    EXPECT_EQ(ownShip.positionSource[0].quality, 2);
    EXPECT_EQ(ownShip.positionSource[0].satellites, 11);
    EXPECT_NEAR(nrm2deg(ownShip.ownPosition.lat), 53.0 + 30.5 / 60.0, 1e-6);
    EXPECT_NEAR(nrm2deg(ownShip.ownPosition.lon), 9.0 + 59.25 / 60.0, 1e-6);
    EXPECT_EQ(ownShip.utcTime.day, 12);
    EXPECT_EQ(ownShip.utcTime.year, 2026);
    EXPECT_TRUE(ownShip.datumWgs84[0]);
    EXPECT_FLOAT_EQ(ownShip.heading, 271.5f);
    EXPECT_FLOAT_EQ(ownShip.rateOfTurn, -12.5f);
    EXPECT_FLOAT_EQ(ownShip.positionSource[0].cog, 268.0f);
    EXPECT_FLOAT_EQ(ownShip.positionSource[0].sog, 11.2f);
    EXPECT_FLOAT_EQ(ownShip.waterSpeed, 11.5f);
    EXPECT_NEAR(ownShip.depth, 25.4, 1e-4);
    EXPECT_FLOAT_EQ(ownShip.waterTemperature, 8.5f);
    EXPECT_FLOAT_EQ(ownShip.trueWindDirection, 45.0f);
    // Every sensor of the stream restarted its countdown.
    struct {
        int id, seconds;
    } countdowns[] = {{0, 10}, {2, 10}, {4, 10}, {6, 10}, {12, 30}, {13, 30}, {15, 10}};
    for (auto c : countdowns) EXPECT_EQ(shell::sensorTimeouts[c.id], c.seconds) << "countdown " << c.id;
    EXPECT_TRUE(inputFlags.newFixThisCycle);
    EXPECT_TRUE(inputFlags.positionValid);
}

TEST_P(InputStreamTest, OtherPositionSentencesAndKinds) {
    Source(kFnPosition1, slot, 3);  // RMC
    Source(kFnCogSog1, slot, 11);
    Source(kFnHeading1, slot, 24);  // THS
    Source(kFnDepth, slot, 31);     // DBT
    SendSentences({"$GPRMC,101531.00,A,5330.5100,N,00959.2600,E,11.3,268.5,121226,,,A,S", "$HETHS,272.0,A",
                   "$SDDBT,82.0,f,25.0,M,13.7,F"});
    EXPECT_NEAR(nrm2deg(ownShip.ownPosition.lat), 53.0 + 30.51 / 60.0, 1e-6);
    EXPECT_FLOAT_EQ(ownShip.positionSource[0].cog, 268.5f);
    EXPECT_FLOAT_EQ(ownShip.heading, 272.0f);
    EXPECT_NEAR(ownShip.depth, 25.0, 1e-4);

    Source(kFnPosition1, slot, 2);  // GLL
    SendSentences({"$GPGLL,5330.5200,N,00959.2700,E,101532.00,A,A"});
    EXPECT_NEAR(nrm2deg(ownShip.ownPosition.lat), 53.0 + 30.52 / 60.0, 1e-6);
    Source(kFnPosition1, slot, 0);  // GNS
    SendSentences({"$GNGNS,101533.00,5330.5300,N,00959.2800,E,RR,14,0.6,12.0,45.0,1.0,0001,S"});
    EXPECT_NEAR(nrm2deg(ownShip.ownPosition.lat), 53.0 + 30.53 / 60.0, 1e-6);
    EXPECT_EQ(ownShip.positionSource[0].quality, 4);
    EXPECT_EQ(ownShip.positionSource[0].talkerIndex, 6);
}

TEST_P(InputStreamTest, BadInputIsCountedAndNeverStopsTheStream) {
    Source(kFnHeading1, slot, 20);
    std::string bad;
    for (int i = 0; i < 3000; ++i) bad += static_cast<char>((i * 7919) & 0xFF);  // line noise
    bad += "$HEHDT," + std::string(10 * 1024, '5');                              // 10 kB, no line end
    bad += "\r\n$HEHDT,100.0,T*00\r\n";                                          // wrong checksum
    bad += Frame("$HEHDT,999.0,T");                                              // out of range
    SendSentences({"$HEHDT,42.0,T"}, bad);
    EXPECT_FLOAT_EQ(ownShip.heading, 42.0f);
    const InputCounters& c = SlotCounters(slot);
    EXPECT_GT(c.noise, 0u);
    EXPECT_GE(c.overlong, 1u);
    EXPECT_GE(c.checksumErrors, 1u);
    EXPECT_EQ(c.rejectedValues, 1u);
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputStreamTest, ::testing::Values(Transport::Serial, Transport::Tcp), TransportName);

// ---- the network queues ----

// A receiver stand-in: whole sentences per read, total below the byte count.
class FakeQueues : public NetworkQueueSource {
public:
    std::vector<std::deque<std::string>> queues;
    bool endless = false;
    int reads = 0;
    bool Receiving() const override { return true; }
    int QueueCount() const override { return static_cast<int>(queues.size()); }
    bool QueueHasData(int i) override { return endless || !queues[i].empty(); }
    bool ReadQueue(int i, char* buffer, int32_t& n) override {
        ++reads;
        int32_t used = 0;
        auto& q = queues[i];
        if (endless && q.empty()) q.push_back(Frame("$HEHDT,1.0,T"));
        while (!q.empty() && used + static_cast<int32_t>(q.front().size()) < n) {
            std::memcpy(buffer + used, q.front().data(), q.front().size());
            used += static_cast<int32_t>(q.front().size());
            q.pop_front();
        }
        n = used;
        return n > 0;
    }
};

using NetworkQueueTest = InputTest;

TEST_F(NetworkQueueTest, AQueueThatStillHoldsDataIsReadAgainInTheSameCycle) {
    shell::SettingsBlock.tcApType = 3;
    Source(kFnHeading1, kNetworkSlot, 20, 1);
    FakeQueues fake;
    fake.queues.resize(2);
    for (int i = 0; i < 200; ++i) fake.queues[1].push_back(Frame("$HEHDT," + std::to_string(100 + i % 100) + ".0,T"));
    fake.queues[0].push_back(Frame("$HEHDT,5.0,T"));  // queue 0 is not heading 1's
    SetNetworkQueueSource(&fake);
    EXPECT_FALSE(ReadIec450Queues());
    SetNetworkQueueSource(nullptr);
    EXPECT_TRUE(fake.queues[1].empty()) << "reads end short of 1023 bytes, yet the queue is emptied";
    EXPECT_EQ(SlotCounters(kNetworkSlot).sentences, 201u);
    EXPECT_FLOAT_EQ(ownShip.heading, 199.0f);
}

TEST_F(NetworkQueueTest, ABusyQueueIsBoundedPerCycle) {
    FakeQueues fake;
    fake.queues.resize(1);
    fake.endless = true;
    SetNetworkQueueSource(&fake);
    EXPECT_TRUE(ReadIec450Queues()) << "more waiting";
    EXPECT_EQ(fake.reads, kMaxQueueReadsPerCycle);
    SetNetworkQueueSource(nullptr);
    EXPECT_FALSE(ReadIec450Queues()) << "no receiver: nothing to do";
}

}  // namespace
}  // namespace sensortest

namespace sensortest {
namespace {

using namespace sensors;

class SerialReaderTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        serial::SetComDevicePath(1, pty.slavePath());
        portSettings = PortSettings{};
        ASSERT_TRUE(ComPorts().OpenComPort(1));
        ComPorts()[1].SetOpen(true);
    }
    void TearDown() override {
        ComPorts().CloseComPorts();
        serial::SetComDevicePath(1, "/dev/ttyS1");
        InputTest::TearDown();
    }
    void SendAndWait(const std::string& bytes) {
        ASSERT_TRUE(pty.Send(bytes));
        for (int i = 0; i < 200 && ComPorts()[1].BytesWaiting() < static_cast<int>(bytes.size()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    PtyPair pty;
};

TEST_F(SerialReaderTest, AlertContactPortAcknowledgesOrSilencesAndIsPurged) {
    shell::SettingsBlock.portAlarm = 1;
    shell::SettingsBlock.alarmComType = 0;
    int acks = 0, silences = 0;
    Hooks().acknowledgeAlarms = [&] { ++acks; };
    Hooks().silenceAll = [&] { ++silences; };
    SendAndWait("\x01\x02");
    ReadComPort(1);
    EXPECT_EQ(acks, 1);
    EXPECT_EQ(ComPorts()[1].BytesWaiting(), 0) << "purged";
    ReadComPort(1);
    EXPECT_EQ(acks, 1) << "nothing waiting: no press";
    shell::SettingsBlock.remoteSilence = 1;
    SendAndWait("x");
    ReadComPort(1);
    EXPECT_EQ(silences, 1);
    EXPECT_EQ(SlotCounters(1).bytes, 0u) << "a contact line carries no sentences";
}

TEST_F(SerialReaderTest, MonitorPortsGoToTheMonitorReplyHandler) {
    std::vector<int> forwarded;
    Hooks().monitorReply = [&](int port, const char*, int count, int fwd) {
        EXPECT_EQ(port, 1);
        EXPECT_GT(count, 0);
        forwarded.push_back(fwd);
    };
    settingsfile::settingsFileValues.sensors.monitor_forward_port = 2;
    SendAndWait(
        "\x02"
        "ABC\x03");
    ReadComPort(1);
    settingsfile::settingsFileValues.sensors.monitor_forward_port = 0;
    Source(kFnMonitorControl, 1, 0);
    SendAndWait(
        "\x02"
        "DEF\x03");
    ReadComPort(1);
    EXPECT_EQ(forwarded, (std::vector<int>{1, 0}));
}

TEST_F(SerialReaderTest, ClosedOrUnusedPortsAreSkipped) {
    ComPorts()[1].SetOpen(false);
    SendAndWait(Frame("$YXMTW,5.0,C"));
    ReadComPort(1);
    EXPECT_EQ(SlotCounters(1).bytes, 0u);
    ReadComPort(12);
    ReadComPort(-3);
    ComPorts()[1].SetOpen(true);
    ReadComPort(1);
    EXPECT_FLOAT_EQ(ownShip.waterTemperature, 5.0f);
}

}  // namespace
}  // namespace sensortest

namespace sensortest {
namespace {

using namespace sensors;
using TcpBudgetTest = InputTest;

// Six inputs flooding at once: one cycle reads at most one buffer per input
// plus 128 repeat reads; what is left waits for the next cycle, and the
// next cycles read it all.
TEST_F(TcpBudgetTest, OneCycleReadsWithinItsBudgetAndKeepsTheRest) {
    std::string flood;
    while (flood.size() < 40 * 1024) flood += Frame("$YXMTW,12.5,C");
    uint64_t droppedBefore = 0;
    for (int i = 0; i < kTcpInputCount; ++i) {
        droppedBefore += TcpInputAt(i)->BytesDropped();
        TcpInputAt(i)->Append(flood.data(), flood.size());
    }
    auto readBytes = [] {
        uint64_t read = 0;
        for (int i = 0; i < kTcpInputCount; ++i) read += SlotCounters(kFirstTcpSlot + i).bytes;
        return read;
    };
    const uint64_t before = readBytes();
    RunInputStep();
    uint64_t read = readBytes() - before, kept = 0, dropped = 0;
    for (int i = 0; i < kTcpInputCount; ++i) {
        kept += TcpInputAt(i)->Text().size();
        dropped += TcpInputAt(i)->BytesDropped();
    }
    dropped -= droppedBefore;
    EXPECT_LE(read, static_cast<uint64_t>(kTcpInputCount + kMaxTcpRepeatReads) * kMaxReadBytes);
    EXPECT_GT(read, static_cast<uint64_t>(kTcpInputCount + kMaxTcpRepeatReads - 4) * kMaxReadBytes);
    EXPECT_EQ(dropped, 0u);
    EXPECT_GT(kept, 0u);
    EXPECT_EQ(read + kept, static_cast<uint64_t>(kTcpInputCount) * flood.size());

    RunInputStep();
    RunInputStep();
    EXPECT_EQ(readBytes() - before, static_cast<uint64_t>(kTcpInputCount) * flood.size());
    EXPECT_FLOAT_EQ(ownShip.waterTemperature, 12.5f);
}

// A peer sending faster than the cycle hands on: the cycle takes from the
// socket only what its budget lets it hand on, the rest stays in the socket
// (the peer is slowed, nothing is lost), and later cycles take it all.
TEST_F(TcpBudgetTest, TheSocketGivesACycleNoMoreThanItsBudget) {
    LoopbackServer server;
    TcpInput& in = *TcpInputAt(0);
    in.Configure("127.0.0.1", server.port());
    RunInputStep();
    ASSERT_TRUE(server.Accept(2000));
    ASSERT_TRUE(PumpUntil([&in] { return in.Connected(); }));
    std::string flood;
    while (flood.size() < 400 * 1024) flood += Frame("$YXMTW,12.5,C");
    std::thread peer([&server, &flood] { server.Send(flood); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const uint64_t before = in.BytesReceived();
    RunInputStep();
    EXPECT_LE(in.BytesReceived() - before, static_cast<uint64_t>(1 + kMaxTcpRepeatReads) * kMaxReadBytes);
    EXPECT_TRUE(in.Text().empty()) << "all that was taken was handed on";
    EXPECT_TRUE(PumpUntil([&in, before, &flood] { return in.BytesReceived() - before >= flood.size(); }));
    peer.join();
    EXPECT_EQ(in.BytesDropped(), 0u);
    in.Configure("", 0);
}

// The fifth and sixth addresses name the data transfer's stations: a port
// set beside them never opens a sensor connection to the other ECDIS.
TEST(TcpInputSettings, OnlyTheFirstFourInputsConnect) {
    for (int i = 0; i < kTcpInputCount; ++i) {
        std::strncpy(shell::SettingsBlock.tcpAdr[i], "127.0.0.1", sizeof shell::SettingsBlock.tcpAdr[i] - 1);
        shell::SettingsBlock.tcpPort[i] = 40000 + i;
    }
    ConfigureTcpInputsFromSettings();
    for (int i = 0; i < kTcpInputCount; ++i) EXPECT_EQ(TcpInputAt(i)->Configured(), i < 4) << "input " << i + 1;
    for (int i = 0; i < kTcpInputCount; ++i) {
        std::memset(shell::SettingsBlock.tcpAdr[i], 0, sizeof shell::SettingsBlock.tcpAdr[i]);
        shell::SettingsBlock.tcpPort[i] = 0;
        TcpInputAt(i)->Configure("", 0);
    }
}

}  // namespace
}  // namespace sensortest
