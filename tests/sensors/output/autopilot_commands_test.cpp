#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_ports.h"
#include "platform/geodesy/geodesy.h"
#include "sensors/output/autopilot_commands.h"
#include "sensors/output/sentence_framing.h"

using namespace sensors::output;
using outputtest::Body;
using outputtest::FakePortTable;

namespace {

std::unique_ptr<RouteOutput> MakeRoute(int count) {
    auto route = std::make_unique<RouteOutput>();
    route->routeId = 7;
    route->count = count;
    route->state = 1;
    route->defaultLane = 25;
    route->defaultTurnRadius = 50;
    for (int i = 0; i < count; ++i) {
        route->wp[i].lat = deg2nrm(59.0 + i * 0.1);
        route->wp[i].lon = deg2nrm(10.0 + i * 0.1);
    }
    return route;
}

std::string Compose(unsigned type, char letter, float value, const RouteOutput& route, int to) {
    char buffer[128];
    const int n = ComposeAutopilotCommand(type, letter, value, route, to, "1EC61162", buffer, sizeof buffer);
    if (n == 0) return "";
    EXPECT_TRUE(HasValidFrame(std::string(buffer, static_cast<std::size_t>(n))));
    return Body(std::string(buffer, static_cast<std::size_t>(n)));
}

}  // namespace

