// AIS messages per second into a target table that holds 2000 targets:
// whole VDM sentences through the fragment check, the multi-part assembly,
// the decoder and the table's slot search. Also counts heap allocations per
// message, which must stay at zero.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "sensors/targets/target_sentence_router.h"

namespace {

std::atomic<long> g_allocations{0};

class Bits {
public:
    Bits& Put(uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) bits.push_back(static_cast<char>((value >> i) & 1));
        return *this;
    }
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

int64_t Minutes(double deg) { return static_cast<int64_t>(deg * 600000.0); }

std::string PositionSentence(uint32_t mmsi, double lon, double lat) {
    Bits w;
    w.Put(1, 6).Put(0, 2).Put(mmsi, 30).Put(0, 4).Put(0, 8).Put(105, 10).Put(1, 1);
    w.Put(static_cast<uint64_t>(Minutes(lon)) & 0xFFFFFFF, 28).Put(static_cast<uint64_t>(Minutes(lat)) & 0x7FFFFFF, 27);
    w.Put(1234, 12).Put(123, 9).Put(30, 6).Put(0, 25);
    int fill = 0;
    return "!AIVDM,1,1,,A," + w.Armour(fill) + "," + std::to_string(fill);
}

struct Fixture {
    std::vector<Arpa_typ> table = std::vector<Arpa_typ>(kTargetSlots);
    targets::TargetInput in;
    targets::TargetSentenceRouter router{in};
    std::vector<std::string> sentences;

    // 2000 targets in the table; the sentences update them (known) or come
    // from stations that find no slot (unknown).
    explicit Fixture(bool known) {
        in.table = table;
        in.own.lon = deg2nrm(11.5);
        in.own.lat = deg2nrm(57.5);
        in.own.positionValid = true;
        in.settings.ownMmsi = 265000001;
        in.settings.aisRangeNm = 40;
        router.sources.accepted = [](int, int, int) { return true; };
        std::mt19937 random(1);
        std::uniform_real_distribution<double> offset(-0.3, 0.3);
        for (int i = 0; i < 2000; ++i) {
            Arpa_typ& t = table[std::size_t(i)];
            t.slotInUse = 230000000 + i;
            t.ais.mmsi = static_cast<uint32_t>(t.slotInUse);
            t.ais.repeat = 3;
        }
        for (int i = 0; i < 4096; ++i) {
            const uint32_t mmsi =
                known ? 230000000u + static_cast<uint32_t>(random() % 2000) : 240000000u + static_cast<uint32_t>(i);
            sentences.push_back(PositionSentence(mmsi, 11.5 + offset(random), 57.5 + offset(random)));
        }
    }
};

void RunMessages(benchmark::State& state, bool known) {
    Fixture f(known);
    std::size_t i = 0;
    for (int warm = 0; warm < 4096; ++warm) f.router.Handle(targets::kCodeVDM, 2, -1, f.sentences[std::size_t(warm)]);
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.router.Handle(targets::kCodeVDM, 2, -1, f.sentences[i]));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocations/msg"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["stored"] = static_cast<double>(f.in.counters.stored);
}

void BM_AisUpdatesInFullTable(benchmark::State& state) { RunMessages(state, true); }
void BM_AisNewStationsFullTable(benchmark::State& state) { RunMessages(state, false); }

// Radar TTM reports for 99 tracked targets in a table that also holds 1900
// AIS targets.
void BM_TtmUpdatesInFullTable(benchmark::State& state) {
    Fixture f(true);
    for (int i = 0; i < 99; ++i) f.table[std::size_t(1900 + i)].slotInUse = -1;
    std::vector<std::string> ttm;
    for (int i = 1; i <= 99; ++i) {
        char body[128];
        std::snprintf(body, sizeof body, "$RATTM,%02d,%.2f,%.1f,T,12.0,090.0,T,0.50,10.5,N,,T,,,A", i, 0.5 + i * 0.05,
                      i * 3.6);
        ttm.emplace_back(body);
    }
    f.router.sources.kind = [](int) { return targets::kRadarKindTtm; };
    std::size_t i = 0;
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.router.Handle(targets::kCodeTTM, 2, -1, ttm[i]));
        i = (i + 1) % ttm.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocations/msg"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_AisUpdatesInFullTable);
BENCHMARK(BM_AisNewStationsFullTable);
BENCHMARK(BM_TtmUpdatesInFullTable);

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
