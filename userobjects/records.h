#pragma once

// The records of the user-object store, byte for byte as they lie in the
// store and in object backups (little-endian, no padding). Positions are
// degrees x 600,000 (north and east positive), times seconds since 1970.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace userobjects {

static_assert(std::endian::native == std::endian::little, "records are little-endian on disk");

enum ObjectType : int16_t {
    kTrack = 1,
    kRoute = 2,
    kLine = 3,            // lines and areas
    kRadarTrackPool = 4,  // id pool of radar-target tracks (stored as type 1)
    kSymbol = 5,
    kZone = 6,
    kField = 7,
    kPositionLine = 8,
    kFileObject = 9,    // made only from object files and received sentences
    kRouteLinked = 10,  // owned by the route whose id stands in its time field
};

#pragma pack(push, 1)

struct ObjectRecord {
    int16_t reserved = 0;
    int16_t type = 0;
    int32_t id = 0;
    int32_t lat1 = 0;
    int32_t lon1 = 0;
    int32_t lat2 = 0;
    int32_t lon2 = 0;
    int32_t time = 0;     // type 10: the owning route's id
    int16_t style = 0;    // colour and kind; routes 2, 27, 28, 30; type 10 the waypoint number
    uint16_t valueA = 0;  // length in 0.1 NM, depth, bearing
    uint16_t valueB = 0;  // point count or symbol code
    char name[30] = {};   // zero-terminated, at most 29 characters

    std::string Name() const { return std::string(name, strnlen(name, sizeof name)); }
    void SetName(const std::string& text) {
        std::memset(name, 0, sizeof name);
        std::memcpy(name, text.data(), std::min(text.size(), sizeof name - 1));
    }
};

// One point of an object. The field names are those of track points; routes
// reuse them (see route_points.h).
struct PointRecord {
    int16_t reserved = 0;
    int32_t objectId = 0;
    int16_t number = 0;  // from 1; route critical points from 501
    int32_t lat = 0;
    int32_t lon = 0;
    int32_t time = 0;
    uint16_t speed = 0;       // 20: kn x 10
    uint16_t course = 0;      // 22: degrees x 10
    int16_t waterTemp = 0;    // 24: degrees Celsius x 100
    uint16_t depth = 0;       // 26: m x 10 when depthScale is set, else m x 100
    uint16_t depthScale = 0;  // 28
    uint16_t windSpeed = 0;   // 30: m/s x 100
    uint16_t windDir = 0;     // 32: degrees x 10
    uint16_t marker = 0;      // 34
    uint16_t extra = 0;       // 36
};

// The fixed part of an info record; the text follows with its zero.
struct InfoHead {
    int16_t reserved = 0;
    int32_t objectId = 0;
    int16_t sequence = 0;
};

// Static data of one AIS vessel.
struct AisInfoRecord {
    int16_t reserved = 0;
    int32_t mmsi = 0;
    int32_t imo = 0;
    char callSign[8] = {};
    char vesselName[21] = {};
    char destination[21] = {};
    uint8_t shipType = 0;
    uint8_t etaMonth = 0;
    uint8_t etaDay = 0;
    uint8_t etaHour = 0;
    uint8_t etaMinute = 0;
    uint8_t reserved2 = 0;
    uint16_t toBow = 0;
    uint16_t toStern = 0;
    uint8_t toPort = 0;
    uint8_t toStarboard = 0;
    uint8_t draught = 0;  // 0.1 m
    uint8_t recordMark = 99;
    int32_t updated = 0;
    uint8_t staticBytes[2] = {};
    uint8_t targetFlag = 0;
    uint8_t reserved3 = 0;
    uint16_t targetValue = 0;
};

#pragma pack(pop)

static_assert(sizeof(ObjectRecord) == 64);
static_assert(offsetof(ObjectRecord, type) == 2 && offsetof(ObjectRecord, id) == 4);
static_assert(offsetof(ObjectRecord, lat1) == 8 && offsetof(ObjectRecord, lon1) == 12);
static_assert(offsetof(ObjectRecord, time) == 24 && offsetof(ObjectRecord, style) == 28);
static_assert(offsetof(ObjectRecord, valueA) == 30 && offsetof(ObjectRecord, valueB) == 32);
static_assert(offsetof(ObjectRecord, name) == 34);
static_assert(sizeof(PointRecord) == 38);
static_assert(offsetof(PointRecord, objectId) == 2 && offsetof(PointRecord, number) == 6);
static_assert(offsetof(PointRecord, lat) == 8 && offsetof(PointRecord, time) == 16);
static_assert(offsetof(PointRecord, speed) == 20 && offsetof(PointRecord, depth) == 26);
static_assert(offsetof(PointRecord, marker) == 34 && offsetof(PointRecord, extra) == 36);
static_assert(sizeof(InfoHead) == 8);
static_assert(sizeof(AisInfoRecord) == 84);
static_assert(offsetof(AisInfoRecord, callSign) == 10 && offsetof(AisInfoRecord, vesselName) == 18);
static_assert(offsetof(AisInfoRecord, destination) == 39 && offsetof(AisInfoRecord, shipType) == 60);
static_assert(offsetof(AisInfoRecord, toBow) == 66 && offsetof(AisInfoRecord, draught) == 72);
static_assert(offsetof(AisInfoRecord, updated) == 74 && offsetof(AisInfoRecord, targetValue) == 82);

// Text of an info record: at most this many bytes are written (without the
// zero when the text fills them) ...
constexpr std::size_t kInfoTextMax = 4800;
// ... and readers take at most this many bytes of a whole record.
constexpr std::size_t kInfoReadMax = 4800;

// First critical-point number of a route, and the first beyond the last.
constexpr int kFirstCriticalPoint = 501;
constexpr int kCriticalPointLimit = 550;

}  // namespace userobjects
