#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fake_ports.h"
#include "platform/geodesy/geodesy.h"
#include "sensors/output/heading_forward.h"
#include "sensors/output/nmea_output_composer.h"
#include "sensors/output/sentence_framing.h"

using namespace sensors::output;
using outputtest::Body;
using outputtest::FakePort;
using outputtest::FakePortTable;
using outputtest::SplitSentences;

namespace composertest {

struct FakeTcp : TcpClientSink {
    bool client = true;
    std::vector<std::string> sent;
    bool HasClient() const override { return client; }
    void SendToClients(const char* text, std::size_t length) override { sent.emplace_back(text, length); }
};

struct FakeRadar : RadarRouteLink {
    std::vector<std::string> sent;
    bool Connected() const override { return true; }
    bool SendAndFlush(const char* data, std::size_t length) override {
        sent.emplace_back(data, length);
        return true;
    }
};

struct FakeBackupNavigator : BackupNavigatorAlarm {
    bool reported = false, current = false;
    bool Reported() override { return reported; }
    bool Latch() override {
        reported = current;
        return current;
    }
};

}  // namespace composertest

using namespace composertest;

namespace {

// Bodies of every sentence written to a port, in order; checks each frame.
std::vector<std::string> Bodies(const FakePort& port) {
    std::vector<std::string> out;
    for (const auto& s : SplitSentences(port.All())) {
        EXPECT_TRUE(HasValidFrame(s)) << s;
        out.push_back(Body(s));
    }
    return out;
}

std::vector<std::string> StartingWith(const std::vector<std::string>& all, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : all)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

}  // namespace

struct ComposerTest : ::testing::Test {
    std::unique_ptr<OutputState> state = std::make_unique<OutputState>();
    OutputStateStore store;
    OutputRequests requests;
    FakePortTable ports;
    FakeTcp tcp;
    FakeRadar radar;
    FakeBackupNavigator backup;
    ordan::util::CritSection outputLock;
    std::vector<std::string> queuedCommands;
    std::unique_ptr<NmeaOutputComposer> composer;

    void SetUp() override {
        OwnShipOutput& own = state->ownShip;
        std::strcpy(own.positionText, "5930.000,N,01005.000,E");
        own.fixQuality = 1;
        own.satellites = 8;
        own.cog = 45.0f;
        own.sog = 10.0f;
        own.utcHours = 12;
        own.utcMinutes = 34;
        own.utcSeconds = 56;
        own.sensorYear = 2026;
        own.sensorMonth = 12;
        own.sensorDay = 12;
        own.sensorDateCountdown = 5;
        own.position1Countdown = 10;
        own.cogSog1Countdown = 10;
        own.heading = 44.0f;
        own.headingCountdown = 10;
        state->clock = {3, 5, 26, 12, 34, 56, 789, 12, 12, 2026};
        state->settings.portXmit[0] = kXmitRmc | kXmitApb | kXmitRmb | kXmitRoute;
        ports.Com(1).open = true;
        requests.routeOutputCountdown.store(30);
        ComposerLinks links;
        links.ports = &ports;
        links.outputLock = &outputLock;
        links.tcp = &tcp;
        links.radar = &radar;
        links.backupNavigator = &backup;
        links.autopilot.ports = &ports;
        links.autopilot.queueCommand = [this](const std::string& s) {
            queuedCommands.push_back(Body(s));
            return true;
        };
        composer = std::make_unique<NmeaOutputComposer>(store, requests, links);
    }

    void MakeRoute(int count, int to) {
        RouteOutput& r = state->route;
        r.routeId = 5;
        r.selectedRouteId = 5;
        r.count = count;
        r.state = 1;
        r.defaultSpeed = 120;
        r.defaultLane = 20;
        r.defaultTurnRadius = 50;
        for (int i = 0; i < count; ++i) {
            r.wp[i].lat = deg2nrm(59.5 + i * 0.1);
            r.wp[i].lon = deg2nrm(10.25 + i * 0.1);
            r.wp[i].legCourse = 10.0f * (i + 1);
            r.wp[i].legLength = 1.5f + i;
        }
        state->monitor.monitoring = true;
        state->monitor.toWaypoint = to;
        state->monitor.courseToSteer = 33.3f;
        state->monitor.distanceToGo = 1.25f;
    }

    void Run() { composer->ComposeFrom(*state); }
};

