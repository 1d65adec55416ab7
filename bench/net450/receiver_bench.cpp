// Whole 450 datagrams through the receiver, as the window's drain feeds them:
// sentences/s, MB/s of UDP payload, and heap allocations per sentence (which
// must stay at zero once the receiver has warmed up).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/allocation_count.h"
#include "net450/t450_receiver.h"
#include "tests/support/sentence_builders.h"

using net450::T450Receiver;

namespace {

using benchsupport::HeapAllocations;
using sentencetest::Tag;

std::string Checked(const std::string& body) { return sentencetest::Sentence(body); }

std::vector<uint8_t> MakeDatagram(int& sentences) {
    const char* bodies[] = {
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,S",
        "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A",
        "$GPZDA,123519,12,12,2026,00,00",
        "$HEHDT,274.07,T",
        "$HEROT,1.5,A",
        "$GPTXT,01,01,02,ANTENNA OK",
        "$RATTM,01,1.5,45.0,T,10.0,90.0,T,0.5,10,N,TGT01,T,,123519,A",
    };
    std::string text("UdPbC", 5);
    text.push_back('\0');
    sentences = 0;
    int n = 1;
    for (const char* b : bodies) {
        const std::string body = b;
        const char* src =
            body.compare(1, 2, "HE") == 0 ? "HE0001" : (body.compare(1, 2, "RA") == 0 ? "RA0001" : "GP0001");
        text += Tag(std::string("s:") + src + ",n:" + std::to_string(n++)) + Checked(body) + "\r\n";
        ++sentences;
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

void BM_ReceiverDatagrams(benchmark::State& state) {
    T450Receiver rx;
    rx.AddQueue(60004, "GP0001");
    rx.AddQueue(60004, "HE0001");
    rx.AddQueue(60004, "RA0001");
    rx.SetOwnSfi("EI0001");
    if (state.range(0)) rx.StartScan();
    int perDatagram = 0;
    const std::vector<uint8_t> d = MakeDatagram(perDatagram);
    const int32_t len = static_cast<int32_t>(d.size());
    char buf[1023];

    auto feed = [&] {
        rx.ProcessDatagram(60004, d.data(), len, 0, false, nullptr);
        for (int32_t q = 0; q < rx.QueueCount(); ++q) {
            int32_t n = sizeof buf;
            while (rx.QueueHasData(q) && rx.ReadQueue(q, buf, n)) n = sizeof buf;
        }
    };
    for (int i = 0; i < 100; ++i) feed();  // warm up: scratch buffers and map entries
    const long before = HeapAllocations();
    for (auto _ : state) {
        feed();
        benchmark::DoNotOptimize(buf);
    }
    const long allocations = HeapAllocations() - before;
    const double sentences = static_cast<double>(state.iterations()) * perDatagram;
    state.SetItemsProcessed(static_cast<int64_t>(sentences));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * len);
    state.counters["sentences/s"] = benchmark::Counter(sentences, benchmark::Counter::kIsRate);
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * len / 1e6, benchmark::Counter::kIsRate);
    state.counters["allocs/sentence"] = static_cast<double>(allocations) / sentences;
    if (rx.Statistics().forwarded == 0 || rx.Statistics().nmea_syntax_error != 0)
        state.SkipWithError("sentences were refused");
}
BENCHMARK(BM_ReceiverDatagrams)->Arg(0)->Arg(1)->ArgName("scan");

}  // namespace
