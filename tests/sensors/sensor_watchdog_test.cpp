#include "sensors/sensor_watchdog.h"

#include "net450/queue_setup.h"
#include "sensors/input_fixture.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

using net450::kSensorSlotCount;
using net450::SensorNetSlot;

namespace sensortest {
namespace {

using namespace sensors;

using WatchdogTest = InputTest;

TEST_F(WatchdogTest, ASensorSendingOnlyBadDataIsReportedLostAfterItsCountdown) {
    shell::SettingsBlock.tcApType = 3;
    Source(kFnPosition1, 0, 1);
    Source(kFnHeading1, 0, 20);
    Feed(0, Frame("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") + Frame("$HEHDT,12.0,T"));
    EXPECT_EQ(shell::sensorTimeouts[0], 10);
    statusCalls.clear();
    for (int second = 0; second < 10; ++second) {
        Feed(0, Frame("$GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,"));  // no fix
        SensorSecondTick();
    }
    EXPECT_EQ(shell::sensorTimeouts[0], 0);
    ASSERT_FALSE(statusCalls.empty());
    EXPECT_EQ(statusCalls.front().key, 0);
    EXPECT_EQ(statusCalls.front().code, 0) << "position 1 reported lost";
    EXPECT_EQ(ownShip.headingAge, 0);
    EXPECT_FLOAT_EQ(ownShip.heading, 0.0f) << "a heading too old to show is cleared";
    SensorSecondTick();
    EXPECT_EQ(shell::sensorTimeouts[0], -1);
    const std::size_t calls = statusCalls.size();
    SensorSecondTick();
    EXPECT_EQ(statusCalls.size(), calls) << "lost is reported once";
}

TEST_F(WatchdogTest, OwnCourseAndSpeedFollowTheSelectedSource) {
    Source(kFnCogSog2, 1, 10);
    ownShip.positionSource[1].quality = 1;
    Feed(1, Frame("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A"));
    EXPECT_FLOAT_EQ(ownShip.cog, 0.0f) << "position 2 is not selected";
    ownShip.primaryPositionSource = 1;
    Feed(1, Frame("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A"));
    EXPECT_FLOAT_EQ(ownShip.cog, 54.7f);
    EXPECT_FLOAT_EQ(ownShip.sog, 5.5f);
}

TEST_F(WatchdogTest, SensorTableFromTheSettings) {
    shell::SettingsBlock.sensorPort[0] = 17;  // an old network entry
    shell::SettingsBlock.sensorId[0] = 1;
    shell::SettingsBlock.sensorPort[4] = 3;
    shell::SettingsBlock.sensorId[4] = 20;
    shell::SettingsBlock.tcApType = 3;
    shell::SettingsBlock.sensorPort[28] = 5;
    auto& f = settingsfile::settingsFileValues.sensors;
    f.sensor_iec_port[0] = 60001;
    f.sensor_iec_sfi[0] = "GP0001";
    f.sensor_iec_sfi[4] = "HE001";
    LoadSensorSourcesFromSettings();
    EXPECT_EQ(sensorSources[0].port, kNetworkPortNumber);
    EXPECT_STREQ(sensorSources[0].sfi, "GP0001");
    EXPECT_EQ(sensorSources[0].iecPort, 60001);
    EXPECT_EQ(sensorSources[4].port, 3);
    EXPECT_STREQ(sensorSources[4].sfi, "") << "not a network source";
    EXPECT_EQ(sensorSources[28].port, 5);
    EXPECT_FALSE(TrackControlAvailable());
    SensorNetSlot slots[kSensorSlotCount];
    slots[0].queue_index = 2;
    slots[4].queue_index = 7;
    TakeSensorQueueIndices(slots);
    EXPECT_EQ(sensorSources[0].queueIndex, 2);
    EXPECT_EQ(sensorSources[4].queueIndex, -1);
    EXPECT_TRUE(AcceptedFor(kFnPosition1, kNetworkSlot, 2, 1));
    EXPECT_FALSE(AcceptedFor(kFnPosition1, kNetworkSlot, 1, 1));
    shell::SettingsBlock = shell::SettingsRecord{};
    settingsfile::settingsFileValues = settingsfile::SettingsFileValues{};
}

}  // namespace
}  // namespace sensortest

#include <atomic>
#include <thread>

namespace sensortest {
namespace {

using namespace sensors;
using SnapshotTest = InputTest;

// An output thread reading while sentences arrive sees whole updates only.
TEST_F(SnapshotTest, OtherThreadsSeeOnlyWholeUpdates) {
    shell::SettingsBlock.tcApType = 3;
    Source(kFnHeading1, 0, 20);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0}, seen{0};
    std::thread reader([&] {
        while (!stop.load()) {
            const OwnShipState s = TakeOwnShipSnapshot();
            if (s.heading != s.compassHeading) ++torn;
            ++seen;
        }
    });
    while (seen.load() == 0) std::this_thread::yield();
    for (int i = 0; i < 2000; ++i) Feed(0, Frame("$HEHDT," + std::to_string(i % 360) + ".5,T"));
    stop = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(seen.load(), 0);
    EXPECT_FLOAT_EQ(TakeOwnShipSnapshot().heading, 1999 % 360 + 0.5f);
}

}  // namespace
}  // namespace sensortest
