#pragma once

// A private target table with the own ship at a fixed position, and helpers
// that build real sentences: checksums and armoured AIS/TTD payloads.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "sensors/targets/target_input.h"
#include "sensors/targets/target_store.h"
#include "tests/support/sentence_builders.h"

namespace targettest {

using sentencetest::ClassAPosition;
using sentencetest::Ten000Min;
using sentencetest::VdmSentences;
using BitWriter = sentencetest::AisBitWriter;

inline std::string WithChecksum(const std::string& body) { return sentencetest::Sentence(body); }

struct TargetTableFixture : ::testing::Test {
    std::vector<shell::Arpa_typ> table = std::vector<shell::Arpa_typ>(shell::kTargetSlots);
    targets::TargetInput in;

    // Own ship off Gothenburg: 57.5 N, 11.5 E.
    static constexpr double kOwnLat = 57.5;
    static constexpr double kOwnLon = 11.5;

    TargetTableFixture() {
        for (shell::Arpa_typ& t : table) t.slotInUse = -1;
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
