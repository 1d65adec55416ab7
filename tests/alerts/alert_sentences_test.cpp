#include "alert_fixture.h"

namespace alerttest {

using alerts::AlarmManager;

TEST_F(AlertFixture, SafetyContourAlertGivesTwoAlfSentencesOnEveryQueue) {
    auto m = Make(false, 2);
    m->RaiseAlert(1257, 257, "Crossing safety contour");
    const std::vector<std::string> expected = {
        "$EIALF,2,1,0,120000.000,A,A,V,ORD,10257,,1,0,Crossing safety *58\r\n",
        "$EIALF,2,2,0,,,,,ORD,10257,,1,0,Crossing safety contour*6E\r\n",
    };
    EXPECT_EQ(Take(m->AlarmPortQueue()), expected);
    EXPECT_EQ(Take(m->VdrQueue()), expected);
    EXPECT_EQ(Take(m->InsQueue()), expected);
    EXPECT_GE(wakes[0], 1);
    EXPECT_GE(wakes[2], 1);
    EXPECT_GE(wakes[3], 1);
}

TEST_F(AlertFixture, AcknowledgementSendsNewAlfWithNextSequenceAndRevision) {
    auto m = Make(false, 2);
    m->RaiseAlert(1261, 261);
    Take(m->AlarmPortQueue());
    Advance(5);
    m->AcknowledgeAlert(1261, 261);
    EXPECT_EQ(Take(m->AlarmPortQueue()),
              std::vector<std::string>{"$EIALF,1,1,1,120005.000,A,A,A,ORD,10261,,2,0,OFF TRACK*4C\r\n"});
}

TEST_F(AlertFixture, AlfLengthRulesAndStates) {
    alerts::TAlarm a;
    a.category = 'B';
    a.priority = 2;
    a.manufacturer = "ORD";
    a.alertId = 10558;
    a.instance = 7;
    a.text = "Exactly16chars!!";
    std::string first = AlarmManager::FormatAlfTitle(a, 3);
    EXPECT_EQ(first.rfind("$EIALF,1,1,3,", 0), 0u);
    EXPECT_NE(first.find(",ORD,10558,7,1,0,Exactly16chars!!*"), std::string::npos);
    EXPECT_TRUE(AlarmManager::FormatAlfText(a, 3).empty());

    a.text += "x";
    first = AlarmManager::FormatAlfTitle(a, 3);
    EXPECT_EQ(first.rfind("$EIALF,2,1,3,", 0), 0u);
    const std::string second = AlarmManager::FormatAlfText(a, 3);
    EXPECT_NE(second.find(",Exactly16chars!!x*"), std::string::npos);

    // A long text is cut so everything before the checksum stays within 78.
    a.text = std::string(120, 'y');
    AlarmManager::FormatAlfTitle(a, 3);
    const std::string cut = AlarmManager::FormatAlfText(a, 3);
    EXPECT_EQ(cut.find('*'), 78u);

    // Inactive, silenced, unacknowledged is S; transferred is O.
    a.active = false;
    a.silenced = true;
    EXPECT_EQ(alerts::StateLetter(a), 'S');
    a.silenced = false;
    EXPECT_EQ(alerts::StateLetter(a), 'U');
    a.active = true;
    a.acknowledged = true;
    a.responsibilityTransferred = true;
    EXPECT_EQ(alerts::StateLetter(a), 'O');
}

TEST_F(AlertFixture, RemoteTextsEscapeTheDegreeSign) {
    alerts::TAlarm a;
    a.remote = true;
    a.text = std::string("Hdg 5") + static_cast<char>(0xB0);
    a.priority = 2;
    a.category = 'B';
    EXPECT_NE(AlarmManager::FormatAlfTitle(a, 0).find("Hdg 5^B0*"), std::string::npos);
}

TEST_F(AlertFixture, AlrInOutputModeOneAndEmptyList) {
    auto m = Make(true, 1);
    m->Tick();
    EXPECT_EQ(Take(m->AlarmPortQueue()), std::vector<std::string>{"$EIALR,,,V,V,*7F\r\n"});
    m->RaiseAlert(1261, 261);
    m->Tick();  // a state change repeats the list at once
    EXPECT_EQ(Take(m->AlarmPortQueue()), std::vector<std::string>{"$EIALR,120000,261,A,V,OFF TRACK*7E\r\n"});
    for (int i = 0; i < 54; ++i) m->Tick();
    EXPECT_TRUE(m->AlarmPortQueue().empty());
    m->Tick();
    EXPECT_EQ(m->AlarmPortQueue().size(), 1u);
}

TEST_F(AlertFixture, AlrGenericTextsAndWarningsLeftOut) {
    auto m = Make(true, 1);
    m->RaiseAlert(1259, 259, "CPA 0.3 nm");
    m->RaiseAlert(1558, 558);
    m->Tick();
    const auto sent = Take(m->AlarmPortQueue());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(",259,A,V,Danger CPA*"), std::string::npos);
}

