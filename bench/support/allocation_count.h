#pragma once

// Heap allocations made by the benchmark program so far. Linking the
// pelvo_bench_allocations library replaces the global operator new with one
// that counts, so a bench can show that a hot path allocates nothing.

#include <cstdint>

namespace benchsupport {

int64_t HeapAllocations();

}  // namespace benchsupport
