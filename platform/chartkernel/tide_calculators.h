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

}  // namespace chartkernel
