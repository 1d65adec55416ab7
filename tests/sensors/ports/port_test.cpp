#include "sensors/ports/port.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/serial/serial_device.h"
#include "sensors/ports/port_startup.h"
#include "sensors/test_pty.h"
#include "shell/settings_block.h"

namespace {

using namespace sensors;
using sensortest::PtyPair;

TEST(NmeaFraming, ChecksumAndLineEnd) {
    char buf[40] = "$HEHDT,123.4,T";
    ASSERT_EQ(std::strlen(buf), 14u);
    EXPECT_EQ(AppendNmeaChecksum(buf, sizeof buf), 19);
    uint8_t sum = 0;
    for (const char* p = "HEHDT,123.4,T"; *p; ++p) sum ^= static_cast<uint8_t>(*p);
    char want[40];
    std::snprintf(want, sizeof want, "$HEHDT,123.4,T*%02X\r\n", sum);
    EXPECT_STREQ(buf, want);

    char one[8] = "$";
    EXPECT_EQ(AppendNmeaChecksum(one, sizeof one), 6);
    EXPECT_STREQ(one, "$*00\r\n");

    char tight[10] = "$ABCD";  // needs 5 + 5 + terminator = 11
    EXPECT_EQ(AppendNmeaChecksum(tight, sizeof tight), -1);
    EXPECT_STREQ(tight, "$ABCD") << "left as it was";

    std::string s = "!AIVDM,1,1,,A,1,0";
    AppendNmeaChecksum(s);
    EXPECT_EQ(s.substr(s.size() - 5, 3).front(), '*');
    EXPECT_EQ(s.substr(s.size() - 2), "\r\n");
}

TEST(PortTable, BaudCodesAreNotInRateOrder) {
    EXPECT_EQ(BaudRateOfCode(1), 4800);
    EXPECT_EQ(BaudRateOfCode(2), 9600);
    EXPECT_EQ(BaudRateOfCode(3), 38400);
    EXPECT_EQ(BaudRateOfCode(4), 19200);
    EXPECT_EQ(BaudRateOfCode(7), 4800);
    EXPECT_EQ(ComPorts().Port(12), nullptr);
    EXPECT_EQ(ComPorts().Port(-1), nullptr);
    EXPECT_FALSE(ComPorts().OpenComPort(12));
}

class PortOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        portSettings = PortSettings{};
        for (int i = 0; i < 5; ++i) serial::SetComDevicePath(i, ptys[i].slavePath());
    }
    void TearDown() override {
        ComPorts().CloseComPorts();
        for (int i = 0; i < 5; ++i) serial::SetComDevicePath(i, "/dev/ttyS" + std::to_string(i));
        portSettings = PortSettings{};
    }
    PtyPair ptys[5];
};

TEST_F(PortOnPty, OpensWithItsBaudCodeAndStoresABadCodeBack) {
    portSettings.portBaud[2] = 3;
    ASSERT_TRUE(ComPorts().OpenComPort(2));
    EXPECT_EQ(ComPorts()[2].BaudRate(), 38400);
    portSettings.portBaud[2] = 4;
    ASSERT_TRUE(ComPorts().OpenComPort(2));
    EXPECT_EQ(ComPorts()[2].BaudRate(), 19200);
    portSettings.portBaud[2] = 7;
    ASSERT_TRUE(ComPorts().OpenComPort(2));
    EXPECT_EQ(ComPorts()[2].BaudRate(), 4800);
    EXPECT_EQ(portSettings.portBaud[2], 1);
    EXPECT_EQ(shell::SettingsBlock.portBaud[2], 1);
}

TEST_F(PortOnPty, ForwardingPortRunsAtTheMonitorsRate) {
    portSettings.monitorForwardPort = 5;
    portSettings.monitorControlPort = 2;
    portSettings.portBaud[1] = 3;
    portSettings.portBaud[4] = 1;
    ASSERT_TRUE(ComPorts().OpenComPort(4));
    EXPECT_EQ(ComPorts()[4].BaudRate(), 38400);
}

TEST_F(PortOnPty, StartupOpensTheWantedPortsAndReportsFailures) {
    portSettings.portActive[0] = 1;
    portSettings.portXmit[1] = 4;
    portSettings.portActive[3] = 1;
    portSettings.keyboardPort = 4;   // never opened, even when marked active
    portSettings.portActive[6] = 1;  // COM7: no such device here
    serial::SetComDevicePath(6, "/dev/no-such-com7");
    std::vector<std::string> progress, failures;
    const int opened = OpenComPortsAtStartup([&](const std::string& t) { progress.push_back(t); },
                                             [&](const std::string& t) { failures.push_back(t); });
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(ComPorts()[0].IsOpen());
    EXPECT_TRUE(ComPorts()[1].IsOpen());
    EXPECT_FALSE(ComPorts()[3].IsOpen());
    EXPECT_FALSE(ComPorts()[6].IsOpen());
    EXPECT_EQ(progress.front(), "Open Comport 1");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Error open port: 7");
    serial::SetComDevicePath(6, "/dev/ttyS6");
}

