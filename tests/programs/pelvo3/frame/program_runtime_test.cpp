// Starts the program's subsystems on a prepared program folder, feeds a
// sensor over a loopback TCP connection and follows the data into the
// own-ship state and the published output state; then stops them.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "net450/datagram_builder.h"
#include "net450/frame_builder.h"
#include "net450/loopback_injector.h"
#include "net450/ui/manage450_win.h"
#include "platform/geodesy/geodesy.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_runtime.h"
#include "programs/pelvo3/frame/program_state.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/ports/tcp_input.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "sensors/targets/target_handlers.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/temp_dir.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/loopback_sensor.h"
#include "net450/network_groups.h"

using namespace pelvo3;

using namespace mainwindow;

using net450::GroupMulticastAddress;
using net450::NetworkInputController;
using net450::SensorNetSlot;

using nmea::nmea_error_counts;

namespace {

class ProgramRuntimeTest : public ::testing::Test {
protected:
    void TearDown() override { runtime_.Stop(); }

    void Start() {
        ASSERT_TRUE(LoadProgramState([this](const ProgramStartMessage& m) { messages_ += m.text + "\n"; }));
        RuntimeHost host;
        host.portFailed = [this](const std::string& text) { messages_ += text + "\n"; };
        host.programFolder = QString::fromStdString(home_.path().string());
        runtime_.Start(host);
        ASSERT_TRUE(runtime_.StartupComplete());
    }

