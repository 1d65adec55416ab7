#pragma once

// Decoding of complete AIS messages (VDM: other stations, VDO: own station)
// into the target table, the own-ship AIS slot and the met store.

#include <string_view>

#include "sensors/targets/ais_bits.h"
#include "sensors/targets/target_input.h"

namespace targets {

enum AisSource : int { kAisVdm = 1, kAisVdo = 2 };

// Decodes one whole message. Result: the StoreTargetReport result for
// target reports; for an own (VDO) position report 1 when its position was
// valid; 0 otherwise. Malformed and unhandled messages are counted in
// in.counters and give 0.
int DecodeAisMessage(TargetInput& in, std::string_view payload, int fillBits, int source, char channel);

// Checks the raw position in in.aisReport (normal 1/10000' or met 1/1000'
// format), applies the range limit for VDM and stores aisLon/aisLat. lonDeg
// and latDeg receive the position in degrees.
bool AisCheckPosition(TargetInput& in, int source, bool metFormat, double& lonDeg, double& latDeg);

// Shows a safety text message (types 12 and 14) and keeps it in the message
// store: header "yyyy-mm-dd  hh:mm  %09d" of the sender and the label
// "Ad.Safe" (12) or "Bd.Safe" (14). Type 12 only when addressed to us.
void ShowAisTextMessage(TargetInput& in, uint32_t sender, uint32_t destination, int type, const char* text);

}  // namespace targets
