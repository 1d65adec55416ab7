// One sentence through the validator, with the library switches taken from
// the first byte. Aborts on any broken promise, so the fuzzer reports it.
// With bit 3 of the first byte set, the harness writes the right checksum
// over the last two characters, so mutations reach the field rules instead
// of stopping at the checksum.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "nmea/sentence_validator.h"

using nmea::allow_short_dpt;
using nmea::FillSentenceChecksum;
using nmea::ignore_trc_trd_syntax;
using nmea::ignore_xdr_syntax;
using nmea::LookupFormatter;
using nmea::LookupTalker;
using nmea::nmea_error_counts;
using nmea::nmea_sentence_info;
using nmea::ValidateNmeaSentence;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ignore_trc_trd_syntax = (data[0] & 1) != 0;
    ignore_xdr_syntax = (data[0] & 2) != 0;
    allow_short_dpt = (data[0] & 4) != 0;

    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::vector<char> sentence(text.begin(), text.end());
    const std::size_t n = sentence.size();
    if ((data[0] & 8) != 0 && n >= 4 && sentence[n - 3] == '*') {
        unsigned sum = 0;
        for (std::size_t i = 1; i < n - 3; ++i) sum ^= static_cast<unsigned char>(sentence[i]);
        const char* hex = "0123456789ABCDEF";
        sentence[n - 2] = hex[sum >> 4];
        sentence[n - 1] = hex[sum & 15];
    }
    const std::string repaired(sentence.begin(), sentence.end());
    sentence.push_back(0);

    nmea_sentence_info info;
    nmea_error_counts counts;
    const bool valid = ValidateNmeaSentence(sentence.data(), sentence.data(), info, counts);
    const int faults = counts.nmea_syntax_error + counts.nmea_checksum_error;
    Require(faults == (valid ? 0 : 1));
    if (valid) {
        Require(std::string_view(sentence.data()) == repaired);  // left exactly as given
        Require(text.size() >= 8 && text.size() <= 80);
        Require(info.formatter_index == 0 || info.formatter_index == 777 || info.formatter_index == 888 ||
                (info.formatter_index >= 1 && info.formatter_index <= 115));
        Require(info.talker_index == 0 || info.talker_index == 888 ||
                (info.talker_index >= 1 && info.talker_index <= 65));
        Require(std::strlen(info.formatter) < sizeof info.formatter);
    }

    // Separate output buffer.
    std::vector<char> out(text.size() + 1);
    nmea_error_counts other;
    Require(ValidateNmeaSentence(repaired.c_str(), out.data(), info, other) == valid);

    std::string filled;
    FillSentenceChecksum(repaired, filled);
    Require(filled.size() == repaired.size());
    const std::string word(text.substr(0, 4));
    LookupTalker(word.c_str());
    LookupFormatter(word.c_str());
    return 0;
}
