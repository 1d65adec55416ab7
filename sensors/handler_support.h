#pragma once

// Small helpers shared by the own-ship sentence handlers.

#include "sensors/sentence_dispatch.h"

namespace sensors {

// The data field n (1 = first after the address) of the raw sentence is
// empty or missing.
bool RawFieldEmpty(const SentenceContext& ctx, int n);

// Quality of a GNSS mode letter: A 1, D 2, P 3, R 4, F 5, other 0.
int QualityOfMode(char mode);

// Stores course and speed over ground of position source 0 or 1 with its
// two flags, and as the own COG and SOG when that source is the selected one.
void StoreCourseSpeed(int source, float cog, float sog, char flag1, char flag2);

// Within 0..360 (NaN and infinities are not).
inline bool InDegrees(float v) { return v >= 0.0f && v <= 360.0f; }

}  // namespace sensors