TEST_F(ComposerTest, RmcGoesToTheXmitPortsWithSensorDateOrLocalClock) {
    Run();
    auto rmc = StartingWith(Bodies(ports.Com(1)), "$EIRMC");
    ASSERT_EQ(rmc.size(), 1u);
    EXPECT_EQ(rmc[0], "$EIRMC,123456,A,5930.000,N,01005.000,E,10.0,45.0,121226,,,A");

    ports.Com(1).writes.clear();
    state->ownShip.fixQuality = 0;
    state->ownShip.sensorYear = 1999;  // not trusted: the local clock dates it
    Run();
    rmc = StartingWith(Bodies(ports.Com(1)), "$EIRMC");
    ASSERT_EQ(rmc.size(), 1u);
    EXPECT_EQ(rmc[0], "$EIRMC,123456,V,5930.000,N,01005.000,E,10.0,45.0,030626,,,A");
}

TEST_F(ComposerTest, TrackPilotDataLeavesOutGgaWithoutFixButKeepsZda) {
    state->settings.tcApType = 2;
    state->settings.sensorPort[20 - 1] = 3;
    ports.Com(3).open = true;
    Run();
    auto all = Bodies(ports.Com(3));
    ASSERT_EQ(ports.Com(3).writes.size(), 1u);  // one batch
    EXPECT_EQ(all, (std::vector<std::string>{"$EIGGA,123456,5930.000,N,01005.000,E,1,,,,,,,,",
                                             "$IIVTG,45.0,T,,,10.0,N,,,A", "$EIZDA,123456.789,12,12,2026,,"}));
    ports.Com(3).writes.clear();
    state->ownShip.fixQuality = 0;
    Run();
    EXPECT_EQ(Bodies(ports.Com(3)), (std::vector<std::string>{"$EIZDA,123456.789,12,12,2026,,"}));
}

TEST_F(ComposerTest, PodncDraughtFigureAndDepth) {
    EXPECT_EQ(DraughtFigure(65), 7);
    EXPECT_EQ(DraughtFigure(61), 6);
    EXPECT_EQ(DraughtFigure(60), 6);
    state->ownShip.depth = 20.0f;
    state->settings.draught = 65;
    Run();
    auto podnc = StartingWith(Bodies(FakePort()), "");  // nothing on a port without role
    std::vector<std::string> fromTcp;
    for (const auto& s : tcp.sent) fromTcp.push_back(Body(s));
    auto c = StartingWith(fromTcp, "$PODNC");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0], "$PODNC,0,0,0.0,20.5,0,0.0,0.0,0.0,7,0.0,0.0,0.0,0.0,0.0,0.0,");
    tcp.sent.clear();
    state->settings.draught = 61;
    Run();
    fromTcp.clear();
    for (const auto& s : tcp.sent) fromTcp.push_back(Body(s));
    EXPECT_EQ(StartingWith(fromTcp, "$PODNC")[0].substr(0, 25), "$PODNC,0,0,0.0,19.9,0,0.0");
}

TEST_F(ComposerTest, ProprietaryPortGetsRmcHdtAndStatusWithoutTcpClients) {
    tcp.client = false;
    state->settings.proprietaryPort = 4;  // COM5
    state->settings.serialPodnAll = true;
    ports.Com(5).open = true;
    MakeRoute(3, 1);
    Run();
    auto all = Bodies(ports.Com(5));
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[0].substr(0, 6), "$EIRMC");
    EXPECT_EQ(all[1], "$EIHDT,044.0,T");
    EXPECT_EQ(all[2].substr(0, 6), "$PODNC");
    EXPECT_EQ(StartingWith(all, "$PODNW").size(), 1u);
    EXPECT_EQ(StartingWith(all, "$ZEROV").size(), 1u);
}

TEST_F(ComposerTest, RouteSentencesCarryCrossTrackAndArrival) {
    MakeRoute(3, 1);
    state->monitor.crossTrackError = -0.25;
    state->monitor.arrived = true;
    state->autopilot.modeLetter = 'C';
    Run();
    auto all = Bodies(ports.Com(1));
    auto rmb = StartingWith(all, "$EIRMB");
    ASSERT_EQ(rmb.size(), 1u);
    EXPECT_EQ(rmb[0], "$EIRMB,A,0.250,L,1,2,5936.000,N,01021.000,E,1.25,33.3,12.0,A,A");
    auto apb = StartingWith(all, "$EIAPB");
    ASSERT_EQ(apb.size(), 1u);
    EXPECT_EQ(apb[0], "$EIAPB,A,A,0.250,L,N,A,V,010.0,T,2,033.3,T,,");
    EXPECT_EQ(requests.trackButtonState.load(), 1);

    ports.Com(1).writes.clear();
    state->monitor.crossTrackError = 0;
    state->monitor.arrived = false;
    Run();
    EXPECT_EQ(StartingWith(Bodies(ports.Com(1)), "$EIRMB")[0].substr(0, 16), "$EIRMB,A,0.000,R");
}

