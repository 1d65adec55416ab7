// The route transfer window's logic with recording sockets and a capture the
// test feeds: start-up, sockets and their retries, sending images, the
// sentences in and out, received routes, import and the log.

#include "sensors/targets/radar_parsers.h"
#include "support/small_disk.h"
#include "transfer_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace transfertest;
using rtz::TransferPage;

constexpr const char* kOwn = "EI0001";
constexpr const char* kOther = "EI0002";

// The datagram of a sentence as the other station sends it.
std::string FromOther(const std::string& sentence, bool withDestination = true) {
    rtz::RTZ450Sender other;
    other.system_function_id = kOther;
    other.destination_sfi = kOwn;
    return std::string("UdPbC\0", 6) + other.FormatSentence(sentence, withDestination, true) + std::string(1, '\0');
}

// The sentence in a datagram the station sent, without tag block and checksum.
std::string SentenceOf(const std::string& datagram) {
    const size_t start = datagram.find('\\', 7);
    const size_t star = datagram.rfind('*');
    return datagram.substr(start + 1, star - start - 1);
}

class RouteTransferTest : public ::testing::Test {
protected:
    RouteTransferTest() : s(kOwn, kOther, false) {}

    // Settings loaded, both sockets open, capture running, query sent.
    void BringUp() {
        s.transfer->StartTimers();
        s.transfer->SendStep();     // settings
        s.transfer->ReceiveStep();  // settings
        s.transfer->SendStep();     // image socket
        s.transfer->SendStep();     // sentence socket
        s.transfer->ReceiveStep();
        s.transfer->ReceiveStep();  // capture start
        s.RunPosted();
        s.transfer->ReceiveStep();  // ready: the query is queued
        s.transfer->SendStep();     // and sent
        s.sentenceSocket->ConfirmSent();
    }
    void Deliver(const std::string& sentence, bool withDestination = true) {
        s.capture->Deliver(60004, FromOther(sentence, withDestination));
        s.RunPosted();
        s.transfer->ReceiveStep();
    }
    void DeliverImage(const std::string& fileText, const std::string& name = "in.rtz", uint32_t blockId = 0) {
        rtz::RTZ450Sender other;
        if (blockId) other.next_block_id = blockId;
        other.system_function_id = kOther;
        other.destination_sfi = kOwn;
        other.PrepareTransfer(imageDir.write(name, fileText).string());
        rtz::udp_packet p;
        bool finished = false;
        while (other.GetNextPacket(p, finished))
            s.capture->Deliver(60021,
                               std::string(reinterpret_cast<const char*>(p.data), static_cast<size_t>(p.length)));
        s.RunPosted();
        s.RunPosted();
    }
    // Sentences the station sent since the last call.
    std::vector<std::string> SentSentences() {
        std::vector<std::string> out;
        for (; taken < s.sentenceSocket->sent.size(); ++taken) out.push_back(SentenceOf(s.sentenceSocket->sent[taken]));
        return out;
    }
    // Runs send steps until the sentence queue is empty.
    std::vector<std::string> FlushSentences() {
        for (int i = 0; i < 20; ++i) {
            s.transfer->SendStep();
            s.sentenceSocket->ConfirmSent();
        }
        return SentSentences();
    }
    // Sends everything the send step takes, confirming each datagram.
    void SendImages() {
        for (int i = 0; i < 200; ++i) {
            s.transfer->SendStep();
            while (s.transfer->Timers().sendImage) {
                s.transfer->SendImageTick();
                s.imageSocket->ConfirmSent();
            }
            if (s.transfer->SendQueue().empty() && s.transfer->CurrentRoute().fileName.empty()) break;
        }
    }
    std::string ReceivedRouteText(const char* routeName, int waypoints, int32_t number = 0) {
        auto r = std::make_unique<shell::R_typ>();
        MakeRoute(*r, number, routeName, waypoints);
        rtz::RTZManager m(imageDir.path());
        EXPECT_TRUE(m.RTYPtoRTZ(r.get()));
        EXPECT_TRUE(m.SaveRTZ(imageDir.file("made.rtz").string()));
        return testsupport::TempDir::read(imageDir.file("made.rtz"));
    }

