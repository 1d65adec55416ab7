// Two stations, each with its own settings, exchange a route over UDP
// multicast on the loopback interface: the query, the image, the
// announcement, the receiver report, the import with its activation request,
// the heartbeat time-out and the log trimming. The timers are driven by the
// test in steps of 200 ms of station time; the sockets are real.

#include "transfer_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

using namespace transfertest;

// One station's timers, ticked as its window's would be.
struct Clockwork {
    Station& s;
    int ms = 0;
    int nextHeartbeat = 0;
    int heartbeatMs = 0;

    void Advance200() {
        ms += 200;
        rtz::RouteTransfer& t = *s.transfer;
        t.ReceiveStep();
        if (ms % 1000 == 0) t.SendStep();
        if (t.Timers().heartbeatMs != heartbeatMs) {
            heartbeatMs = t.Timers().heartbeatMs;
            nextHeartbeat = ms + heartbeatMs;
        }
        if (t.Timers().heartbeat && ms >= nextHeartbeat) {
            t.HeartbeatTick();
            nextHeartbeat = ms + t.Timers().heartbeatMs;
        }
    }
    // The image timer's ticks of one 200 ms step, each after the events of the last.
    template <class Pump>
    void SendImages(Pump pump) {
        for (int i = 0; i < 200 / s.transfer->Timers().sendImageMs && s.transfer->Timers().sendImage; ++i) {
            s.transfer->SendImageTick();
            pump();
        }
    }
};

TEST(RouteExchange, TwoStationsExchangeARouteOverLoopbackMulticast) {
    App();
    const std::string sfiA = RandomSfi();
    std::string sfiB = RandomSfi();
    while (sfiB == sfiA) sfiB = RandomSfi();
    Station a(sfiA, sfiB, true), b(sfiB, sfiA, true);
    {
        // Station A cuts its log at 20 lines at its time of day.
        std::tm local{};
        localtime_r(&a.now, &local);
        char extra[64];
        std::snprintf(extra, sizeof extra, "max_log_lines=20\r\nlog_trunc_time=%02d:%02d\r\n", local.tm_hour,
                      local.tm_min);
        a.dir.write("Network.ini", NetworkIni(sfiA, sfiB, extra));
        std::string old;
        for (int i = 0; i < 25; ++i) old += "01.01.26 00:00 earlier event " + std::to_string(i) + "\r\n";
        a.dir.write("Log/rtz_transfer.log", old);
    }
    MakeRoute(*a.host.primary, 21, "Stavanger", 8);
    a.host.monitoring = true;
    a.host.steered = 1;
    b.host.edited = b.host.secondary.get();

    auto pump = [&] {
        for (int k = 0; k < 3; ++k) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            a.RunPosted();
            b.RunPosted();
        }
    };
    Clockwork ca{a}, cb{b};
    a.transfer->StartTimers();
    b.transfer->StartTimers();
    auto reportedBack = [&] {
        return !a.transfer->SentList().empty() && a.transfer->SentList()[0].routeStatus == 'A' &&
               !b.transfer->ReceivedList().empty() && b.transfer->ReceivedList()[0].reported;
    };
    for (int step = 0; step < 600 && !reportedBack(); ++step) {
        ca.Advance200();
        cb.Advance200();
        pump();
        ca.SendImages(pump);
        cb.SendImages(pump);
    }
    ASSERT_TRUE(reportedBack()) << "A: " << a.transfer->SendStatus() << " / " << a.transfer->RecvStatus()
                                << "; B: " << b.transfer->SendStatus() << " / " << b.transfer->RecvStatus();

    // The query of each was answered: B had nothing to offer, A its monitored route.
    EXPECT_TRUE(a.host.exchangeReady && b.host.exchangeReady);
    EXPECT_TRUE(b.Logged("Route transfer query received from other ECDIS"));
    EXPECT_TRUE(b.Logged("Reported to other ECDIS: No monitored routes"));
    EXPECT_TRUE(b.Logged("Route file received: 21 Stavanger"));
    EXPECT_TRUE(b.Logged("Route accepted: 21 Stavanger"));
    const rtz::RouteTransferRoute& got = b.transfer->ReceivedList()[0];
    EXPECT_TRUE(got.monitored);
    EXPECT_EQ(got.nextWaypointId, "2");
    EXPECT_EQ(got.nextWaypoint, 2);
    EXPECT_EQ(got.version, a.transfer->SentList()[0].version);
    EXPECT_EQ(a.transfer->SentList()[0].fileStatus, 'A');
    a.view.page = rtz::TransferPage::Sent;
    a.transfer->RefreshActivePage();
    EXPECT_EQ(a.view.sentRows[0].cells[3], " Received and accepted");

    // B imports the route and asks for its activation from the announced waypoint.
    b.transfer->RefreshActivePage();
    ASSERT_TRUE(b.view.importEnabled);
    EXPECT_TRUE(b.view.activateChecked);
    b.transfer->ImportClicked();
    EXPECT_TRUE(b.Logged("Route '21 Stavanger' imported to Kestra route library and activated"));
    EXPECT_EQ(b.host.secondary->routeId, 21);
    EXPECT_EQ(b.host.secondary->count, 8);
    EXPECT_EQ(b.host.secondary->wp[7].lat, a.host.primary->wp[7].lat);
    EXPECT_TRUE(b.host.pendingActivation);
    EXPECT_EQ(b.host.pendingActivationIndex, 1);

    // A stops its heartbeat: B counts twice the interval and 10 s, then marks it absent.
    a.transfer->overrides.skipHbt = true;
    for (int step = 0; step < 400 && !b.transfer->RemoteAbsent(); ++step) {
        ca.Advance200();
        cb.Advance200();
        pump();
    }
    EXPECT_TRUE(b.transfer->RemoteAbsent());
    EXPECT_TRUE(b.Logged("Remote unit heartbeat timeout"));

    // A's log was cut to half its limit at its time of day.
    EXPECT_TRUE(a.Logged("Log file shortened to 10 lines"));
    EXPECT_FALSE(a.Logged("earlier event 0"));
    EXPECT_LT(a.LogLines().size(), 20u);
}

}  // namespace
