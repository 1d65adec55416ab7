// The ETA and speed-to-go check panel driven through its controls: the
// texts of each page, the page machine, the date entry and the quarter-hour
// buttons, the typed speeds.

#include "mainwindow/eta_check_panel.h"

#include <gtest/gtest.h>

#include "fake_controls.h"
#include "platform/win/ole_date.h"

namespace {

using namespace mainwindow::etapanel;

double At(int hour, int minute) {
    double t = 0;
    win::EncodeDateTime(2026, 12, 14, hour, minute, 0, 0, &t);
    return t;
}

class EtaCheckPanel : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {kEtaPage, kStgPage, kEntryPage, kStgTtgPage, kSpeed, kSpeedEdit, kStg, kStgEdit, "txChkWp3", "txChkWp4",
              "txChkWp5", "txChkWp6", "txChkWp7", "txChkWp8", "txChkStg3", "txChkStg4", "txChkStg5", "txChkStg6",
              "txChkStg7", "txChkStg8", "txChkStg10", "txChkStgSet1", "txChkStgSet2", "txChkStgSet3",
              "txChkStgSet4", "txChkStgTtg4", "txChkStgTtg5", "txChkStgTtg6", "txChkStgTtg7", "txChkStgTtg9"})
            controls.Add(name);
        controls.SetValue(kSpeed, 100);
        in.route.legs = {5.0, 3.0, 6.0, 4.0, 2.0, 0.0};
        in.route.current = 2;
        in.route.distanceToCurrent = 1.0;
        in.from = 2;  // WP3
        in.to = 4;    // WP5
        in.now = At(10, 7);
    }
    std::string Text(const char* name) const { return controls.Text(name); }
    bool Shown(const char* name) const { return controls.IsVisible(name); }

    FakeControls controls;
    EtaCheck check{controls};
    CheckInput in;
};

TEST_F(EtaCheckPanel, EtaPageShowsDistanceAndTimeToGoAndEtasOnlyWhileMonitoring) {
    check.Refresh(in);
    EXPECT_TRUE(Shown(kEtaPage));
    EXPECT_FALSE(Shown(kStgPage));
    EXPECT_EQ(check.Height(), 85);
    EXPECT_EQ(Text("txChkWp3"), "WP3");
    EXPECT_EQ(Text("txChkWp4"), "WP5");
    // 6.0 + 4.0 NM and the 0.05 always added, for the text and the time.
    EXPECT_EQ(Text("txChkWp8"), "10.1 NM");
    EXPECT_EQ(Text("txChkWp7"), "1 hr 00 min");
    EXPECT_EQ(Text(kSpeedEdit), "10.0 kn");
    EXPECT_EQ(Text("txChkWp5"), "---");
    EXPECT_EQ(Text("txChkWp6"), "---");

    // Monitoring: 1.0 NM to WP3 at 10 kn is six minutes, WP5 eleven NM an hour and six.
    in.route.monitoring = true;
    check.Refresh(in);
    EXPECT_EQ(Text("txChkWp5"), "10:13");
    EXPECT_EQ(Text("txChkWp6"), "11:13");

    // A speed of 0 computes with 0.1 kn; the override stands for a moving up-down.
    check.Refresh(in, 0);
    EXPECT_EQ(Text(kSpeedEdit), "0.1 kn");
    EXPECT_EQ(Text("txChkWp7"), "4 d 4 hr");

    // No distance (from the ship to a waypoint behind it): every figure "---".
    in.from = kShip;
    in.to = 1;
    check.Refresh(in);
    EXPECT_EQ(Text("txChkWp3"), "Ship");
    for (const char* name : {"txChkWp8", "txChkWp7", "txChkWp5", "txChkWp6"}) EXPECT_EQ(Text(name), "---") << name;
}

TEST_F(EtaCheckPanel, PagesFollowTheClicksAndTheStgTtgPageOnlyWhileItsConditionHolds) {
    check.PageClick(in);
    EXPECT_EQ(check.page(), Page::kSpeedToGo);
    EXPECT_TRUE(Shown(kStgPage));
    EXPECT_FALSE(Shown(kEtaPage));
    EXPECT_EQ(check.Height(), 107);
    // Not monitored: back to the ETA page.
    check.PageClick(in);
    EXPECT_EQ(check.page(), Page::kEta);

    in.route.monitoring = true;
    in.from = kShip;
    check.PageClick(in);
    check.PageClick(in);
    EXPECT_EQ(check.page(), Page::kStgTtg);
    EXPECT_TRUE(Shown(kStgTtgPage));
    // Monitoring ends: the next refresh falls back to the ETA page.
    in.route.monitoring = false;
    check.Refresh(in);
    EXPECT_EQ(check.page(), Page::kEta);
    EXPECT_TRUE(Shown(kEtaPage));
    EXPECT_FALSE(Shown(kStgTtgPage));
}