    Station s;
    testsupport::TempDir imageDir;
    size_t taken = 0;
};

TEST_F(RouteTransferTest, StartUpOpensBothSocketsAndTheCaptureThenAsksTheOtherStation) {
    BringUp();
    EXPECT_EQ(s.imageSocket->settings.groupAddress, "239.192.0.21");
    EXPECT_EQ(s.imageSocket->settings.groupPort, 60021);
    EXPECT_EQ(s.imageSocket->settings.localAddress, "127.0.0.1");
    EXPECT_EQ(s.imageSocket->settings.ttl, 1);
    EXPECT_GE(s.imageSocket->settings.localPort, 49152);
    EXPECT_EQ(s.sentenceSocket->settings.groupAddress, "239.192.0.4");
    EXPECT_EQ(s.sentenceSocket->settings.groupPort, 60004);
    EXPECT_EQ(s.capture->filter,
              "ip and udp and ( ( dst port 60021 and dst host 239.192.0.21 ) or ( dst port 60004 and dst host "
              "239.192.0.4 ) )");
    EXPECT_TRUE(s.host.exchangeReady);
    EXPECT_EQ(s.transfer->Timers().heartbeatMs, 1000);  // the first heartbeat follows the opening
    ASSERT_EQ(s.sentenceSocket->sent.size(), 1u);
    const std::string& d = s.sentenceSocket->sent[0];
    EXPECT_EQ(d.substr(0, 6), std::string("UdPbC\0", 6));
    EXPECT_EQ(d.back(), '\0');
    EXPECT_EQ(d.substr(6, 22), "\\s:EI0001,d:EI0002,n:1");
    EXPECT_EQ(SentenceOf(d), "$EIRRT,Q,,,,,");
    EXPECT_TRUE(s.Logged("Route transmitter starting"));
    EXPECT_TRUE(s.Logged("Route receiver starting"));
    EXPECT_TRUE(s.Logged("Route transfer query sent to other ECDIS"));

    s.transfer->HeartbeatTick();
    EXPECT_EQ(s.transfer->Timers().heartbeatMs, 30000);
    EXPECT_EQ(SentenceOf(s.sentenceSocket->sent.back()), "$EIHBT,30,A,0");
    EXPECT_EQ(s.sentenceSocket->sent.back().substr(6, 14), "\\s:EI0001,n:2*");  // no destination

    // The capture ends: the exchange is not ready any more.
    s.capture->StopCapture();
    s.RunPosted();
    EXPECT_EQ(s.view.recvStatus, "Input disconnected");
    s.transfer->SendStep();
    EXPECT_FALSE(s.host.exchangeReady);
}

// Shown at every step, logged once per fault: retried five times a second,
// a missing network file would otherwise fill the log without end.
TEST_F(RouteTransferTest, SettingsThatDoNotLoadAreReportedEveryStepAndLoggedOncePerFault) {
    Station bad(kOwn, kOther, false);
    bad.dir.write("Network.ini", "[Network]\r\nsystem_function_id=EI0001\r\n");
    auto logged = [&bad](const char* code) {
        int n = 0;
        for (const std::string& l : bad.LogLines()) n += l.find(code) != std::string::npos;
        return n;
    };
    for (int i = 0; i < 3; ++i) {
        bad.transfer->SendStep();
        bad.transfer->ReceiveStep();
        EXPECT_EQ(bad.view.sendStatus, "Error MCET-227: Please configure IEC 61162-450 network settings");
        EXPECT_EQ(bad.view.recvStatus, "Error MCER-205: Missing multicast_port value");
    }
    EXPECT_EQ(logged("MCET-227"), 1);
    EXPECT_EQ(logged("MCER-205"), 1);
    // Another fault is logged again.
    bad.dir.write("Network.ini", "[Network]\r\nsystem_function_id=EI0001\r\n[RTZ]\r\nmulticast_port=x\r\n");
    bad.transfer->ReceiveStep();
    EXPECT_EQ(logged("MCER-205"), 1);
    EXPECT_NE(bad.view.recvStatus.find("MCER-"), std::string::npos);
    EXPECT_NE(bad.LogLines().back().find(bad.view.recvStatus), std::string::npos) << bad.view.recvStatus;
    EXPECT_EQ(bad.imageSocket->opened, 0);
}

