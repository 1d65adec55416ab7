// Parse, print and copy speed of a large weather document.

#include "xmlbind/weather_xml.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A data request with many products and objects, as a long subscription
// download produces.
std::string bigRequest(int products) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<DataCenter_Requests>"
        "<SentRequest Type=\"Weather\" SendTime=\"2026-01-12T12:30:00Z\" id=\"R\">";
    for (int p = 0; p < products; ++p) {
        text += "<Product Period=\"72\" TimeStep=\"3\" id=\"" + std::to_string(p) +
                "\"><Coverage East=\"10.25\" North=\"60.5\" South=\"48\" West=\"-12.75\"/>";
        for (int o = 0; o < 8; ++o) text += "<Object id=\"" + std::to_string(o) + "\"/>";
        text += "</Product>";
    }
    return text + "</SentRequest></DataCenter_Requests>";
}

void BM_Parse(benchmark::State& state) {
    std::string text = bigRequest(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        xmlbind::xmlBStringContext ctx;
        ctx.AppendText(text.c_str());
        xmlbind::xmlBBase* root = WeatherxmlAcceptor.AcceptDocument(&ctx);
        benchmark::DoNotOptimize(root);
        delete root;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Parse)->Arg(10)->Arg(1000);

void BM_Print(benchmark::State& state) {
    std::string text = bigRequest(static_cast<int>(state.range(0)));
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    xmlbind::xmlBBase* root = WeatherxmlAcceptor.AcceptDocument(&ctx);
    for (auto _ : state) {
        xmlbind::xmlBStringBuffer buffer;
        root->Print(&buffer, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(buffer.text);
    }
    delete root;
}
BENCHMARK(BM_Print)->Arg(10)->Arg(1000);

void BM_DeepClone(benchmark::State& state) {
    std::string text = bigRequest(static_cast<int>(state.range(0)));
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    xmlbind::xmlBBase* root = WeatherxmlAcceptor.AcceptDocument(&ctx);
    for (auto _ : state) {
        xmlbind::xmlBBase* copy = root->DeepClone(nullptr);
        benchmark::DoNotOptimize(copy);
        delete copy;
    }
    delete root;
}
BENCHMARK(BM_DeepClone)->Arg(1000);

}  // namespace
