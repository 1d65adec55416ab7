#include "alert_fixture.h"

#include "alerts/object_class_names.h"

namespace alerttest {

using alerts::ChartCheckContext;
using alerts::DangerObject;

TEST_F(AlertFixture, SensorStatusChangesRaiseAndClearLostSensorAlerts) {
    auto m = Make(false, 0);
    int running = -1;
    m->program.sensorCountdownRunning = [&](int s) { return s == running; };
    m->SetSensorStatus(shell::kTimeoutPosition1, false);
    EXPECT_TRUE(m->Alerts().empty()) << "never present: nothing lost";
    const char letter = m->SensorSequenceLetter();
    m->SetSensorStatus(shell::kTimeoutPosition1, true);
    EXPECT_NE(m->SensorSequenceLetter(), letter);
    m->SetSensorStatus(shell::kTimeoutPosition1, true);
    m->SetSensorStatus(shell::kTimeoutPosition1, false);
    ASSERT_NE(Find(*m, 558), nullptr);
    m->SetSensorStatus(shell::kTimeoutPosition1, true);
    EXPECT_EQ(Find(*m, 558)->active, false);

    // Heading 1 lost while heading 2 still runs: caution 1035.
    running = shell::kTimeoutHeading2;
    m->SetSensorStatus(shell::kTimeoutHeading1, true);
    m->SetSensorStatus(shell::kTimeoutHeading1, false);
    EXPECT_NE(Find(*m, 1035), nullptr);
    EXPECT_EQ(Find(*m, 527), nullptr);

    // COG/SOG without legacy mode raises nothing.
    m->SetSensorStatus(shell::kTimeoutCogSog1, true);
    m->SetSensorStatus(shell::kTimeoutCogSog1, false);
    EXPECT_EQ(Find(*m, 525), nullptr);

    m->SetSensorStatus(24, true);
    m->SetSensorStatus(-1, true);
    EXPECT_EQ(m->GetSensorStatus(24), 0);
    EXPECT_EQ(m->GetSensorStatus(-1), 0);
}

// Each slot's own alert under the alert styles: BAM codes, legacy mode and
// the older track-control autopilot types; its return clears it again.
TEST_F(AlertFixture, EachSensorSlotRaisesItsOwnAlertWhenLostAndClearsItOnReturn) {
    struct Case {
        const char* what;
        int slot;
        bool legacy;
        bool trackControl;
        int apType;
        int code;
        int key;
    };
    const Case cases[] = {
        {"position 2, BAM codes", shell::kTimeoutPosition2, false, false, 0, 559, 1559},
        {"position 2, legacy", shell::kTimeoutPosition2, true, false, 0, 264, 1264},
        {"position 2, legacy but track control type 2", shell::kTimeoutPosition2, true, true, 2, 559, 1559},
        {"COG/SOG 2, legacy", shell::kTimeoutCogSog2, true, false, 0, 526, 1526},
        {"heading 2, BAM codes", shell::kTimeoutHeading2, false, false, 0, 528, 1528},
        {"heading 2, track control type 1", shell::kTimeoutHeading2, false, true, 1, 275, 1275},
        {"water speed", shell::kTimeoutSpeedLog, false, false, 0, 529, 1529},
        {"water speed, track control type 1", shell::kTimeoutSpeedLog, false, true, 1, 276, 1276},
        {"AIS", shell::kTimeoutAis, false, false, 0, 534, 3534},
        {"relative wind", shell::kTimeoutRelativeWind, true, false, 0, 536, 1536},
        {"autopilot, type 2", shell::kTimeoutAutopilot, false, true, 2, 565, 1565},
        {"display monitor", shell::kTimeoutDisplayMonitor, true, false, 0, 273, 1273},
        {"alert management link", shell::kTimeoutAlertHeartbeat, false, false, 0, 557, 1557},
        {"autopilot alert link, type 2", shell::kTimeoutAutopilotAlerts, false, true, 2, 566, 1566},
    };
    for (const Case& c : cases) {
        settings.tcApType = c.apType;
        auto m = Make(c.legacy, 0);
        m->program.trackControlEnabled = [on = c.trackControl] { return on; };
        m->program.aisReceived = true;
        m->SetSensorStatus(c.slot, true);
        m->SetSensorStatus(c.slot, false);
        ASSERT_EQ(m->Alerts().size(), 1u) << c.what;
        EXPECT_EQ(m->Alerts()[0].code, c.code) << c.what;
        EXPECT_EQ(m->Alerts()[0].instanceKey, c.key) << c.what;
        m->SetSensorStatus(c.slot, true);
        const alerts::TAlarm* left = Find(*m, c.code);
        EXPECT_TRUE(left == nullptr || !left->active) << c.what;
    }
}

TEST_F(AlertFixture, AutopilotDataLostDuringTrackSteeringStopsTrackControl) {
    settings.tcApType = 1;
    auto m = Make(true, 0);
    m->program.trackControlEnabled = [] { return true; };
    m->program.steeringMode = [] { return 'T'; };
    m->remoteAlertLink = true;
    m->SetSensorStatus(shell::kTimeoutAutopilot, true);
    m->SetSensorStatus(shell::kTimeoutAutopilot, false);
    EXPECT_NE(Find(*m, 270), nullptr);
    EXPECT_EQ(Find(*m, 270)->text, "Autopilot data lost");
    EXPECT_NE(Find(*m, 560), nullptr);
    EXPECT_FALSE(m->remoteAlertLink);
}

TEST_F(AlertFixture, AreaSwitchEndsAlertsOfTheCodeNoLongerUsed) {
    auto m = Make(false, 2);
    m->SetAreaAlertAsWarning(false);
    std::array<uint8_t, 16> o{};
    o[0] = 1;
    m->RaiseAlert(2033, 1033, "a", &o);
    o[0] = 2;
    m->RaiseAlert(2033, 1033, "b", &o);
    Take(m->AlarmPortQueue());
    m->SetAreaAlertAsWarning(true);
    EXPECT_TRUE(m->Alerts().empty());
    EXPECT_EQ(Take(m->AlarmPortQueue()).size(), 2u);
}

namespace {

DangerObject Obj(uint8_t id, int cls, const char* db = "ENC") {
    DangerObject o;
    o.objectId[0] = id;
    o.objectClass = cls;
    o.database = db;
    return o;
}

}  // namespace

TEST_F(AlertFixture, SafetyContourDebouncing) {
    auto m = Make(false, 0);
    ChartCheckContext ctx;
    ctx.ownShip = {true, 59.0, 10.0, 90.0, 12.0};
    std::vector<DangerObject> crossing{Obj(1, 43)}, none;
    m->CheckChartAreaAlerts(&crossing, nullptr, ctx);
    ASSERT_NE(Find(*m, 257), nullptr);
    EXPECT_EQ(Find(*m, 257)->text, "Crossing safety contour");
    m->CheckChartAreaAlerts(&none, nullptr, ctx);
    EXPECT_FALSE(Find(*m, 257)->active);

    // Standby Mode: clean checks at rest do not count, ten moving ones clear.
    m->CheckChartAreaAlerts(&crossing, nullptr, ctx);
    ctx.standbyMode = true;
    ctx.ownShip.speed = 0.1;
    m->CheckChartAreaAlerts(&crossing, nullptr, ctx);  // stores the state at rest
    for (int i = 0; i < 12; ++i) m->CheckChartAreaAlerts(&none, nullptr, ctx);
    EXPECT_TRUE(Find(*m, 257)->active);
    ctx.ownShip.speed = 8.0;
    for (int i = 0; i < 9; ++i) {
        ctx.ownShip.lat += 0.01;
        m->CheckChartAreaAlerts(&none, nullptr, ctx);
    }
    EXPECT_TRUE(Find(*m, 257)->active);
    ctx.ownShip.lat += 0.01;
    m->CheckChartAreaAlerts(&none, nullptr, ctx);
    EXPECT_FALSE(Find(*m, 257)->active);
}

TEST_F(AlertFixture, NonEncBasesIgnoredUnlessAsked) {
    auto m = Make(false, 0);
    ChartCheckContext ctx;
    std::vector<DangerObject> crossing{Obj(1, 43, "World")};
    m->CheckChartAreaAlerts(&crossing, nullptr, ctx);
    EXPECT_EQ(Find(*m, 257), nullptr);
    ctx.checkNonEncBases = true;
    m->CheckChartAreaAlerts(&crossing, nullptr, ctx);
    EXPECT_NE(Find(*m, 257), nullptr);
    EXPECT_EQ(m->ChartCheckBusy(), 0);
}

TEST_F(AlertFixture, AreaObjectsAndHazards) {
    auto m = Make(false, 0);
    ChartCheckContext ctx;
    std::vector<DangerObject> areas{Obj(1, 112), Obj(2, 86), Obj(3, 159)};
    m->CheckChartAreaAlerts(nullptr, &areas, ctx);
    ASSERT_NE(Find(*m, 524), nullptr);
    EXPECT_EQ(Find(*m, 524)->text, "Restricted area");
    EXPECT_EQ(Find(*m, 524)->instance, 1);
    ASSERT_NE(Find(*m, 1034), nullptr);
    EXPECT_EQ(Find(*m, 1034)->text, "Navigational hazard, see danger list.");
    EXPECT_EQ(m->Alerts().size(), 2u) << "one hazard alert for all hazard objects";

    std::vector<DangerObject> empty;
    m->CheckChartAreaAlerts(nullptr, &empty, ctx);
    EXPECT_FALSE(Find(*m, 524)->active);
    m->CheckChartAreaAlerts(nullptr, &areas, ctx);
    EXPECT_TRUE(Find(*m, 524)->active);
    EXPECT_EQ(Find(*m, 524)->instance, 1) << "same alert again";

    m->CheckChartAreaAlerts(nullptr, &empty, ctx);
    m->AcknowledgeAlert(1524, 524);
    m->CheckChartAreaAlerts(nullptr, &areas, ctx);
    EXPECT_EQ(Find(*m, 524)->instance, 2) << "acknowledged meanwhile: a new alert";
}

TEST(ObjectClassNames, KnownAndUnknownCodes) {
    struct {
        int code;
        const char* name;
    } cases[] = {
        {1, "Administration area (Named)"},
        {112, "Restricted area"},
        {504, "Text"},
        {53354, "Text"},
        {17009, "Top Mark"},
        {27274, "Check failure (too many objects)"},
        {56001, "Chart catalog"},
        {0, "Unknwown (0)"},
        {-5, "Unknwown (-5)"},
        {164, "Unknwown (164)"},
        {8196, "Unknwown (8196)"},
        {53356, "Unknwown (53356)"},
    };
    for (const auto& c : cases) EXPECT_EQ(alerts::ObjectClassName(c.code), c.name) << c.code;
}

}  // namespace alerttest
