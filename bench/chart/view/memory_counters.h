#pragma once

// What the process holds beside a view's figures: resident now and at its
// peak, what the heap and the large blocks hand out, and each cache of the
// drawing's bytes, so that what the peak buys shows on every run.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "bench/support/machine.h"
#include "platform/chartkernel/large_block.h"
#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/chartkernel/render/large_image.h"
#include "platform/chartkernel/render/portrayed_cells.h"
#include "platform/chartkernel/render/sprite_cache.h"

namespace benchview {

inline double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// In MB of 10^6 bytes as the others (the system counts kB of 1 024).
inline double PeakMb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) * 1024.0 / 1e6;
}

// Resident before main: the code and libraries as loaded, nothing of Qt's
// or the chart's made yet.
inline const double kResidentAtStartMb = ResidentMb();

// How many heaps the allocator keeps (each thread that found the others
// busy may have made one; what one frees serves only it).
inline int HeapCount() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out) return -1;
    malloc_info(0, out);
    std::fclose(out);
    int heaps = 0;
    for (const char* at = text; at && (at = std::strstr(at, "<heap nr=")); ++at) ++heaps;
    std::free(text);
    return heaps;
}

// Resident, peak, heap and caches as counters, with the machine's cores,
// memory and load. heap_MB is what the heap has handed out and not had back
// and the large blocks (a cell's geometry, the chart's images); the rest of
// the resident memory is freed room the allocator keeps, code and libraries.
inline void AddMemoryCounters(benchmark::State& state) {
    using namespace chartkernel;
    benchsupport::AddMachineCounters(state);
    const struct mallinfo2 heap = mallinfo2();
    state.counters["resident_MB"] = ResidentMb();
    state.counters["peak_MB"] = PeakMb();
    state.counters["heap_MB"] = static_cast<double>(heap.uordblks + heap.hblkhd + LargeBlockBytes()) / 1e6;
    state.counters["heap_free_MB"] = static_cast<double>(heap.fordblks) / 1e6;
    state.counters["heaps"] = HeapCount();
    state.counters["start_MB"] = kResidentAtStartMb;
    state.counters["large_MB"] = static_cast<double>(LargeBlockBytes()) / 1e6;
    state.counters["images_MB"] = static_cast<double>(LargeImageBytes()) / 1e6;
    const PreparedCellStatistics prepared = PreparedCellCacheStatistics();
    state.counters["prepared_MB"] = static_cast<double>(prepared.bytes) / 1e6;
    state.counters["prepared_bands_MB"] = static_cast<double>(prepared.bandBytes) / 1e6;
    state.counters["prepared_cells"] = static_cast<double>(prepared.cells);
    state.counters["prepared_room_MB"] = static_cast<double>(prepared.room) / 1e6;
    const PortrayedCells::Statistics items = PortrayedCells::Shared().Stats();
    state.counters["items_MB"] = static_cast<double>(items.bytes) / 1e6;
    state.counters["items_cells"] = static_cast<double>(items.cells);
    state.counters["items_room_MB"] = static_cast<double>(items.budget) / 1e6;
    state.counters["sprites_MB"] = static_cast<double>(AllSpriteCacheBytes()) / 1e6;
}

}  // namespace benchview
