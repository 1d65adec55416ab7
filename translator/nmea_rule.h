#pragma once

// One forwarding rule and its text form, the proprietary sentence
// "$PODNNRL,group,source,destination,talker,formatter,output*hh" used both in
// the settings file and in rule files.

#include <cstdint>
#include <string>

namespace translator {

constexpr int32_t kAnyGroup = 999;
constexpr int32_t kAnyTalker = 999;
constexpr int32_t kAnyFormatter = 999;
constexpr int kOutputCount = 8;

struct nmea_rule {
    int32_t group = kAnyGroup;  // 999 any, 60001..60016
    char source[7] = {};
    bool has_source = false;
    char destination[7] = {};
    bool has_destination = false;
    int32_t talker = kAnyTalker;        // 999 any, 1..65, 888 proprietary
    int32_t formatter = kAnyFormatter;  // 999 any, 1..115
    int32_t output = 0;                 // 0..7

    bool operator==(const nmea_rule& other) const;
};

std::string RuleToText(const nmea_rule& rule);
// True and rule filled when text is a valid rule; false and rule untouched otherwise.
bool RuleFromText(nmea_rule& rule, const std::string& text);

// Two upper-case letters and four digits.
bool IsStationIdentifier(const std::string& text);

}  // namespace translator
