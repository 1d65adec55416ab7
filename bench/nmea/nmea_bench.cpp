// TAG split and sentence validation over a mixed corpus of realistic 450
// lines. Prints sentences/s and MB/s, and the heap allocations per sentence
// (counted by a replaced global operator new): the hot path must make none.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/allocation_count.h"
#include "nmea/sentence_validator.h"
#include "nmea/tag_block.h"
#include "tests/support/sentence_builders.h"

using nmea::nmea_error_counts;
using nmea::nmea_sentence_info;
using nmea::SplitTagLine;
using nmea::tag_data;
using nmea::ValidateNmeaSentence;

namespace {

using benchsupport::HeapAllocations;

std::string Line(const std::string& source, int n, const std::string& body) {
    return sentencetest::Tag("s:" + source + ",n:" + std::to_string(n)) + sentencetest::Sentence(body);
}

// Sentences as the bridge sensors send them, each behind its TAG block.
std::vector<std::string> Corpus() {
    const char* bodies[][2] = {
        {"GP0001", "$GPGGA,123519.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,"},
        {"GP0001", "$GPRMC,123519.00,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W,A,S"},
        {"HE0001", "$HEHDT,274.07,T"},
        {"GP0001", "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A"},
        {"SD0001", "$SDDPT,11.6,0.5,100"},
        {"WI0001", "$WIMWV,214.8,R,12.1,N,A"},
        {"RA0001", "$RATTM,11,11.4,13.6,T,7.0,20.0,T,10.1,20.2,N,TGT11,T,,123519.00,A"},
        {"AI0001", "!AIVDM,1,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0"},
        {"AI0001", "!AIVDM,2,1,3,B,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0"},
        {"BA0001", "$BAALR,123519.00,012,A,V,ENGINE ALARM"},
        {"BA0001", "$BAALF,1,1,0,123519.50,A,W,A,,192,1,1,0,LOST TARGET"},
        {"GP0001", "$GPZDA,123519.00,04,07,2026,00,00"},
        {"GP0001", "$GPGLL,4916.45,N,12311.12,W,225444,A,A"},
        {"HE0001", "$HEROT,-3.5,A"},
        {"II0001", "$IIXDR,C,19.5,C,AIRTEMP,P,101300,P,BARO"},
        {"HE0001", "$HETHS,274.07,A"},
        {"VW0001", "$VWVHW,274.1,T,270.3,M,12.4,N,23.0,K"},
        {"AG0001", "$AGRSA,10.5,A,,V"},
        {"II0001", "$IIHBT,10.0,A,1"},
        {"II0001", "$IITXT,01,01,,DIAGNOSTIC OK"},
    };
    std::vector<std::string> lines;
    int n = 1;
    for (const auto& b : bodies) lines.push_back(Line(b[0], n++, b[1]));
    return lines;
}

void Report(benchmark::State& state, std::size_t sentences, std::size_t bytes, std::size_t allocs) {
    state.SetItemsProcessed(static_cast<int64_t>(sentences));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(sentences), benchmark::Counter::kIsRate);
    state.counters["allocs/sentence"] = sentences ? static_cast<double>(allocs) / static_cast<double>(sentences) : 0.0;
}

void BM_SplitAndValidate(benchmark::State& state) {
    const std::vector<std::string> corpus = Corpus();
    char buf[1500];
    tag_data tag;
    nmea_error_counts counts;
    nmea_sentence_info info;
    std::size_t sentences = 0;
    std::size_t bytes = 0;
    std::size_t accepted = 0;
    const std::size_t before = static_cast<std::size_t>(HeapAllocations());
    for (auto _ : state) {
        for (const std::string& line : corpus) {
            std::memcpy(buf, line.c_str(), line.size() + 1);
            if (SplitTagLine(buf, buf, tag, counts, "EI0001", false) && ValidateNmeaSentence(buf, buf, info, counts))
                ++accepted;
            benchmark::DoNotOptimize(info);
            bytes += line.size();
        }
        sentences += corpus.size();
    }
    const std::size_t allocs = static_cast<std::size_t>(HeapAllocations()) - before;
    if (accepted != sentences) {
        for (const std::string& line : corpus) {
            std::memcpy(buf, line.c_str(), line.size() + 1);
            if (!SplitTagLine(buf, buf, tag, counts, "EI0001", false) || !ValidateNmeaSentence(buf, buf, info, counts))
                std::fprintf(stderr, "rejected: %s\n", line.c_str());
        }
        state.SkipWithError("a corpus line was rejected");
    }
    Report(state, sentences, bytes, allocs);
}
BENCHMARK(BM_SplitAndValidate);

void BM_ValidateOnly(benchmark::State& state) {
    std::vector<std::string> sentences;
    for (const std::string& line : Corpus()) sentences.push_back(line.substr(line.find_first_of("$!")));
    char buf[96];
    nmea_error_counts counts;
    nmea_sentence_info info;
    std::size_t count = 0;
    std::size_t bytes = 0;
    const std::size_t before = static_cast<std::size_t>(HeapAllocations());
    for (auto _ : state) {
        for (const std::string& s : sentences) {
            std::memcpy(buf, s.c_str(), s.size() + 1);
            benchmark::DoNotOptimize(ValidateNmeaSentence(buf, buf, info, counts));
            bytes += s.size();
        }
        count += sentences.size();
    }
    Report(state, count, bytes, static_cast<std::size_t>(HeapAllocations()) - before);
}
BENCHMARK(BM_ValidateOnly);

void BM_SplitOnly(benchmark::State& state) {
    const std::vector<std::string> corpus = Corpus();
    char buf[1500];
    tag_data tag;
    nmea_error_counts counts;
    std::size_t count = 0;
    std::size_t bytes = 0;
    const std::size_t before = static_cast<std::size_t>(HeapAllocations());
    for (auto _ : state) {
        for (const std::string& line : corpus) {
            std::memcpy(buf, line.c_str(), line.size() + 1);
            benchmark::DoNotOptimize(SplitTagLine(buf, buf, tag, counts, "EI0001", false));
            bytes += line.size();
        }
        count += corpus.size();
    }
    Report(state, count, bytes, static_cast<std::size_t>(HeapAllocations()) - before);
}
BENCHMARK(BM_SplitOnly);

}  // namespace
