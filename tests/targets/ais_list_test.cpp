// The AIS target list's rows: AIS ships and aids only, nearest first, and
// "---" where a value is not available.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "targets/ais_list.h"

namespace targets {
namespace {

TEST(AisList, AisTargetsNearestFirstWithMissingValuesMarked) {
    auto table = std::make_unique<std::array<shell::Arpa_typ, shell::kTargetSlots>>();
    for (shell::Arpa_typ& t : *table) t.slotInUse = -1;
    const auto put = [&](int slot, int kind, int32_t key, float range, const char* name) -> shell::Arpa_typ& {
        shell::Arpa_typ& t = (*table)[static_cast<std::size_t>(slot)];
        t.slotInUse = key;
        t.kind = static_cast<uint8_t>(kind);
        t.range = range;
        t.bearing = 45;
        t.speed = 12.3f;
        t.course = 90;
        t.cpa = 0.5f;
        t.tcpa = 6.25f;
        std::strncpy(t.name, name, sizeof t.name - 1);
        return t;
    };
    put(3, 4, 257000001, 4.2f, "FAR AWAY");
    put(7, 0, 1005, 0.2f, "");                        // a radar target: not listed
    put(9, 7, 992570001, 1.1f, "BUOY").speed = 1023;  // an aid: no motion
    shell::Arpa_typ& near = put(12, 5, 257000002, 0.8f, "");
    near.cpa = 1023;                                   // no CPA
    put(2000, 4, 257000003, 0.1f, "SPARE");            // the spare slot is not a target

    const std::vector<AisListRow> rows = AisListRows(*table);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].slot, 12);
    EXPECT_EQ(rows[1].slot, 9);
    EXPECT_EQ(rows[2].slot, 3);
    ASSERT_EQ(rows[2].texts.size(), AisListColumns().size());
    EXPECT_EQ(rows[2].texts[0], "FAR AWAY");
    EXPECT_EQ(rows[2].texts[1], "257000001");
    EXPECT_EQ(rows[2].texts[2], "4.20 NM");
    EXPECT_EQ(rows[2].texts[3], "045.0\xb0");
    EXPECT_EQ(rows[2].texts[4], "0.50 NM");
    EXPECT_EQ(rows[2].texts[5], "6.2 min");
    EXPECT_EQ(rows[2].texts[6], "12.3 kn");
    // Unnamed, no CPA; the aid has no motion at all.
    EXPECT_EQ(rows[0].texts[0], "---");
    EXPECT_EQ(rows[0].texts[4], "---");
    EXPECT_EQ(rows[0].texts[6], "12.3 kn");
    EXPECT_EQ(rows[1].texts[4], "---");
    EXPECT_EQ(rows[1].texts[6], "---");
    EXPECT_EQ(rows[1].texts[7], "---");
}

}  // namespace
}  // namespace targets
