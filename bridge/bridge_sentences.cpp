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

std::optional<PolopBearing> ParsePolop(const char* line, double heading, double zoneHours, double now) {
    if (!line) return std::nullopt;
    int device = 0;
    char status[2] = {}, reference[2] = {}, time[8] = {}, kind[2] = {};
    float bearing = 0;
    if (std::sscanf(line, "%*6s %d %1s %f %1s %7s %1s", &device, status, &bearing, reference, time, kind) != 6)
        return std::nullopt;
    if (status[0] == '?' || !std::isfinite(bearing)) return std::nullopt;
    PolopBearing b;
    b.device = device;
    double t = bearing + (reference[0] == 'R' ? heading : 0.0);
    t = std::fmod(t, 360.0);
    if (t < 0) t += 360;
    b.trueBearing = static_cast<float>(t);
    if (kind[0] == 'V' || std::strlen(time) < 6) {
        b.dayFraction = now;
        return b;
    }
    const int hh = (time[0] - '0') * 10 + (time[1] - '0'), mm = (time[2] - '0') * 10 + (time[3] - '0'),
              ss = (time[4] - '0') * 10 + (time[5] - '0');
    double f = (hh * 3600 + mm * 60 + ss) / 86400.0;
    if (kind[0] == 'U') f += zoneHours / 24.0;
    f -= std::floor(f);
    b.dayFraction = f;
    return b;
}

}  // namespace bridge
