#include "nmea/sentence_validator.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "nmea/field_rules.h"
#include "nmea/formatter_table.h"

namespace nmea {

std::atomic<bool> ignore_trc_trd_syntax{false};
std::atomic<bool> ignore_xdr_syntax{false};
std::atomic<bool> allow_short_dpt{false};

namespace {

constexpr std::size_t kMinSentenceLength = 8;
constexpr std::size_t kMaxSentenceLength = 80;

constexpr const char* kTalkers[kTalkerCount + 1] = {
    "",   "AG", "AP", "AI", "BI", "BN", "CD", "CR", "CS", "CT", "CV", "CX", "DF", "DU", "EC", "EI", "EP",
    "ER", "FD", "FE", "FR", "FS", "GA", "GP", "GL", "GN", "HC", "HE", "HF", "HN", "HD", "HS", "II", "IN",
    "LC", "NL", "RA", "RC", "SD", "SG", "SN", "SS", "TI", "UP", "U0", "U1", "U2", "U3", "U4", "U5", "U6",
    "U7", "U8", "U9", "VD", "VM", "VW", "VR", "WD", "WL", "YX", "ZA", "ZC", "ZQ", "ZV", "WI",
};

using nmea::formatters::FormatterEntry;
using nmea::formatters::kFormatters;

constexpr int32_t kIgnorableTRC = nmea::formatters::Formatter("TRC");
constexpr int32_t kIgnorableTRD = nmea::formatters::Formatter("TRD");
constexpr int32_t kIgnorableXDR = nmea::formatters::Formatter("XDR");

constexpr uint32_t Key3(const char* s) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(s[2]));
}

constexpr uint32_t Key2(const char* s) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(s[1]));
}

struct KeyIndex {
    uint32_t key;
    int32_t index;
};

// Sorted keys for a binary search; built at compile time from the tables.
template <int N, typename KeyOf>
constexpr std::array<KeyIndex, N> SortedKeys(KeyOf keyOf) {
    std::array<KeyIndex, N> keys{};
    for (int i = 0; i < N; ++i) keys[i] = {keyOf(i + 1), i + 1};
    for (int i = 1; i < N; ++i)
        for (int j = i; j > 0 && keys[j - 1].key > keys[j].key; --j) {
            const KeyIndex t = keys[j];
            keys[j] = keys[j - 1];
            keys[j - 1] = t;
        }
    return keys;
}

constexpr auto kFormatterKeys = SortedKeys<kFormatterCount>([](int i) { return Key3(kFormatters[i].name); });
constexpr auto kTalkerKeys = SortedKeys<kTalkerCount>([](int i) { return Key2(kTalkers[i]); });

