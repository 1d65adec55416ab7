// Tide prediction costs: opening the harmonics file (station list and
// constituent tables), a height at one moment, and a day's high and low
// waters as the tide window asks for them every second.

#include <benchmark/benchmark.h>

#include "platform/tide/harmonics.h"

namespace {

std::shared_ptr<const tide::StationPredictor> Seattle(benchmark::State& state) {
    std::string error;
    auto file = tide::SharedHarmonicsFile(&error);
    if (!file) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return file->Load(file->FindByName("Seattle", tide::StationKind::Height), &error);
}

void BM_OpenHarmonicsFile(benchmark::State& state) {
    const std::string path = tide::DefaultHarmonicsPath();
    for (auto _ : state) {
        std::string error;
        auto file = tide::HarmonicsFile::Open(path, &error);
        if (!file) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(file->stations().size());
    }
}
BENCHMARK(BM_OpenHarmonicsFile)->Unit(benchmark::kMillisecond);

void BM_HeightAtOneMoment(benchmark::State& state) {
    auto station = Seattle(state);
    if (!station) return;
    double t = tide::UtcFromDate(2026, 7, 4, 12.0), h = 0;
    for (auto _ : state) {
        station->ValueAt(t, &h);
        benchmark::DoNotOptimize(h);
        t += 60.0;
    }
}
BENCHMARK(BM_HeightAtOneMoment);

void BM_HighAndLowWatersOfADay(benchmark::State& state) {
    auto station = Seattle(state);
    if (!station) return;
    const double day = tide::UtcFromDate(2026, 7, 4, 0.0);
    std::vector<tide::HighLow> out;
    for (auto _ : state) {
        station->Extremes(day, day + 86400.0, &out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_HighAndLowWatersOfADay)->Unit(benchmark::kMicrosecond);

}  // namespace
