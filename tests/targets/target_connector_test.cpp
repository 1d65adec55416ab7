// Radar-to-AIS association and the target dialog's state.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "targets/target_connector.h"
#include "targets/target_dialog_state.h"

namespace targets {
namespace {

std::vector<shell::Arpa_typ> Table() {
    std::vector<shell::Arpa_typ> table(6);
    for (shell::Arpa_typ& t : table) t.slotInUse = -1;
    table[0].slotInUse = 1005;  // radar 1, number 5
    table[0].kind = 0;
    table[1].slotInUse = 257000111;  // AIS
    table[1].kind = 4;
    table[1].ais.stat.mmsi = 257000111;
    table[2].slotInUse = 3007;  // radar 2, number 7
    table[2].kind = 1;
    return table;
}

TEST(TargetConnectorTest, RadarTargetNumbersMapToKeys) {
    EXPECT_EQ(TargetConnector::MapTargetNumber(0, 5), 1005);
    EXPECT_EQ(TargetConnector::MapTargetNumber(1, 7), 3007);
    EXPECT_EQ(TargetConnector::MapTargetNumber(1, 2000), -1);
    EXPECT_EQ(TargetConnector::MapTargetNumber(2, 1), -1);
    TargetConnector c;
    c.SetTargetCode(0, 1005, 42);
    EXPECT_EQ(c.TargetCode(0, 1005), 42);
    c.SetTargetCode(0, 1005, -2);
    EXPECT_EQ(c.TargetCode(0, 1005), -1);
}

TEST(TargetConnectorTest, ARadarTargetReportingAnAisMmsiIsAssociated) {
    auto table = Table();
    TargetConnector c;
    c.UpdateTarget(table, 0);
    EXPECT_EQ(table[0].association, 0);
    table[0].ais.stat.mmsi = 257000111;  // the radar's TTD names the AIS target
    c.UpdateTarget(table, 0);
    EXPECT_EQ(table[0].association, 1);
    EXPECT_EQ(table[1].association, 1);
    EXPECT_EQ(c.Partner(0), 1);
    EXPECT_EQ(c.Partner(1), 0);
    // Both carry the mark the ageing takes the pair anew by.
    EXPECT_EQ(table[0].assocFlags, 1);
    EXPECT_EQ(table[1].assocFlags, 1);

    ConnectorSettings settings;
    EXPECT_TRUE(c.IsTargetShown(table, 0, settings));
    settings.showAssociatedAsAis = true;
    EXPECT_FALSE(c.IsTargetShown(table, 0, settings));
    EXPECT_TRUE(c.IsTargetShown(table, 1, settings));
    settings.radarShown[1] = false;
    EXPECT_FALSE(c.IsTargetShown(table, 2, settings));
    EXPECT_FALSE(c.IsTargetShown(table, 4, settings));  // free slot

    // The AIS target lost: the pair comes apart.
    table[1].status = 'X';
    c.UpdateTarget(table, 1);
    EXPECT_EQ(table[0].association, 0);
    EXPECT_EQ(c.Partner(0), -1);
    EXPECT_EQ(table[0].assocFlags, 0);
    EXPECT_EQ(table[1].assocFlags, 0);
}

TEST(TargetDialogStateTest, SafetyTextsAreKeptAndShownAndTheAssociatedTargetFollowsTheSelection) {
    auto table = Table();
    TargetConnector c;
    table[0].ais.stat.mmsi = 257000111;
    c.UpdateTarget(table, 0);
    TargetDialogState dialog;
    std::vector<std::string> shown;
    dialog.onShow = [&](const std::string& line) { shown.push_back(line); };
    dialog.selectedTarget = 0;
    dialog.ShowTarget(table, c, {});
    EXPECT_EQ(dialog.associatedTarget, 0);
    dialog.selectedTarget = 2;
    dialog.ShowTarget(table, c, {});
    EXPECT_EQ(dialog.associatedTarget, -1);

    dialog.AddTextMessage(1, "2027-01-15  08:00  257000111  Bd.Safe", "MAN OVERBOARD");
    ASSERT_EQ(dialog.Messages().size(), 1u);
    EXPECT_EQ(dialog.selectedTarget, 1);
    EXPECT_TRUE(dialog.HasUnreadMessage());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("MAN OVERBOARD"), std::string::npos);
    for (int i = 0; i < 150; ++i) dialog.AddTextMessage(-1, "h", std::to_string(i));
    EXPECT_EQ(dialog.Messages().size(), kKeptTextMessages);
    EXPECT_EQ(dialog.Messages().back().text, "149");

    dialog.ShowAisAlarm(7, "AIS: antenna VSWR exceeds limit");
    EXPECT_EQ(dialog.AisAlarmNumber(), 7);
    EXPECT_NE(shown.back().find("antenna"), std::string::npos);
}

}  // namespace
}  // namespace targets
