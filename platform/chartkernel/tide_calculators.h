#pragma once

// The kernel's tide height and tidal stream calculators. Both come from the
// one tides class, asked for either interface. The date, the options and the
// station object are kept; computing from harmonic constants is not built
// yet, so GetResult answers E_NOTIMPL and says so in LastError.

#include <cstdint>
#include <string>

#include "platform/chartkernel/geo_database.h"

namespace chartkernel {

// Object classes of tide and stream stations.
constexpr int32_t kTideStationClass = 53362;
constexpr int32_t kTidalStreamClasses[] = {53360, 53361, 53363};

class ICMCLTidalHLW : public IUnknown {
public:
    static constexpr GUID kIID{0xF17BCC5F, 0x9674, 0x449F, {0xB2, 0x29, 0x8A, 0x53, 0xF2, 0xF7, 0x85, 0xD5}};
    // 3: the moment (UTC) of the computation.
    virtual HRESULT SetDateTime(int32_t year, int32_t month, int32_t day, double hours) = 0;
    virtual HRESULT SetHeightMode(int32_t mode) = 0;           // 4
    virtual HRESULT SetHighLowMode(int32_t mode) = 0;          // 5
    virtual HRESULT SetStation(IGeoObject* station) = 0;       // 6: a tide-station object
    CHARTKERNEL_RESERVED_SLOT(7)
    CHARTKERNEL_RESERVED_SLOT(8)
    CHARTKERNEL_RESERVED_SLOT(9)
    CHARTKERNEL_RESERVED_SLOT(10)
    CHARTKERNEL_RESERVED_SLOT(11)
    CHARTKERNEL_RESERVED_SLOT(12)
    CHARTKERNEL_RESERVED_SLOT(13)
    virtual HRESULT GetResult(double* height) = 0;  // 14: metres above chart datum
    virtual std::string LastError() = 0;

protected:
    ~ICMCLTidalHLW() = default;
};

class ICMCLStreamCalculator : public IUnknown {
public:
    static constexpr GUID kIID{0x86D69B4A, 0xB50A, 0x48B7, {0xA7, 0x31, 0x26, 0xD2, 0xA4, 0x22, 0x42, 0xEB}};
    virtual HRESULT SetDateTime(int32_t year, int32_t month, int32_t day, double hours) = 0;  // 3
    CHARTKERNEL_RESERVED_SLOT(4)
    CHARTKERNEL_RESERVED_SLOT(5)
    virtual HRESULT SetStation(IGeoObject* station) = 0;  // 6: a tidal-stream object
    // 7: direction (degrees true) and rate (knots).
    virtual HRESULT GetStream(double* direction, double* rate) = 0;
    virtual std::string LastError() = 0;

protected:
    ~ICMCLStreamCalculator() = default;
};

}  // namespace chartkernel
