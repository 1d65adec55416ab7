// AIS messages per second into the target table: whole VDM sentences
// through the fragment check, the multi-part assembly, the decoder and the
// table's slot search, with 10 and with 2000 targets in the table (the rate
// must not fall as the table fills). Also counts heap allocations per
// message, which must stay at zero.
//
// BENCH_AIS_SENTENCES=<file> writes the sentences of the 2000-target run to
// that file, one per line, so another decoder can be timed on the same
// messages.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/support/allocation_count.h"
#include "platform/geodesy/geodesy.h"
#include "sensors/targets/target_sentence_router.h"
#include "sensors/targets/target_store.h"
#include "tests/support/sentence_builders.h"

namespace {

using benchsupport::HeapAllocations;

constexpr int kSentences = 4096;

struct Fixture {
    std::vector<shell::Arpa_typ> table = std::vector<shell::Arpa_typ>(shell::kTargetSlots);
    targets::TargetInput in;
    targets::TargetSentenceRouter router{in};
    std::vector<std::string> sentences;

    // `targets` targets in the table; the sentences update them (known) or
    // come from stations that find no slot in a full table (unknown).
    Fixture(int targets, bool known) {
        for (shell::Arpa_typ& t : table) t.slotInUse = -1;
        in.table = table;
        in.own.lon = deg2nrm(11.5);
        in.own.lat = deg2nrm(57.5);
        in.own.positionValid = true;
        in.settings.ownMmsi = 265000001;
        in.settings.aisRangeNm = 40;
        router.sources.accepted = [](int, int, int) { return true; };
        std::mt19937 random(1);
        std::uniform_real_distribution<double> offset(-0.3, 0.3);
        for (int i = 0; i < targets; ++i) {
            shell::Arpa_typ& t = table[std::size_t(i)];
            t.slotInUse = 230000000 + i;
            t.ais.mmsi = static_cast<uint32_t>(t.slotInUse);
            t.ais.repeat = 3;
        }
        targets::RebuildTargetIndex(in);
        for (int i = 0; i < kSentences; ++i) {
            const uint32_t mmsi = known ? 230000000u + static_cast<uint32_t>(random() % uint32_t(targets))
                                        : 240000000u + static_cast<uint32_t>(i);
            const double lon = 11.5 + offset(random), lat = 57.5 + offset(random);
            sentences.push_back(
                sentencetest::VdmSentences(sentencetest::ClassAPosition(mmsi, lon, lat, 0, 105, 1234, 123))[0]);
        }
    }
};

void RunMessages(benchmark::State& state, int targets, bool known) {
    Fixture f(targets, known);
    if (const char* path = std::getenv("BENCH_AIS_SENTENCES"); path && targets == 2000 && known) {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& s : f.sentences) out << s << "\r\n";
    }
    std::size_t i = 0;
    for (int warm = 0; warm < kSentences; ++warm)
        f.router.Handle(targets::kCodeVDM, 2, -1, f.sentences[std::size_t(warm)]);
    const int64_t allocationsBefore = HeapAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.router.Handle(targets::kCodeVDM, 2, -1, f.sentences[i]));
        i = (i + 1) % kSentences;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocations/msg"] =
        static_cast<double>(HeapAllocations() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["stored"] = static_cast<double>(f.in.counters.stored);
}

void BM_AisUpdates(benchmark::State& state) { RunMessages(state, static_cast<int>(state.range(0)), true); }
void BM_AisNewStationsFullTable(benchmark::State& state) { RunMessages(state, 2000, false); }

// Radar TTM reports for 99 tracked targets in a table that also holds 1900
// AIS targets.
void BM_TtmUpdatesInFullTable(benchmark::State& state) {
    Fixture f(2000, true);
    for (int i = 0; i < 99; ++i) f.table[std::size_t(1900 + i)].slotInUse = -1;
    targets::RebuildTargetIndex(f.in);
    std::vector<std::string> ttm;
    for (int i = 1; i <= 99; ++i) {
        char body[128];
        std::snprintf(body, sizeof body, "$RATTM,%02d,%.2f,%.1f,T,12.0,090.0,T,0.50,10.5,N,,T,,,A", i, 0.5 + i * 0.05,
                      i * 3.6);
        ttm.emplace_back(body);
    }
    f.router.sources.kind = [](int) { return targets::kRadarKindTtm; };
    std::size_t i = 0;
    const int64_t allocationsBefore = HeapAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.router.Handle(targets::kCodeTTM, 2, -1, ttm[i]));
        i = (i + 1) % ttm.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocations/msg"] =
        static_cast<double>(HeapAllocations() - allocationsBefore) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_AisUpdates)->ArgName("targets")->Arg(10)->Arg(2000);
BENCHMARK(BM_AisNewStationsFullTable);
BENCHMARK(BM_TtmUpdatesInFullTable);

}  // namespace
