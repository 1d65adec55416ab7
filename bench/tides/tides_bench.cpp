// The tide manager over the installed harmonics file (xtide-data): the
// start with every station cached (goal: under 1 s), seven days at five
// minutes for one station, and the main-thread part of a chart marker
// update for 200 stations in view (goal: under 2 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/tide/harmonics.h"
#include "platform/win/ole_date.h"
#include "tides/tt_manager.h"

namespace {

using tides::TTManager;

bool HaveFile(benchmark::State& state) {
    std::string error;
    if (tide::SharedHarmonicsFile(&error)) return true;
    state.SkipWithError(("no harmonics file: " + error).c_str());
    return false;
}

double Noon() {
    double t = 0;
    win::EncodeDateTime(2026, 3, 5, 12, 0, 0, 0, &t);
    return t;
}

void BM_ManagerStartCachesEveryStation(benchmark::State& state) {
    if (!HaveFile(state)) return;
    size_t stations = 0;
    for (auto _ : state) {
        TTManager m;
        m.Start(nullptr);
        stations = m.tideStations().size() + m.streamStations().size();
        benchmark::DoNotOptimize(stations);
    }
    state.counters["stations"] = static_cast<double>(stations);
}
BENCHMARK(BM_ManagerStartCachesEveryStation)->Unit(benchmark::kMillisecond);

void BM_SevenDaysAtFiveMinutes(benchmark::State& state) {
    if (!HaveFile(state)) return;
    TTManager m;
    m.Start(nullptr);
    std::string number;
    m.GetNearestStation({deg2nrm(-122.33), deg2nrm(47.6)}, true, false, &number);  // Seattle
    for (auto _ : state) {
        bool tide = false;
        tides::TTPredictionTide tp;
        tides::TTPredictionStream sp;
        if (!m.GetPrediction(number, Noon(), Noon() + 7, 5, &tide, &tp, &sp)) state.SkipWithError("no prediction");
        benchmark::DoNotOptimize(tp.heights.data());
    }
}
BENCHMARK(BM_SevenDaysAtFiveMinutes)->Unit(benchmark::kMillisecond);

struct Notices : tides::TTMainWindowLink {
    void PostMapData() override {
        std::lock_guard<std::mutex> lock(mu);
        ++count;
        cv.notify_all();
    }
    void WaitFor(int n) {
        std::unique_lock<std::mutex> lock(mu);
        cv.wait_for(lock, std::chrono::seconds(30), [&] { return count >= n; });
    }
    std::mutex mu;
    std::condition_variable cv;
    int count = 0;
};

// A box around Chesapeake Bay grown until it holds 200 stations.
void BoxOf200(const TTManager& m, double* north, double* south, double* east, double* west) {
    const double lat = 37.0, lon = -76.3;
    for (double half = 0.2;; half *= 1.1) {
        size_t n = 0;
        for (const auto* cache : {&m.tideStations(), &m.streamStations()})
            for (const auto& [key, s] : *cache)
                if (std::abs(s.latitude - lat) <= half && std::abs(s.longitude - lon) <= half) ++n;
        if (n >= 200 || half > 20) {
            *north = lat + half;
            *south = lat - half;
            *east = lon + half;
            *west = lon - half;
            return;
        }
    }
}

// The main thread's share of one marker update: the area requests and the
// records (a new view each time), and applying the worker's replies.
void BM_MarkerUpdateFor200Stations(benchmark::State& state) {
    if (!HaveFile(state)) return;
    Notices window;
    TTManager m;
    m.Start(&window);
    m.SetMapDataEnabled(true);
    double n, s, e, w;
    BoxOf200(m, &n, &s, &e, &w);
    int expected = 0;
    size_t markers = 0;
    for (auto _ : state) {
        bool handed = false;
        // Alternate two views so that every update rebuilds its records.
        double shift = (expected % 2) * 1e-6;
        m.UpdateMapData(n + shift, s, e, w, Noon(), 100000, &handed);
        state.PauseTiming();
        if (handed) window.WaitFor(++expected);
        state.ResumeTiming();
        m.UpdateMapData();
        markers = m.mapTide.size() + m.mapStream.size();
    }
    state.counters["markers"] = static_cast<double>(markers);
}
BENCHMARK(BM_MarkerUpdateFor200Stations)->Unit(benchmark::kMillisecond);

}  // namespace