TEST_F(RouteTransferTest, FailedOpeningsAreRetriedOnTheOtherInterface) {
    Station st(kOwn, kOther, false, "");
    std::string ini = NetworkIni(kOwn, kOther);
    ini.replace(ini.find("iec_ip=127.0.0.1"), 16, "iec_ip=127.0.0.1\r\nbackup_iec_ip=127.0.0.2");
    st.dir.write("Network.ini", ini);
    st.imageSocket->failOpen = true;
    st.transfer->SendStep();  // settings
    st.transfer->SendStep();  // first attempt
    EXPECT_TRUE(st.Logged("Error MCE-103 (attempt 1): bind failed"));
    st.transfer->SendStep();
    st.transfer->SendStep();  // two steps later, from the backup address
    EXPECT_TRUE(st.Logged("Error MCE-103 (attempt 2): bind failed"));
    EXPECT_EQ(st.imageSocket->opened, 2);
    EXPECT_EQ(st.imageSocket->settings.localAddress, "127.0.0.2");
}

TEST_F(RouteTransferTest, ARouteIsWrittenQueuedSentAndAnnounced) {
    s.host.monitoring = true;
    MakeRoute(*s.host.primary, 42, "Bergen", 4);
    // Queued while the sockets are closed: the file is written at once.
    ASSERT_TRUE(s.transfer->QueueRouteForSend(s.host.primary.get(), true, 3));
    const rtz::RouteTransferRoute queued = s.transfer->SendQueue().front();
    EXPECT_EQ(queued.fileName, (s.transfer->TransferFolder() / "SendRoute1.rtz").string());
    EXPECT_TRUE(std::filesystem::exists(queued.fileName));
    EXPECT_EQ(queued.name, "42 Bergen");
    EXPECT_EQ(queued.nextWaypointId, "3");
    EXPECT_EQ(queued.version.size(), 17u);

    BringUp();
    SentSentences();
    SendImages();
    EXPECT_GT(s.imageSocket->sent.size(), 1u);
    EXPECT_TRUE(s.Logged("Route file sent: '42 Bergen'"));
    ASSERT_EQ(s.transfer->SentList().size(), 1u);
    EXPECT_TRUE(s.transfer->SentList()[0].sent);
    const std::vector<std::string> out = FlushSentences();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "$EIRRT,M,42 Bergen," + queued.version + ",3,,");

    // The receiver report marks the sent route; "E" logs the send as failed.
    Deliver("$EIRRT,M,42 Bergen," + queued.version + ",3,A,A");
    EXPECT_EQ(s.transfer->SentList()[0].routeStatus, 'A');
    EXPECT_TRUE(s.Logged("Received route '42 Bergen' receiver report- File: Received, Route: Accepted"));
    s.view.page = TransferPage::Sent;
    s.transfer->RefreshActivePage();
    EXPECT_EQ(s.view.sentRows[0].cells[3], " Received and accepted");
    EXPECT_EQ(s.view.sentRows[0].cells[2], " Yes (WP 3)");
    Deliver("$EIRRT,M,42 Bergen," + queued.version + ",3,E,N");
    EXPECT_TRUE(s.Logged("Route send failed: '42 Bergen'"));
}

