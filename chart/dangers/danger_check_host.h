#pragma once

// What a danger check needs of its chart view, and how it reports back.
// The chart view implements it (its database list, display properties,
// locks, redraw and notification callback); tests and tools implement it
// with explicit values. Every check result reaches the host as a
// DangerCheckReport, so the alert side always learns whether a check ran
// clean, found dangers or failed: a failure is never an empty result.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/variant.h"
#include "platform/win/locks.h"

namespace chart::dangers {

struct DangerDatabase {
    std::string name;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
};

enum class DangerCheckStatus : int32_t {
    Clean = 0,    // the check ran; nothing found
    Dangers = 1,  // the check ran and found objects
    Failed = 2,   // a kernel call failed: the area was not (fully) checked
    NotRun = 3,   // the check could not start (kernel objects, parameters)
};

struct DangerCheckReport {
    int32_t code = 0;  // 4 own-ship check, 5 route check (the view's callback codes)
    DangerCheckStatus status = DangerCheckStatus::Clean;
    int32_t firstCount = 0;   // records in the first result list
    int32_t secondCount = 0;  // records in the second result list
    int32_t failures = 0;     // failed kernel calls / pieces
    std::string reason;       // first failure, for the log
};

constexpr int32_t kOwnShipCheckReport = 4;
constexpr int32_t kRouteCheckReport = 5;

// Display properties the checks read (numbers of the view's table).
constexpr int32_t kPropSafetyContour = 1;  // VT_R4 metres
constexpr int32_t kPropSafetyDepth = 7;    // VT_R4 metres
constexpr int32_t kPropDisplayMode = 50;   // VT_I4
constexpr int32_t kPropFirstDate = 51;     // VT_R8/VT_DATE
constexpr int32_t kPropLastDate = 52;

class DangerCheckHost {
public:
    virtual ~DangerCheckHost() = default;
    // The chart databases to check, in the view's order.
    virtual std::vector<DangerDatabase> DangerDatabases() = 0;
    // A display property; below 0 when the lookup fails, VT_EMPTY when not held.
    virtual chartkernel::HRESULT GetKernelProperty(int32_t id, chartkernel::Variant* out) = 0;
    // The results changed: the view redraws.
    virtual void Redraw() {}
    // A check ended (any thread). The view passes it to its notification
    // callback; the alert side reads status and counts.
    virtual void Report(const DangerCheckReport& /*report*/) {}
    // The view's locks; null lets the check use its own.
    virtual ordan::util::CritSection* OwnShipResultLock() { return nullptr; }
    virtual ordan::util::CritSection* RouteLegLock() { return nullptr; }
    virtual ordan::util::CritSection* RouteResultLock() { return nullptr; }
    virtual ordan::util::CritSection* RouteDangerLock() { return nullptr; }
};

}  // namespace chart::dangers
