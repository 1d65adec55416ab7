// The alert manager's work per second with a full list, and received-sentence
// handling.

#include <benchmark/benchmark.h>

#include <memory>

#include "alerts/alarm_manager.h"

namespace {

double benchClock = 46000.5;

std::unique_ptr<alerts::AlarmManager> FullManager(int mode) {
    alerts::AlertHooks h;
    h.now = [] { return benchClock; };
    auto m = std::make_unique<alerts::AlarmManager>(false, h);
    m->SetOutputMode(mode);
    for (int i = 0; i < 100; ++i) {
        benchClock += 1.0 / 86400;
        m->RaiseAlert(5000 + i, i % 2 ? 558 : 1026);
    }
    return m;
}

void BM_TickFullListModeTwo(benchmark::State& state) {
    auto m = FullManager(2);
    std::vector<std::string> out;
    for (auto _ : state) {
        m->Tick();
        m->TakeAlarmPortSentences(&out);
        m->TakeVdrSentences(&out);
        m->TakeInsSentences(&out);
    }
}
BENCHMARK(BM_TickFullListModeTwo);

void BM_SendAlcFullList(benchmark::State& state) {
    auto m = FullManager(2);
    std::vector<std::string> out;
    for (auto _ : state) {
        m->SendAlc();
        m->TakeAlarmPortSentences(&out);
        m->TakeVdrSentences(&out);
        m->TakeInsSentences(&out);
    }
}
BENCHMARK(BM_SendAlcFullList);

void BM_ReceivedAlfUpdate(benchmark::State& state) {
    auto m = FullManager(0);
    int rev = 1;
    for (auto _ : state) {
        rev = rev % 99 + 1;
        m->OnAlf(1, 1, rev % 10, "120000.00", 'B', 'W', 'V', "ANZ", 18500, 3, rev, 0, "Pump failure");
    }
}
BENCHMARK(BM_ReceivedAlfUpdate);

void BM_ParseAlc(benchmark::State& state) {
    auto m = FullManager(0);
    for (auto _ : state) m->ParseAlc("$AGALC 01 01 07 2 ANZ 18500 3 4 ANZ 18501 0 1");
}
BENCHMARK(BM_ParseAlc);

}  // namespace