TEST_F(RouteTransferTest, SkippedDatagramsTimeOutsAndTheSentListLimit) {
    BringUp();
    s.transfer->overrides.skipPacket2 = true;
    auto r = std::make_unique<shell::R_typ>();
    MakeRoute(*r, 7, "Long", 30);  // several datagrams
    ASSERT_TRUE(s.transfer->QueueRouteForSend(r.get(), false, 0));
    const size_t before = s.imageSocket->sent.size();
    SendImages();
    auto field = [&](size_t i, int at) {
        return rtz::image::Read32(reinterpret_cast<const uint8_t*>(s.imageSocket->sent[i].data()) + at);
    };
    const uint32_t max = field(before, 30);
    ASSERT_GE(max, 3u);
    ASSERT_EQ(s.imageSocket->sent.size() - before, max - 1);
    for (size_t i = before; i < s.imageSocket->sent.size(); ++i) EXPECT_NE(field(i, 26), 2u);
    EXPECT_TRUE(s.Logged("Route file sent: '7 Long'"));
    s.transfer->overrides.skipPacket2 = false;

    // Five entries at most: the sixth pushes the oldest out with its file.
    const std::string first = s.transfer->SentList()[0].fileName;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(s.transfer->QueueRouteForSend(r.get(), false, 0));
        SendImages();
    }
    EXPECT_EQ(s.transfer->SentList().size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(first));

    // A datagram never reported sent: with 10 ms counted as 50 ms the
    // socket is given up on the 101st tick.
    ASSERT_TRUE(s.transfer->QueueRouteForSend(r.get(), false, 0));
    s.transfer->SendStep();
    ASSERT_TRUE(s.transfer->Timers().sendImage);
    s.transfer->SendImageTick();  // the first datagram goes
    for (int i = 0; i < 100; ++i) s.transfer->SendImageTick();
    EXPECT_TRUE(s.imageSocket->open);
    s.transfer->SendImageTick();
    EXPECT_FALSE(s.imageSocket->open);
    EXPECT_TRUE(s.Logged("Error MCE-405: Timeout waiting for data to be sent"));
    EXPECT_FALSE(s.transfer->Timers().sendImage);
    // Reopened two steps later, the socket carries datagrams again.
    s.imageSocket->sent.clear();
    s.imageSocket->unconfirmed = 0;
    ASSERT_TRUE(s.transfer->QueueRouteForSend(r.get(), false, 0));
    SendImages();
    EXPECT_EQ(s.imageSocket->sent.size(), max);
    int sentLines = 0;
    for (const std::string& l : s.LogLines()) sentLines += l.find("Route file sent: '7 Long'") != std::string::npos;
    EXPECT_EQ(sentLines, 7);
}

TEST_F(RouteTransferTest, ASentenceSocketThatReportsNothingIsClosedAndReopened) {
    BringUp();
    Deliver("$EIRRT,Q,,,,,");  // answered with two empty reports
    s.transfer->SendStep();    // one goes, never reported sent
    for (int i = 0; i < 10; ++i) s.transfer->SendStep();
    EXPECT_TRUE(s.sentenceSocket->open);
    s.transfer->SendStep();
    EXPECT_FALSE(s.sentenceSocket->open);
    EXPECT_TRUE(s.Logged("Error MCE-406: Timeout waiting for nmea data to be sent"));
    SentSentences();
    for (int i = 0; i < 4; ++i) s.transfer->SendStep();
    EXPECT_TRUE(s.sentenceSocket->open);
    EXPECT_EQ(SentSentences(), std::vector<std::string>{"$EIRRT,A,,,,,"});  // the rest goes out again
}

