#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "sensors/output/output_state.h"
#include "sensors/output/output_publisher.h"
#include "sensors/output/output_state_capture.h"
#include "sensors/own_ship.h"
#include "sensors/sensor_sources.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/globals.h"
#include "shell/route_types.h"

using namespace sensors::output;

namespace {
void Fill(OutputState& s, int v) {
    s.ownShip.cog = static_cast<float>(v);
    s.ownShip.sog = static_cast<float>(v);
    s.ownShip.utcSeconds = v;
    s.route.count = 1 + v % 400;
    for (int i = 0; i < s.route.count; ++i) s.route.wp[i].lat = v;
    s.monitor.toWaypoint = v;
}
bool Consistent(const OutputState& s) {
    const int v = s.ownShip.utcSeconds;
    if (s.ownShip.cog != static_cast<float>(v) || s.ownShip.sog != static_cast<float>(v)) return false;
    if (s.monitor.toWaypoint != v || s.route.count != 1 + v % 400) return false;
    for (int i = 0; i < s.route.count; ++i)
        if (s.route.wp[i].lat != v) return false;
    return true;
}
}  // namespace

TEST(OutputStateStore, ReaderOnAnotherThreadNeverSeesAMixOfTwoPublications) {
    OutputStateStore store;
    auto writerState = std::make_unique<OutputState>();
    auto readerState = std::make_unique<OutputState>();
    std::atomic<bool> done{false};
    std::atomic<int> mixed{0}, reads{0};
    Fill(*writerState, 0);
    store.Publish(*writerState);
    std::thread reader([&] {
        while (!done.load()) {
            store.Read(*readerState);
            if (!Consistent(*readerState)) ++mixed;
            ++reads;
        }
    });
    int v = 0;
    while (v < 3000 || reads.load() < 300) {
        ++v;
        Fill(*writerState, v);
        store.Publish(*writerState);
    }
    done.store(true);
    reader.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(store.generation(), static_cast<std::uint64_t>(v) + 1);
}

TEST(OutputStateStore, CopyIsBoundedByTheTables) {
    auto from = std::make_unique<OutputState>();
    auto to = std::make_unique<OutputState>();
    from->route.count = 100000;  // never trusted past the table
    CopyOutputState(*from, *to);
    EXPECT_EQ(to->route.count, kRouteWaypointSlots);
}

TEST(OutputStateCapture, RouteAndOwnShipValues) {
    auto route = std::make_unique<shell::R_typ>();
    route->routeId = 9;
    route->count = 2;
    route->mode = 1;
    route->defaultTurnRadius = 40;
    route->wp[1].lat = 1234;
    route->wp[1].legCourse = 90.0f;
    route->wp[1].legDistance = 2.5f;
    route->wp[1].turnRadius = 0;
    auto out = std::make_unique<OutputState>();
    CaptureRoute(*route, out->route);
    EXPECT_EQ(out->route.routeId, 9);
    EXPECT_EQ(out->route.count, 2);
    EXPECT_EQ(out->route.wp[1].lat, 1234);
    EXPECT_FLOAT_EQ(out->route.wp[1].legLength, 2.5f);
    EXPECT_DOUBLE_EQ(out->route.TurnRadiusNm(1), 0.4);

    sensors::OwnShipState own;
    own.cog = 12.0f;
    own.sog = 3.5f;
    own.fixQuality = 2;
    std::strcpy(own.positionText, "5930.000,N,01005.000,E");
    own.utcTime = {1, 2, 3, 4, 5, 2026};
    own.conningStatusWord = 0x104;
    int32_t countdowns[shell::kSensorTimeoutSlots] = {};
    countdowns[shell::kTimeoutPosition1] = 7;
    countdowns[shell::kTimeoutTimeDate] = 4;
    CaptureOwnShip(own, countdowns, shell::kSensorTimeoutSlots, out->ownShip);
    EXPECT_EQ(out->ownShip.fixQuality, 2);
    EXPECT_STREQ(out->ownShip.positionText, "5930.000,N,01005.000,E");
    EXPECT_EQ(out->ownShip.position1Countdown, 7);
    EXPECT_EQ(out->ownShip.sensorDateCountdown, 4);
    EXPECT_EQ(out->ownShip.sensorYear, 2026);
    EXPECT_EQ(out->ownShip.statusBits, 0x104);  // the conning bits reach "$PODNC"
    EXPECT_DOUBLE_EQ(out->ownShip.latitudeDeg, 90.0);  // no valid own position
}

TEST(OutputStatePublisher, TakesTheOwnShipAndRouteAndPublishesThem) {
    sensors::ResetOwnShipState();
    sensors::ownShip.sog = 7.5f;
    sensors::ownShip.fixQuality = 1;
    auto route = std::make_unique<shell::R_typ>();
    route->routeId = 3;
    route->count = 1;
    OutputStateStore store;
    OutputStatePublisher publisher(store);
    publisher.state().monitor.toWaypoint = 1;  // the route monitor's part
    publisher.CaptureProgramState(route.get());
    publisher.Publish();
    auto out = std::make_unique<OutputState>();
    store.Read(*out);
    EXPECT_FLOAT_EQ(out->ownShip.sog, 7.5f);
    EXPECT_EQ(out->route.routeId, 3);
    EXPECT_EQ(out->monitor.toWaypoint, 1);
    publisher.CaptureProgramState(nullptr);
    publisher.Publish();
    store.Read(*out);
    EXPECT_EQ(out->route.routeId, 0);
    sensors::ResetOwnShipState();
}

TEST(OutputSettings, TakenFromTheSourceTableTheBlockAndTheFileValues) {
    sensors::ResetSensorSources();
    sensors::sensorSources[28].port = 6;  // autopilot
    sensors::sensorSources[23].kind = '.';
    auto block = std::make_unique<shell::SettingsRecord>();
    block->portAlarm = 3;
    block->alarmComType = 2;
    block->portXmit[1] = kXmitRmc;
    block->draught = 65;
    block->tcApType = 2;
    auto values = std::make_unique<settingsfile::SettingsFileValues>();
    values->sensors.vdr_port = 4;
    values->sensors.insOutputPort = 5;
    values->sensors.serialPodnPort = 6;
    values->trackControl.trackControlOff = false;
    OutputSettings out;
    LoadOutputSettings(*block, *values, out);
    EXPECT_EQ(out.SensorPort(29), 6);
    EXPECT_EQ(out.SensorKind(24), '.');
    EXPECT_EQ(out.SensorPort(0), 0);  // outside 1..30
    EXPECT_EQ(out.SensorPort(31), 0);
    EXPECT_EQ(out.portAlarm, 3);
    EXPECT_EQ(out.alarmComType, 2);
    EXPECT_EQ(out.portXmit[1], kXmitRmc);
    EXPECT_EQ(out.vdrPort, 4);
    EXPECT_EQ(out.insPort, 5);
    EXPECT_EQ(out.proprietaryPort, 6);
    EXPECT_EQ(out.draught, 65);
    EXPECT_TRUE(out.trackControlAvailable);
    EXPECT_STREQ(out.np5000Authorisation, "1EC61162");
    sensors::ResetSensorSources();
}