TEST_F(EtaCheckPanel, SpeedToGoFromTheEnteredAndStepTimes) {
    check.PageClick(in);
    EXPECT_EQ(Text("txChkStg5"), "---");
    EXPECT_EQ(Text("txChkStg10"), "---");

    // The entry page starts at now for an unset time; "Set" stores the pick.
    EXPECT_DOUBLE_EQ(check.OpenEntry(true, in), in.now);
    EXPECT_EQ(check.page(), Page::kEntry);
    EXPECT_TRUE(Shown("txChkStgSet1"));
    EXPECT_FALSE(Shown("txChkStgSet2"));
    check.EntryOk(At(10, 7), in);
    EXPECT_EQ(check.page(), Page::kSpeedToGo);
    EXPECT_EQ(Text("txChkStg5"), "14.12.26");
    EXPECT_EQ(Text("txChkStg7"), "10:07");

    // Quarter hours: 10:07 forward is 10:15, back from there 10:00.
    check.QuarterHour(false, true, in);
    EXPECT_EQ(Text("txChkStg7"), "10:15");
    check.QuarterHour(false, false, in);
    EXPECT_EQ(Text("txChkStg7"), "10:00");

    // Cancel keeps the time; arrival two hours later over 10.05 NM.
    check.OpenEntry(false, in);
    EXPECT_TRUE(Shown("txChkStgSet2"));
    check.EntryCancel(in);
    EXPECT_EQ(Text("txChkStg8"), "---");
    check.OpenEntry(false, in);
    check.EntryOk(At(12, 0), in);
    EXPECT_EQ(Text("txChkStg8"), "12:00");
    EXPECT_EQ(Text("txChkStg10"), "5.0 kn");

    // 120 NM in two hours is over the limit; just under 100 NM shows 50.0 kn.
    in.route.legs = {5.0, 3.0, 119.95, 0.0, 0.0};
    in.to = 3;
    check.Refresh(in);
    EXPECT_EQ(Text("txChkStg10"), "> 50.0 kn");
    in.route.legs = {5.0, 3.0, 99.9, 0.0, 0.0};
    check.Refresh(in);
    EXPECT_EQ(Text("txChkStg10"), "50.0 kn");
}

TEST_F(EtaCheckPanel, StgTtgPageAndTypedSpeeds) {
    in.route.monitoring = true;
    in.from = kShip;
    check.PageClick(in);
    check.PageClick(in);
    ASSERT_EQ(check.page(), Page::kStgTtg);
    // The time-to-go page sets only the arrival.
    check.OpenEntry(true, in);
    EXPECT_FALSE(check.EntryForDeparture());
    check.EntryOk(At(12, 7), in);
    EXPECT_EQ(check.page(), Page::kStgTtg);
    EXPECT_EQ(Text("txChkStgTtg6"), "12:07");

    // A speed over ground equal to the chosen STG: "STG" and "---".
    controls.SetValue(kStg, 80);
    in.sog = 8.0;
    check.Refresh(in);
    EXPECT_EQ(Text("txChkStgTtg7"), "STG");
    EXPECT_EQ(Text("txChkStgTtg9"), "---");
    EXPECT_EQ(Text(kStgEdit), "8.0 kn");

    // Typed speeds go to their up-downs; while typing the edit keeps its text.
    controls.SetText(kStgEdit, "12,5 kn");
    EXPECT_TRUE(check.SpeedTyped(kStgEdit));
    EXPECT_EQ(controls.Value(kStg), 125);
    in.typing = true;
    check.Refresh(in);
    EXPECT_EQ(Text(kStgEdit), "12,5 kn");
    EXPECT_EQ(Text("txChkStgTtg7"), "Max STG");
    controls.SetText(kSpeedEdit, ".5");
    EXPECT_FALSE(check.SpeedTyped(kSpeedEdit));
    EXPECT_EQ(controls.Value(kSpeed), 100);
    controls.SetText(kSpeedEdit, "2000");
    EXPECT_TRUE(check.SpeedTyped(kSpeedEdit));
    EXPECT_EQ(controls.Value(kSpeed), 1000);
}

}  // namespace
