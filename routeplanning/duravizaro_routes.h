#pragma once

// What the DurAvizaro planner and this program exchange: route files (JSON)
// in the shared route folder, and the messages (JSON text in a copy-data
// block) that name them. Every value read is checked before it is used: a
// file or message that is not what it should be is refused with the reason,
// never taken in part.
//
// A route file:
//   {"id": 12, "name": "Harbour", "defaults": {"speed": 10.0, "lane": 0.1,
//    "turnRadius": 0.1}, "waypoints": [{"lat": 58.9, "lon": 10.6,
//    "name": "Fairway", "speed": 8.0, "lane": 0.2, "turnRadius": 0.3,
//    "delay": 0}, ...]}
// speeds in knots, lanes and turn radii in nautical miles, delays in
// minutes; "id" 0 or missing for a route the planner made. Texts are UTF-8
// in files and messages, the program's code page once read.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/route_types.h"

namespace routeplanning {

inline constexpr size_t kRouteFileMaxBytes = 4 * 1024 * 1024;

// The route as a route file's text.
std::string RouteFileText(const shell::R_typ& route, int32_t id);
// A route file's text into the route (its waypoints, defaults and name) and
// the id it names (0 none). False with the reason.
bool ReadRouteFileText(const std::string& text, shell::R_typ* route, int32_t* id, std::string* why);
// A route file's name as the planner may give it: a plain name ending in
// ".json", no folder, no leading dot.
bool PlainRouteFileName(const std::string& name);

// A message of the planner.
struct PlannerMessage {
    enum Kind { kHello, kRoutesChanged };
    Kind kind = kHello;
    std::vector<std::string> routes;  // kRoutesChanged: the route files changed
    // The routes to use as primary and secondary: a route label ("%s (%d)"
    // or "(%d)") or the name of one of the files above; empty for none.
    std::string primary;
    std::string secondary;
};
bool ReadPlannerMessage(const std::string& text, PlannerMessage* message, std::string* why);

// This program's messages to the planner.
std::string ActivateMessageText(const std::string& routeFolder);
struct ImportedRoute {
    std::string file;
    int32_t id = 0;
    std::string label;
};
struct RefusedRoute {
    std::string file;
    std::string reason;
};
std::string RoutesImportedMessageText(const std::vector<ImportedRoute>& imported,
                                      const std::vector<RefusedRoute>& refused);

}  // namespace routeplanning
