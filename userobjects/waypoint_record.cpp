#include "userobjects/waypoint_record.h"

#include "userobjects/store_geo.h"

namespace userobjects {

PointRecord WaypointPointRecord(const shell::R_typ& route, const shell::WP_typ& wp, int32_t objectId, int number, int32_t time) {
    PointRecord p;
    p.objectId = objectId;
    p.number = static_cast<int16_t>(number);
    p.lat = ToStoreUnitsRounded(wp.lat);
    p.lon = ToStoreUnitsRounded(wp.lon);
    p.time = time;
    p.windSpeed = wp.speed;
    p.speed = wp.lane;
    p.waterTemp = wp.delay;
    p.depthScale = wp.legFlags;
    p.windDir = wp.legMode;
    if (number == 1) {
        p.depth = static_cast<uint16_t>(route.defaultTurnRadius);
        p.marker = static_cast<uint16_t>(route.defaultLane);
        p.extra = static_cast<uint16_t>(route.defaultSpeed);
    } else {
        p.depth = wp.turnRadius;
        p.marker = wp.warnMode;
        p.extra = wp.warnValue;
    }
    return p;
}

}  // namespace userobjects