TEST_F(ComposerTest, NoRouteSentencesWhileTheRouteIsSettlingOrChanged) {
    MakeRoute(3, 1);
    state->monitor.settleCountdown = 2;
    Run();
    EXPECT_TRUE(StartingWith(Bodies(ports.Com(1)), "$EIRMB").empty());
    state->monitor.settleCountdown = 0;
    state->monitor.routeChanged = true;
    Run();
    EXPECT_TRUE(StartingWith(Bodies(ports.Com(1)), "$EIAPB").empty());
}

TEST_F(ComposerTest, RouteTransferWaypointsRteAndRadarEntries) {
    MakeRoute(3, 1);
    requests.routeOutputCountdown.store(0);
    Run();
    EXPECT_EQ(requests.routeOutputCountdown.load(), 60);
    auto all = Bodies(ports.Com(1));
    auto wpl = StartingWith(all, "$EIWPL");
    ASSERT_EQ(wpl.size(), 3u);
    EXPECT_EQ(wpl[0], "$EIWPL,5930.000,N,01015.000,E,1");
    auto rte = StartingWith(all, "$EIRTE");
    ASSERT_EQ(rte.size(), 1u);
    EXPECT_EQ(rte[0], "$EIRTE,1,1,w,Rt,1,2,3,");
    auto aesw = StartingWith(all, "$PAESW");
    ASSERT_EQ(aesw.size(), 6u);
    EXPECT_EQ(aesw[0], "$PAESW,5930.000,N,01015.000,E,1,1,0.50,0.20,A");
    EXPECT_EQ(aesw[2].substr(aesw[2].size() - 2), ",L");  // the route's last waypoint
    EXPECT_EQ(aesw[3], "$PAESW,,,,,,4,,,V");
    EXPECT_EQ(aesw[5], "$PAESW,,,,,,6,,,V");
    ASSERT_EQ(radar.sent.size(), 6u);
    EXPECT_EQ(Body(radar.sent[0]), aesw[0]);

    // The next run does not repeat them.
    ports.Com(1).writes.clear();
    Run();
    EXPECT_TRUE(StartingWith(Bodies(ports.Com(1)), "$EIWPL").empty());
}

TEST_F(ComposerTest, SixthRadarEntryIsTheLastAndOtherRadarPortsGetAPrefix) {
    MakeRoute(12, 1);
    state->settings.routeToRadarPort = 15004;
    requests.routeOutputCountdown.store(0);
    Run();
    auto aesw = StartingWith(Bodies(ports.Com(1)), "$PAESW");
    ASSERT_EQ(aesw.size(), 6u);
    EXPECT_EQ(aesw[5].substr(aesw[5].size() - 2), ",L");
    EXPECT_EQ(aesw[4].substr(aesw[4].size() - 2), ",A");
    ASSERT_EQ(radar.sent.size(), 6u);
    EXPECT_EQ(radar.sent[0].substr(0, 8), std::string(8, '\0'));
    EXPECT_EQ(Body(radar.sent[0].substr(8)), aesw[0]);
    EXPECT_EQ(StartingWith(Bodies(ports.Com(1)), "$EIWPL").size(), 10u);
}

TEST_F(ComposerTest, RouteClearedGoesOutOnce) {
    requests.routeOutputCountdown.store(0);
    Run();
    auto all = Bodies(ports.Com(1));
    EXPECT_EQ(StartingWith(all, "$EIRTE"), (std::vector<std::string>{"$EIRTE,1,1,w,,"}));
    EXPECT_EQ(StartingWith(all, "$PAESW").size(), 6u);
    EXPECT_EQ(StartingWith(all, "$PAESC"), (std::vector<std::string>{"$PAESC,,,,,,,,,N"}));
    EXPECT_EQ(requests.routeOutputCountdown.load(), -1);
    ports.Com(1).writes.clear();
    Run();
    EXPECT_TRUE(StartingWith(Bodies(ports.Com(1)), "$EIRTE").empty());
}

