// The link alert to the other station follows whether the peer answers on
// the network: a listening or refusing peer is there, silence is not.
#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <cstring>

#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/network/program_peer_link.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/temp_dir.h"

using namespace pelvo3;

namespace {

constexpr int kLinkAlert = 547;

class ProgramPeerLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell::SettingsBlock = shell::SettingsRecord{};
        settingsfile::settingsFileValues = settingsfile::SettingsFileValues{};
        ProgramAlertsHost host;
        host.soundFolder = folder_.path();
        host.sound = &sound_;
        alerts_.Start(host);
        context_.alerts = &alerts_;
        ASSERT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        link_.port = server_.serverPort();
        link_.timeoutMs = 300;
    }
    void TearDown() override { alerts_.Stop(); }

    void SetPeer(const char* address) {
        std::memset(shell::SettingsBlock.tcpAdr[shell::kSecondStationSlot], 0, sizeof shell::SettingsBlock.tcpAdr[shell::kSecondStationSlot]);
        std::strncpy(shell::SettingsBlock.tcpAdr[shell::kSecondStationSlot], address, sizeof shell::SettingsBlock.tcpAdr[shell::kSecondStationSlot] - 1);
    }
    // Two runs of the ten-second step: the first sends a probe, the second
    // takes its answer.
    void TwoRuns() {
        link_.Tick();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 1000) QApplication::processEvents();
        link_.Tick();
    }
    bool LinkAlertActive() {
        for (const alerts::TAlarm& a : alerts_.manager()->Alerts())
            if (a.code == kLinkAlert) return a.active;
        return false;
    }

    testsupport::TempDir folder_;
    platform::sound::RecordingSoundSink sound_;
    ProgramContext context_ = MakeProgramContext();
    ProgramAlerts alerts_{context_};
    QTcpServer server_;
    ProgramPeerLink link_{context_};
};

TEST_F(ProgramPeerLinkTest, NoPeerAddressNoCheck) {
    SetPeer("");
    // The third station is not the other ECDIS: its address alone starts no check.
    std::strncpy(shell::SettingsBlock.tcpAdr[shell::kThirdStationSlot], "x.y.invalid", sizeof shell::SettingsBlock.tcpAdr[shell::kThirdStationSlot] - 1);
    TwoRuns();
    std::memset(shell::SettingsBlock.tcpAdr[shell::kThirdStationSlot], 0, sizeof shell::SettingsBlock.tcpAdr[shell::kThirdStationSlot]);
    EXPECT_FALSE(LinkAlertActive());
    EXPECT_FALSE(link_.Supervision().linkLost);
}

TEST_F(ProgramPeerLinkTest, TheAlertFollowsThePeersAnswer) {
    // A name that never resolves: nobody answers, the link is lost.
    SetPeer("x.y.invalid");
    TwoRuns();
    EXPECT_TRUE(LinkAlertActive());
    EXPECT_TRUE(link_.Supervision().linkLost);

    // A peer that listens: the link is back.
    SetPeer("127.0.0.1");
    TwoRuns();
    EXPECT_FALSE(LinkAlertActive());
    EXPECT_TRUE(link_.Supervision().linkUp);

    // A peer that refuses the connection still answered.
    const quint16 closed = server_.serverPort();
    server_.close();
    link_.port = closed;
    TwoRuns();
    EXPECT_FALSE(LinkAlertActive());
}

}  // namespace
