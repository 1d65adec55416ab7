#pragma once

// Memory for the large arrays of a first draw (a cell's prepared geometry):
// taken in huge pages where the system allows and filled in at once. Memory
// touched page by page costs a fault every 4 kB, and on a first draw those
// faults are most of the time spent; a block filled in one call costs one.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace chartkernel {

// Blocks from this size on come from the system directly.
constexpr size_t kLargeBlockBytes = size_t{1} << 20;

// A zeroed block of at least `bytes` (kLargeBlockBytes or more): whole huge
// pages from a huge-page boundary where they waste at most an eighth of
// it, else whole pages. Throws std::bad_alloc when the system has none.
void* AllocateLargeBlock(size_t bytes);
// Gives back a block AllocateLargeBlock made of the same `bytes`.
void FreeLargeBlock(void* block, size_t bytes) noexcept;
// The bytes held in large blocks now (they are not the heap's).
size_t LargeBlockBytes();

// An allocator that takes large arrays as above and small ones from the heap.
template <typename T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() noexcept = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        const size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBlockBytes) return static_cast<T*>(AllocateLargeBlock(bytes));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept {
        const size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBlockBytes)
            FreeLargeBlock(p, bytes);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <typename U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;

}  // namespace chartkernel
