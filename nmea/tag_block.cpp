#include "nmea/tag_block.h"

#include <cstdio>
#include <cstring>

#include "shell/common/str_tok.h"

namespace nmea {

int32_t nmea_error_counts::*const nmea_error_counts::kCounters[kCount] = {
    &nmea_error_counts::udp_buffer_overflow, &nmea_error_counts::udp_header_error,
    &nmea_error_counts::udp_checksum_error,  &nmea_error_counts::tag_checksum_error,
    &nmea_error_counts::tag_syntax_error,    &nmea_error_counts::tag_framing_error,
    &nmea_error_counts::tag_format_error,    &nmea_error_counts::tag_content_error,
    &nmea_error_counts::nmea_syntax_error,   &nmea_error_counts::nmea_checksum_error,
    &nmea_error_counts::out_buffer_overflow, &nmea_error_counts::ignored,
    &nmea_error_counts::forwarded,
};

const int32_t nmea_error_counts::kReasonCodes[kCount] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 0};

bool nmea_error_counts::HasLineFault() const {
    return tag_checksum_error != 0 || tag_syntax_error != 0 || tag_framing_error != 0 || tag_format_error != 0 ||
           tag_content_error != 0 || nmea_syntax_error != 0 || nmea_checksum_error != 0 || out_buffer_overflow != 0;
}

nmea_error_counts& nmea_error_counts::operator+=(const nmea_error_counts& other) {
    for (int i = 0; i < kCount; ++i) (*this)[i] += other[i];
    return *this;
}

void tag_data::Reset() {
    source[0] = 0;
    has_source = false;
    destination[0] = 0;
    dest_is_own = false;
    dest_is_other = false;
    line_count = -1;
    group_sentence = -1;
    group_total = -1;
    group_id = -1;
    text[0] = 0;
    valid = false;
}

uint8_t NmeaXor(const char* begin, const char* end) {
    uint8_t sum = 0;
    for (const char* p = begin; p < end; ++p) sum ^= static_cast<uint8_t>(*p);
    return sum;
}

int NmeaHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool NmeaChecksumMatches(const char* twoDigits, uint8_t expected) {
    const int high = NmeaHexDigit(twoDigits[0]);
    if (high < 0) return false;
    const int low = NmeaHexDigit(twoDigits[1]);
    return low >= 0 && ((high << 4) | low) == expected;
}

bool IsTagCharacter(char c) {
    if (c < 0x20 || c > 0x7D) return false;
    return c != '!' && c != '$' && c != '*' && c != '\\' && c != '^' && c != ',';
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads digits [begin, end) into a value that stops growing past a cap, so an
// overlong run of digits cannot overflow; the cap lies above every limit.
int64_t SaturatingValue(const char* begin, const char* end) {
    constexpr int64_t kCap = 1000000000000LL;
    int64_t value = 0;
    for (const char* p = begin; p < end; ++p) {
        value = value * 10 + (*p - '0');
        if (value > kCap) value = kCap;
    }
    return value;
}

// "s:AB1234" or "d:AB1234": two TAG characters and four digits.
bool IsSfiParameter(const char* piece, std::size_t length) {
    if (length != 8) return false;
    return IsTagCharacter(piece[2]) && IsTagCharacter(piece[3]) && IsDigit(piece[4]) && IsDigit(piece[5]) &&
           IsDigit(piece[6]) && IsDigit(piece[7]);
}

bool AllDigits(const char* begin, const char* end) {
    for (const char* p = begin; p < end; ++p)
        if (!IsDigit(*p)) return false;
    return true;
}

// The g: value "sentence-total-id". Fields already set stay set when a later
// part is out of range.
bool ParseGroupParameter(const char* value, std::size_t length, tag_data& tag) {
    const char* end = value + length;
    const char* dashes[2] = {};
    int dashCount = 0;
    for (const char* p = value; p < end; ++p) {
        if (*p == '-') {
            if (dashCount == 2) return false;
            dashes[dashCount++] = p;
        } else if (!IsDigit(*p)) {
            return false;
        }
    }
    if (dashCount != 2) return false;
    const char* starts[3] = {value, dashes[0] + 1, dashes[1] + 1};
    const char* ends[3] = {dashes[0], dashes[1], end};
    for (int i = 0; i < 3; ++i)
        if (ends[i] - starts[i] > 7) return false;

    const int64_t sentence = SaturatingValue(starts[0], ends[0]);
    if (sentence < 1 || sentence > 9999999) return false;
    tag.group_sentence = static_cast<int32_t>(sentence);
    const int64_t total = SaturatingValue(starts[1], ends[1]);
    if (total < 1 || total > 9999999 || total < sentence) return false;
    tag.group_total = static_cast<int32_t>(total);
    const int64_t id = SaturatingValue(starts[2], ends[2]);
    if (id < 1 || id > 99) return false;
    tag.group_id = static_cast<int32_t>(id);
    return true;
}

bool SameSfi(const char* a, const char* b) { return b != nullptr && std::strncmp(a, b, 7) == 0; }

bool IsSentenceStart(const char* piece) { return piece[0] == '$' || (piece[0] == '!' && std::strlen(piece) >= 6); }

}  // namespace

