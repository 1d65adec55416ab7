#include "translator/nmea_rule.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "nmea/sentence_validator.h"
#include "nmea/tag_block.h"
#include "shell/network/network_file.h"
#include "translator/nmea_manager.h"

using nmea::kProprietarySentence;
using nmea::LookupFormatter;
using nmea::LookupTalker;
using nmea::NmeaHexDigit;
using nmea::NmeaXor;

namespace translator {

bool nmea_rule::operator==(const nmea_rule& o) const {
    return group == o.group && has_source == o.has_source && has_destination == o.has_destination &&
           std::strcmp(source, o.source) == 0 && std::strcmp(destination, o.destination) == 0 && talker == o.talker &&
           formatter == o.formatter && output == o.output;
}

bool IsStationIdentifier(const std::string& text) { return text.size() == 6 && shell::network::IsValidSystemFunctionId(text); }

std::string RuleToText(const nmea_rule& rule) {
    const char* group = rule.group == kAnyGroup ? "" : nmea_manager::GroupName(rule.group);
    const char* talker = rule.talker == kAnyTalker ? "" : nmea_manager::TalkerText(rule.talker);
    const char* formatter = rule.formatter == kAnyFormatter ? "" : nmea_manager::FormatterText(rule.formatter);
    char body[128];
    std::snprintf(body, sizeof body, "$PODNNRL,%s,%s,%s,%s,%s,%d", group, rule.has_source ? rule.source : "",
                  rule.has_destination ? rule.destination : "", talker, formatter, rule.output + 1);
    const size_t n = std::strlen(body);
    char sum[8];
    std::snprintf(sum, sizeof sum, "*%02X", NmeaXor(body + 1, body + n));
    return std::string(body) + sum;
}

bool RuleFromText(nmea_rule& rule, const std::string& text) {
    const size_t n = text.size();
    if (n > 82 || n < 4) return false;
    if (text[n - 3] != '*' || NmeaHexDigit(text[n - 2]) < 0 || NmeaHexDigit(text[n - 1]) < 0) return false;
    const uint8_t want = static_cast<uint8_t>(NmeaHexDigit(text[n - 2]) * 16 + NmeaHexDigit(text[n - 1]));
    if (NmeaXor(text.data() + 1, text.data() + n - 3) != want) return false;

    std::vector<std::string> fields;
    std::string body = text.substr(0, n - 3);
    size_t start = 0;
    for (;;) {
        const size_t comma = body.find(',', start);
        fields.push_back(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (fields[0] != "$PODNNRL" || fields.size() < 7) return false;

    nmea_rule r;
    r.output = -1;
    if (!fields[1].empty()) {
        r.group = nmea_manager::GroupFromName(fields[1]);
        if (r.group == 0) return false;
    }
    if (!fields[2].empty()) {
        if (!IsStationIdentifier(fields[2])) return false;
        std::memcpy(r.source, fields[2].c_str(), 7);
        r.has_source = true;
    }
    if (!fields[3].empty()) {
        if (!IsStationIdentifier(fields[3])) return false;
        std::memcpy(r.destination, fields[3].c_str(), 7);
        r.has_destination = true;
    }
    if (!fields[4].empty()) {
        r.talker = LookupTalker(fields[4].c_str());
        if (r.talker == 0) return false;
    }
    if (!fields[5].empty() && r.talker != kProprietarySentence) {
        r.formatter = LookupFormatter(fields[5].c_str());
        if (r.formatter == 0) return false;
    }
    int output = 0;
    const std::string& o = fields[6];
    const auto parsed = std::from_chars(o.data(), o.data() + o.size(), output);
    if (o.empty() || parsed.ec != std::errc() || parsed.ptr != o.data() + o.size()) output = 0;
    r.output = output - 1;
    if (r.output < 0 || r.output > 7) return false;
    rule = r;
    return true;
}

}  // namespace translator