TEST_F(PortOnPty, ContactPortSignalsOnlyForContactType) {
    portSettings.portAlarm = 0;
    portSettings.alarmComType = 1;
    ASSERT_TRUE(ComPorts().OpenComPort(0));
    PulseAlarmPortDtr(true);
    EXPECT_EQ(AlarmDtrTicksLeft(), 0) << "alert sentences: no line signals";
    portSettings.alarmComType = 0;
    PulseAlarmPortDtr(true);
    EXPECT_EQ(AlarmDtrTicksLeft(), 25);
    for (int i = 0; i < 25; ++i) TickAlarmPortDtr();
    EXPECT_EQ(AlarmDtrTicksLeft(), 0);
    SetAlarmPortBreak(255, true);  // none: nothing happens
    SetAlarmPortBreak(0, true);
    SetAlarmPortBreak(0, false);
}

// Writers on several threads share one port: each batch arrives whole.
TEST_F(PortOnPty, ConcurrentWritersNeverInterleaveBatches) {
    ASSERT_TRUE(ComPorts().OpenComPort(0));
    ComPort& port = ComPorts()[0];
    port.SetOpen(true);
    const uint64_t writtenBefore = port.BatchesWritten();
    constexpr int kThreads = 4, kBatches = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&port, t] {
            std::string batch;
            for (int k = 0; k < 3; ++k) {
                std::string s = "$PODNX," + std::to_string(t) + "," + std::string(20, static_cast<char>('a' + t));
                AppendNmeaChecksum(s);
                batch += s;
            }
            for (int i = 0; i < kBatches; ++i) port.Write(batch);
        });
    }
    std::string got;
    std::thread reader([&] {
        const std::size_t want = static_cast<std::size_t>(kThreads * kBatches * 3) * 34;
        for (int i = 0; i < 400 && got.size() < want; ++i) got += ptys[0].Receive(20);
    });
    for (auto& th : threads) th.join();
    reader.join();
    ASSERT_EQ(got.size() % 34, 0u) << got.size();
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kThreads * kBatches * 3) * 34);
    // Every run of three sentences (34 bytes each) comes from one writer.
    for (std::size_t i = 0; i + 102 <= got.size(); i += 102) {
        const char who = got[i + 7];
        EXPECT_EQ(got[i + 34 + 7], who);
        EXPECT_EQ(got[i + 68 + 7], who);
    }
    EXPECT_EQ(port.BatchesWritten() - writtenBefore, static_cast<uint64_t>(kThreads * kBatches));
}

TEST(PortTable, WritingToAClosedPortLosesTheBatchQuietly) {
    ComPort& port = ComPorts()[9];
    EXPECT_FALSE(port.Write("$X*00\r\n"));
    EXPECT_GE(port.BatchesLost(), 1u);
    char buf[8];
    EXPECT_EQ(port.ReadWaiting(buf, 8), -1);
}

TEST(FunctionKeyboard, TextReachesThePanelAndLibraryFaultsStayInside) {
    std::vector<std::string> sent;
    SetFunctionKeyboardSender([&](const char* t) { sent.push_back(t); });
    SendFunctionKeyboardText("TA,3");
    SetFunctionKeyboardSender([](const char*) { throw 1; });
    SendFunctionKeyboardText("TW,1");
    SetFunctionKeyboardSender(nullptr);
    SendFunctionKeyboardText("TW,2");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "TA,3");
}

}  // namespace

#include "platform/win/ini_file.h"
#include "support/temp_dir.h"

namespace {

TEST(PortTable, DevicePathsFromTheMainSettingsFile) {
    testsupport::TempDir dir;
    const auto file = dir.write("DIDidazo.ini", "[SerialDevices]\nCOM2=/dev/ttyUSB1\ncom12=/dev/ttyACM0\n");
    win::IniFile ini(file);
    sensors::LoadComDevicePathsFromIni(ini);
    EXPECT_EQ(serial::ComDevicePath(0), "/dev/ttyS0");
    EXPECT_EQ(serial::ComDevicePath(1), "/dev/ttyUSB1");
    EXPECT_EQ(serial::ComDevicePath(11), "/dev/ttyACM0");
    serial::SetComDevicePath(1, "/dev/ttyS1");
    serial::SetComDevicePath(11, "/dev/ttyS11");
}

}  // namespace

namespace {

TEST_F(PortOnPty, AReadWhileAWriterHoldsTheLockIsLeftToTheNextCycle) {
    ASSERT_TRUE(sensors::ComPorts().OpenComPort(0));
    sensors::ComPort& port = sensors::ComPorts()[0];
    ASSERT_TRUE(ptys[0].Send("$HEHDT,1.0,T*00\r\n"));
    for (int i = 0; i < 100 && port.BytesWaiting() == 0; ++i) usleep(1000);
    char buf[64];
    std::atomic<bool> held{false}, done{false};
    std::thread writer([&] {
        port.Lock().Enter();
        held = true;
        while (!done) usleep(1000);
        port.Lock().Leave();
    });
    while (!held) usleep(1000);  // the writer holds the lock, however slow its start
    const uint64_t before = port.ReadsDeferred();
    EXPECT_EQ(port.ReadWaiting(buf, sizeof buf), 0);
    EXPECT_EQ(port.ReadsDeferred(), before + 1);
    done = true;
    writer.join();
    EXPECT_EQ(port.ReadWaiting(buf, sizeof buf), 17) << "nothing was lost";
}

}  // namespace
