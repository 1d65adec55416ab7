// Reading the NAVTEX store at start-up: a full store of 300 messages, and
// damaged stores whose reading must stay linear in their size.

#include "shell/navtex/navtex_store.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class StoreFile {
public:
    explicit StoreFile(const std::string& bytes) {
        char pattern[] = "/tmp/pelvo_navtex_bench_XXXXXX";
        if (char* dir = ::mkdtemp(pattern)) folder_ = dir;
        std::ofstream(file(), std::ios::binary) << bytes;
    }
    ~StoreFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path file() const { return folder_ / "Navtex.txt"; }

private:
    std::filesystem::path folder_;
};

std::string Header(int seqId, long length) {
    char header[160];
    std::snprintf(header, sizeof header, "## %2d 0 NA%02d 45356.250000 0 1 2 0 0 %ld\r\r\n", seqId, seqId % 100,
                  length);
    return header;
}

void Read(benchmark::State& state, const std::string& bytes) {
    const StoreFile store(bytes);
    std::vector<shell::navtexmsgtyp> ring(shell::kNavtexRingSlots);
    for (auto _ : state) {
        const shell::navtex::NavtexReadResult result = shell::navtex::ReadNavtexFile(store.file(), ring);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadFullStore(benchmark::State& state) {
    std::string bytes;
    const std::string text = "ZCZC NA01\r\nNAVAREA I 123/24\r\nWRECK IN POSITION 58-32.3N 010-15.2E.\r\nNNNN";
    for (int i = 0; i < 300; ++i) bytes += Header(i, long(text.size()) - 3) + text;
    Read(state, bytes);
}
BENCHMARK(BM_ReadFullStore)->Unit(benchmark::kMillisecond);

// A store overwritten with '#': every "##" looks like the start of a header.
void BM_ReadStoreFullOfHashes(benchmark::State& state) {
    Read(state, std::string(static_cast<std::size_t>(state.range(0)), '#'));
}
BENCHMARK(BM_ReadStoreFullOfHashes)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Headers without their text whose length fields all claim far more text
// than the store holds.
void BM_ReadStoreOfLongClaims(benchmark::State& state) {
    std::string bytes;
    while (bytes.size() < static_cast<std::size_t>(state.range(0))) bytes += Header(1, 1000000);
    Read(state, bytes);
}
BENCHMARK(BM_ReadStoreOfLongClaims)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
