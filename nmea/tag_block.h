#pragma once

// TAG blocks of IEC 61162-450 lines: splitting a line into its TAG blocks and
// its sentence, parsing the blocks, and the fault counters of one line.
// Free functions without state; they touch only what the caller hands in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nmea {

// The TAG parameters of one line. Owned by the caller and reused line after
// line; a default-constructed record is in its reset state.
struct tag_data {
    char source[7] = {};  // s: identifier, 6 characters
    bool has_source = false;
    char destination[7] = {};  // d: identifier, 6 characters
    bool dest_is_own = false;
    bool dest_is_other = false;
    int32_t line_count = -1;      // n: 1..999
    int32_t group_sentence = -1;  // g: first number, 1..9999999
    int32_t group_total = -1;     // g: second number, >= group_sentence
    int32_t group_id = -1;        // g: third number, 1..99
    // t: text. A fixed buffer (a block holds at most 73 characters of text)
    // keeps the record a plain value that copies without allocating.
    char text[74] = {};
    bool valid = false;

    void Reset();
};

// Faults and outcomes of one line, in reason order: the reason code of a
// rejected line is that of the first non-zero counter.
struct nmea_error_counts {
    int32_t udp_buffer_overflow = 0;  // 2
    int32_t udp_header_error = 0;     // 3
    int32_t udp_checksum_error = 0;   // 4
    int32_t tag_checksum_error = 0;   // 5
    int32_t tag_syntax_error = 0;     // 6
    int32_t tag_framing_error = 0;    // 7
    int32_t tag_format_error = 0;     // 8
    int32_t tag_content_error = 0;    // 9
    int32_t nmea_syntax_error = 0;    // 10
    int32_t nmea_checksum_error = 0;  // 11
    int32_t out_buffer_overflow = 0;  // 12
    int32_t ignored = 0;              // 1
    int32_t forwarded = 0;            // 0

    static constexpr int kCount = 13;
    // The counters in reason order, for loops over all thirteen.
    static int32_t nmea_error_counts::*const kCounters[kCount];
    // Reason code of each counter, in the same order.
    static const int32_t kReasonCodes[kCount];

    int32_t& operator[](int i) { return this->*kCounters[i]; }
    int32_t operator[](int i) const { return this->*kCounters[i]; }

    void Clear() { *this = nmea_error_counts{}; }
    // True while one of the eight line faults (tag_checksum_error to
    // out_buffer_overflow) is set.
    bool HasLineFault() const;
    // Adds every counter of other to the same counter here.
    nmea_error_counts& operator+=(const nmea_error_counts& other);
};

// Splits a received line (without CR LF) into its TAG blocks and sentence.
// out must hold at least strlen(line) + 1 characters and may be line itself.
// own_sfi is the caller's 6-character identifier (may be null: no d: then
// names this station). With keep_tag false, each block resets tag first, so
// the last block of the line decides. Resets tag and all counters. True: all
// blocks are valid and out holds the sentence alone (starting with $ or !).
// False: one fault was counted in counts; out is then undefined.
bool SplitTagLine(const char* line, char* out, tag_data& tag, nmea_error_counts& counts, const char* own_sfi,
                  bool keep_tag);

// Parses one TAG block: the text between two backslashes, with its * and
// checksum. Writes into block (the * becomes a terminator). Sets tag.valid
// and returns it.
bool ParseTagBlock(char* block, tag_data& tag, nmea_error_counts& counts, const char* own_sfi);

// Test-line helpers: replace a lowercase "hh" checksum placeholder.
// FillTagChecksum: a block of 6..78 characters ending in "*hh" gets its
// checksum; otherwise false and filled is the block unchanged.
bool FillTagChecksum(std::string_view block, std::string& filled);
// The TAG blocks of a line (sentence dropped), each between backslashes,
// with every placeholder filled.
bool FillTagBlockChecksums(std::string_view line, std::string& out);

// Checksum helpers shared with the sentence validator.
// Exclusive-or of the characters in [begin, end).
uint8_t NmeaXor(const char* begin, const char* end);
// Value of a checksum digit: 0-9 and A-F only, -1 for anything else.
int NmeaHexDigit(char c);
// True when the two characters are checksum digits whose value is expected.
bool NmeaChecksumMatches(const char* twoDigits, uint8_t expected);

// A TAG character: 0x20..0x7D except ! $ * \ ^ and the comma.
bool IsTagCharacter(char c);

}  // namespace nmea
