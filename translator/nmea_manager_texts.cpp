// Counters of the inputs and the texts of groups, reasons, talkers and
// formatters.
#include <cstring>

#include "net450/network_groups.h"
#include "translator/nmea_manager.h"

using net450::GroupMulticastAddress;
using net450::kFirstGroupPort;
using net450::kLastGroupPort;

using nmea::kFormatterCount;
using nmea::kProprietarySentence;
using nmea::kTalkerCount;

namespace translator {

void nmea_manager::GetCounters(int input, nmea_counters& out) const {
    out.Clear();
    if (input == -1) {
        for (const nmea_counters& c : counters_) out += c;
    } else if (input >= 0 && input < kInputCount) {
        out = counters_[input];
    }
}

void nmea_manager::ResetCounters(int input) {
    if (input == -1) {
        for (nmea_counters& c : counters_) c.Clear();
    } else if (input >= 0 && input < kInputCount) {
        counters_[input].Clear();
    }
}

int32_t nmea_manager::ReasonOfCounters(const nmea_counters& counts) {
    for (int i = 0; i < nmea_counters::kCount; ++i)
        if (counts[i] != 0) return nmea_counters::kReasonCodes[i];
    return 99;
}

const char* nmea_manager::ReasonText(int32_t reason) {
    switch (reason) {
        case 0: return "No error, forwarded";
        case 1: return "No error, ignored";
        case 2: return "UDP in bfr overflow";
        case 3: return "UDP header error";
        case 4: return "UDP checksum error";
        case 5: return "Tag checksum error";
        case 6: return "Tag syntax error";
        case 7: return "Tag framing error";
        case 8: return "Tagblock format err";
        case 9: return "Tag content error";
        case 10: return "NMEA syntax error";
        case 11: return "NMEA checksum error";
        case 12: return "Out buffer overflow";
        case 13: return "Incompl.tag msg grp";
        case 99: return "Unknown error";
        default: return "";
    }
}

const char* nmea_manager::GroupName(int32_t group) { return net450::GroupName(group); }

int32_t nmea_manager::GroupFromName(const std::string& name) {
    if (name.size() != 4) return 0;
    for (int32_t g = kFirstGroupPort; g <= kLastGroupPort; ++g)
        if (name == net450::GroupName(g)) return g;
    return 0;
}

const char* nmea_manager::GroupAddress(int32_t group) { return GroupMulticastAddress(group); }

const char* nmea_manager::TalkerText(int32_t talker) {
    if (talker == kProprietarySentence) return "P";
    return talker >= 1 && talker <= kTalkerCount ? nmea::TalkerText(talker) : "";
}

const char* nmea_manager::FormatterText(int32_t formatter) {
    return formatter >= 1 && formatter <= kFormatterCount ? nmea::FormatterText(formatter) : "";
}

}  // namespace translator
