#include "platform/chartkernel/large_block.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>

namespace chartkernel {

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
constexpr uintptr_t kPage = uintptr_t{4} << 10;
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it and fault lazily
#endif

std::atomic<size_t> held{0};

// Whole huge pages where that wastes at most an eighth of the block, else
// whole pages. A block held in 4 kB pages that faulted one by one would
// cost a fault each (on a virtual machine some 50 us apiece, 12 ms a
// megabyte), but every block is filled in one call, which costs a fortieth
// of that; and what the rounding adds is filled too, so resident: a small
// form's prepared points of 1.1 MB rounded to 2 MiB held 0.9 MB for
// nothing, some 450 MB over an overview of 500 harbour cells.
bool InHugePages(size_t bytes) {
    const size_t huge = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    return huge - bytes <= huge / 8;
}
size_t Rounded(size_t bytes) {
    const size_t unit = InHugePages(bytes) ? kHugePage : kPage;
    return (bytes + unit - 1) / unit * unit;
}

}  // namespace

void* AllocateLargeBlock(size_t bytes) {
    const size_t size = Rounded(bytes);
    if (!InHugePages(bytes)) {
        void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        madvise(block, size, MADV_POPULATE_WRITE);  // a hint, as below
        held += size;
        return block;
    }
    // The block begins on a huge-page boundary, so that its pages can be
    // held as huge ones: mapped that much larger and cut to it.
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t block = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (block > start) munmap(mapped, block - start);
    const uintptr_t end = start + size + kHugePage;
    if (end > block + size) munmap(reinterpret_cast<void*>(block + size), end - (block + size));
    // Both are hints: without them the block is the same, only slower to fill.
    madvise(reinterpret_cast<void*>(block), size, MADV_HUGEPAGE);
    madvise(reinterpret_cast<void*>(block), size, MADV_POPULATE_WRITE);
    held += size;
    return reinterpret_cast<void*>(block);
}

void FreeLargeBlock(void* block, size_t bytes) noexcept {
    if (!block) return;
    munmap(block, Rounded(bytes));
    held -= Rounded(bytes);
}

size_t LargeBlockBytes() { return held.load(); }

}  // namespace chartkernel
