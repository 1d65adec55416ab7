#pragma once

// The single door into the target table: every radar, AIS and positioned
// target report goes through StoreTargetReport.

#include "sensors/targets/target_input.h"

namespace targets {

enum TargetReportKind : int {
    kReportRadar = 0,       // TTM, TTD
    kReportAisDynamic = 4,  // AIS 1-3, 9, 18, 19
    kReportAisStatic = 5,   // AIS 5, 24
    kReportAisOther = 7,    // AIS 8 (met), 21
    kReportPositioned = 8,  // a target given by its position (TLL)
};

constexpr int kResultTargets = 2;  // flag of the input dispatcher: target table changed

// Stores the report(s) the caller filled in `in` under the given kind.
// Positioned targets (kind 8) pass their position in degrees. Returns 2 when
// the table changed, 0 when the report was ignored; in.currentTargetIndex is
// the slot used.
int StoreTargetReport(TargetInput& in, int kind, double lonDeg = 0.0, double latDeg = 0.0);

// Turns the relative speed and course of in.radarReport into true values
// with the own vector of that radar (or of the own ship).
void ConvertRelativeVector(TargetInput& in, int radar, bool useWaterSpeed, bool useHeading);

// Rhumb-line distance (NM) and bearing (degrees) of a point from the own ship.
void RangeBearingFromOwn(const OwnShipView& own, int32_t lon, int32_t lat, float& range, float& bearing);

// Copies text into a fixed buffer, cut to fit and NUL-terminated.
void CopyText(char* dest, std::size_t size, const char* text);

}  // namespace targets
