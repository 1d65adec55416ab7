#include "sensors/sentence_identity.h"

#include <array>
#include <iterator>

#include "nmea/formatter_table.h"

namespace sensors {

namespace {

// Keys of up to four characters in a small open-addressed table built at
// compile time; a key never found reads as the table's default.
template <uint32_t Buckets>
class KeyTable {
public:
    template <std::size_t N>
    constexpr KeyTable(const std::array<uint32_t, N>& keys, const std::array<int, N>& values) {
        static_assert(N * 2 <= Buckets);
        for (std::size_t i = 0; i < N; ++i) {
            uint32_t b = Home(keys[i]);
            while (slots_[b].value != 0) b = (b + 1) % Buckets;
            slots_[b] = {keys[i], values[i]};
        }
    }
    int Find(uint32_t key, int missing) const {
        for (uint32_t b = Home(key);; b = (b + 1) % Buckets) {
            if (slots_[b].value == 0) return missing;
            if (slots_[b].key == key) return slots_[b].value;
        }
    }

private:
    static constexpr uint32_t Home(uint32_t key) { return (key * 0x9E3779B1u) >> 24 & (Buckets - 1); }
    struct Slot {
        uint32_t key = 0;
        int value = 0;  // 0: empty
    };
    std::array<Slot, Buckets> slots_{};
};

constexpr uint32_t Key(char a, char b, char c, char d = 0) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(d));
}

// The talkers, numbered from 1 in this order.
constexpr std::string_view kTalkers[] = {"$GP", "$LC", "$EC", "$EI", "$GL", "$GN", "$IN", "$II", "$SN", "!AI",
                                         "$HC", "$HE", "$HN", "$RA", "$SD", "$VD", "$VM", "$VW", "$WI", "$TI"};

// The standard sentences the input identifies, row k with code k + 1.
struct StandardSentence {
    SentenceCode code;
    char start;
    std::string_view name;
};
constexpr StandardSentence kStandardSentences[] = {
    {kGGA, '$', "GGA"}, {kGLL, '$', "GLL"}, {kVTG, '$', "VTG"}, {kRMC, '$', "RMC"}, {kTTM, '$', "TTM"},
    {kHDT, '$', "HDT"}, {kGNS, '$', "GNS"}, {kDPT, '$', "DPT"}, {kDBT, '$', "DBT"}, {kMTW, '$', "MTW"},
    {kRSD, '$', "RSD"}, {kOSD, '$', "OSD"}, {kVHW, '$', "VHW"}, {kZDA, '$', "ZDA"}, {kMWV, '$', "MWV"},
    {kROT, '$', "ROT"}, {kWPL, '$', "WPL"}, {kRTE, '$', "RTE"}, {kVBW, '$', "VBW"}, {kALR, '$', "ALR"},
    {kABK, '$', "ABK"}, {kVDM, '!', "VDM"}, {kVDO, '!', "VDO"}, {kDTM, '$', "DTM"}, {kRSA, '$', "RSA"},
    {kBRG, '$', "BRG"}, {kTHS, '$', "THS"}, {kNRX, '$', "NRX"}, {kACK, '$', "ACK"}, {kVDR, '$', "VDR"},
    {kALF, '$', "ALF"}, {kACN, '$', "ACN"}, {kHBT, '$', "HBT"}, {kALC, '$', "ALC"}, {kARC, '$', "ARC"},
    {kTTD, '!', "TTD"}, {kTLB, '$', "TLB"}, {kNSR, '$', "NSR"}, {kNRM, '$', "NRM"},
};

// Each row carries its own code, and a sentence the validator knows starts
// with the character its formatter table gives (BRG it does not know).
constexpr bool RowsAgreeWithTheFormatterTable() {
    for (std::size_t k = 0; k < std::size(kStandardSentences); ++k) {
        const StandardSentence& s = kStandardSentences[k];
        if (s.code != static_cast<int>(k) + 1 || s.name.size() != 3) return false;
        const int32_t index = nmea::formatters::FormatterIndex(s.name);
        if (index == 0 ? s.code != kBRG : nmea::formatters::kFormatters[index].start != s.start) return false;
    }
    return std::size(kStandardSentences) == kNRM;
}
static_assert(RowsAgreeWithTheFormatterTable(), "the input's sentence table and the formatter table disagree");

constexpr auto kTalkerTable = [] {
    std::array<uint32_t, std::size(kTalkers)> keys{};
    std::array<int, std::size(kTalkers)> values{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = Key(kTalkers[i][0], kTalkers[i][1], kTalkers[i][2]);
        values[i] = static_cast<int>(i) + 1;
    }
    return KeyTable<64>(keys, values);
}();

constexpr auto kSentenceTable = [] {
    std::array<uint32_t, std::size(kStandardSentences)> keys{};
    std::array<int, std::size(kStandardSentences)> values{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const StandardSentence& s = kStandardSentences[i];
        keys[i] = Key(s.start, s.name[0], s.name[1], s.name[2]);
        values[i] = s.code;
    }
    return KeyTable<128>(keys, values);
}();

}  // namespace

int TalkerIndex(const char* start3) { return kTalkerTable.Find(Key(start3[0], start3[1], start3[2]), 99); }

int FormatterCode(const char* start6) {
    return kSentenceTable.Find(Key(start6[0], start6[3], start6[4], start6[5]), 0);
}

}  // namespace sensors
