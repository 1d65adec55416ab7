// The acknowledge action: the acknowledge key takes the top alert or opens
// the list when several wait; a remote acknowledgement takes only the alert
// it names, and a contact that names none only the top one; lost targets
// in alarm go with the acknowledgement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/cycles/alarm_acknowledge.h"

namespace {

struct FakeAlerts : cycles::AlertActions {
    int32_t active = 2, unacknowledged = 2;
    bool listVisible = false, buttonDown = false;
    std::vector<std::string> log;

    bool ManagerPresent() const override { return true; }
    int32_t ActiveAlarmsAndWarnings() const override { return active; }
    int32_t Unacknowledged() const override { return unacknowledged; }
    void AcknowledgeTop() override {
        log.push_back("top");
        --unacknowledged;
    }
    void AcknowledgeNumber(int32_t n) override { log.push_back("ack " + std::to_string(n)); }
    void SilenceNumber(int32_t n) override { log.push_back("silence " + std::to_string(n)); }
    bool AlertListVisible() const override { return listVisible; }
    void ShowAlertList() override { log.push_back("show list"); }
    void HideAlertList() override { log.push_back("hide list"); }
    bool AlertButtonDown() const override { return buttonDown; }
    void PulseDtr() override { log.push_back("dtr"); }
    void TargetRemoved(const shell::Arpa_typ&) override { log.push_back("target removed"); }
};

using Log = std::vector<std::string>;

TEST(AlarmAcknowledge, RemoteAcknowledgesOnlyWhatItNames) {
    struct Case {
        int32_t number;
        bool remoteSilence;
        Log log;
    } cases[] = {
        {7, false, {"ack 7"}},
        {7, true, {"dtr", "silence 7"}},
        {0, false, {"top"}},  // a contact names nothing: one alert, never all
    };
    for (const Case& c : cases) {
        FakeAlerts alerts;
        bool settled = false;
        cycles::AcknowledgeState state{c.remoteSilence, true, settled};
        EXPECT_TRUE(cycles::AcknowledgeAlarms(true, true, c.number, alerts, state, {}));
        EXPECT_EQ(alerts.log, c.log) << c.number;
    }
}

TEST(AlarmAcknowledge, KeyOpensTheListForSeveralAndTakesTheTopForOne) {
    FakeAlerts several;
    bool settled = false;
    cycles::AcknowledgeState state{false, true, settled};
    EXPECT_TRUE(cycles::AcknowledgeAlarms(true, false, 0, several, state, {}));
    EXPECT_EQ(several.log, (Log{"show list"}));

    FakeAlerts one;
    one.unacknowledged = 1;
    EXPECT_TRUE(cycles::AcknowledgeAlarms(true, false, 0, one, state, {}));
    EXPECT_EQ(one.log, (Log{"top"}));

    // With the list open, the key acknowledges the top alert; nothing left
    // to acknowledge, it closes the list.
    FakeAlerts listed;
    listed.listVisible = true;
    EXPECT_TRUE(cycles::AcknowledgeAlarms(true, false, 0, listed, state, {}));
    listed.active = 0;
    EXPECT_TRUE(cycles::AcknowledgeAlarms(true, false, 0, listed, state, {}));
    EXPECT_TRUE(settled);
    EXPECT_EQ(listed.log, (Log{"top", "hide list"}));
}

TEST(AlarmAcknowledge, TargetAlarmsAcknowledgedAndLostOnesRemoved) {
    shell::Arpa_typ targets[3];
    targets[0].slotInUse = 1;
    targets[0].alarmState = 1;
    targets[1].slotInUse = 2;
    targets[1].alarmState = 3;
    targets[2].slotInUse = -1;
    targets[2].alarmState = 1;
    FakeAlerts alerts;
    alerts.unacknowledged = 0;
    bool settled = true;
    cycles::AcknowledgeState state{false, false, settled};
    cycles::AcknowledgeAlarms(false, false, 0, alerts, state, targets);
    EXPECT_EQ(targets[0].alarmState, 5);
    EXPECT_EQ(targets[1].slotInUse, -1);
    EXPECT_EQ(targets[1].removal, 3);
    EXPECT_EQ(targets[2].alarmState, 1);  // a free slot is left alone
    EXPECT_EQ(alerts.log, (Log{"target removed"}));
}

}  // namespace
