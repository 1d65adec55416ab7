// The target display filter: which targets are drawn and picked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "targets/target_display_filter.h"

namespace targets {
namespace {

shell::Arpa_typ Target(int32_t key, uint8_t kind) {
    shell::Arpa_typ t;
    t.slotInUse = key;
    t.kind = kind;
    t.screenX = 400;
    t.screenY = 300;
    t.range = 5.0f;
    t.active = 1;
    return t;
}

TEST(TargetDisplayFilter, EachRuleAsTheSettingsStand) {
    struct Case {
        std::string what;
        shell::Arpa_typ target;
        DisplayFilterSettings settings;
        bool ignoreHorizontal;
        bool shown;
    };
    std::vector<Case> cases;
    const DisplayFilterSettings all;
    const auto add = [&](std::string what, shell::Arpa_typ t, DisplayFilterSettings s, bool shown, bool h = false) {
        cases.push_back({std::move(what), t, s, h, shown});
    };

    shell::Arpa_typ ship = Target(257000001, 4);
    add("an AIS ship", ship, all, true);
    shell::Arpa_typ free = ship;
    free.slotInUse = -1;
    add("a free slot", free, all, false);
    shell::Arpa_typ wide = ship;
    wide.screenX = -8001;
    add("8001 pixels left", wide, all, false);
    add("8001 pixels left, the x left out", wide, all, true, true);
    wide.screenX = 8000;
    add("8000 pixels right", wide, all, true);
    shell::Arpa_typ tall = ship;
    tall.screenY = 8001;
    add("8001 pixels down, the x left out", tall, all, false, true);

    DisplayFilterSettings off;
    off.showAidsToNavigation = off.showSart = off.showSarAircraft = false;
    shell::Arpa_typ aton = Target(992570001, 7);
    add("an aid to navigation", aton, all, true);
    add("an aid to navigation switched off", aton, off, false);
    shell::Arpa_typ aircraft = Target(111257001, 4);
    aircraft.ais.navStatus = 109;
    add("a SAR aircraft", aircraft, all, true);
    add("a SAR aircraft switched off", aircraft, off, false);
    shell::Arpa_typ sart = Target(970123456, 4);
    sart.ais.mmsi = 970123456;
    sart.ais.navStatus = 14;
    add("an AIS-SART", sart, all, true);
    add("an AIS-SART switched off", sart, off, false);
    sart.ais.mmsi = sart.slotInUse = 974999999;
    sart.ais.navStatus = 15;
    add("an EPIRB under test switched off", sart, off, false);
    sart.ais.mmsi = sart.slotInUse = 975000000;
    add("no emergency device: 975000000", sart, off, true);
    shell::Arpa_typ alarm = aton;
    alarm.alarmState = 1;
    add("an aid to navigation in alarm", alarm, off, true);
    alarm.alarmState = 5;
    add("an aid to navigation, its alarm acknowledged", alarm, off, true);

    DisplayFilterSettings ranges;
    ranges.sleepingRange = 12;
    ranges.classBRange = 3;
    shell::Arpa_typ sleeping = ship;
    sleeping.active = 0;
    sleeping.range = 12.0f;
    add("sleeping at 12.0 NM, range 12", sleeping, ranges, true);
    sleeping.range = 12.1f;
    add("sleeping at 12.1 NM, range 12", sleeping, ranges, false);
    shell::Arpa_typ activeFar = sleeping;
    activeFar.active = 1;
    add("active at 12.1 NM", activeFar, ranges, true);
    shell::Arpa_typ alarmFar = sleeping;
    alarmFar.alarmState = 1;
    add("sleeping at 12.1 NM in alarm", alarmFar, ranges, true);
    DisplayFilterSettings noLimit;
    noLimit.sleepingRange = 9999;
    sleeping.range = 10000.0f;
    add("sleeping, no limit", sleeping, noLimit, true);

    shell::Arpa_typ classB = ship;
    classB.active = 0;
    classB.ais.navStatus = 9;
    classB.range = 4.0f;
    add("sleeping class B at 4 NM, not hidden", classB, ranges, true);
    DisplayFilterSettings hideB = ranges;
    hideB.hideSleepingClassB = true;
    add("sleeping class B at 4 NM beyond 3", classB, hideB, false);
    classB.range = 3.0f;
    add("sleeping class B at 3 NM", classB, hideB, true);
    shell::Arpa_typ classA = classB;
    classA.ais.navStatus = 0;
    classA.range = 4.0f;
    add("sleeping class A at 4 NM", classA, hideB, true);

    shell::Arpa_typ streamer = Target(9001, 8);
    add("a seismic streamer", streamer, all, true);
    DisplayFilterSettings standard;
    standard.standardDisplay = true;
    add("a seismic streamer on the standard display", streamer, standard, false);

    shell::Arpa_typ radar1 = Target(1005, 0), radar2 = Target(3007, 1);
    DisplayFilterSettings radarOff;
    radarOff.connector.radarShown[1] = false;
    add("radar 1 with radar 2 off", radar1, radarOff, true);
    add("radar 2 with radar 2 off", radar2, radarOff, false);
    shell::Arpa_typ unlinkedRadar = radar1;
    unlinkedRadar.active = 0;
    unlinkedRadar.range = 20;
    add("a radar target far away, not linked", unlinkedRadar, ranges, true);

    const TargetConnector connector;
    for (const Case& c : cases) {
        std::vector<shell::Arpa_typ> table(3);
        for (shell::Arpa_typ& t : table) t.slotInUse = -1;
        table[1] = c.target;
        EXPECT_EQ(IsTargetShown(table, 1, c.ignoreHorizontal, c.settings, connector), c.shown) << c.what;
    }
    std::vector<shell::Arpa_typ> table(3, ship);
    EXPECT_FALSE(IsTargetShown(table, -1, false, all, connector));
    EXPECT_FALSE(IsTargetShown(table, 3, false, all, connector));
}

// A radar target linked to an AIS target is filtered as the AIS target is
// (sleeping beyond the range), and with "show associated as AIS" it gives
// way to its partner; unlinked again it is a plain radar target.
TEST(TargetDisplayFilter, ALinkedRadarTargetFollowsItsAisPartner) {
    std::vector<shell::Arpa_typ> table(3);
    for (shell::Arpa_typ& t : table) t.slotInUse = -1;
    table[0] = Target(1005, 0);
    table[0].active = 0;
    table[0].range = 20;
    table[0].ais.stat.mmsi = 257000111;
    table[1] = Target(257000111, 4);
    table[1].ais.stat.mmsi = 257000111;
    TargetConnector connector;
    connector.UpdateTarget(table, 0);
    ASSERT_EQ(connector.Partner(0), 1);

    DisplayFilterSettings s;
    EXPECT_TRUE(IsTargetShown(table, 0, false, s, connector));
    s.sleepingRange = 12;
    EXPECT_FALSE(IsTargetShown(table, 0, false, s, connector)) << "sleeping beyond the AIS range";
    table[0].ttdFlags = 0x20;  // the radar's CPA alarm
    EXPECT_TRUE(IsTargetShown(table, 0, false, s, connector)) << "never hidden as sleeping";
    table[0].ttdFlags = 0;
    s.sleepingRange = kNoRangeLimit;
    s.connector.showAssociatedAsAis = true;
    EXPECT_FALSE(IsTargetShown(table, 0, false, s, connector));
    EXPECT_TRUE(IsTargetShown(table, 1, false, s, connector));

    table[1].status = 'X';
    connector.UpdateTarget(table, 1);
    EXPECT_TRUE(IsTargetShown(table, 0, false, s, connector));
}

}  // namespace
}  // namespace targets