TEST_F(ComposerTest, SteeringSentencesByAutopilotFamily) {
    MakeRoute(4, 1);
    state->monitor.crossTrackError = -0.25;
    state->settings.sensorPort[29 - 1] = 6;
    ports.Com(6).open = true;

    state->settings.tcApType = 1;
    state->monitor.trackModeCountdown = 10;
    state->autopilot.lastPessdMode = 'R';
    Run();
    auto ess = Bodies(ports.Com(6));
    ASSERT_EQ(ess.size(), 3u);
    EXPECT_EQ(ports.Com(6).writes.size(), 3u);  // each on its own
    EXPECT_EQ(ess[0], "$PESSA,,033.3,,,,,,,,,");
    EXPECT_EQ(ess[1], "$PESSD,,,0.50,N,,,,,,R,G,I,T,2000,,0000");
    EXPECT_EQ(ess[2], "$PESSX,463.0,L,020.0,");

    ports.Com(6).writes.clear();
    state->settings.tcApType = 2;
    Run();
    EXPECT_TRUE(ports.Com(6).writes.empty());
    ASSERT_EQ(queuedCommands.size(), 2u);
    EXPECT_EQ(queuedCommands[0].substr(0, 11), "$PANZEST,A,");
    EXPECT_EQ(queuedCommands[1], "$PANZXTD,A,0.250,L,N");

    state->settings.tcApType = 0;
    state->monitor.turnFlag = true;
    Run();
    auto direct = Bodies(ports.Com(6));
    EXPECT_EQ(StartingWith(direct, "$EIAPB").size(), 1u);
    EXPECT_EQ(StartingWith(direct, "$PANZXTD"), (std::vector<std::string>{"$PANZXTD,A,0.250,L,N"}));
    EXPECT_EQ(StartingWith(direct, "$PANZPSR").size(), 1u);
    EXPECT_EQ(StartingWith(direct, "$EIGGA"), (std::vector<std::string>{"$EIGGA,123456,5930.000,N,01005.000,E,1,8"}));
    EXPECT_EQ(requests.trackButtonState.load(), 0);  // disabled while turning
}

TEST_F(ComposerTest, WatchAlarmSentencesAndContact) {
    state->settings.fitnessAlarmPort = 7;
    state->settings.fitnessAlarmMode = 1;
    ports.Com(7).open = true;
    state->operatorIdleCounter = 3;
    backup.current = true;
    requests.watchAlarmEvent.store(true);
    Run();
    EXPECT_EQ(Bodies(ports.Com(7)),
              (std::vector<std::string>{"$EIEVE,,,Operator activity", "$TCALR,,260,A,V,Emergency Call"}));
    EXPECT_FALSE(requests.watchAlarmEvent.load());
    ports.Com(7).writes.clear();
    Run();  // flag consumed: nothing more
    EXPECT_TRUE(ports.Com(7).writes.empty());

    state->settings.fitnessAlarmMode = 0;
    ports.Com(7).open = false;  // a contact line is not a data port
    backup.current = false;
    requests.watchAlarmEvent.store(true);
    Run();
    EXPECT_EQ(ports.Com(7).dtrChanges, 1);
    EXPECT_FALSE(ports.Com(7).dtr);
}

TEST_F(ComposerTest, ReplayStopsAfterTheWatchAlarm) {
    state->replayRunning = true;
    Run();
    EXPECT_TRUE(ports.Com(1).writes.empty());
    EXPECT_TRUE(tcp.sent.empty());
}

TEST_F(ComposerTest, NavtexQueryAndTime) {
    state->settings.sensorPort[26 - 1] = 8;
    state->settings.ntSendZdaRmc = true;
    state->settings.timeZone = -12;
    state->navtexReceiverPort = 7;
    ports.Com(8).open = true;
    requests.navtexQuery.store(true);
    Run();
    auto all = Bodies(ports.Com(8));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], "$EICRQ,NRM");
    EXPECT_EQ(all[1], "$EIZDA,123456.00,03,06,2026,-2");
    EXPECT_EQ(all[2], "$EIRMC,123456,A,5930.000,N,01005.000,E,10.0,45.0,030626,,,A");
    EXPECT_FALSE(requests.navtexQuery.load());
}

TEST_F(ComposerTest, HeadingForwardGoesToConnectedClientsOnly) {
    SendHeadingToTcpClients(5.25f, &tcp, &outputLock);
    ASSERT_EQ(tcp.sent.size(), 1u);
    EXPECT_EQ(tcp.sent[0], FramedSentence("$EIHDT,005.2,T"));
    tcp.client = false;
    SendHeadingToTcpClients(7.0f, &tcp, &outputLock);
    EXPECT_EQ(tcp.sent.size(), 1u);
}
