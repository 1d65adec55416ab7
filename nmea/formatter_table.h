#pragma once

// The formatters of IEC 61162-1 as this system numbers them (1..115): the
// one table that the validator, its field rules, the receiver's sentence
// classes, the translator and the input dispatcher take formatter numbers
// and start characters from. Numbers are found by name at compile time, so
// no other file writes one down.

#include <cstdint>
#include <string_view>

#include "nmea/sentence_validator.h"

namespace nmea::formatters {

// The formatter table: start character and, for formatters without a
// validator of their own, the least number of data fields and the step in
// which further fields come. minFields -1: a dedicated validator.
struct FormatterEntry {
    char name[4];
    char start;
    int8_t minFields;
    int8_t step;
};

inline constexpr FormatterEntry kFormatters[kFormatterCount + 1] = {
    {"", 0, 0, 0},       {"AAM", '$', 5, 0},  {"ABK", '$', -1, 0}, {"ABM", '!', -1, 0}, {"ACA", '$', 19, 0},
    {"ACK", '$', -1, 0}, {"ACS", '$', 6, 0},  {"AIR", '$', 12, 0}, {"AKD", '$', 8, 0},  {"ALA", '$', 8, 0},
    {"ALR", '$', -1, 0}, {"APB", '$', 15, 0}, {"BBM", '!', -1, 0}, {"BEC", '$', 12, 0}, {"BOD", '$', 6, 0},
    {"BWC", '$', 13, 0}, {"BWR", '$', 13, 0}, {"BWW", '$', 6, 0},  {"CBR", '$', 13, 0}, {"CUR", '$', 11, 0},
    {"DBT", '$', -1, 0}, {"DDC", '$', 4, 0},  {"DOR", '$', 9, 0},  {"DPT", '$', -1, 0}, {"DSC", '$', 11, 0},
    {"DSE", '$', 4, 2},  {"DTM", '$', -1, 0}, {"ETL", '$', 6, 0},  {"EVE", '$', 3, 0},  {"FIR", '$', 9, 0},
    {"FSI", '$', 5, 0},  {"GBS", '$', 8, 0},  {"GEN", '$', -1, 0}, {"GFA", '$', 9, 0},  {"GGA", '$', -1, 0},
    {"GLL", '$', -1, 0}, {"GNS", '$', -1, 0}, {"GRS", '$', 16, 0}, {"GSA", '$', 18, 0}, {"GST", '$', 8, 0},
    {"GSV", '$', 8, 4},  {"HBT", '$', -1, 0}, {"HDG", '$', 5, 0},  {"HDT", '$', -1, 0}, {"HMR", '$', 17, 0},
    {"HMS", '$', 3, 0},  {"HSC", '$', 5, 0},  {"HSS", '$', 3, 0},  {"HTC", '$', 14, 0}, {"HTD", '$', 17, 0},
    {"LR1", '$', 6, 0},  {"LR2", '$', 12, 0}, {"LR3", '$', 11, 0}, {"LRF", '$', 5, 0},  {"LRI", '$', 12, 0},
    {"MEB", '!', -1, 0}, {"MSK", '$', 7, 0},  {"MSS", '$', 5, 0},  {"MTW", '$', -1, 0}, {"MWD", '$', 8, 0},
    {"MWV", '$', -1, 0}, {"NAK", '$', 5, 0},  {"NRM", '$', -1, 0}, {"NRX", '$', -1, 0}, {"OSD", '$', -1, 0},
    {"POS", '$', 10, 0}, {"PRC", '$', 8, 0},  {"RMA", '$', 12, 0}, {"RMB", '$', 14, 0}, {"RMC", '$', -1, 0},
    {"ROR", '$', 5, 0},  {"ROT", '$', -1, 0}, {"RPM", '$', 5, 0},  {"RSA", '$', -1, 0}, {"RSD", '$', -1, 0},
    {"RTE", '$', -1, 0}, {"SFI", '$', 4, 2},  {"SSD", '$', 8, 0},  {"STN", '$', 1, 0},  {"THS", '$', -1, 0},
    {"TLB", '$', -1, 0}, {"TLL", '$', 9, 0},  {"TRC", '$', -1, 0}, {"TRD", '$', -1, 0}, {"TTD", '!', -1, 0},
    {"TTM", '$', -1, 0}, {"TUT", '$', -1, 0}, {"TXT", '$', -1, 0}, {"UID", '$', 2, 0},  {"VBW", '$', -1, 0},
    {"VDM", '!', -1, 0}, {"VDO", '!', -1, 0}, {"VDR", '$', -1, 0}, {"VER", '$', -1, 0}, {"VHW", '$', -1, 0},
    {"VLW", '$', 8, 0},  {"VPW", '$', 4, 0},  {"VSD", '$', 9, 0},  {"VTG", '$', -1, 0}, {"WAT", '$', 9, 0},
    {"WCV", '$', 4, 0},  {"WNC", '$', 6, 0},  {"WPL", '$', -1, 0}, {"XDR", '$', -1, 0}, {"XTE", '$', 6, 0},
    {"XTR", '$', 3, 0},  {"ZDA", '$', -1, 0}, {"ZDL", '$', 3, 0},  {"ZFO", '$', 3, 0},  {"ZTG", '$', 3, 0},
    {"ACN", '$', -1, 0}, {"ALC", '$', -1, 0}, {"ALF", '$', -1, 0}, {"ARC", '$', -1, 0}, {"NSR", '$', -1, 0},
    {"RRT", '$', -1, 0},
};

// The number of a formatter name ("GGA"), 0 when the table has none.
constexpr int32_t FormatterIndex(std::string_view name) {
    for (int32_t i = 1; i <= kFormatterCount; ++i)
        if (name == kFormatters[i].name) return i;
    return 0;
}

// The number of a name the table must hold: a misspelt name does not compile.
consteval int32_t Formatter(std::string_view name) {
    const int32_t index = FormatterIndex(name);
    if (index == 0) throw "not a formatter of the table";
    return index;
}

// Formatters whose sentences come in numbered parts (a message of several
// sentences), so that a TAG group must hold them together. VDO is not one.
inline constexpr std::string_view kMultiSentenceFormatters[] = {"ABM", "ACA", "ACS", "BBM", "CBR", "DOR", "FIR",
                                                                "LR1", "LR2", "LR3", "LRF", "LRI", "MEB", "NRX",
                                                                "TTD", "TUT", "TXT", "VDM", "VER", "ALC", "ALF"};

constexpr bool IsMultiSentence(int32_t formatter_index) {
    if (formatter_index < 1 || formatter_index > kFormatterCount) return false;
    for (std::string_view name : kMultiSentenceFormatters)
        if (name == kFormatters[formatter_index].name) return true;
    return false;
}

}  // namespace nmea::formatters