TEST_F(RouteTransferTest, QueriesAreAnsweredWithTheStationsRoutes) {
    BringUp();
    SentSentences();
    Deliver("$EIRRT,Q,,,,,");
    EXPECT_EQ(FlushSentences(), (std::vector<std::string>{"$EIRRT,M,,,,,", "$EIRRT,A,,,,,"}));
    EXPECT_TRUE(s.Logged("Route transfer query received from other ECDIS"));
    EXPECT_TRUE(s.Logged("Reported to other ECDIS: No monitored routes"));

    MakeRoute(*s.host.primary, 5, "Primary", 4);
    MakeRoute(*s.host.secondary, 6, "Second", 3);
    s.host.monitoring = true;
    s.host.steered = 2;
    Deliver("$EIRRT,Q,,,,,");
    ASSERT_EQ(s.transfer->SendQueue().size(), 2u);
    EXPECT_TRUE(s.transfer->SendQueue()[0].monitored);
    EXPECT_EQ(s.transfer->SendQueue()[0].nextWaypointId, "3");
    EXPECT_FALSE(s.transfer->SendQueue()[1].monitored);
    EXPECT_TRUE(FlushSentences().empty());  // nothing to report empty
}

TEST_F(RouteTransferTest, AnnouncementsAndReportsOfOtherShapes) {
    BringUp();
    SentSentences();
    Deliver("$EIRRT,M,,,,,");
    EXPECT_TRUE(s.Logged("Other ECDIS reports no monitored routes"));
    Deliver("$EIRRT,A,Nobody,26.01.01 00:00:00,,,");
    EXPECT_EQ(FlushSentences(), std::vector<std::string>{"$EIRRT,A,Nobody,26.01.01 00:00:00,,E,N"});
    EXPECT_TRUE(s.Logged("Route file receive error: Nobody"));
    // A report that matches no sent route is logged, not pinned on one.
    auto r = std::make_unique<shell::R_typ>();
    MakeRoute(*r, 8, "Mine", 3);
    ASSERT_TRUE(s.transfer->QueueRouteForSend(r.get(), false, 0));
    SendImages();
    Deliver("$EIRRT,A,Other,26.01.01 00:00:00,,A,A");
    EXPECT_FALSE(s.transfer->SentList()[0].reported);
    EXPECT_TRUE(s.Logged("Receiver report for an unknown route: 'Other'"));
}