bool ParseTagBlock(char* block, tag_data& tag, nmea_error_counts& counts, const char* own_sfi) {
    const std::size_t length = std::strlen(block);
    auto finish = [&]() {
        tag.valid = !counts.HasLineFault();
        return tag.valid;
    };
    auto fault = [&](int32_t& counter) {
        ++counter;
        return finish();
    };

    if (length < 6) return fault(counts.tag_format_error);
    if (length > 78) return fault(counts.tag_syntax_error);
    const std::size_t star = length - 3;
    if (block[star] != '*') return fault(counts.tag_checksum_error);

    if (block[0] == ',' || block[star - 1] == ',' || std::strstr(block, ",,") != nullptr)
        return fault(counts.tag_syntax_error);

    for (std::size_t i = 0; i < star; ++i) {
        if (block[i] == '*') return fault(counts.tag_syntax_error);
        if (block[i] == '^') {
            // The two escape digits must lie before the '*'.
            if (i + 2 >= star || NmeaHexDigit(block[i + 1]) < 0 || NmeaHexDigit(block[i + 2]) < 0)
                return fault(counts.tag_syntax_error);
        }
    }

    if (!NmeaChecksumMatches(block + star + 1, NmeaXor(block, block + star))) return fault(counts.tag_checksum_error);

    block[star] = 0;
    shell::common::CStrTok tok;
    for (char* piece = tok.First(block, ","); piece != nullptr; piece = tok.Next(",")) {
        const std::size_t pieceLength = std::strlen(piece);
        if (pieceLength < 2) return fault(counts.tag_format_error);
        if (piece[1] != ':') return fault(counts.tag_syntax_error);
        const char* value = piece + 2;
        const std::size_t valueLength = pieceLength - 2;
        switch (piece[0]) {
            case 's':
                if (!IsSfiParameter(piece, pieceLength)) return fault(counts.tag_syntax_error);
                std::memcpy(tag.source, value, 6);
                tag.source[6] = 0;
                tag.has_source = true;
                break;
            case 'd':
                if (!IsSfiParameter(piece, pieceLength)) return fault(counts.tag_syntax_error);
                std::memcpy(tag.destination, value, 6);
                tag.destination[6] = 0;
                if (SameSfi(tag.destination, own_sfi))
                    tag.dest_is_own = true;
                else
                    tag.dest_is_other = true;
                break;
            case 'n': {
                if (!AllDigits(value, value + valueLength)) return fault(counts.tag_syntax_error);
                const int64_t n = SaturatingValue(value, value + valueLength);
                if (n < 1 || n > 999) return fault(counts.tag_syntax_error);
                tag.line_count = static_cast<int32_t>(n);
                break;
            }
            case 'g':
                if (!ParseGroupParameter(value, valueLength, tag)) return fault(counts.tag_syntax_error);
                break;
            case 't': {
                const std::size_t n = valueLength < sizeof tag.text - 1 ? valueLength : sizeof tag.text - 1;
                std::memcpy(tag.text, value, n);
                tag.text[n] = 0;
                break;
            }
            default: break;  // c:, r: and unknown codes are accepted and not kept
        }
    }
    return finish();
}

