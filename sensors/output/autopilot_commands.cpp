#include "sensors/output/autopilot_commands.h"

#include <cmath>
#include <cstdio>

#include "platform/geodesy/geodesy.h"
#include "sensors/output/sentence_batch.h"
#include "sensors/output/sentence_framing.h"

namespace sensors::output {

namespace {

constexpr int kAutopilotPortFunction = 29;

int Compose(char* buffer, std::size_t capacity, unsigned type, char letter, float value, const RouteOutput& route,
            int toWaypoint, const char* authorisation) {
    switch (type) {
        case 1: return std::snprintf(buffer, capacity, "$PANZCRQ,%c,,,", letter);
        case 2: return std::snprintf(buffer, capacity, "$IIHSC,%05.1f,T", value);
        case 3: return std::snprintf(buffer, capacity, "$IIHTR,%.1f", value);
        case 4: return std::snprintf(buffer, capacity, "$PANZPSR,0.0,V,%.1f,A", value);
        case 5:
            // The limit of the leg's origin; the to-waypoint's own is never used.
            return std::snprintf(buffer, capacity, "$EIHTD,,,,,,,,,,,%.2f,,,,,,", route.LaneNm(toWaypoint - 1));
        case 6: return std::snprintf(buffer, capacity, "$PANZEST,A,%.8s,,", authorisation ? authorisation : "");
        case 7:
            return std::snprintf(buffer, capacity, "$PANZXTD,%c,%.3f,%c,N", letter, std::fabs(value),
                                 value > 0 ? 'R' : 'L');
        case 8: return std::snprintf(buffer, capacity, "$PANZSAR,%.1f,N", value);
        case 9: return std::snprintf(buffer, capacity, "$PANZSAE,%09.2f,,N", value);
        case 11: {
            const int index = static_cast<int>(value);
            if (!route.Has(index)) return 0;
            const DegreesMinutes lat = SplitDegrees(nrm2deg(route.wp[index].lat));
            const DegreesMinutes lon = SplitDegrees(nrm2deg(route.wp[index].lon));
            const bool last = index == route.count - 1 || letter == 'D';
            return std::snprintf(buffer, capacity, "$PANZWPT,%08.3f,%c,%09.3f,%c,%c,%c,L,%.2f,N,S",
                                 lat.degrees * 100 + lat.minutes, lat.negative ? 'S' : 'N',
                                 lon.degrees * 100 + lon.minutes, lon.negative ? 'W' : 'E', last ? 'L' : 'S', letter,
                                 route.TurnRadiusNm(index));
        }
        default: return 0;
    }
}

}  // namespace

int ComposeAutopilotCommand(unsigned type, char letter, float value, const RouteOutput& route, int toWaypoint,
                            const char* authorisation, char* buffer, std::size_t capacity) {
    const int n = Compose(buffer, capacity, type, letter, value, route, toWaypoint, authorisation);
    if (n <= 0 || static_cast<std::size_t>(n) >= capacity) return 0;
    const int framed = FrameSentence(buffer, static_cast<std::size_t>(n), capacity);
    return framed < 0 ? 0 : framed;
}

void SendAutopilotCommand(unsigned type, char letter, float value, const OutputSettings& settings,
                          const RouteOutput& route, int toWaypoint, const AutopilotLinks& links) {
    if (links.ports == nullptr) return;
    OutputPort* port = links.ports->OpenPortByNumber(settings.SensorPort(kAutopilotPortFunction));
    if (port == nullptr) return;

    switch (settings.tcApType) {
        case 0:
        case 2: {
            char buffer[128];
            const int length = ComposeAutopilotCommand(type, letter, value, route, toWaypoint,
                                                       settings.np5000Authorisation, buffer, sizeof buffer);
            if (length <= 0) return;
            if (settings.tcApType == 2 && links.queueCommand &&
                links.queueCommand(std::string(buffer, static_cast<std::size_t>(length))))
                return;
            port->WriteLocked(buffer, static_cast<std::size_t>(length));
            return;
        }
        case 1:
            if (type != 1) return;
            if (letter == 'T') {
                if (links.showPrompt) links.showPrompt("Press 'GO TO TRACK'!", "Track Control");
            } else if (letter == 'C') {
                if (links.trackModeCountdown) links.trackModeCountdown->store(0);
                if (links.showPrompt) links.showPrompt("Press 'HEADING CONTROL'!", "Track Control");
            }
            return;
        default: return;
    }
}

int TrackButtonCommands(int tcApType, int toWaypoint, int routeCount, float warningMinutesX100, int turnStdX10,
                        AutopilotCommandStep* steps, int maxSteps) {
    int n = 0;
    auto add = [&](unsigned type, char letter, float value) {
        if (n < maxSteps) steps[n++] = {type, letter, value};
    };
    if (tcApType == 2) {
        add(7, 'V', 0.0f);
        add(5, ' ', 0.0f);
        add(9, ' ', warningMinutesX100);
        add(8, ' ', turnStdX10 * 0.1f);
        add(11, 'A', static_cast<float>(toWaypoint - 1));
        add(11, 'B', static_cast<float>(toWaypoint));
        if (toWaypoint < routeCount - 1) add(11, 'C', static_cast<float>(toWaypoint + 1));
    }
    add(1, 'T', 0.0f);
    if (tcApType == 2 && toWaypoint < routeCount - 2) add(11, 'D', static_cast<float>(toWaypoint + 2));
    return n;
}

}  // namespace sensors::output
