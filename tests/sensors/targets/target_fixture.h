#pragma once

// A private target table with the own ship at a fixed position, and helpers
// that build real sentences: checksums and armoured AIS/TTD payloads.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "sensors/targets/target_input.h"

namespace targettest {

inline std::string WithChecksum(const std::string& body) {
    unsigned x = 0;
    for (std::size_t i = 1; i < body.size(); ++i) x ^= static_cast<unsigned char>(body[i]);
    char sum[4];
    std::snprintf(sum, sizeof sum, "*%02X", x);
    return body + sum;
}

// Writes fields MSB first and armours them six bits per character.
class BitWriter {
public:
    BitWriter& Put(uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) bits.push_back(static_cast<char>((value >> i) & 1));
        return *this;
    }
    BitWriter& PutSigned(int64_t value, int width) {
        return Put(static_cast<uint64_t>(value) & ((1ull << width) - 1), width);
    }
    BitWriter& PutText(const std::string& text, int chars) {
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
inline std::vector<std::string> VdmSentences(const BitWriter& w, int sequenceId = 3, char channel = 'A',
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
        out.push_back(WithChecksum(std::string(head) + payload.substr(std::size_t(i) * 60, 60) + "," +
                                   std::to_string(last ? fill : 0)));
    }
    return out;
}

// Position in 1/10000 minute.
inline int64_t Ten000Min(double degrees) {
    return static_cast<int64_t>(degrees * 600000.0 + (degrees < 0 ? -0.5 : 0.5));
}

inline BitWriter ClassAPosition(uint32_t mmsi, double lon, double lat, int navStatus = 0, int sogX10 = 123,
                                int cogX10 = 450, int heading = 44, int repeat = 0, int type = 1) {
    BitWriter w;
    w.Put(uint64_t(type), 6).Put(uint64_t(repeat), 2).Put(mmsi, 30).Put(uint64_t(navStatus), 4).PutSigned(0, 8);
    w.Put(uint64_t(sogX10), 10).Put(1, 1).PutSigned(Ten000Min(lon), 28).PutSigned(Ten000Min(lat), 27);
    w.Put(uint64_t(cogX10), 12).Put(uint64_t(heading), 9).Put(30, 6).Put(0, 2).Put(0, 3).Put(0, 1).Put(0, 19);
    return w;
}

struct TargetTableFixture : ::testing::Test {
    std::vector<Arpa_typ> table = std::vector<Arpa_typ>(kTargetSlots);
    targets::TargetInput in;

    // Own ship off Gothenburg: 57.5 N, 11.5 E.
    static constexpr double kOwnLat = 57.5;
    static constexpr double kOwnLon = 11.5;

    TargetTableFixture() {
        for (Arpa_typ& t : table) t.slotInUse = -1;
        in.table = table;
        in.own.lon = deg2nrm(kOwnLon);
        in.own.lat = deg2nrm(kOwnLat);
        in.own.positionValid = true;
        for (int i = 0; i < 2; ++i) {
            in.own.antennaLon[i] = in.own.lon;
            in.own.antennaLat[i] = in.own.lat;
        }
        in.settings.ownMmsi = 265000001;
        in.settings.aisRangeNm = 20;
        in.settings.aisRangeReal = 24.0;
    }

    int SlotOf(int32_t key) const {
        for (int i = 0; i < 2000; ++i)
            if (table[std::size_t(i)].slotInUse == key) return i;
        return -1;
    }
    int Occupied() const {
        int n = 0;
        for (int i = 0; i < 2000; ++i) n += table[std::size_t(i)].slotInUse != -1;
        return n;
    }
};

}  // namespace targettest
