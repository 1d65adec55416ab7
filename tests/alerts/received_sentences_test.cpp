#include "alert_fixture.h"

namespace alerttest {

using alerts::AlarmManager;

namespace {

struct Alf {
    int total = 1, number = 1, seq = 0;
    char cat = 'B', prio = 'W', state = 'V';
    std::string mfr = "ANZ";
    int id = 18067, inst = 5, rev = 1, esc = 0;
    std::string text = "Steering failure";
    void To(AlarmManager& m) const {
        m.OnAlf(total, number, seq, "115959.000", cat, prio, state, mfr, id, inst, rev, esc, text);
    }
};

}  // namespace

TEST_F(AlertFixture, ReceivedAlfIsMirroredAndRelayed) {
    auto m = Make(false, 2);
    Alf{}.To(*m);
    ASSERT_EQ(m->Alerts().size(), 1u);
    const auto& a = m->Alerts()[0];
    EXPECT_TRUE(a.remote);
    EXPECT_EQ(a.code, 2);
    EXPECT_EQ(a.instanceKey, 18005);
    EXPECT_EQ(a.alertNumber, 18067);
    EXPECT_EQ(a.priority, 2);
    EXPECT_EQ(a.title, "Steering failure");
    EXPECT_TRUE(m->remoteAlertLink);
    EXPECT_EQ(Take(m->AlarmPortQueue()),
              std::vector<std::string>{Framed("$EIALF,1,1,0,120000.000,B,W,V,ANZ,18067,5,1,0,Steering failure")});

    // Acknowledging it here only forwards the command to the autopilot.
    m->AcknowledgeAlert(18005, 2);
    EXPECT_FALSE(m->Alerts()[0].acknowledged);
    EXPECT_EQ(Take(m->CommandQueue()), std::vector<std::string>{Framed("$EIACN,120000.000,ANZ,18067,5,A,C")});

    // The autopilot reports it acknowledged with a new revision.
    Alf ack;
    ack.state = 'A';
    ack.rev = 2;
    ack.To(*m);
    EXPECT_TRUE(m->Alerts()[0].acknowledged);
    EXPECT_EQ(m->Alerts()[0].revision, 2);
    // Normal: it leaves the list.
    Alf normal = ack;
    normal.state = 'N';
    normal.rev = 3;
    normal.To(*m);
    EXPECT_TRUE(m->Alerts().empty());
}

TEST_F(AlertFixture, RemoteWarningEscalatesLocallyWhileLinked) {
    auto m = Make(false, 0);
    Alf{}.To(*m);
    Advance(31);
    m->Tick();
    const auto& a = m->Alerts()[0];
    EXPECT_EQ(a.priority, 3);
    EXPECT_TRUE(a.locallyEscalated);
    EXPECT_EQ(a.escalationCounter, 1);
}

TEST_F(AlertFixture, TwoSentenceAlfNeedsMatchingSecondSentence) {
    auto m = Make(false, 0);
    Alf first;
    first.total = 2;
    first.text = "Heading deviati";
    first.seq = 4;
    first.To(*m);
    EXPECT_TRUE(m->Alerts().empty()) << "waits for the second sentence";
    Alf second = first;
    second.number = 2;
    second.rev = 2;  // another revision
    second.text = "Heading deviation alarm from autopilot";
    second.To(*m);
    EXPECT_TRUE(m->Alerts().empty());
    EXPECT_EQ(m->Stats().alfRefused, 1u);

    first.To(*m);
    second.rev = 1;
    second.To(*m);
    ASSERT_EQ(m->Alerts().size(), 1u);
    EXPECT_EQ(m->Alerts()[0].text, "Heading deviation alarm from autopilot");
    EXPECT_EQ(m->Alerts()[0].title, "Heading deviation\nalarm from autopilot");
}

TEST_F(AlertFixture, MalformedAlertSentencesAreRefusedAndCounted) {
    auto m = Make(false, 2);
    const auto refuse = [&](Alf a) { a.To(*m); };
    Alf longText;
    longText.text = "Seventeen chars!!";
    refuse(longText);
    Alf badCat;
    badCat.cat = 'X';
    refuse(badCat);
    Alf shortIdWithMfr;
    shortIdWithMfr.id = 5000;
    refuse(shortIdWithMfr);
    Alf badRev;
    badRev.rev = 100;
    refuse(badRev);
    Alf badTotal;
    badTotal.total = 3;
    refuse(badTotal);
    EXPECT_EQ(m->Stats().alfRefused, 5u);
    EXPECT_TRUE(m->Alerts().empty());
    EXPECT_FALSE(m->remoteAlertLink);

    Alf std10000;
    std10000.mfr = "";
    std10000.id = 10000;
    std10000.To(*m);
    EXPECT_EQ(m->Stats().alfRefused, 5u) << "a standard identifier from 10000 needs no manufacturer";

    m->OnAcn("AG", "ORD", 0, 0, 'A', 'C');
    m->OnAcn("AG", "ORD", 10261, 0, 'X', 'C');
    m->OnAcn("AG", "ORD", 10261, 0, 'A', 'A');
    EXPECT_EQ(m->Stats().acnRefused, 3u);
    m->OnHbt(-1, 'A', 1);
    m->OnHbt(30, 'X', 1);
    m->OnHbt(30, 'A', 10);
    EXPECT_EQ(m->Stats().hbtRefused, 3u);
    m->ParseAlc("");
    m->ParseAlc("$AGALC 01 02 00 0");
    m->ParseAlc("$AGALC x 01 00 0");
    m->ParseAlc(std::string(80, 'A'));
    EXPECT_EQ(m->Stats().alcRefused, 4u);
    m->OnArc("", "ORD", 10261, 0, 'Z');
    EXPECT_EQ(m->Stats().arcRefused, 1u);
    Take(m->AlarmPortQueue());
    EXPECT_TRUE(m->AlarmPortQueue().empty());
    EXPECT_TRUE(m->CommandQueue().empty());
}

TEST_F(AlertFixture, ReceivedDegreeSignIsDecodedAndEncodedAgain) {
    auto m = Make(false, 2);
    Alf a;
    a.text = "Hdg_off_5^B0";
    a.To(*m);
    EXPECT_EQ(m->Alerts()[0].text, std::string("Hdg off 5") + static_cast<char>(0xB0));
    const auto sent = Take(m->AlarmPortQueue());
    EXPECT_NE(sent[0].find(",Hdg off 5^B0*"), std::string::npos);
}

TEST_F(AlertFixture, AcnFromAlertSystem) {
    auto m = Make(false, 2);
    m->RaiseAlert(1261, 261);
    m->RaiseAlert(1558, 558);
    m->RaiseAlert(2026, 1026);
    Take(m->AlarmPortQueue());
    Take(m->InsQueue());

    // Category A cannot be acknowledged from the bridge alert system.
    m->OnAcn("AG", "ORD", 10261, 0, 'A', 'C');
    EXPECT_EQ(Take(m->AlarmPortQueue()), std::vector<std::string>{"$EIARC,120000.000,ORD,10261,,A*41\r\n"});
    EXPECT_EQ(Take(m->InsQueue()), std::vector<std::string>{"$EIARC,120000.000,ORD,10261,,A*41\r\n"});
    EXPECT_FALSE(Find(*m, 261)->acknowledged);

    // A category B warning is acknowledged and its new ALF is sent.
    m->OnAcn("AG", "ORD", 10558, 0, 'A', 'C');
    EXPECT_TRUE(Find(*m, 558)->acknowledged);
    auto sent = Take(m->AlarmPortQueue());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find(",B,W,A,ORD,10558,,2,0,"), std::string::npos);