TEST(AutopilotCommands, ComposesEachTypeByTheTable) {
    auto route = MakeRoute(5);
    route->wp[1].lane = 12;
    route->wp[2].lane = 0;
    struct Case {
        unsigned type;
        char letter;
        float value;
        int to;
        const char* expect;
    } cases[] = {
        {1, 'T', 0, 1, "$PANZCRQ,T,,,"},
        {2, ' ', 45.0f, 1, "$IIHSC,045.0,T"},
        {3, ' ', 12.34f, 1, "$IIHTR,12.3"},
        {4, ' ', 7.5f, 1, "$PANZPSR,0.0,V,7.5,A"},
        {5, ' ', 0, 2, "$EIHTD,,,,,,,,,,,0.12,,,,,,"},  // the origin's own limit
        {5, ' ', 0, 3, "$EIHTD,,,,,,,,,,,0.25,,,,,,"},  // origin 0: route default
        {6, ' ', 0, 1, "$PANZEST,A,1EC61162,,"},
        {7, 'A', -0.25f, 1, "$PANZXTD,A,0.250,L,N"},
        {7, 'A', 0.25f, 1, "$PANZXTD,A,0.250,R,N"},
        {7, 'V', 0.0f, 1, "$PANZXTD,V,0.000,L,N"},
        {8, ' ', 0.5f, 1, "$PANZSAR,0.5,N"},
        {9, ' ', 400.0f, 1, "$PANZSAE,000400.00,,N"},
        {10, ' ', 0, 1, ""},
        {12, ' ', 0, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Compose(c.type, c.letter, c.value, *route, c.to), c.expect) << "type " << c.type;
}

TEST(AutopilotCommands, WaypointFieldsCarryMinutesAndMarkTheLastWaypoint) {
    auto route = MakeRoute(10);
    route->wp[3].lat = deg2nrm(59.50833333);
    route->wp[3].lon = deg2nrm(10.0875);
    route->wp[3].turnRadius = 80;
    EXPECT_EQ(Compose(11, 'B', 3, *route, 3), "$PANZWPT,5930.500,N,01005.250,E,S,B,L,0.80,N,S");
    EXPECT_EQ(Compose(11, 'D', 3, *route, 1), "$PANZWPT,5930.500,N,01005.250,E,L,D,L,0.80,N,S");
    route->wp[9].lat = deg2nrm(59.0 + 59.99965 / 60.0);
    route->wp[9].lon = deg2nrm(-10.5);
    EXPECT_EQ(Compose(11, 'C', 9, *route, 8), "$PANZWPT,6000.000,N,01030.000,W,L,C,L,0.50,N,S");
    route->wp[2].lat = deg2nrm(-33.25);
    EXPECT_EQ(Compose(11, 'A', 2, *route, 3).substr(0, 20), "$PANZWPT,3315.000,S,");
}

TEST(AutopilotCommands, TrackButtonSequenceOfTheNP5000) {
    AutopilotCommandStep steps[16];
    int n = TrackButtonCommands(2, 3, 5, 400, 5, steps, 16);
    std::vector<std::string> got;
    for (int i = 0; i < n; ++i) got.push_back(std::to_string(steps[i].type) + steps[i].letter);
    EXPECT_EQ(got, (std::vector<std::string>{"7V", "5 ", "9 ", "8 ", "11A", "11B", "11C", "1T"}));
    EXPECT_EQ(steps[6].value, 4.0f);

    n = TrackButtonCommands(2, 1, 10, 400, 5, steps, 16);
    ASSERT_EQ(n, 9);
    EXPECT_EQ(steps[6].value, 2.0f);
    EXPECT_EQ(steps[8].type, 11u);
    EXPECT_EQ(steps[8].letter, 'D');
    EXPECT_EQ(steps[8].value, 3.0f);

    n = TrackButtonCommands(0, 1, 10, 400, 5, steps, 16);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(steps[0].type, 1u);
}

TEST(AutopilotCommands, SendingByFamily) {
    auto route = MakeRoute(5);
    struct Case {
        const char* what;
        int family;
        int apPort;
        bool portOpen;
        bool withQueue;
        unsigned type;
        char letter;
        int expectWrites;
        int expectQueued;
        int expectPrompts;
    } cases[] = {
        {"family 0 writes directly", 0, 6, true, true, 2, ' ', 1, 0, 0},
        {"family 2 queues", 2, 6, true, true, 7, 'A', 0, 1, 0},
        {"family 2 without alert manager writes", 2, 6, true, false, 7, 'A', 1, 0, 0},
        {"family 1 prompts on the mode request", 1, 6, true, true, 1, 'T', 0, 0, 1},
        {"family 1 ignores other types", 1, 6, true, true, 2, ' ', 0, 0, 0},
        {"family 1 closed port: no prompt", 1, 6, false, true, 1, 'T', 0, 0, 0},
        {"family 3 sends nothing", 3, 6, true, true, 2, ' ', 0, 0, 0},
        {"port unset", 0, 0, true, true, 2, ' ', 0, 0, 0},
        {"unknown type", 0, 6, true, true, 10, ' ', 0, 0, 0},
    };
    for (const auto& c : cases) {
        FakePortTable ports;
        ports.Com(6).open = c.portOpen;
        OutputSettings settings;
        settings.tcApType = c.family;
        settings.sensorPort[29 - 1] = static_cast<uint8_t>(c.apPort);
        int queued = 0, prompts = 0;
        std::atomic<int32_t> countdown{30};
        AutopilotLinks links;
        links.ports = &ports;
        links.queueCommand = [&](const std::string& framed) {
            if (!c.withQueue) return false;
            EXPECT_TRUE(HasValidFrame(framed));
            ++queued;
            return true;
        };
        links.showPrompt = [&](const char*, const char*) { ++prompts; };
        links.trackModeCountdown = &countdown;
        SendAutopilotCommand(c.type, c.letter, 1.0f, settings, *route, 2, links);
        EXPECT_EQ(static_cast<int>(ports.Com(6).writes.size()), c.expectWrites) << c.what;
        EXPECT_EQ(queued, c.expectQueued) << c.what;
        EXPECT_EQ(prompts, c.expectPrompts) << c.what;
    }
}

TEST(AutopilotCommands, FamilyOneHeadingRequestClearsTheTrackModeCountdown) {
    auto route = MakeRoute(2);
    FakePortTable ports;
    ports.Com(6).open = true;
    OutputSettings settings;
    settings.tcApType = 1;
    settings.sensorPort[29 - 1] = 6;
    std::atomic<int32_t> countdown{30};
    std::string shown;
    AutopilotLinks links;
    links.ports = &ports;
    links.trackModeCountdown = &countdown;
    links.showPrompt = [&](const char* text, const char* caption) { shown = std::string(text) + "|" + caption; };
    SendAutopilotCommand(1, 'C', 0, settings, *route, 1, links);
    EXPECT_EQ(countdown.load(), 0);
    EXPECT_EQ(shown, "Press 'HEADING CONTROL'!|Track Control");
}
