#include "platform/chartkernel/large_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace chartkernel {

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it and fault lazily
#endif

std::atomic<size_t> held{0};

size_t Rounded(size_t bytes) {
    static const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* AllocateLargeBlock(size_t bytes) {
    const size_t size = Rounded(bytes);
    // A block of a huge page or more begins on a huge-page boundary, so that
    // its whole huge pages can be held as such: mapped that much larger and
    // cut to it.
    const size_t slack = size >= kHugePage ? kHugePage : 0;
    void* mapped = mmap(nullptr, size + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t block = start;
    if (slack) {
        block = (start + kHugePage - 1) / kHugePage * kHugePage;
        if (block > start) munmap(mapped, block - start);
        const uintptr_t end = start + size + slack;
        if (end > block + size) munmap(reinterpret_cast<void*>(block + size), end - (block + size));
    }
    // Both are hints: without them the block is the same, only slower to fill.
    if (slack) madvise(reinterpret_cast<void*>(block), size, MADV_HUGEPAGE);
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
