#pragma once

// One received NAVTEX message and the named station/subject selections.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace shell {

struct navtexmsgtyp {
    struct Point {
        int32_t x = 0, y = 0;
    };
    int32_t seqId = 0;
    int32_t badChars = 0;
    char code[5] = {};      // four characters and a terminating zero
    double received = 0.0;  // date-time (days since 1899-12-30)
    uint8_t freqIndex = 0;
    uint8_t kept = 0;
    uint8_t read = 0;
    uint8_t flag4 = 0;
    int32_t position[2] = {};      // longitude, latitude in chart units
    std::vector<Point> positions;  // positions found in the text (lon, lat)
    int32_t value1 = 0, value2 = 0;
    std::vector<Point> screenPoints;  // the overlay's drawing cache
    std::string text;
};

constexpr int kNavtexRingSlots = 301;  // the store keeps the newest 300

struct navtexmask {
    uint32_t stations = 0;
    uint32_t subjects = 0;
};
using NavtexMaskMap = std::map<std::string, navtexmask>;

}  // namespace shell
