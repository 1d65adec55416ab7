// The target dialog's texts for radar, AIS and own-ship slots.

#include <gtest/gtest.h>

#include "targets/target_dialog_state.h"
#include "targets/target_info.h"

namespace targets {
namespace {

std::string ValueOf(const std::vector<TargetInfoRow>& rows, const std::string& label) {
    for (const TargetInfoRow& r : rows)
        if (r.label == label) return r.value;
    return "(absent)";
}

TEST(TargetInfo, CaptionsByKindAndRadar) {
    shell::Arpa_typ t;
    t.slotInUse = 1012;
    t.kind = 0;
    EXPECT_EQ(TargetCaption(t, 3), "Radar 1 target 12");
    t.slotInUse = 3000;
    EXPECT_EQ(TargetCaption(t, 3), "Radar 2 target 0");
    t.kind = 7;
    EXPECT_EQ(TargetCaption(t, 3), "AIS aid to navigation");
    EXPECT_EQ(TargetCaption(t, kOwnShipSelection), "Own ship");
}

TEST(TargetInfo, ValuesNotAvailableShowDashesAndRadarTargetsHaveNoAisRows) {
    shell::Arpa_typ t;
    t.slotInUse = 1001;
    t.kind = 1;
    t.cpa = 1023;
    t.tcpa = 1023;
    t.status = 'X';
    const auto rows = TargetInfoRows(t, 4);
    EXPECT_EQ(ValueOf(rows, "Name"), "---");
    EXPECT_EQ(ValueOf(rows, "Latitude"), "---");  // no position yet
    EXPECT_EQ(ValueOf(rows, "CPA"), "---");
    EXPECT_EQ(ValueOf(rows, "TCPA"), "---");
    EXPECT_EQ(ValueOf(rows, "MMSI"), "(absent)");
    EXPECT_EQ(ValueOf(rows, "Track"), "Lost");
}

TEST(TargetInfo, AisRowsAndTheOwnShipWithoutRangeOrCpa) {
    shell::Arpa_typ t;
    t.slotInUse = 257000001;
    t.kind = 5;
    t.ais.mmsi = 257000001;
    t.ais.navStatus = 1;
    t.ais.heading = 4095;
    std::snprintf(t.ais.stat.shipName, sizeof t.ais.stat.shipName, "VIKING@@@@");
    auto rows = TargetInfoRows(t, 12);
    EXPECT_EQ(ValueOf(rows, "Name"), "VIKING");  // the AIS padding is cut
    EXPECT_EQ(ValueOf(rows, "Status"), "At anchor");
    EXPECT_EQ(ValueOf(rows, "Heading"), "---");
    rows = TargetInfoRows(t, kOwnShipSelection);
    EXPECT_EQ(ValueOf(rows, "Range"), "(absent)");
    EXPECT_EQ(ValueOf(rows, "CPA"), "(absent)");
    EXPECT_EQ(NavStatusText(16), "");
}

}  // namespace
}  // namespace targets
