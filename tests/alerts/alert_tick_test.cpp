#include "alert_fixture.h"

namespace alerttest {

TEST_F(AlertFixture, UnattendedTrackControlWarningBecomesAlarmThenCallsBackupNavigator) {
    auto m = Make(false, 2);
    m->RaiseAlert(1560, 560);
    EXPECT_EQ(Find(*m, 560)->priority, 2);
    EXPECT_EQ(warningSoundRestarts, 1);
    for (int i = 0; i < 29; ++i) {
        Advance(1);
        m->Tick();
    }
    EXPECT_EQ(Find(*m, 560)->priority, 2) << "not before the interval has passed";
    Advance(2);
    m->Tick();
    const auto* a = Find(*m, 560);
    EXPECT_EQ(a->priority, 3);
    EXPECT_EQ(a->escalationCounter, 1);
    EXPECT_EQ(monitorCommands.back(), 37);
    EXPECT_TRUE(soundAlarms);
    for (int i = 0; i < 31; ++i) {
        Advance(1);
        m->Tick();
    }
    ASSERT_NE(Find(*m, 561), nullptr) << "back-up navigator alarm raised once";
    EXPECT_TRUE(m->BackupNavigatorAlarm());
    m->AcknowledgeAlert(1560, 560);
    EXPECT_EQ(Find(*m, 560), nullptr);
    EXPECT_FALSE(m->BackupNavigatorAlarm());
    EXPECT_FALSE(Find(*m, 561)->active);
}

TEST_F(AlertFixture, AnchorWarningEscalatesAfterFourIntervalsOnlyWhileActive) {
    auto m = Make(false, 0);
    m->RaiseAlert(1551, 551);
    Advance(100);
    m->Tick();
    EXPECT_EQ(Find(*m, 551)->priority, 2);
    m->ClearAlert(1551, 551);
    Advance(30);
    m->Tick();
    EXPECT_EQ(Find(*m, 551)->priority, 2) << "rectified: no escalation";
    m->RaiseAlert(1551, 551);
    m->Tick();
    EXPECT_EQ(Find(*m, 551)->priority, 3);
}

TEST_F(AlertFixture, SilenceEndsAfterThirtySeconds) {
    auto m = Make(false, 0);
    m->RaiseAlert(1261, 261);
    m->SilenceAll();
    EXPECT_FALSE(soundAlarms);
    Advance(31);
    m->Tick();
    EXPECT_FALSE(Find(*m, 261)->silenced);
    EXPECT_TRUE(soundAlarms);
}

TEST_F(AlertFixture, WarningRepeatRequestReannouncesLatchedWarnings) {
    auto m = Make(false, 2);
    m->RaiseAlert(1261, 261);  // an alarm sounds, so the warning is latched
    m->RaiseAlert(1558, 558);
    EXPECT_TRUE(Find(*m, 558)->warningRepeatLatch);
    Take(m->AlarmPortQueue());
    m->RequestWarningRepeat();
    m->Tick();
    EXPECT_EQ(Find(*m, 558)->escalationCounter, 1);
    EXPECT_EQ(Find(*m, 558)->revision, 2);
    bool alfSent = false;
    for (const auto& s : Take(m->AlarmPortQueue()))
        if (s.find("ORD,10558,,2,1") != std::string::npos) alfSent = true;
    EXPECT_TRUE(alfSent);
}

TEST_F(AlertFixture, SwitchToHeadingControlRepeatsItsSoundEveryTwoMinutes) {
    auto m = Make(false, 0);
    m->RaiseAlert(1562, 562);
    m->AcknowledgeAlert(1562, 562);
    const int before = warningSoundRestarts;
    Advance(121);
    m->Tick();
    EXPECT_FALSE(Find(*m, 562)->acknowledged);
    EXPECT_EQ(warningSoundRestarts, before + 1);
}

TEST_F(AlertFixture, CommandQueueEmptiedWithoutRemoteLink) {
    auto m = Make(false, 2);
    m->QueueCommandSentence("$EIACN,x", false);
    m->Tick();
    EXPECT_TRUE(m->CommandQueue().empty());
}

TEST_F(AlertFixture, TrackControlStopsWhenAllPositionsStayLost) {
    settings.tcApType = 3;
    auto m = Make(false, 0);
    m->program.trackControlEnabled = [] { return true; };
    m->program.steeringMode = [] { return 'T'; };
    m->program.sensorCountdownRunning = [](int) { return false; };
    m->SetSensorStatus(shell::kTimeoutPosition1, true);
    m->SetSensorStatus(shell::kTimeoutPosition2, true);
    EXPECT_NE(Find(*m, 568), nullptr);
    m->SetSensorStatus(shell::kTimeoutPosition1, false);
    m->SetSensorStatus(shell::kTimeoutPosition2, false);
    EXPECT_NE(Find(*m, 284), nullptr);
    EXPECT_NE(Find(*m, 562), nullptr);
    EXPECT_EQ(m->TrackControlStopCountdown(), 110);
    for (int i = 0; i < 110; ++i) m->Tick();
    EXPECT_TRUE(m->TrackControlStoppedFlag());
    EXPECT_NE(Find(*m, 560), nullptr);
}

}  // namespace alerttest
