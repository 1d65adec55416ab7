#pragma once

// Table-driven field-rule cases: a sentence body (checksum added here) and
// whether it must pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nmea/nmea_test_lines.h"
#include "nmea/sentence_validator.h"

namespace nmeatest {

struct FieldCase {
    const char* body;  // without checksum
    bool passes;
};

inline nmea::nmea_sentence_info CheckBody(const std::string& body, bool& ok, nmea::nmea_error_counts& counts) {
    std::string s = Sentence(body);
    nmea::nmea_sentence_info info;
    ok = nmea::ValidateNmeaSentence(s.data(), s.data(), info, counts);
    return info;
}

inline void RunFieldCases(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        bool ok = false;
        nmea::nmea_error_counts counts;
        const nmea::nmea_sentence_info info = CheckBody(c.body, ok, counts);
        EXPECT_EQ(ok, c.passes) << c.body;
        EXPECT_EQ(counts.nmea_syntax_error, c.passes ? 0 : 1) << c.body;
        EXPECT_EQ(counts.nmea_checksum_error, 0) << c.body;
        EXPECT_GT(info.formatter_index, 0) << c.body << ": not a table formatter";
    }
}

}  // namespace nmeatest