TEST_F(AlertFixture, RemovalAlrWhenSettingAsks) {
    settings.sendRemoveAlr = true;
    auto m = Make(true, 1);
    m->RaiseAlert(1262, 262);
    m->Tick();
    Take(m->AlarmPortQueue());
    m->AcknowledgeAlert(1262, 262);
    const auto sent = Take(m->AlarmPortQueue());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(",262,V,A,New WP*"), std::string::npos);
}

TEST_F(AlertFixture, ModeTwoTickSendsAlertListAndHeartbeatEvery28Seconds) {
    auto m = Make(false, 2);
    m->Tick();
    EXPECT_EQ(Take(m->AlarmPortQueue()),
              (std::vector<std::string>{"$EIALC,01,01,00,0*72\r\n", "$EIHBT,28.0,A,0*1B\r\n"}));
    EXPECT_EQ(Take(m->VdrQueue()), std::vector<std::string>{"$EIALC,01,01,00,0*72\r\n"});
    EXPECT_EQ(Take(m->InsQueue()), (std::vector<std::string>{"$EIALC,01,01,00,0*72\r\n", "$EIHBT,28.0,A,0*1B\r\n"}));
    for (int i = 0; i < 27; ++i) m->Tick();
    EXPECT_TRUE(m->AlarmPortQueue().empty());
    m->SetReplayMode(true);
    m->Tick();
    const auto sent = Take(m->AlarmPortQueue());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], "$EIHBT,28.0,V,1*0D\r\n");
}

TEST_F(AlertFixture, AlertListWithOneAlert) {
    auto m = Make(false, 2);
    m->RaiseAlert(1261, 261);
    Take(m->AlarmPortQueue());
    m->SendAlc();
    EXPECT_EQ(Take(m->AlarmPortQueue()), std::vector<std::string>{"$EIALC,01,01,00,1,ORD,10261,,1*2F\r\n"});
}

TEST_F(AlertFixture, AlertListSplitsWhenEntriesPassEightyCharacters) {
    auto m = Make(false, 0);
    // Entries of 18 characters: 20 + 3 x 19 = 77 fits, the fourth opens a
    // second sentence.
    for (int i = 0; i < 4; ++i) {
        Advance(1);
        m->RaiseAlert(100000 + i, 558);  // key used as instance
    }
    m->SendAlc();
    const auto sent = Take(m->AlarmPortQueue());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].rfind("$EIALC,02,01,00,3,ORD,10558,100000,1,ORD,10558,100001,1,ORD,10558,100002,1*", 0), 0u)
        << sent[0];
    EXPECT_EQ(sent[1].rfind("$EIALC,02,02,00,1,ORD,10558,100003,1*", 0), 0u) << sent[1];
}

TEST_F(AlertFixture, ChecksumMatchesReference) {
    for (const char* s : {"$EIALR,,,V,V,", "$EIHBT,28.0,A,0", "$EIALC,01,01,00,0"})
        EXPECT_EQ(AlarmManager::AppendChecksum(s), Framed(s));
    EXPECT_EQ(AlarmManager::AppendChecksum(""), "");
}

}  // namespace alerttest
