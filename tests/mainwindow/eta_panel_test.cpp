// The ETA and speed-to-go check panel's values.

#include "mainwindow/commands/eta_panel.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace mainwindow::etapanel;

RouteView Route() {
    RouteView r;
    r.legs = {5.0, 3.0, 6.0, 4.0, 2.0, 0.0};  // leg starting at WP1 .. WP6
    r.current = 2;                             // sailing from WP2 to WP3
    r.distanceToCurrent = 1.0;
    r.monitoring = true;
    return r;
}

TEST(EtaPanel, DistancesAlongTheRoute) {
    const RouteView r = Route();
    struct Case {
        int from, to;
        std::optional<double> distance;
    } cases[] = {
        {2, 4, 10.05},            // WP3 to WP5 over 6.0 and 4.0 NM: the 0.05 is always in
        {kShip, 4, 11.05},        // 1.0 to WP3, then 6.0 and 4.0
        {kShip, 2, 1.05},         // to the current waypoint
        {kShip, 1, std::nullopt}, // behind the ship
        {0, kShip, 7.05},         // 5.0 and 3.0 sailed, 1.0 of it still to go
        {2, kShip, std::nullopt}, // ahead of the ship
        {kShip, kShip, std::nullopt},
        {-1, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto d = Distance(r, c.from, c.to);
        ASSERT_EQ(d.has_value(), c.distance.has_value()) << c.from << " " << c.to;
        if (d) {
            EXPECT_NEAR(*d, *c.distance, 1e-9) << c.from << " " << c.to;
        }
    }
    EXPECT_EQ(PointName(kShip), "Ship");
    EXPECT_EQ(PointName(2), "WP3");
}

TEST(EtaPanel, EtasOnlyWhileMonitoringAndInTheChosenTimeBase) {
    RouteView r = Route();
    const double now = 45000.5;  // noon
    // To WP5: 1.0 + 6.0 + 4.0 = 11 NM at 11 kn is one hour.
    EXPECT_NEAR(*EtaAt(r, 4, 11.0, now, 0, 0, 0), now + 1.0 / 24, 1e-9);
    EXPECT_NEAR(*EtaAt(r, 4, 11.0, now, 1, -12, 0), now + 1.0 / 24 - 2.0 / 24, 1e-9);
    EXPECT_NEAR(*EtaAt(r, 4, 11.0, now, 2, -12, -3), now + 1.0 / 24 - 2.0 / 24 + 3.0 / 24, 1e-9);
    EXPECT_FALSE(EtaAt(r, 1, 11.0, now, 0, 0, 0));      // behind
    EXPECT_FALSE(EtaAt(r, kShip, 11.0, now, 0, 0, 0));  // the ship itself
    // Just switched: counted from the waypoint before.
    r.waypointSwitched = true;
    EXPECT_NEAR(*EtaAt(r, 4, 11.0, now, 0, 0, 0), now + 14.0 / 11 / 24, 1e-9);
    r.monitoring = false;
    EXPECT_FALSE(EtaAt(r, 4, 11.0, now, 0, 0, 0));
    EXPECT_DOUBLE_EQ(SpeedOfPosition(0), 0.1);
    EXPECT_DOUBLE_EQ(SpeedOfPosition(125), 12.5);
}

TEST(EtaPanel, SpeedToGo) {
    const double etd = 45000.0, eta = etd + 2.0 / 24;
    EXPECT_EQ(SpeedToGoText(120.0, etd, eta), "> 50.0 kn");
    EXPECT_EQ(SpeedToGoText(100.0, etd, eta), "50.0 kn");
    EXPECT_EQ(SpeedToGoText(std::nullopt, etd, eta), "---");
    EXPECT_EQ(SpeedToGoText(10.0, etd, etd + 0.5 / 1440), "---");  // under a minute
    EXPECT_EQ(SpeedToGoText(10.0, 0, eta), "---");                // unset
}

TEST(EtaPanel, KeepingThePresentSpeed) {
    const double etd = 45000.0, eta = etd + 2.0 / 24;
    StgTtg same = SpeedToGoTimeToGo(20.0, etd, eta, 10.0, 10.0);
    EXPECT_EQ(same.label, "STG");
    EXPECT_EQ(same.keep, "---");
    // 35 NM in 2 h, now 20 kn, then 10 kn: keep 20 kn for an hour and a half.
    StgTtg faster = SpeedToGoTimeToGo(35.0, etd, eta, 20.0, 10.0);
    EXPECT_EQ(faster.label, "Min STG");
    EXPECT_EQ(faster.keep, "1 hr 30 min");
    EXPECT_EQ(SpeedToGoTimeToGo(30.0, etd, eta, 5.0, 10.0).label, "Max STG");
    // The distance is covered at the chosen speed already: nothing to keep.
    EXPECT_EQ(SpeedToGoTimeToGo(15.0, etd, eta, 20.0, 10.0).keep, "---");
    EXPECT_EQ(SpeedToGoTimeToGo(1e6, etd, etd + 200.0, 10.1, 10.0).keep, "> 100 days");
}

TEST(EtaPanel, QuarterHours) {
    const double day = 45000.0;
    const double t = day + (10 * 60 + 7) / 1440.0;  // 10:07
    EXPECT_NEAR(QuarterHourForward(t, 0), day + 615 / 1440.0, 1e-9);  // 10:15
    EXPECT_NEAR(QuarterHourBack(t, 0), day + 600 / 1440.0, 1e-9);     // 10:00
    // On the quarter hour: strictly after and strictly before.
    const double q = day + 600 / 1440.0;
    EXPECT_NEAR(QuarterHourForward(q, 0), day + 615 / 1440.0, 1e-9);
    EXPECT_NEAR(QuarterHourBack(q, 0), day + 585 / 1440.0, 1e-9);
    // Unset starts at now.
    EXPECT_NEAR(QuarterHourForward(0, t), day + 615 / 1440.0, 1e-9);
}

TEST(EtaPanel, SpeedEditsReadTheSameOnEveryLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (!std::setlocale(LC_NUMERIC, locale)) continue;
        EXPECT_EQ(ParseSpeedEdit("12.5"), 125) << locale;
        EXPECT_EQ(ParseSpeedEdit("12,5"), 125) << locale;
        EXPECT_EQ(ParseSpeedEdit("12.5 kn"), 125) << locale;
        EXPECT_EQ(ParseSpeedEdit(" 7 "), 70) << locale;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    for (const char* incomplete : {"", ".5", ",5", "12,", "abc", "1e400"})
        EXPECT_FALSE(ParseSpeedEdit(incomplete)) << incomplete;
}

TEST(EtaPanel, PagesAndLabels) {
    RouteView r = Route();
    EXPECT_EQ(NextPage(Page::kEta, r, kShip, 4), Page::kSpeedToGo);
    EXPECT_EQ(NextPage(Page::kSpeedToGo, r, kShip, 4), Page::kStgTtg);
    EXPECT_EQ(NextPage(Page::kSpeedToGo, r, 0, 4), Page::kEta);
    EXPECT_EQ(NextPage(Page::kSpeedToGo, r, kShip, 1), Page::kEta);
    r.monitoring = false;
    EXPECT_EQ(NextPage(Page::kSpeedToGo, r, kShip, 4), Page::kEta);
    EXPECT_EQ(NextPage(Page::kStgTtg, r, kShip, 4), Page::kEta);
    EXPECT_EQ(PageHeight(Page::kSpeedToGo), 107);
    EXPECT_EQ(EtaBaseLabel(0, 0), "ETA:");
    EXPECT_EQ(EtaBaseLabel(1, 0), "ETA (UTC):");
    EXPECT_EQ(EtaBaseLabel(2, -3), "ETA (-3):");
    EXPECT_EQ(EtaBaseLabel(2, 2), "ETA (+2):");
}

}  // namespace
