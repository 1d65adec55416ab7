#pragma once

// Strict parsers of radar and integrated-navigation sentences: every field
// is checked before anything is stored; a rejected sentence changes nothing.
// Sentences are passed as received (a checksum field is cut off).

#include <cstdint>
#include <string>
#include <string_view>

#include "sensors/targets/target_input.h"

namespace targets {

// Radar own-ship data. 1 stored, 0 rejected.
int ParseOSD(TargetInput& in, int radar, std::string_view sentence);

// Tracked target message. The StoreTargetReport result, 0 when rejected.
int ParseTTM(TargetInput& in, int radar, int base, std::string_view sentence);

// Target labels (TTD/TLB mode only). Always 0; the effect lies in the table
// and the association.
int ParseTLB(TargetInput& in, int radar, int base, std::string_view sentence);

// Target latitude and longitude: a positioned target under key 9000 +
// number. The StoreTargetReport result, 0 when rejected.
int ParseTLL(TargetInput& in, std::string_view sentence);

// Navigation status report of the integrated navigation system.
struct NsrStatus {
    char letters[13] = {'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'};
    char spare = 0;
    int32_t validity = 0;
    int32_t other = 0;
};
bool ParseNSR(std::string_view sentence, NsrStatus& status);

// Heartbeat: 1 when valid; status and interval (rounded up) when given.
int ParseHBT(std::string_view sentence, char& status, int& interval);

// Route transfer report.
struct RrtFields {
    char type = ' ';
    std::string text1, text2, text3;
    char status1 = ' ', status2 = ' ';
};
bool ParseRRT(std::string_view sentence, RrtFields& out);

}  // namespace targets
