#include "bridge/bridge_sentences.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace bridge {

bool ApplyPrtnsLineRecord(const char* line, DezEzaManager& manager) {
    if (!line) return false;
    char record[8] = {};
    if (std::sscanf(line, "%*6s %7s", record) != 1) return false;
    float lat, lon, turn, clat, clon;
    int number, point, count;
    char segment[2] = {}, colour[2] = {};
    if (record[0] == 'L') {
        char name[64] = {};
        if (std::sscanf(line, "%*6s %*s %63s %d %d %d %1s %f %f %f %f %f", name, &number, &point, &count, segment, &lat,
                        &lon, &turn, &clat, &clon) != 10)
            return false;
        manager.OnLineRecord(0, 'X', name, number, point, count, segment[0], lat, lon, turn, clat, clon);
        return true;
    }
    if (record[0] == 'A') {
        if (std::sscanf(line, "%*6s %*s %*s %1s %d %d %1s %f %f %f %f %f", colour, &point, &count, segment, &lat, &lon,
                        &turn, &clat, &clon) != 9)
            return false;
        manager.OnLineRecord(1, colour[0], "", 1, point, count, segment[0], lat, lon, turn, clat, clon);
        return true;
    }
    return false;
}

}  // namespace bridge
