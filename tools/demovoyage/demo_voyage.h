#pragma once

// The demo voyage on the demo chart: the own ship comes in from the
// south-west, turns into the fairway and slows down at the harbour inlet,
// following the demo route; an AIS ship leaves along the fairway, another
// crosses off the fairway entrance and a radar target drifts south of it.
// Recorded as a replay day file (one set of records a minute) and the route
// as "name;latitude;longitude;lane" lines (degrees; the lane in NM either
// side of the leg from the waypoint: narrow in the fairway and the inlet, so
// that the route check finds the route safe).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "reports/replay_record.h"

namespace demovoyage {

struct DemoWaypoint {
    std::string name;
    double lat = 0, lon = 0;
    double lane = 0;  // NM either side of the leg from here; 0 on the last waypoint
};

constexpr int kYear = 2026, kMonth = 12, kDay = 1;
constexpr int kFirstMinute = 8 * 60;  // 08:00
constexpr int kMinutes = 30;
// The demo ship's own MMSI (made up), in the voyage's settings "demo_ship.ini".
constexpr int32_t kDemoShipMmsi = 219000001;

std::vector<DemoWaypoint> DemoRoute();
// Every record of the voyage, minute by minute.
std::vector<reports::ReplayRecord> DemoReplay();

// Writes <folder>/demo_route.csv, <folder>/demo_ship.ini and <folder>/Replay/261201.rpl. False with
// the reason in *error.
bool WriteDemoVoyage(const std::filesystem::path& folder, std::string* error);

}  // namespace demovoyage
