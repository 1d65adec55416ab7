// A 450 line through the receiver's checks: TAG split, then the sentence.
// Aborts on any broken promise of the two functions, so the fuzzer reports it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "nmea/sentence_validator.h"
#include "nmea/tag_block.h"

using nmea::FillTagBlockChecksums;
using nmea::nmea_error_counts;
using nmea::nmea_sentence_info;
using nmea::SplitTagLine;
using nmea::tag_data;
using nmea::ValidateNmeaSentence;

namespace {

int LineFaults(const nmea_error_counts& c) {
    int n = 0;
    for (int i = 3; i <= 10; ++i) n += c[i];
    return n;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The receiver hands over text up to the first zero byte; keep the buffer
    // exactly as long as the line so any overread is caught.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::vector<char> line(text.begin(), text.end());
    line.push_back(0);

    tag_data tag;
    nmea_error_counts counts;
    const bool split = SplitTagLine(line.data(), line.data(), tag, counts, "EI0001", false);
    Require(LineFaults(counts) == (split ? 0 : 1));
    Require(counts.udp_buffer_overflow == 0 && counts.ignored == 0 && counts.forwarded == 0);
    if (split) {
        Require(line[0] == '$' || line[0] == '!');
        Require(std::strlen(line.data()) < text.size());
        Require(tag.valid);
        Require(tag.line_count == -1 || (tag.line_count >= 1 && tag.line_count <= 999));
        Require(tag.group_id == -1 || (tag.group_id >= 1 && tag.group_id <= 99));
        Require(std::strlen(tag.text) < sizeof tag.text);

        nmea_sentence_info info;
        const bool valid = ValidateNmeaSentence(line.data(), line.data(), info, counts);
        Require(LineFaults(counts) == (valid ? 0 : 1));
    }

    // Separate output buffer, accumulating TAG blocks.
    std::vector<char> out(text.size() + 1);
    const std::string copy(text);
    SplitTagLine(copy.c_str(), out.data(), tag, counts, nullptr, true);
    Require(std::string_view(copy) == text);  // the input line is left alone

    std::string filled;
    FillTagBlockChecksums(text, filled);
    // Each block comes back between its own two backslashes: at most one
    // more per block than the line held.
    Require(filled.size() <= 2 * text.size() + 2);
    return 0;
}