    // Runs 100 ms cycles (without waiting the 100 ms) until `done` holds,
    // at most `limit` of them.
    template <class Done>
    bool TickUntil(Done done, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            runtime_.Tick100ms();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    testsupport::TempDir home_;
    FreshProgram fresh_{home_.path()};
    std::string messages_;
    ProgramContext context_ = MakeProgramContext();
    ProgramRuntime runtime_{context_};
};

TEST_F(ProgramRuntimeTest, TcpSensorFeedsOwnShipAndOutputState) {
    LoopbackSensor sensor;
    ASSERT_GT(sensor.port(), 0);
    home_.write("DIDidazo.ini",
                "[NmeaPort]\n"
                "sensor_port_1=13\nsensor_id_1=1\n"   // position 1: GGA on TCP input 1
                "sensor_port_5=13\nsensor_id_5=20\n"  // heading 1: HDT on TCP input 1
                "sensor_port_8=13\nsensor_id_8=9\n"   // radar targets 1: TTM on TCP input 1
                "tcp_adr_1=127.0.0.1\ntcp_port_1=" +
                    std::to_string(sensor.port()) +
                    "\n"
                    "[ShipData]\nmmsi=257123450\n");
    Start();
    EXPECT_EQ(messages_, "");
    EXPECT_TRUE(sensors::TcpInputAt(0)->Configured());

    ASSERT_TRUE(TickUntil([&] { return sensor.TryAccept(0); }));
    ASSERT_TRUE(sensor.Send(Sentence("$GPGGA,120000.00,5330.000,N,01030.000,E,1,08,0.9,10.0,M,45.0,M,,") +
                            Sentence("$HEHDT,123.4,T")));
    ASSERT_TRUE(TickUntil([] { return sensors::ownShip.ownPositionValid && sensors::ownShip.heading > 123.0f; }));

    const sensors::OwnShipState& own = sensors::ownShip;
    EXPECT_NEAR(nrm2deg(own.ownPosition.lat), 53.5, 1e-6);
    EXPECT_NEAR(nrm2deg(own.ownPosition.lon), 10.5, 1e-6);
    EXPECT_EQ(own.positionSource[0].position, own.ownPosition);
    EXPECT_EQ(own.fixQuality, 1);
    EXPECT_NEAR(own.heading, 123.4f, 1e-4);
    EXPECT_TRUE(sensors::inputFlags.positionValid);

    // The target handlers sit beside the own-ship handlers.
    ASSERT_TRUE(sensor.Send(Sentence("$RATTM,07,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,TUG,T,,,A")));
    const auto radarTarget = [] {
        for (int i = 0; i < 2000; ++i)
            if (shell::targetTable[i].slotInUse == 1007) return true;
        return false;
    };
    EXPECT_TRUE(TickUntil(radarTarget));
    // The target input knows the own ship by the MMSI the settings hold.
    EXPECT_EQ(targets::ProgramTargetInput().settings.ownMmsi, 257123450u);

    // The cycle publishes what it read and wakes the general output thread.
    sensors::output::OutputState published;
    runtime_.output().store().Read(published);
    EXPECT_EQ(published.ownShip.lat, own.ownPosition.lat);
    EXPECT_EQ(published.ownShip.lon, own.ownPosition.lon);
    EXPECT_NEAR(published.ownShip.heading, 123.4f, 1e-4);
    const win::WorkerThread* comOut = runtime_.output().threads()->comOutThread();
    ASSERT_NE(comOut, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (comOut->runs() == 0 && std::chrono::steady_clock::now() < deadline) {
        runtime_.Tick100ms();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(comOut->runs(), 0u);

    // A bad checksum is counted, not taken.
    const auto rejectedBefore = sensors::SlotCounters(sensors::kFirstTcpSlot).checksumErrors;
    ASSERT_TRUE(sensor.Send("$HEHDT,200.0,T*00\r\n"));
    TickUntil([&] { return sensors::SlotCounters(sensors::kFirstTcpSlot).checksumErrors > rejectedBefore; });
    EXPECT_GT(sensors::SlotCounters(sensors::kFirstTcpSlot).checksumErrors, rejectedBefore);
    EXPECT_NEAR(own.heading, 123.4f, 1e-4);

    runtime_.Tick1s();
    runtime_.Stop();
    EXPECT_FALSE(runtime_.StartupComplete());
    EXPECT_FALSE(sensors::TcpInputAt(0)->Configured());
    EXPECT_EQ(sensors::output::programOutputThreads.load(), nullptr);
    EXPECT_EQ(runtime_.networkWindow(), nullptr);
    EXPECT_TRUE(sensor.PeerClosed(2000));
}

// A route assembled from WPL and RTE takes the mariner's standard defaults,
// not those of the route it replaces: the cross-track limit reaches the
// autopilot.
TEST_F(ProgramRuntimeTest, ReceivedRouteTakesTheStandardDefaults) {
    LoopbackSensor sensor;
    ASSERT_GT(sensor.port(), 0);
    home_.write("DIDidazo.ini",
                "[NmeaPort]\n"
                "sensor_port_15=13\nsensor_id_15=1\n"  // route input on TCP input 1
                "tcp_adr_1=127.0.0.1\ntcp_port_1=" +
                    std::to_string(sensor.port()) +
                    "\n"
                    "[Setup]\nwp_spd_std=123\nwp_index_std=45\nwp_turn_std=67\n");
    Start();
    shell::primaryRoute = shell::R_typ{};
    shell::primaryRoute.count = 2;
    shell::primaryRoute.defaultSpeed = 99;
    shell::primaryRoute.defaultLane = 9;
    shell::primaryRoute.defaultTurnRadius = 8;

    ASSERT_TRUE(TickUntil([&] { return sensor.TryAccept(0); }));
    ASSERT_TRUE(sensor.Send(Sentence("$GPWPL,5730.000,N,01130.000,E,012") +
                            Sentence("$GPWPL,5735.000,N,01130.000,E,013") + Sentence("$GPRTE,1,1,c,0,012,013")));
    bool changed = false;
    for (int second = 0; second < 20 && !changed; ++second) {
        for (int i = 0; i < 10; ++i) {
            runtime_.Tick100ms();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        runtime_.Tick1s();
        changed = runtime_.TakeReceivedRouteChanged();
    }
    ASSERT_TRUE(changed);
    EXPECT_EQ(shell::primaryRoute.count, 2);
    EXPECT_EQ(shell::primaryRoute.defaultSpeed, 123);
    EXPECT_EQ(shell::primaryRoute.defaultLane, 45);
    EXPECT_EQ(shell::primaryRoute.defaultTurnRadius, 67);
}

// A NAVTEX store that could not be read whole keeps its bytes: it is moved
// aside at start, and the store written at close does not replace it.
TEST_F(ProgramRuntimeTest, UnreadNavtexStoreIsSetAsideNotOverwritten) {
    const std::string unread = std::string(4096, '#') + "\r\n";
    home_.write("Navtex.txt", unread);
    Start();
    ReadNavtexStore();  // the start-up step's, with NAVTEX on
    SaveProgramState();
    EXPECT_EQ(testsupport::TempDir::read(home_.file("Navtex.txt.damaged")), unread);
}

// The program's own 450 input, end to end: with the network file on the
// loopback address, datagrams sent to the position group on that interface
// are captured, checked and taken by position 1 through input slot 18.
TEST_F(ProgramRuntimeTest, Net450DatagramsOnLoopbackReachOwnShip) {
    home_.write("Network.ini", "[Network]\r\nsystem_function_id=EI0001\r\niec_ip=127.0.0.1\r\n");
    home_.write("DIDidazo.ini",
                "[NmeaPort]\n"
                "sensor_port_1=19\nsensor_id_1=1\nsensor_iec_port_1=60001\nsensor_iec_sfi_1=GP0001\n");
    Start();
    const NetworkInputController& input = runtime_.networkWindow()->Controller();
    if (!input.CaptureLibraryBound()) GTEST_SKIP() << "no capture library";

    // The program's own timers and posted messages, 100 ms cycles included.
    const auto runFor = [&](auto done, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            runtime_.Tick100ms();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    const bool connected =
        runFor([&] { return input.InputConnected() || input.InputFailures() > 0; }, std::chrono::seconds(15));
    if (input.InputFailures() > 0 && input.StatusCaption().find("TTE-RECV-105") != std::string::npos)
        GTEST_SKIP() << "live capture not permitted here:" << input.StatusCaption();
    ASSERT_TRUE(connected && input.InputConnected()) << input.StatusCaption();

    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    in_addr loopback{htonl(INADDR_LOOPBACK)};
    ASSERT_EQ(::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof loopback), 0);
    sockaddr_in group{};
    group.sin_family = AF_INET;
    group.sin_port = htons(60001);
    ::inet_pton(AF_INET, GroupMulticastAddress(60001), &group.sin_addr);
    int n = 0;
    const auto send = [&] {
        const auto d = net450test::Datagram({net450test::Line(
            "s:GP0001,n:" + std::to_string(++n), "$GPGGA,120000.00,5330.000,N,01030.000,E,1,08,0.9,10.0,M,45.0,M,,")});
        ::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&group), sizeof group);
        return sensors::ownShip.ownPositionValid;
    };
    const bool reached = runFor(send, std::chrono::seconds(15));
    ::close(fd);
    nmea_error_counts counts;
    runtime_.networkWindow()->Controller().Receiver().GetStatistics(counts);
    ASSERT_TRUE(reached) << input.StatusCaption() << "; checksum errors " << counts.udp_checksum_error << ", forwarded "
                         << counts.forwarded;
    EXPECT_NEAR(nrm2deg(sensors::ownShip.ownPosition.lat), 53.5, 1e-6);
    EXPECT_NEAR(nrm2deg(sensors::ownShip.ownPosition.lon), 10.5, 1e-6);
}

// The same input with frames put on the loopback device as an adapter
// receives them, through the kernel's capture buffer: 2000 position
// datagrams in bursts, every one accepted, none lost or counted as lost,
// and own ship ends at the last position sent.
TEST_F(ProgramRuntimeTest, Net450InjectedBurstsReachOwnShipWhole) {
    net450test::LoopbackInjector injector;
    if (!injector.Ready()) GTEST_SKIP() << injector.Problem();
    home_.write("Network.ini", "[Network]\r\nsystem_function_id=EI0001\r\niec_ip=127.0.0.1\r\n");
    home_.write("DIDidazo.ini",
                "[NmeaPort]\n"
                "sensor_port_1=19\nsensor_id_1=1\nsensor_iec_port_1=60015\nsensor_iec_sfi_1=GP0001\n");
    Start();
    const NetworkInputController& input = runtime_.networkWindow()->Controller();
    if (!input.CaptureLibraryBound()) GTEST_SKIP() << "no capture library";
    const auto step = [&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        runtime_.Tick100ms();
    };
    // Generous bounds for a loaded machine; each wait ends when its goal holds.
    const auto runFor = [&](auto done, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    const bool connected = runFor([&] { return input.InputReady() || input.InputFailures() > 0; },
                                  std::chrono::seconds(30));
    if (input.InputFailures() > 0 && input.StatusCaption().find("TTE-RECV-105") != std::string::npos)
        GTEST_SKIP() << "live capture not permitted here:" << input.StatusCaption();
    ASSERT_TRUE(connected && input.InputReady()) << input.StatusCaption();

    const net450::T450Receiver& receiver = runtime_.networkWindow()->Controller().Receiver();
    const int32_t before = receiver.Statistics().forwarded;
    net450test::FrameOptions to;
    to.src = {10, 45, 0, 2};
    to.dst = {239, 192, 0, 15};
    to.dstPort = 60015;
    constexpr int kDatagrams = 2000, kBurst = 100;
    const auto minutes = [](int seq) { return 30.0 + seq / 1000.0; };
    for (int i = 0; i < kDatagrams; ++i) {
        char gga[96];
        std::snprintf(gga, sizeof gga, "$GPGGA,%02d%02d%02d.%02d,53%06.3f,N,01030.000,E,1,08,0.9,10.0,M,45.0,M,,",
                      i / 360000 % 24, i / 6000 % 60, i / 100 % 60, i % 100, minutes(i));
        ASSERT_TRUE(injector.Send(net450test::UdpFrame(
            net450test::Datagram({net450test::Line("s:GP0001,n:" + std::to_string(i % 999 + 1), gga)}), to)));
        if (i % kBurst == kBurst - 1) step();
    }
    const bool allIn = runFor([&] { return receiver.Statistics().forwarded - before >= kDatagrams; },
                              std::chrono::seconds(60));
    EXPECT_TRUE(allIn) << "accepted " << receiver.Statistics().forwarded - before << " of " << kDatagrams;
    EXPECT_GE(receiver.Statistics().forwarded - before, kDatagrams);
    EXPECT_EQ(receiver.Statistics().udp_buffer_overflow, 0);
    EXPECT_EQ(receiver.Statistics().out_buffer_overflow, 0);
    const double lastLat = 53.0 + minutes(kDatagrams - 1) / 60.0;
    runFor([&] { return std::abs(nrm2deg(sensors::ownShip.ownPosition.lat) - lastLat) < 5e-6; },
           std::chrono::seconds(10));
    EXPECT_TRUE(sensors::ownShip.ownPositionValid);
    EXPECT_NEAR(nrm2deg(sensors::ownShip.ownPosition.lat), lastLat, 5e-6) << "half the step between two fixes";
    EXPECT_NEAR(nrm2deg(sensors::ownShip.ownPosition.lon), 10.5, 1e-6);
}

TEST_F(ProgramRuntimeTest, StartsAndStopsWithDefaultSettings) {
    Start();
    EXPECT_EQ(runtime_.OpenedPorts(), 0);
    for (int i = 0; i < shell::kTcpInputs; ++i) EXPECT_FALSE(sensors::TcpInputAt(i)->Configured()) << i;
    ASSERT_NE(runtime_.networkWindow(), nullptr);
    EXPECT_FALSE(runtime_.networkWindow()->isVisible());
    EXPECT_FALSE(runtime_.networkWindow()->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_NE(sensors::output::programOutputThreads.load(), nullptr);
    for (const SensorNetSlot& slot : runtime_.networkEnvironment().SensorSlots()) EXPECT_EQ(slot.port, 0);

    for (int second = 0; second < 3; ++second) {
        for (int i = 0; i < 10; ++i) runtime_.Tick100ms();
        runtime_.Tick1s();
    }
    EXPECT_FALSE(sensors::ownShip.ownPositionValid);
    EXPECT_FALSE(runtime_.TakeReceivedRouteChanged());

    const auto stopStarted = std::chrono::steady_clock::now();
    runtime_.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopStarted, std::chrono::seconds(10));
    EXPECT_EQ(sensors::output::programOutputThreads.load(), nullptr);
    // Ticks after the stop do nothing, and a second stop is harmless.
    runtime_.Tick100ms();
    runtime_.Tick1s();
    runtime_.Stop();
}

TEST_F(ProgramRuntimeTest, ItsDialogsLiveInTheWindowRegistryWhileItRuns) {
    WindowRegistry windows;
    context_.windows = &windows;
    Start();
    const char* const names[] = {windowname::kAlertList, windowname::kDangerResults, windowname::kSensorStatus,
                                 windowname::kReplay, windowname::kNetworkUtilities};
    for (const char* name : names) EXPECT_TRUE(windows.IsRegistered(name)) << name;
    // The network utilities hold the receiver and are made at once; the others when first shown.
    EXPECT_EQ(windows.Find(windowname::kNetworkUtilities), runtime_.networkWindow());
    EXPECT_EQ(windows.Find(windowname::kSensorStatus), nullptr);
    for (const char* name : names) EXPECT_TRUE(windows.Show(name)) << name;
    windows.HideAll();
    for (const char* name : names) EXPECT_FALSE(windows.Find(name)->isVisible()) << name;

    runtime_.Stop();
    for (const char* name : names) EXPECT_FALSE(windows.IsRegistered(name)) << name;
    context_.windows = nullptr;
}

TEST_F(ProgramRuntimeTest, NetworkSensorsGetTheReceiverQueues) {
    home_.write("DIDidazo.ini",
                "[NmeaPort]\n"
                "sensor_port_1=19\nsensor_id_1=1\nsensor_iec_port_1=60001\nsensor_iec_sfi_1=GP0001\n"
                "sensor_port_5=17\nsensor_id_5=20\nsensor_iec_port_5=60002\nsensor_iec_sfi_5=HE0001\n"
                "sensor_port_7=19\nsensor_id_7=40\nsensor_iec_port_7=60003\nsensor_iec_sfi_7=TOOLONG1\n"
                "sensor_port_2=13\nsensor_id_2=1\nsensor_iec_port_2=60001\nsensor_iec_sfi_2=GP0002\n");
    Start();
    const auto netSlots = runtime_.networkEnvironment().SensorSlots();
    EXPECT_EQ(netSlots[0].port, 60001);
    EXPECT_STREQ(netSlots[0].sfi, "GP0001");
    EXPECT_EQ(netSlots[4].port, 60002);  // 17, the old spelling of the network
    EXPECT_STREQ(netSlots[4].sfi, "HE0001");
    EXPECT_EQ(netSlots[6].port, 60003);
    EXPECT_STREQ(netSlots[6].sfi, "");  // not six characters: not taken
    EXPECT_EQ(netSlots[1].port, 0);     // a TCP input, not the network
    EXPECT_EQ(sensors::sensorSources[sensors::kFnPosition1].queueIndex, -1);

    // The receiver builds its queues once the start-up is complete; the
    // next cycle hands each function its queue.
    runtime_.networkWindow()->Controller().Timer1SecTimer();
    runtime_.Tick100ms();
    const int p1 = sensors::sensorSources[sensors::kFnPosition1].queueIndex;
    const int h1 = sensors::sensorSources[sensors::kFnHeading1].queueIndex;
    EXPECT_GE(p1, 0);
    EXPECT_GE(h1, 0);
    EXPECT_NE(p1, h1);
    EXPECT_EQ(p1, netSlots[0].queue_index);
    EXPECT_EQ(sensors::sensorSources[sensors::kFnPosition2].queueIndex, -1);
    EXPECT_GE(runtime_.networkWindow()->Controller().QueueCount(), 2);
}

}  // namespace