    // Silencing a caution is refused; an unknown alert is refused; Q re-sends.
    m->OnAcn("AG", "ORD", 11026, 0, 'S', 'C');
    m->OnAcn("AG", "ORD", 19999, 0, 'Q', 'C');
    EXPECT_EQ(Take(m->AlarmPortQueue()).size(), 2u);
    m->OnAcn("AG", "ORD", 10261, 0, 'Q', 'C');
    sent = Take(m->AlarmPortQueue());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("ORD,10261,,1,0,OFF TRACK"), std::string::npos);

    // Silence twice: the second changes nothing and sends nothing.
    m->OnAcn("AG", "ORD", 10261, 0, 'S', 'C');
    EXPECT_TRUE(Find(*m, 261)->silenced);
    Take(m->AlarmPortQueue());
    m->OnAcn("AG", "ORD", 10261, 0, 'S', 'C');
    EXPECT_TRUE(m->AlarmPortQueue().empty());
}

TEST_F(AlertFixture, AcnForRemoteAlertIsForwardedAndRefusalRelayed) {
    auto m = Make(false, 2);
    Alf{}.To(*m);
    Take(m->AlarmPortQueue());
    m->OnAcn("AG", "ANZ", 18067, 5, 'S', 'C');
    EXPECT_EQ(Take(m->CommandQueue()), std::vector<std::string>{"$EIACN,120000.000,ANZ,18067,5,S,C*15\r\n"});
    m->OnArc("120001.000", "ANZ", 18067, 5, 'S');
    EXPECT_EQ(Take(m->AlarmPortQueue()), std::vector<std::string>{Framed("$EIARC,120000.000,ANZ,18067,5,S")});
    m->OnArc("120001.000", "ANZ", 18067, 5, 'A');
    EXPECT_TRUE(m->AlarmPortQueue().empty()) << "only the command last forwarded";
}

