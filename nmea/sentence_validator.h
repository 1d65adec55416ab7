#pragma once

// IEC 61162-1 sentence validation: length, checksum, reserved characters,
// address field, talker and formatter, and the data fields of each
// formatter. Faults are counted, never raised.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "nmea/tag_block.h"

namespace nmea {

// Formatter numbers: 1..115 the formatter table, 0 unknown, plus these two.
constexpr int32_t kFormatterQuery = 777;
constexpr int32_t kProprietarySentence = 888;  // formatter and talker number
constexpr int32_t kFormatterCount = 115;
constexpr int32_t kTalkerCount = 65;

// What a sentence is. The caller resets it before each sentence;
// ValidateNmeaSentence resets it too before filling it.
struct nmea_sentence_info {
    int32_t formatter_index = 0;   // 1..115, 0 unknown, 777 query, 888 proprietary
    int32_t talker_index = 0;      // 1..65, 0 unknown, 888 proprietary
    char talker[3] = {};           // two talker characters; "P" when proprietary
    char formatter[9] = {};        // three characters; proprietary: address without start
    int32_t sentence_number = -1;  // set by the multi-sentence validators
    int32_t sentence_count = -1;
    int32_t message_id = -1;

    void Reset() { *this = nmea_sentence_info{}; }
};

// Library switches, process-wide, all off by default. The gateway sets them
// from its settings; the ECDIS leaves them off.
extern std::atomic<bool> ignore_trc_trd_syntax;  // TRC, TRD: no field check
extern std::atomic<bool> ignore_xdr_syntax;      // XDR: no field check
extern std::atomic<bool> allow_short_dpt;        // DPT needs 2 data fields, not 3

// Checks one sentence (without CR LF) and fills info. out must hold at least
// strlen(sentence) + 1 characters and may be sentence itself. Adds at most
// one fault to counts (never resets it). True when counts holds neither an
// nmea_syntax_error nor an nmea_checksum_error afterwards; out then holds the
// sentence exactly as given.
bool ValidateNmeaSentence(const char* sentence, char* out, nmea_sentence_info& info, nmea_error_counts& counts);

// 888 for "P", 1..65 for a listed two-character talker, otherwise 0.
int32_t LookupTalker(const char* text);
// 1..115 for a listed three-character formatter (any start character), else 0.
int32_t LookupFormatter(const char* text);
// Text of a talker or formatter number ("GP", "GGA"); empty when unknown.
const char* TalkerText(int32_t talker_index);
const char* FormatterText(int32_t formatter_index);
// Start character ('$' or '!') a formatter's sentences carry; 0 when unknown.
char FormatterStartChar(int32_t formatter_index);

// Test-sentence helper: a sentence of at least 8 characters starting with $
// or ! and ending in "*hh" gets its checksum; otherwise false and out is the
// sentence unchanged.
bool FillSentenceChecksum(std::string_view sentence, std::string& out);

}  // namespace nmea
