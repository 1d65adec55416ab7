#pragma once

// What the process holds beside a view's figures: resident now and at its
// peak, what the heap and the large blocks hand out, and each cache of the
// drawing's bytes, so that what the peak buys shows on every run.
//
// What each part buys, with its MB at the end of bench_chart_view (one view
// of one real cell at 1920 x 1080; resident 256, peak 264; 8 cores, 25 GB,
// load 8-10):
// - start_MB (41): code and libraries as loaded, before main.
// - outside the heap otherwise (~22): Qt's platform and fonts, the stacks
//   of the drawing thread, the paint helpers and the band worker.
// - images_MB (33): four images of 4 bytes a pixel, 8.3 MB each at
//   1920 x 1080 (5.2 at 1280 x 1024): the front scene the window shows, the
//   back scene the next pass draws meanwhile, the no-data ground (painted
//   once a size, palette and presentation) and the chart layer (a pan
//   paints only the strips that came into view, a redraw of the same view
//   none). After a day/night switch the layer of the scheme before is kept
//   too (one image more): the switch back paints nothing.
// - large_MB less images_MB (33): the prepared cells' arrays (16 bytes a
//   point), part of prepared_MB.
// - prepared_MB (39; prepared_bands_MB 23 of it): both cells prepared, so
//   that no redraw reads or prepares a cell again (a cell's first draw is
//   100-300 ms); a band is the geometry simplified for one doubling of the
//   scale drawn, so that a scale shown before draws its few points at once,
//   not the exact ones while the band is made again. It follows the cells
//   and the scales seen, not the screen.
// - items_MB (16): the items of cells drawn whole, which a redraw or a pan
//   east or west at a scale shown before copies instead of portraying. Its
//   room is twice the largest need of the last passes, from a floor of
//   16 MiB (an overview of 500 cells: some 200 MB).
// - shown_items_MB (4): the items of the scene shown (picks, the danger
//   checks); the drawing keeps about as much again of the pass before as
//   room that the next pass fills without asking the heap.
// - sprites_MB (6): symbols and texts drawn once per drawing thread.
// - the window's picture (8.3): the bench's, as the window's own buffer in
//   the program.
// - heap_free_MB (~23): freed room the allocator's heaps keep for the next
//   pass's temporaries. heaps: their count, at most eight (mallopt where the
//   paint workers start); a single heap held 9 MB less at the peak, with
//   every paint helper then taking the one heap's lock. heaps_gave_back:
//   how often they gave their free pages back to the system, over the
//   process (after a sweep let go of much, after a pass that grew it).
// - the rest of heap_MB (~60): the cells as read, which the database keeps
//   (~18 for the two), and what a pass holds while it runs: the cut cells'
//   portrayal, the list copied for the scene, label and paint scratch.
// The peak stands some 8 MB over the end's resident: the first pass after
// a switch to the other cell grows the resident by 15-20 MB for about
// 100 ms (its portrayal and band), and the heaps keep part of it.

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
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/render/portrayed_cells.h"
#include "platform/chartkernel/render/sprite_cache.h"
#include "platform/chartkernel/small_scale_form.h"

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
    state.counters["heaps_gave_back"] = static_cast<double>(HeapGiveBackCounts().given);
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
    const SmallFormStatistics forms = SmallFormCacheStatistics();
    state.counters["forms_MB"] = static_cast<double>(forms.bytes) / 1e6;
    state.counters["forms_room_MB"] = static_cast<double>(forms.room) / 1e6;
    state.counters["forms_packed_MB"] = static_cast<double>(forms.packedBytes) / 1e6;
}

}  // namespace benchview
