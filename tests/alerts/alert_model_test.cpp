#include "alert_fixture.h"

namespace alerttest {

using alerts::AlarmManager;

TEST_F(AlertFixture, RaisedAlertsTakeTitleCategoryPriorityAndIdentifierFromTheTable) {
    struct Case {
        int code;
        const char* title;
        char category;
        int priority;
        int alertId;
        const char* text;
        int font;
    } cases[] = {
        {261, "OFF TRACK", 'A', 3, 10261, "OFF TRACK", 32},
        {257, "Crossing\nSafety Contour", 'A', 3, 10257, "Crossing Safety Contour", 15},
        {558, "Lost Sensor\nPosition 1", 'B', 2, 10558, "Lost Sensor Position 1", 15},
        {263, "Lost Sensor\nPosition 1", 'B', 3, 10263, "Lost Sensor Position 1", 15},
        {1026, "Refer to paper charts", 'B', 1, 11026, "Refer to paper charts", 15},
        {511, "ALARM", 'B', 3, 10511, "ALARM", 32},
        {767, "WARNING", 'B', 2, 10767, "WARNING", 32},
        {0, "ALARM", 'B', 0, 10000, "ALARM", 32},
        {540, "Change Course\nearly warning", 'A', 2, 10540, "Change Course early warning", 15},
    };
    auto m = Make();
    for (const Case& c : cases) {
        m->RaiseAlert(c.code + 1000, c.code);
        const auto* a = Find(*m, c.code);
        ASSERT_NE(a, nullptr) << c.code;
        EXPECT_EQ(a->title, c.title) << c.code;
        EXPECT_EQ(a->category, c.category) << c.code;
        EXPECT_EQ(a->priority, c.priority) << c.code;
        EXPECT_EQ(a->alertId, c.alertId) << c.code;
        EXPECT_EQ(a->manufacturer, "ORD");
        EXPECT_EQ(a->instance, 0);
        EXPECT_EQ(a->text, c.text);
        EXPECT_EQ(a->fontSize, c.font);
        EXPECT_EQ(a->acknowledged, c.priority == 1) << "cautions are born acknowledged";
    }
}

TEST_F(AlertFixture, CodeWithoutRowAddsNothing) {
    auto m = Make();
    m->RaiseAlert(1999, 999);
    EXPECT_TRUE(m->Alerts().empty());
}

TEST_F(AlertFixture, BamPriorityOverridesAndStandardIdentifiers) {
    settings.stdAlfIds = true;
    auto m = Make(false);
    m->RaiseAlert(1260, 260);
    m->RaiseAlert(1265, 265);
    m->RaiseAlert(1536, 536);
    m->RaiseAlert(1559, 559);
    EXPECT_EQ(Find(*m, 260)->priority, 2);
    EXPECT_EQ(Find(*m, 260)->alertId, 174);
    EXPECT_EQ(Find(*m, 260)->manufacturer, "");
    EXPECT_EQ(Find(*m, 265)->instance, 1);
    EXPECT_EQ(Find(*m, 536)->priority, 1);
    EXPECT_TRUE(Find(*m, 536)->acknowledged);
    EXPECT_EQ(Find(*m, 559)->alertId, 170);
    EXPECT_EQ(Find(*m, 559)->instance, 2);
}

TEST_F(AlertFixture, AlertNumbersFollowTheCodeOrCount) {
    auto m = Make();
    m->RaiseAlert(1, 1010);  // no row: nothing
    m->RaiseAlert(2026, 1026);
    m->RaiseAlert(1261, 261);
    EXPECT_EQ(Find(*m, 1026)->alertNumber, 2);
    EXPECT_EQ(Find(*m, 261)->alertNumber, 261);
    settings.setNumberToType = false;
    auto n = Make();
    n->RaiseAlert(1261, 261);
    n->RaiseAlert(1262, 262);
    EXPECT_EQ(Find(*n, 261)->alertNumber, 1);
    EXPECT_EQ(Find(*n, 262)->alertNumber, 2);
}

TEST_F(AlertFixture, ReRaisingActiveAlertKeepsTextAndRaisingRectifiedReactivates) {
    auto m = Make();
    m->RaiseAlert(1261, 261, "first");
    Advance(5);
    m->RaiseAlert(1261, 261, "second");
    ASSERT_EQ(m->Alerts().size(), 1u);
    EXPECT_EQ(m->Alerts()[0].text, "first");
    EXPECT_EQ(m->Alerts()[0].revision, 1);

    EXPECT_EQ(m->ClearAlert(1261, 261), 1);
    EXPECT_FALSE(m->Alerts()[0].active);
    EXPECT_EQ(m->Alerts()[0].revision, 2);
    EXPECT_EQ(m->ClearAlert(1261, 261), 0) << "a rectified alert is not cleared twice";
    m->RaiseAlert(1261, 261);
    EXPECT_TRUE(m->Alerts()[0].active);
    EXPECT_EQ(m->Alerts()[0].revision, 3);
}

TEST_F(AlertFixture, ClearingAcknowledgedAlertRemovesItAndCautionsGoAtOnce) {
    auto m = Make();
    m->RaiseAlert(2026, 1026);
    EXPECT_EQ(m->ClearAlert(2026, 1026), 1);
    EXPECT_TRUE(m->Alerts().empty());
    m->RaiseAlert(1261, 261);
    m->AcknowledgeAlert(1261, 261);
    EXPECT_EQ(m->Alerts().size(), 1u);
    EXPECT_EQ(alerts::StateLetter(m->Alerts()[0]), 'A');
    m->ClearAlert(1261, 261);
    EXPECT_TRUE(m->Alerts().empty());
}

TEST_F(AlertFixture, SameKeyAndCodeWithDifferentObjectsCoexist) {
    auto m = Make();
    std::array<uint8_t, 16> o1{}, o2{};
    o1[0] = 1;
    o2[0] = 2;
    const std::string db = "ENC";
    m->RaiseAlert(1524, 524, "Restricted area", &o1, &db);
    m->RaiseAlert(1524, 524, "Restricted area", &o2, &db);
    ASSERT_EQ(m->Alerts().size(), 2u);
    EXPECT_EQ(m->Alerts()[0].instance, 1);
    EXPECT_EQ(m->Alerts()[1].instance, 2);
    m->ClearAlert(1524, 524);
    EXPECT_FALSE(m->Alerts()[0].active);
    EXPECT_TRUE(m->Alerts()[1].active);
}

TEST_F(AlertFixture, FullListEvictsOldestButNeverAnUnacknowledgedAlarm) {
    auto m = Make();
    // An unacknowledged alarm first, then 99 warnings.
    m->RaiseAlert(1261, 261);
    for (int i = 0; i < 99; ++i) {
        Advance(1);
        m->RaiseAlert(5000 + i, 558);
    }
    ASSERT_EQ(m->Alerts().size(), 100u);
    Advance(1);
    m->RaiseAlert(1263, 263);
    ASSERT_EQ(m->Alerts().size(), 100u);
    EXPECT_NE(Find(*m, 261), nullptr) << "the unacknowledged alarm stays";
    EXPECT_EQ(m->Alerts()[1].instanceKey, 5001) << "the oldest warning went";
    EXPECT_NE(Find(*m, 263), nullptr);

    // Once acknowledged, the old alarm may go like any other.
    m->AcknowledgeAlert(1261, 261);
    Advance(1);
    m->RaiseAlert(1264, 264);
    EXPECT_EQ(Find(*m, 261), nullptr);
}

TEST_F(AlertFixture, ListOfOnlyUnacknowledgedAlarmsStaysBounded) {
    auto m = Make();
    for (int i = 0; i < 500; ++i) {
        Advance(1);
        m->RaiseAlert(4000 + i, 259);
    }
    EXPECT_EQ(m->Alerts().size(), AlarmManager::kHardMaxAlerts);
}

TEST_F(AlertFixture, AreaInstanceCounterRunsAcrossBothAreaCodes) {
    auto m = Make();
    std::array<uint8_t, 16> o{};
    o[0] = 1;
    m->RaiseAlert(1524, 524, "x", &o);
    o[0] = 2;
    m->RaiseAlert(2033, 1033, "y", &o);
    EXPECT_EQ(Find(*m, 524)->instance, 1);
    EXPECT_EQ(Find(*m, 1033)->instance, 2);
}

TEST_F(AlertFixture, EscalateMovesEarlyWarningToNewWaypointAlarm) {
    auto m = Make(false);
    m->RaiseAlert(7, 540);
    Advance(3);
    m->EscalateAlert(7, 540, 3, 262, 0, "");
    const auto& a = m->Alerts()[0];
    EXPECT_EQ(a.code, 262);
    EXPECT_EQ(a.priority, 3);
    EXPECT_EQ(a.title, "New WP");
    EXPECT_EQ(a.text, "New WP");
    EXPECT_EQ(a.instanceKey, 1262);
    EXPECT_EQ(a.escalationCounter, 1);
    EXPECT_EQ(a.revision, 2);
    EXPECT_EQ(a.alertId, 10540) << "identifier is kept by a move";
    // Nothing to change: no revision step.
    m->EscalateAlert(1262, 262, 3, 262, 0, "");
    EXPECT_EQ(m->Alerts()[0].revision, 2);
}

TEST_F(AlertFixture, AcknowledgingAndSilencing) {
    auto m = Make();
    m->RaiseAlert(1262, 262);  // non-persistent
    m->RaiseAlert(1261, 261);
    m->RaiseAlert(1259, 259);
    m->SilenceAll();
    EXPECT_TRUE(Find(*m, 261)->silenced);
    EXPECT_EQ(Find(*m, 261)->silenceCount, 1);
    m->AcknowledgeAlert(1262, 262);
    EXPECT_EQ(Find(*m, 262), nullptr) << "non-persistent rows end on acknowledgement";
    m->AcknowledgeAlert(1261, 261);
    EXPECT_TRUE(Find(*m, 261)->acknowledged);
    EXPECT_FALSE(Find(*m, 261)->silenced);
    // Silence by number reaches acknowledged alarms too.
    EXPECT_EQ(m->SilenceByNumber(261), 1261);
    EXPECT_TRUE(Find(*m, 261)->silenced);
    EXPECT_EQ(m->AcknowledgeByNumber(777), -1);
}

TEST_F(AlertFixture, TopAlertPrefersAlarmsAndUnsilenced) {
    auto m = Make();
    m->RaiseAlert(1558, 558);
    Advance(1);
    m->RaiseAlert(1261, 261);
    Advance(1);
    m->RaiseAlert(1259, 259);
    m->SilenceByNumber(261);
    int32_t key = 0, code = 0;
    ASSERT_TRUE(m->GetTopUnacknowledged(&key, &code));
    EXPECT_EQ(code, 259);
    m->AcknowledgeTopAlert();
    ASSERT_TRUE(m->GetTopUnacknowledged(&key, &code));
    EXPECT_EQ(code, 261);
}

TEST_F(AlertFixture, AcknowledgeAllUsesTheLastListCopy) {
    auto m = Make();
    m->RaiseAlert(1261, 261);
    std::vector<alerts::TAlarm> copy;
    Advance(1);
    m->CopyAlertList(&copy);
    Advance(1);
    m->RaiseAlert(1259, 259);
    m->AcknowledgeAll();
    EXPECT_TRUE(Find(*m, 261)->acknowledged);
    EXPECT_FALSE(Find(*m, 259)->acknowledged);
}

TEST_F(AlertFixture, OnAcknowledgedReachesTargetsAndRoute) {
    int aisAcks = 0, critical = 0, slot = -1;
    auto m = Make();
    m->hooks.ackAisTargetAlarms = [&] { ++aisAcks; };
    m->hooks.criticalPointAcknowledged = [&] { ++critical; };
    m->hooks.targetAlarmAcknowledged = [&](int s) { slot = s; };
    m->RaiseAlert(3534, 534);
    m->RaiseAlert(3, 260);
    m->RaiseAlert(3042, 259);
    m->AcknowledgeAll(&clock);
    EXPECT_EQ(aisAcks, 1);
    EXPECT_EQ(critical, 1);
    EXPECT_EQ(slot, 42);
}

TEST_F(AlertFixture, DisplayedAlert) {
    auto m = Make();
    AlarmManager::DisplayedAlert d;
    EXPECT_FALSE(m->GetDisplayedAlert(&d));
    m->SetReplayMode(true);
    ASSERT_TRUE(m->GetDisplayedAlert(&d));
    EXPECT_EQ(d.title, "  Replay !");
    m->SetReplayMode(false);

    m->RaiseAlert(1261, 261);
    m->AcknowledgeAlert(1261, 261);
    m->RaiseAlert(1558, 558);
    ASSERT_TRUE(m->GetDisplayedAlert(&d));
    EXPECT_FALSE(d.isAlarm);
    EXPECT_EQ(d.title, "Lost Sensor\nPosition 1");
    EXPECT_TRUE(d.unacknowledgedWarning);
    m->AcknowledgeAlert(1558, 558);
    m->RaiseAlert(1259, 259);
    m->AcknowledgeAlert(1259, 259);
    ASSERT_TRUE(m->GetDisplayedAlert(&d));
    EXPECT_EQ(d.title, "ALARMS");
    EXPECT_EQ(d.fontSize, 32);

    int alarms, warnings, cautions, unack;
    m->CountAlerts(&alarms, &warnings, &cautions, &unack);
    EXPECT_EQ(alarms, 2);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(unack, 0);
}

// The box shows an acknowledged warning while its condition stands, not
// only for its first 30 s; rectified, it leaves the list and the box.
TEST_F(AlertFixture, AnAcknowledgedWarningStaysInTheBoxWhileActive) {
    auto m = Make();
    m->RaiseAlert(1558, 558);
    m->AcknowledgeAlert(1558, 558);
    AlarmManager::DisplayedAlert d;
    ASSERT_TRUE(m->GetDisplayedAlert(&d));
    EXPECT_TRUE(d.acknowledgedShown);
    Advance(31);
    ASSERT_TRUE(m->GetDisplayedAlert(&d)) << "the box went blank while the warning stands";
    EXPECT_EQ(d.title, "Lost Sensor\nPosition 1");
    m->ClearAlert(1558, 558);
    EXPECT_FALSE(m->GetDisplayedAlert(&d));
}

TEST_F(AlertFixture, CopyAlertListIsNewestFirst) {
    auto m = Make();
    m->RaiseAlert(1261, 261);
    Advance(1);
    m->RaiseAlert(1259, 259);
    Advance(1);
    m->RaiseAlert(1558, 558);
    std::vector<alerts::TAlarm> copy;
    m->CopyAlertList(&copy);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[0].code, 558);
    EXPECT_EQ(copy[2].code, 261);
}

}  // namespace alerttest