template <std::size_t N>
int32_t FindKey(const std::array<KeyIndex, N>& keys, uint32_t key) {
    std::size_t lo = 0;
    std::size_t hi = N;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (keys[mid].key < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < N && keys[lo].key == key ? keys[lo].index : 0;
}

bool IsFormatterChar(char c) { return c != 0; }

int32_t FindFormatter(const char* three) {
    if (!IsFormatterChar(three[0]) || !IsFormatterChar(three[1]) || !IsFormatterChar(three[2])) return 0;
    return FindKey(kFormatterKeys, Key3(three));
}

struct DedicatedRules {
    nmea::rules::RulesTable table = {};
    DedicatedRules() {
        nmea::rules::AddPositionRules(table);
        nmea::rules::AddMotionRules(table);
        nmea::rules::AddTargetRules(table);
        nmea::rules::AddAlertRules(table);
    }
};

const nmea::rules::FormatterRules* DedicatedValidator(int32_t formatter_index) {
    static const DedicatedRules rules;
    if (formatter_index < 1 || formatter_index > kFormatterCount) return nullptr;
    if ((formatter_index == kIgnorableTRC || formatter_index == kIgnorableTRD) &&
        ignore_trc_trd_syntax.load(std::memory_order_relaxed))
        return nullptr;
    if (formatter_index == kIgnorableXDR && ignore_xdr_syntax.load(std::memory_order_relaxed)) return nullptr;
    return rules.table[formatter_index];
}

// The generic check: the least number of data fields and their step.
bool CheckFieldCount(const nmea::rules::SentenceFields& fields, const nmea_sentence_info& info) {
    const int32_t index = info.formatter_index;
    if (index < 1 || index > kFormatterCount) return true;
    const FormatterEntry& entry = kFormatters[index];
    if (entry.minFields < 0) return true;  // a dedicated formatter whose validator is switched off
    if (fields.count < entry.minFields) return false;
    return entry.step == 0 || (fields.count - entry.minFields) % entry.step == 0;
}

bool IsReserved(char c) { return c < 0x20 || c > 0x7D || c == '$' || c == '!' || c == '\\' || c == '*'; }

// The checks after the copy. They only read the text: the sentence stays
// exactly as given.
bool CheckSentence(const char* buf, std::size_t length, nmea_sentence_info& info, nmea_error_counts& counts) {
    if (length < kMinSentenceLength || (buf[0] != '$' && buf[0] != '!')) {
        ++counts.nmea_syntax_error;
        return false;
    }
    const std::size_t star = length - 3;
    if (buf[star] != '*' || !NmeaChecksumMatches(buf + star + 1, NmeaXor(buf + 1, buf + star))) {
        ++counts.nmea_checksum_error;
        return false;
    }
    for (std::size_t i = 1; i < star; ++i) {
        const char c = buf[i];
        if (IsReserved(c)) {
            ++counts.nmea_syntax_error;
            return false;
        }
        if (c == '^' && (i + 3 > star || NmeaHexDigit(buf[i + 1]) < 0 || NmeaHexDigit(buf[i + 2]) < 0)) {
            ++counts.nmea_syntax_error;
            return false;
        }
    }

    // Split at commas with empty fields kept: exactly one comma ends a field,
    // and the last field ends at the '*'. Done in one read-only pass with
    // memchr: a tokenizer call per field cost a third of the time per
    // sentence on the receive path.
    nmea::rules::SentenceFields fields;
    const char* end = buf + star;
    const char* address = buf;
    const char* comma = static_cast<const char*>(std::memchr(buf, ',', star));
    const std::size_t addressLength = static_cast<std::size_t>((comma ? comma : end) - address);
    while (comma != nullptr && fields.count < nmea::rules::kMaxDataFields) {
        const char* field = comma + 1;
        comma = static_cast<const char*>(std::memchr(field, ',', static_cast<std::size_t>(end - field)));
        ++fields.count;
        fields.text[fields.count] = field;
        fields.length[fields.count] = static_cast<uint8_t>((comma ? comma : end) - field);
    }
    if (addressLength < 2) {
        ++counts.nmea_syntax_error;
        return false;
    }

    if (address[1] == 'P') {
        if (addressLength > 9) {
            ++counts.nmea_syntax_error;
            return false;
        }
        std::strcpy(info.talker, "P");
        std::memcpy(info.formatter, address + 1, addressLength - 1);
        info.formatter[addressLength - 1] = 0;
        info.talker_index = kProprietarySentence;
        info.formatter_index = kProprietarySentence;
    } else {
        const char* formatter = nullptr;
        if (addressLength == 6)
            formatter = address + 3;
        else if (addressLength == 7 && address[1] == 'N' && address[2] == '2' && address[3] == 'S')
            formatter = address + 4;
        if (formatter == nullptr) {
            ++counts.nmea_syntax_error;
            return false;
        }
        info.talker[0] = address[1];
        info.talker[1] = address[2];
        info.talker[2] = 0;
        info.talker_index = FindKey(kTalkerKeys, Key2(info.talker));
        std::memcpy(info.formatter, formatter, 3);
        info.formatter[3] = 0;
        if (formatter[2] == 'Q') {
            info.formatter_index = kFormatterQuery;
        } else {
            const int32_t index = FindFormatter(formatter);
            info.formatter_index = index != 0 && kFormatters[index].start == buf[0] ? index : 0;
        }
    }

    const nmea::rules::FormatterRules* rules = DedicatedValidator(info.formatter_index);
    const bool ok =
        rules ? nmea::rules::RunRules(*rules, fields, info, info.formatter_index) : CheckFieldCount(fields, info);
    if (!ok) {
        ++counts.nmea_syntax_error;
        return false;
    }
    return true;
}

}  // namespace

bool ValidateNmeaSentence(const char* sentence, char* out, nmea_sentence_info& info, nmea_error_counts& counts) {
    info.Reset();
    if (sentence == nullptr || out == nullptr) {
        ++counts.nmea_syntax_error;
        return false;
    }
    // Bounded look at the length: anything over the limit is refused without
    // reading further.
    const std::size_t length = strnlen(sentence, kMaxSentenceLength + 1);
    if (length > kMaxSentenceLength) {
        ++counts.nmea_syntax_error;
        return false;
    }
    if (out != sentence) std::memmove(out, sentence, length + 1);
    CheckSentence(out, length, info, counts);
    return counts.nmea_syntax_error == 0 && counts.nmea_checksum_error == 0;
}

int32_t LookupTalker(const char* text) {
    if (text == nullptr) return 0;
    if (text[0] == 'P' && text[1] == 0) return kProprietarySentence;
    if (text[0] == 0 || text[1] == 0 || text[2] != 0) return 0;
    return FindKey(kTalkerKeys, Key2(text));
}

int32_t LookupFormatter(const char* text) {
    if (text == nullptr || text[0] == 0 || text[1] == 0 || text[2] == 0 || text[3] != 0) return 0;
    return FindFormatter(text);
}

const char* TalkerText(int32_t talker_index) {
    if (talker_index == kProprietarySentence) return "P";
    return talker_index >= 1 && talker_index <= kTalkerCount ? kTalkers[talker_index] : "";
}

const char* FormatterText(int32_t formatter_index) {
    return formatter_index >= 1 && formatter_index <= kFormatterCount ? kFormatters[formatter_index].name : "";
}

char FormatterStartChar(int32_t formatter_index) {
    return formatter_index >= 1 && formatter_index <= kFormatterCount ? kFormatters[formatter_index].start : 0;
}

bool FillSentenceChecksum(std::string_view sentence, std::string& out) {
    out.assign(sentence);
    const std::size_t length = sentence.size();
    if (length < kMinSentenceLength || (sentence[0] != '$' && sentence[0] != '!') ||
        sentence.substr(length - 3) != "*hh")
        return false;
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", NmeaXor(sentence.data() + 1, sentence.data() + length - 3));
    out[length - 2] = digits[0];
    out[length - 1] = digits[1];
    return true;
}

}  // namespace nmea
