#pragma once

// Builders of test sentences with real checksums and of armoured AIS
// payloads, shared by the tests and the benches, so each case states only
// the text or the fields that matter.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace sentencetest {

inline std::string Hex2(unsigned value) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", value & 0xFF);
    return digits;
}

inline unsigned Xor(std::string_view text) {
    unsigned sum = 0;
    for (char c : text) sum ^= static_cast<unsigned char>(c);
    return sum;
}

// "$GPHDT,1.0,T" -> "$GPHDT,1.0,T*hh" with the right checksum.
inline std::string Sentence(std::string_view body) { return std::string(body) + "*" + Hex2(Xor(body.substr(1))); }

// "s:GP0001,n:1" -> "\s:GP0001,n:1*hh\" with the right checksum.
inline std::string Tag(std::string_view params) { return "\\" + std::string(params) + "*" + Hex2(Xor(params)) + "\\"; }

// Writes fields MSB first and armours them six bits per character.
class AisBitWriter {
public:
    AisBitWriter& Put(uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) bits.push_back(static_cast<char>((value >> i) & 1));
        return *this;
    }
    AisBitWriter& PutSigned(int64_t value, int width) {
        return Put(static_cast<uint64_t>(value) & ((1ull << width) - 1), width);
    }
    AisBitWriter& PutText(const std::string& text, int chars) {
        for (int i = 0; i < chars; ++i) {
            int c = i < static_cast<int>(text.size()) ? text[std::size_t(i)] : '@';
            if (c >= 64) c -= 64;
            Put(static_cast<uint64_t>(c), 6);
        }
        return *this;
    }
    std::size_t Size() const { return bits.size(); }
    // The armoured payload and its fill bits.
    std::string Armour(int& fill) const {
        std::vector<char> b = bits;
        fill = static_cast<int>((6 - b.size() % 6) % 6);
        b.resize(b.size() + std::size_t(fill), 0);
        std::string out;
        for (std::size_t i = 0; i < b.size(); i += 6) {
            int v = 0;
            for (int k = 0; k < 6; ++k) v = (v << 1) | b[i + std::size_t(k)];
            out.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
        }
        return out;
    }

private:
    std::vector<char> bits;
};

// One VDM sentence per 60 characters of payload.
inline std::vector<std::string> VdmSentences(const AisBitWriter& w, int sequenceId = 3, char channel = 'A',
                                             const char* formatter = "!AIVDM") {
    int fill = 0;
    const std::string payload = w.Armour(fill);
    std::vector<std::string> out;
    const int parts = static_cast<int>((payload.size() + 59) / 60);
    for (int i = 0; i < parts; ++i) {
        const bool last = i == parts - 1;
        char head[64];
        if (parts == 1)
            std::snprintf(head, sizeof head, "%s,1,1,,%c,", formatter, channel);
        else
            std::snprintf(head, sizeof head, "%s,%d,%d,%d,%c,", formatter, parts, i + 1, sequenceId, channel);
        out.push_back(Sentence(std::string(head) + payload.substr(std::size_t(i) * 60, 60) + "," +
                               std::to_string(last ? fill : 0)));
    }
    return out;
}

// Position in 1/10000 minute.
inline int64_t Ten000Min(double degrees) {
    return static_cast<int64_t>(degrees * 600000.0 + (degrees < 0 ? -0.5 : 0.5));
}

// A class A position report (message 1, 2 or 3).
inline AisBitWriter ClassAPosition(uint32_t mmsi, double lon, double lat, int navStatus = 0, int sogX10 = 123,
                                   int cogX10 = 450, int heading = 44, int repeat = 0, int type = 1) {
    AisBitWriter w;
    w.Put(uint64_t(type), 6).Put(uint64_t(repeat), 2).Put(mmsi, 30).Put(uint64_t(navStatus), 4).PutSigned(0, 8);
    w.Put(uint64_t(sogX10), 10).Put(1, 1).PutSigned(Ten000Min(lon), 28).PutSigned(Ten000Min(lat), 27);
    w.Put(uint64_t(cogX10), 12).Put(uint64_t(heading), 9).Put(30, 6).Put(0, 2).Put(0, 3).Put(0, 1).Put(0, 19);
    return w;
}

}  // namespace sentencetest
