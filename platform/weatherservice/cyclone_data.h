#pragma once

// Tropical cyclones as the weather database holds them, read from the
// cyclone file of the weather service:
//
//   <Cyclones>
//     <Cyclone name="ALPHA" category="3" wmoHeader="WTNT31 KNHC">
//       <Point time="2024-01-01T06:00:00Z" kind="3" lat="14.2" lon="-45.5"
//              course="285" speed="5.1" maxWind="41" maxGust="52"/>
//       ...
//
// kind: 2 forecast, 3 observed; category: 2 tropical storm, 3 hurricane,
// 4 typhoon, 5 tropical cyclone, other a tropical depression. Course in
// degrees, speeds in m/s; course, speeds and the header may be left out.
// An element <Cyclones/> without cyclones says that none are in effect.

#include <memory>
#include <string>
#include <vector>

#include "platform/weatherservice/service_result.h"
#include "platform/weatherservice/weather_value.h"

namespace weatherservice {

struct CyclonePoint {
    double time = 0.0;  // OLE date, UTC
    double lat = 0.0;
    double lon = 0.0;
    int kind = 3;
    double course = 9999.0;
    double speed = 9999.0;
    double maxWind = 9999.0;
    double maxGust = 9999.0;
};

struct Cyclone {
    std::string name;
    int category = 0;
    std::string wmoHeader;
    std::vector<CyclonePoint> points;  // by time
};

struct CycloneData {
    std::vector<Cyclone> cyclones;
    double firstTime = 0.0;
    double lastTime = 0.0;

    // The track point of a cyclone within tolerance degrees of the position
    // at the time (between two points an interpolated one, kind 4), as the
    // value of a cyclone metric; empty when no cyclone is there then.
    WeatherValue ValueAt(int32_t metric, double time, double lat, double lon, double tolerance) const;
};

// Where a cyclone is at a time (UTC): a track point, or between two an
// interpolated one of kind 4. False outside its track's times.
bool CycloneTrackPointAt(const Cyclone& cyclone, double time, CyclonePoint* out);

// S_OK with cyclones, S_FALSE for a file that says none are in effect, or
// a load result of grib_reader.h (file missing or unreadable, wrong format,
// wrong point values).
HRESULT ReadCycloneFile(const std::string& path, std::shared_ptr<const CycloneData>* out);
// The same from the file's text.
HRESULT ParseCyclones(const std::string& text, std::shared_ptr<const CycloneData>* out);

}  // namespace weatherservice
