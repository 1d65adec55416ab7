#pragma once

// The LST sentences of a routing result.

#include <string>
#include <vector>

#include "weatherrouting/documents/routing_xml.h"

namespace SWRouting {

// "ddmm.mmm,N,dddmm.mmm,E" of a position in degrees; S and W for 0 and below.
std::string FormatRoutingPosition(double latitude, double longitude);

// The route file's lines; empty with *error set when the response holds no
// waypoint or its request id is not a plain identifier.
std::vector<std::string> RouteLinesFromResponse(const Response& response, const Request* request,
                                                int defaultCrossTrack, int defaultSpeed, int defaultTurnRadius,
                                                std::string* error);

}  // namespace SWRouting