TEST_F(RouteTransferTest, ReceivedRoutesAreTestedListedImportedAndActivated) {
    BringUp();
    SentSentences();
    DeliverImage(ReceivedRouteText("Arendal", 5, 15));
    ASSERT_EQ(s.transfer->ReceivedList().size(), 1u);
    const rtz::RouteTransferRoute& r = s.transfer->ReceivedList()[0];
    EXPECT_EQ(r.routeStatus, 'A');
    EXPECT_EQ(r.fileStatus, 'A');
    EXPECT_TRUE(s.Logged("Route file received: 15 Arendal"));
    EXPECT_EQ(s.view.receivedRows[0].cells[3], "Waiting for transfer report");
    EXPECT_FALSE(s.view.importEnabled);

    Deliver("$EIRRT,M,15 Arendal,26.01.01 10:00:00,3,,");
    EXPECT_EQ(FlushSentences(), std::vector<std::string>{"$EIRRT,M,15 Arendal,26.01.01 10:00:00,3,A,A"});
    EXPECT_TRUE(s.Logged("Route accepted: 15 Arendal"));
    EXPECT_EQ(s.transfer->ReceivedList()[0].nextWaypoint, 3);
    EXPECT_EQ(s.view.receivedRows[0].cells[2], " Yes (WP 3)");
    EXPECT_TRUE(s.view.importEnabled);
    EXPECT_TRUE(s.view.activateChecked);  // checked when a monitored route's row is newly selected

    // The primary route is monitored: the user declines ending it.
    s.host.edited = s.host.primary.get();
    s.host.endMonitoringAnswer = false;
    s.transfer->ImportClicked();
    EXPECT_TRUE(s.host.imported.empty());
    s.host.endMonitoringAnswer = true;
    const std::string file = s.transfer->ReceivedList()[0].fileName;
    s.transfer->ImportClicked();
    ASSERT_EQ(s.host.imported.size(), 1u);
    EXPECT_TRUE(s.Logged("Route '15 Arendal' imported to Kestra route library and activated"));
    EXPECT_EQ(s.host.primary->routeId, 15);
    EXPECT_TRUE(s.host.pendingActivation);
    EXPECT_EQ(s.host.pendingActivationIndex, 2);
    EXPECT_EQ(s.host.shownImported, 1);
    EXPECT_TRUE(s.transfer->ReceivedList().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(RouteTransferTest, AMonitoredRouteWithoutWaypointIsImportedNotActivated) {
    BringUp();
    SentSentences();
    DeliverImage(ReceivedRouteText("Horten", 3, 16));
    Deliver("$EIRRT,M,16 Horten,26.01.01 10:00:00,,,");
    EXPECT_EQ(FlushSentences(), std::vector<std::string>{"$EIRRT,M,16 Horten,26.01.01 10:00:00,,A,A"});
    EXPECT_EQ(s.view.receivedRows[0].cells[2], " Yes (WP 0)");
    EXPECT_TRUE(s.view.activateEnabled);
    s.host.edited = s.host.secondary.get();
    s.host.secondary->routeId = 1;
    s.transfer->ImportClicked();
    EXPECT_TRUE(s.Logged("Route '16 Horten' imported to Kestra route library"));
    EXPECT_FALSE(s.Logged("and activated"));
    EXPECT_FALSE(s.host.pendingActivation);

    // A waypoint the route does not have rejects it, and the rejection is reported.
    DeliverImage(ReceivedRouteText("Moss", 3, 17));
    SentSentences();
    Deliver("$EIRRT,M,17 Moss,26.01.01 10:00:00,9,,");
    EXPECT_EQ(FlushSentences(), std::vector<std::string>{"$EIRRT,M,17 Moss,26.01.01 10:00:00,9,A,V"});
    EXPECT_TRUE(s.Logged("Error TTE-909: RTZManager::GetWaypointIdIdx: Waypoint id '9' not in route"));
    EXPECT_EQ(s.view.receivedRows[0].cells[2], " Yes (WP '9')");
}

TEST_F(RouteTransferTest, BadReceivedFilesAreListedRejected) {
    BringUp();
    std::string noName = ReceivedRouteText("x", 3);
    noName.replace(noName.find("routeName=\"x\""), 13, "routeName=\"\"");
    DeliverImage(noName);
    DeliverImage("<?xml version=\"1.0\"?><route/>", "b.rtz");
    ASSERT_EQ(s.transfer->ReceivedList().size(), 2u);
    EXPECT_EQ(s.transfer->ReceivedList()[1].routeStatus, 'V');
    EXPECT_EQ(s.transfer->ReceivedList()[1].errorText, "No route name specified in RTZ file");
    EXPECT_TRUE(s.Logged("Route file receive error: No route name specified in RTZ file"));
    EXPECT_EQ(s.transfer->ReceivedList()[0].errorText.substr(0, 42), "RTZ error: RTZManager::LoadRTZ: XML parser");
    for (int i = 0; i < 4; ++i) DeliverImage(ReceivedRouteText("More", 3), "m" + std::to_string(i) + ".rtz");
    EXPECT_EQ(s.transfer->ReceivedList().size(), 5u);
}

TEST_F(RouteTransferTest, AReceivedRouteThatCannotBeKeptIsLoggedAndCounted) {
    BringUp();
    // A folder stands where the received file would be written.
    std::filesystem::create_directories(s.dir.file("Data/RTZ_Transfer_Temp/ReceivedRoute77.rtz"));
    DeliverImage(ReceivedRouteText("Risor", 3, 18), "in.rtz", 77);
    EXPECT_TRUE(s.transfer->ReceivedList().empty());
    EXPECT_TRUE(s.Logged("Error MCER-951: cannot write"));
    EXPECT_TRUE(s.Logged("ReceivedRoute77.rtz"));
    EXPECT_EQ(s.transfer->Receiver()->dropped_files, 1u);
    EXPECT_EQ(rtz::StatusCounts(s.transfer->Receiver())[3], 1u);
    // The next one arrives as usual.
    DeliverImage(ReceivedRouteText("Risor", 3, 18), "in.rtz", 78);
    ASSERT_EQ(s.transfer->ReceivedList().size(), 1u);
    EXPECT_TRUE(s.Logged("Route file received: 18 Risor"));
}

TEST_F(RouteTransferTest, ARouteLostToAFullDiskIsToldToTheMarinerAndReportedNotReceived) {
    testsupport::SmallDisk disk(s.dir.file("Data/RTZ_Transfer_Temp"));
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    BringUp();
    SentSentences();
    // A route received earlier and not yet announced: it must not answer for the lost one.
    DeliverImage(ReceivedRouteText("Arendal", 3, 15), "a.rtz", 70);
    ASSERT_EQ(s.transfer->ReceivedList().size(), 1u);

    disk.Fill();
    DeliverImage(ReceivedRouteText("Risor", 3, 18), "r.rtz", 71);
    EXPECT_EQ(s.transfer->ReceivedList().size(), 1u);
    EXPECT_TRUE(s.Logged("Error MCER-951: cannot write"));
    EXPECT_TRUE(s.Logged("the disk is full"));
    ASSERT_EQ(s.host.notices.size(), 1u);
    EXPECT_NE(s.host.notices[0].find("Route transfer: disk full: The disk is full"), std::string::npos);
    EXPECT_NE(s.host.notices[0].find(disk.path().string()), std::string::npos) << s.host.notices[0];
    Deliver("$EIRRT,M,18 Risor,26.01.01 10:00:00,2,,");
    EXPECT_EQ(FlushSentences(), std::vector<std::string>{"$EIRRT,M,18 Risor,26.01.01 10:00:00,2,E,N"});
    EXPECT_TRUE(s.Logged("Route file receive error: 18 Risor"));
    EXPECT_FALSE(s.transfer->ReceivedList()[0].reported);

    // More lost routes are each reported to the sender, the mariner is told once.
    DeliverImage(ReceivedRouteText("Moss", 3, 19), "m.rtz", 72);
    Deliver("$EIRRT,A,19 Moss,26.01.01 10:00:00,,,");
    EXPECT_EQ(FlushSentences(), std::vector<std::string>{"$EIRRT,A,19 Moss,26.01.01 10:00:00,,E,N"});
    EXPECT_EQ(s.host.notices.size(), 1u);

    // Room again: routes arrive, and a later full disk is told again.
    disk.Free();
    DeliverImage(ReceivedRouteText("Moss", 3, 19), "m.rtz", 73);
    Deliver("$EIRRT,A,19 Moss,26.01.01 10:00:00,,,");
    EXPECT_EQ(FlushSentences(), std::vector<std::string>{"$EIRRT,A,19 Moss,26.01.01 10:00:00,,A,A"});
    disk.Fill();
    DeliverImage(ReceivedRouteText("Horten", 3, 20), "h.rtz", 74);
    EXPECT_EQ(s.host.notices.size(), 2u);
}

TEST_F(RouteTransferTest, HeartbeatsAreWatched) {
    BringUp();
    Deliver("$EIHBT,30,A,1", false);  // its receive step counts the first of 350 ticks
    for (int i = 0; i < 348; ++i) s.transfer->ReceiveStep();
    EXPECT_FALSE(s.transfer->RemoteAbsent());
    s.transfer->ReceiveStep();  // 350 ticks of 200 ms: twice 30 s and 10 s
    EXPECT_TRUE(s.transfer->RemoteAbsent());
    EXPECT_TRUE(s.Logged("Remote unit heartbeat timeout"));
    Deliver("$EIHBT,30,A,2", false);
    EXPECT_TRUE(s.Logged("Remote unit present again"));
    Deliver("$EIHBT,,V,3", false);
    EXPECT_TRUE(s.Logged("Remote unit not in normal operation"));
    for (int i = 0; i < 60; ++i) s.transfer->ReceiveStep();  // an empty interval arms 50 ticks
    int timeouts = 0;
    for (const std::string& l : s.LogLines()) timeouts += l.find("heartbeat timeout") != std::string::npos;
    EXPECT_EQ(timeouts, 1);  // already absent: not again
}

TEST_F(RouteTransferTest, TheLogIsCutAtItsTimeOfDay) {
    Station t(kOwn, kOther, false);
    t.transfer->ReceiveStep();
    std::tm local{};
    localtime_r(&t.now, &local);
    char trunc[64];
    std::snprintf(trunc, sizeof trunc, "max_log_lines=20\r\nlog_trunc_time=%02d:%02d\r\n", local.tm_hour, local.tm_min);
    t.dir.write("Network.ini", NetworkIni(kOwn, kOther, trunc));
    std::string lines;
    for (int i = 0; i < 30; ++i) lines += "01.01.26 00:00 line " + std::to_string(i) + "\r\n";
    t.dir.write("Log/rtz_transfer.log", lines);
    for (int i = 0; i < 40; ++i) t.transfer->SendStep();
    const std::vector<std::string> log = t.LogLines();
    ASSERT_GE(log.size(), 11u);
    EXPECT_EQ(log.size(), 11u);
    EXPECT_EQ(log[0].substr(15), "line 21");  // the last 10 of 31 lines stayed
    EXPECT_NE(log[10].find("Log file shortened to 10 lines"), std::string::npos);
}

TEST_F(RouteTransferTest, WithoutCaptureTheStationIsNeverReady) {
    Station t(kOwn, kOther, false);
    // A station without capture thread: every capture start fails, 10 s apart.
    rtz::RouteTransfer::Parts parts;
    parts.programFolder = t.dir.path();
    parts.manager = &t.manager;
    parts.host = &t.host;
    parts.view = &t.view;
    parts.imageSocket = std::make_unique<RecordingSocket>();
    parts.sentenceSocket = std::make_unique<RecordingSocket>();
    rtz::RouteTransfer bare(std::move(parts));
    auto failures = [&] {
        int n = 0;
        for (const std::string& l : t.LogLines())
            n += l.find("Error TTE-102: Receive thread not running") != std::string::npos;
        return n;
    };
    for (int i = 0; i < 3; ++i) bare.ReceiveStep();
    EXPECT_EQ(failures(), 1);
    for (int i = 0; i < 50; ++i) bare.ReceiveStep();
    EXPECT_EQ(failures(), 1);
    bare.ReceiveStep();
    EXPECT_EQ(failures(), 2);
    for (int i = 0; i < 4; ++i) bare.SendStep();
    EXPECT_FALSE(t.host.exchangeReady);
}

TEST(RrtNameField, HoldsNoReservedCharacterAndNeverSplitsAnEscape) {
    const std::string name = "7 Kiel, \xF8st*$ & <S\xF8r> ~ ^";
    const std::string field = rtz::RouteTransfer::RrtNameField(name);
    EXPECT_LE(field.size(), 30u);
    EXPECT_EQ(field.find_first_of(",*$!\\~\r\n"), std::string::npos);
    for (size_t i = 0; i < field.size(); ++i) {
        EXPECT_GE(static_cast<unsigned char>(field[i]), 0x20);
        EXPECT_LT(static_cast<unsigned char>(field[i]), 0x7F);
        if (field[i] == '^') { EXPECT_LE(i + 3, field.size()) << field; }
    }
    targets::RrtFields f;
    EXPECT_TRUE(targets::ParseRRT("$EIRRT,A," + field + ",1,,,", f));
    EXPECT_EQ(rtz::RouteTransfer::RrtNameText(rtz::RouteTransfer::RrtNameField("Kiel, \xF8st")), "Kiel, \xF8st");
    EXPECT_EQ(rtz::RouteTransfer::RrtNameField("Plain name"), "Plain name");
}

}  // namespace
