#pragma once

// How many bytes a cache of the kernel may hold. Each cache keeps at least
// what it needs on a small machine and takes a share of a larger one: the
// forms and prepared geometry of hundreds of cells at an overview fit on a
// machine that has the memory, and a small one keeps its old bounds.

#include <cstdint>

namespace chartkernel {

// The larger of `least` and `sixteenths` sixteenths of the memory this
// process may use (the machine's, or its control group's limit when lower).
uint64_t MemoryRoom(uint64_t least, unsigned sixteenths);

// The memory this process may use, in bytes (0 when it cannot be told).
uint64_t UsableMemory();

}  // namespace chartkernel
