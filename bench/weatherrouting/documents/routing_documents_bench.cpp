// Parse, print and copy speed of a routing response of 500 performance
// waypoints with full leg dynamics. Goals: parse under 20 ms, print under
// 10 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "tests/weatherrouting/documents/routing_fixtures.h"

namespace {

using namespace routingtest;

const std::string& responseText() {
    static const std::string text = printed(*makeResponse(500));
    return text;
}

void BM_ParseResponse(benchmark::State& state) {
    const std::string& text = responseText();
    for (auto _ : state) {
        xmlbind::xmlBStringContext ctx;
        ctx.AppendText(text.c_str());
        Response* response = g_swRoutingAcceptor.AcceptResponse(&ctx);
        if (!response) state.SkipWithError(ctx.ErrorMessage());
        benchmark::DoNotOptimize(response);
        delete response;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseResponse)->Unit(benchmark::kMillisecond);

void BM_PrintResponse(benchmark::State& state) {
    auto response = makeResponse(500);
    for (auto _ : state) {
        xmlbind::xmlBStringBuffer buffer;
        response->Print(&buffer, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(buffer.text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(responseText().size()));
}
BENCHMARK(BM_PrintResponse)->Unit(benchmark::kMillisecond);

void BM_CloneResponse(benchmark::State& state) {
    auto response = makeResponse(500);
    for (auto _ : state) {
        xmlbind::xmlBBase* copy = response->DeepClone(nullptr);
        benchmark::DoNotOptimize(copy);
        delete copy;
    }
}
BENCHMARK(BM_CloneResponse)->Unit(benchmark::kMillisecond);

}  // namespace
