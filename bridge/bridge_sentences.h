#pragma once

// The fields of the input sentences that reach the bridge tools, read from
// the input dispatcher's converted line (commas turned into blanks, empty
// fields into "0"): the "$PRTNS" line records of the DezEza lines and the
// "$POLOP" bearing of an optical bearing device. A line that does not scan
// completely is refused, never completed from defaults.

#include <optional>
#include <string>

#include "bridge/dezeza_lines.h"

namespace bridge {

// One "L" (named line) or "A" (current line) record into the manager; false
// when the line is no complete record.
bool ApplyPrtnsLineRecord(const char* line, DezEzaManager& manager);

struct PolopBearing {
    int device = 0;
    double dayFraction = 0;  // local time of the observation
    float trueBearing = 0;   // degrees below 360
};
// Relative bearings ("R") are made true with the heading; a time of kind
// "U" is UTC and moved by the zone (hours); kind "V" gives no time (now).
// None for status "?" or a line that does not scan.
std::optional<PolopBearing> ParsePolop(const char* line, double heading, double zoneHours, double nowDayFraction);

}  // namespace bridge