TEST_F(AlertFixture, HeartbeatRestartsTheBamWatchdog) {
    auto m = Make(false, 2);
    m->OnHbt(30.0, 'A', 4);
    ASSERT_EQ(sensorTimeouts.size(), 1u);
    EXPECT_EQ(sensorTimeouts[0], std::make_pair(20, 40));
    m->OnHbt(30.0, 'A', 4);
    m->OnHbt(30.0, 'V', 5);
    EXPECT_EQ(sensorTimeouts.size(), 1u);
    m->OnHbt(29.2, 'A', 5);
    EXPECT_EQ(sensorTimeouts.back(), std::make_pair(20, 40));

    // The watchdog running out raises the lost-BAM alert.
    m->SetSensorStatus(shell::kTimeoutAlertHeartbeat, true);
    m->SetSensorStatus(shell::kTimeoutAlertHeartbeat, false);
    ASSERT_NE(Find(*m, 557), nullptr);
    EXPECT_EQ(Find(*m, 557)->title, "Lost connection to\nBAM");
}

TEST_F(AlertFixture, AlertListReconcilesRemoteAlerts) {
    auto m = Make(false, 0);
    Alf{}.To(*m);
    Alf other;
    other.inst = 6;
    other.To(*m);
    ASSERT_EQ(m->Alerts().size(), 2u);

    // Instance 5 with another revision, instance 6 gone, instance 7 unknown.
    m->ParseAlc("$AGALC 01 01 03 2 ANZ 18067 5 2 ANZ 18067 7 1");
    ASSERT_EQ(m->Alerts().size(), 1u);
    EXPECT_EQ(m->Alerts()[0].instance, 5);
    const auto cmds = Take(m->CommandQueue());
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0], Framed("$EIACN,120000.000,ANZ,18067,5,Q,C"));
    EXPECT_EQ(cmds[1], Framed("$EIACN,120000.000,ANZ,18067,7,Q,C"));

    // A list whose second of three sentences is missing never reconciles.
    m->ParseAlc("$AGALC 03 01 04 0");
    m->ParseAlc("$AGALC 03 03 04 0");
    EXPECT_EQ(m->Alerts().size(), 1u);
    // The next list starts afresh: an empty list removes the remote alert.
    m->ParseAlc("$AGALC 01 01 05 0");
    EXPECT_TRUE(m->Alerts().empty());
}

TEST_F(AlertFixture, AckFromLegacyAlertSystem) {
    settings.receiveAckCatASilence = true;
    auto m = Make(true, 1);
    m->RaiseAlert(1261, 261);
    m->RaiseAlert(1263, 263);
    m->OnAck(261);
    EXPECT_TRUE(Find(*m, 261)->silenced);
    EXPECT_FALSE(Find(*m, 261)->acknowledged);
    m->OnAck(263);
    EXPECT_TRUE(Find(*m, 263)->acknowledged);
    auto other = Make(false, 2);
    other->RaiseAlert(1263, 263);
    other->OnAck(263);
    EXPECT_FALSE(Find(*other, 263)->acknowledged) << "only in output mode 1";
}

TEST_F(AlertFixture, RemoteActivationIsRecentForFiveSeconds) {
    auto m = Make(false, 0);
    Advance(10);
    EXPECT_FALSE(m->RemoteAlertJustActivated());
    Alf a;
    a.id = 18500;  // an ordinary remote alert
    a.To(*m);
    EXPECT_TRUE(m->RemoteAlertJustActivated());
    Advance(6);
    EXPECT_FALSE(m->RemoteAlertJustActivated());
}

}  // namespace alerttest

#include "alerts/target_alert_sink.h"

namespace alerttest {

TEST_F(AlertFixture, TargetRouterSinkReachesTheManager) {
    auto m = Make(false, 0);
    alerts::TargetAlertSink sink(*m);
    targets::AlfFields f;
    f.sentences = 1;
    f.number = 1;
    f.category = "B";
    f.priority = "A";
    f.state = "V";
    f.manufacturer = "ANZ";
    f.alertId = 18500;
    f.instance = 2;
    f.revision = 1;
    f.text = "Rudder fault";
    sink.OnAlf(f);
    ASSERT_EQ(m->Alerts().size(), 1u);
    EXPECT_EQ(m->Alerts()[0].priority, 3);
    f.category = "";  // an empty letter field is refused
    f.revision = 2;
    sink.OnAlf(f);
    EXPECT_EQ(m->Stats().alfRefused, 1u);
    sink.ParseAlc("$AGALC,01,01,00,0");
    EXPECT_TRUE(m->Alerts().empty()) << "an empty list from the autopilot ends its alerts";
    sink.OnHbt(5.0, 'A', 1);
    EXPECT_EQ(sensorTimeouts.back(), std::make_pair(20, 15));
}

}  // namespace alerttest
