#pragma once

// The kernel's tide height and tidal stream calculators. Both come from the
// one tides class, asked for either interface. The station is a chart object
// of a tide or stream class; its name (or, failing that, its position) picks
// the station of the installed harmonics file (platform/tide) whose constants
// give the prediction.

#include <cstdint>
#include <string>

#include "platform/chartkernel/geo_database.h"

namespace chartkernel {

// Object classes of tide and stream stations.
constexpr int32_t kTideStationClass = 53362;
constexpr int32_t kTidalStreamClasses[] = {53360, 53361, 53363};
// Attribute of those objects: the station's time zone in hours, such that
// local time = UTC - zone (nautical zone description, -1 for UTC+1).
constexpr int32_t kTimeZoneAttribute = 54017;

bool IsTideOrStreamClass(int32_t code);

// The supplementary product code of the tides layer: the datasets that hold
// tide or stream stations.
constexpr int32_t kTidesProduct = 183;

// One high or low water, as GetHighLowWaters writes it (40 bytes,
// little-endian): year at 0, month at 4, day at 8 (int32), hours of the day
// at 16 (double), height in metres at 24 (double), high-water flag at 33.
namespace hlw {
constexpr size_t kRecordSize = 40;
constexpr size_t kMaxRecords = 16;  // per day
constexpr size_t kYear = 0, kMonth = 4, kDay = 8, kHours = 16, kHeight = 24, kHighFlag = 33;
}  // namespace hlw

class ICMCLTidalHLW : public IUnknown {
public:
    static constexpr GUID kIID{0xF17BCC5F, 0x9674, 0x449F, {0xB2, 0x29, 0x8A, 0x53, 0xF2, 0xF7, 0x85, 0xD5}};
    // 3: the moment of the following queries, in the input time base.
    virtual HRESULT SetDateTime(int32_t year, int32_t month, int32_t day, double hours) = 0;
    virtual HRESULT SetHeightMode(int32_t gmt) = 0;       // 4: input time base, 1 UTC, 0 station local time
    virtual HRESULT SetHighLowMode(int32_t gmt) = 0;      // 5: output time base of high and low waters
    virtual HRESULT SetStation(IGeoObject* station) = 0;  // 6: a tide-station object
    CHARTKERNEL_RESERVED_SLOT(7)
    CHARTKERNEL_RESERVED_SLOT(8)
    CHARTKERNEL_RESERVED_SLOT(9)
    CHARTKERNEL_RESERVED_SLOT(10)
    CHARTKERNEL_RESERVED_SLOT(11)
    CHARTKERNEL_RESERVED_SLOT(12)
    CHARTKERNEL_RESERVED_SLOT(13)
    virtual HRESULT GetResult(double* height) = 0;  // 14: metres above chart datum
    CHARTKERNEL_RESERVED_SLOT(15)
    CHARTKERNEL_RESERVED_SLOT(16)
    // 17: the high and low waters of the set day (in the input time base),
    // at most hlw::kMaxRecords records in time order into records; count1
    // high waters and count2 low waters.
    virtual HRESULT GetHighLowWaters(uint8_t* records, int32_t* count1, int32_t* count2) = 0;
    virtual std::string LastError() = 0;

protected:
    ~ICMCLTidalHLW() = default;
};

// Stream type of GetStream.
constexpr uint8_t kStreamEbb = 0, kStreamFlood = 1, kStreamNone = 255;

class ICMCLStreamCalculator : public IUnknown {
public:
    static constexpr GUID kIID{0x86D69B4A, 0xB50A, 0x48B7, {0xA7, 0x31, 0x26, 0xD2, 0xA4, 0x22, 0x42, 0xEB}};
    virtual HRESULT SetDateTime(int32_t year, int32_t month, int32_t day, double hours) = 0;  // 3
    CHARTKERNEL_RESERVED_SLOT(4)
    CHARTKERNEL_RESERVED_SLOT(5)
    virtual HRESULT SetStation(IGeoObject* station) = 0;  // 6: a tidal-stream object
    CHARTKERNEL_RESERVED_SLOT(7)
    CHARTKERNEL_RESERVED_SLOT(8)
    CHARTKERNEL_RESERVED_SLOT(9)
    CHARTKERNEL_RESERVED_SLOT(10)
    // 11: rate (knots), direction (degrees true) and type (kStreamEbb,
    // kStreamFlood) at the moment.
    virtual HRESULT GetStream(double* speed, double* direction, uint8_t* type) = 0;
    virtual std::string LastError() = 0;

protected:
    ~ICMCLStreamCalculator() = default;
};

// The sun's rise and set through three light limits (the tides class's
// astronomical calculator). Result record of GetRiseSet (56 bytes,
// little-endian): rise year, month, day (uint16) at 0, 2, 4 and hours of the
// day (double) at 8; set year, month, day at 16, 18, 20 and hours at 24;
// status (int32) at 48: -1 below the limit all day, 1 above all day,
// otherwise rise and set are valid. Dates and hours are UTC.
namespace astro {
constexpr size_t kRecordSize = 56;
constexpr size_t kRiseYear = 0, kRiseMonth = 2, kRiseDay = 4, kRiseHours = 8;
constexpr size_t kSetYear = 16, kSetMonth = 18, kSetDay = 20, kSetHours = 24, kStatus = 48;
// Limit codes: the sun's upper limb on the horizon, then two twilight
// limits, each deeper (civil and nautical twilight).
constexpr int32_t kUpperLimb = 3, kCivilTwilight = 2, kNauticalTwilight = 1;
}  // namespace astro

class ICMCLAstroCalculator : public IUnknown {
public:
    static constexpr GUID kIID{0x263D8F4B, 0x39D6, 0x4250, {0x94, 0x67, 0x0C, 0x02, 0xB9, 0x58, 0xEE, 0x7E}};
    // 3: the date of the following calculations (hours: the time of day).
    virtual HRESULT SetAstroDate(int32_t year, int32_t month, int32_t day, double hours, int32_t, int32_t) = 0;
    virtual HRESULT SetObserver(double latitude, double longitude) = 0;  // 4: degrees
    // 5, 6: the time base of dates in and out; 1 is UTC, the only one kept.
    virtual HRESULT SetAstroInputZone(int32_t setting) = 0;
    virtual HRESULT SetAstroOutputZone(int32_t setting) = 0;
    CHARTKERNEL_RESERVED_SLOT(7)
    CHARTKERNEL_RESERVED_SLOT(8)
    CHARTKERNEL_RESERVED_SLOT(9)
    CHARTKERNEL_RESERVED_SLOT(10)
    CHARTKERNEL_RESERVED_SLOT(11)
    CHARTKERNEL_RESERVED_SLOT(12)
    CHARTKERNEL_RESERVED_SLOT(13)
    CHARTKERNEL_RESERVED_SLOT(14)
    CHARTKERNEL_RESERVED_SLOT(15)
    CHARTKERNEL_RESERVED_SLOT(16)
    // 17: rise and set of the sun through the limit on the set date into
    // record (astro::kRecordSize bytes).
    virtual HRESULT GetRiseSet(int32_t, int32_t limitCode, uint8_t* record) = 0;

protected:
    ~ICMCLAstroCalculator() = default;
};

}  // namespace chartkernel