bool SplitTagLine(const char* line, char* out, tag_data& tag, nmea_error_counts& counts, const char* own_sfi,
                  bool keep_tag) {
    tag.Reset();
    counts.Clear();
    if (line == nullptr || out == nullptr) {
        ++counts.tag_framing_error;
        return false;
    }
    const std::size_t length = std::strlen(line);
    if (out != line) std::memmove(out, line, length + 1);

    if (length < 2 || out[0] != '\\') {
        ++counts.tag_framing_error;
        return false;
    }

    std::size_t leadingBackslashes = 0;
    for (std::size_t i = 0; i < length && out[i] != '$' && out[i] != '!'; ++i)
        if (out[i] == '\\') ++leadingBackslashes;
    if (leadingBackslashes % 2 != 0) {
        ++counts.tag_framing_error;
        return false;
    }

    bool inTag = false;
    bool inSentence = false;
    std::size_t backslashes = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = out[i];
        if (c < 0x20 || c > 0x7D) {
            ++(inSentence ? counts.nmea_syntax_error : counts.tag_syntax_error);
            return false;
        }
        if (c == '$' || c == '!') {
            if (inTag) {
                ++counts.tag_syntax_error;
                return false;
            }
            if (inSentence) {
                ++counts.nmea_syntax_error;
                return false;
            }
            inSentence = true;
        } else if (c == '\\') {
            if (inSentence) {
                ++counts.nmea_syntax_error;
                return false;
            }
            if (!inTag && out[i + 1] == '\\') {
                ++counts.tag_syntax_error;  // empty TAG block
                return false;
            }
            inTag = !inTag;
            ++backslashes;
        } else if (!inTag && !inSentence) {
            ++counts.tag_format_error;
            return false;
        }
    }
    if (backslashes % 2 != 0) {
        ++counts.tag_framing_error;
        return false;
    }

    shell::common::CStrTok tok;
    const char* sentence = nullptr;
    for (char* piece = tok.First(out, "\\"); piece != nullptr; piece = tok.Next("\\")) {
        if (IsSentenceStart(piece)) {
            sentence = piece;
            break;
        }
        if (!keep_tag) tag.Reset();
        if (!ParseTagBlock(piece, tag, counts, own_sfi)) return false;
    }
    // The sentence is the last piece of the line (a backslash after its start
    // was refused above), so it is whole and zero-terminated.
    if (!tag.valid) return false;
    if (sentence == nullptr) {
        out[0] = 0;
        ++counts.nmea_syntax_error;
        return false;
    }
    std::memmove(out, sentence, std::strlen(sentence) + 1);
    return true;
}

bool FillTagChecksum(std::string_view block, std::string& filled) {
    filled.assign(block);
    const std::size_t length = block.size();
    if (length < 6 || length > 78 || block.substr(length - 3) != "*hh") return false;
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", NmeaXor(block.data(), block.data() + length - 3));
    filled[length - 2] = digits[0];
    filled[length - 1] = digits[1];
    return true;
}

bool FillTagBlockChecksums(std::string_view line, std::string& out) {
    out.clear();
    if (line.size() < 2 || line[0] != '\\') return false;
    std::size_t backslashes = 0;
    bool inTag = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') continue;
        if (!inTag && i + 1 < line.size() && line[i + 1] == '\\') return false;
        inTag = !inTag;
        ++backslashes;
    }
    if (backslashes % 2 != 0) return false;

    std::string filled;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == '\\') ++pos;
        if (pos >= line.size()) break;
        std::size_t end = line.find('\\', pos);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view piece = line.substr(pos, end - pos);
        pos = end;
        if (piece[0] == '$' || (piece[0] == '!' && piece.size() >= 6)) break;
        if (piece == "\r" || piece.substr(0, 2) == "\r\n") continue;
        FillTagChecksum(piece, filled);
        out += '\\';
        out += filled;
        out += '\\';
    }
    return true;
}

}  // namespace nmea
