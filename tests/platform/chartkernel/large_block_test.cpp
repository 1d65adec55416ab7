#include <cstdint>
#include <numeric>

#include <gtest/gtest.h>

#include "platform/chartkernel/large_block.h"

namespace chartkernel {
namespace {

// A block is zeroed and wholly writable, and begins on a huge-page boundary
// (held as huge pages where the system allows).
TEST(LargeBlock, BlocksAreZeroedWritableAndBeginOnAHugePage) {
    for (const size_t bytes : {kLargeBlockBytes, kLargeBlockBytes + 1, size_t{2} << 20, (size_t{5} << 20) + 3}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<unsigned char*>(AllocateLargeBlock(bytes));
        ASSERT_NE(block, nullptr);
        bool zero = true;
        for (size_t i = 0; i < bytes; i += 4093) zero = zero && block[i] == 0;
        EXPECT_TRUE(zero && block[bytes - 1] == 0);
        for (size_t i = 0; i < bytes; ++i) block[i] = static_cast<unsigned char>(i);
        EXPECT_EQ(block[bytes - 1], static_cast<unsigned char>(bytes - 1));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (uintptr_t{2} << 20), 0u);
        FreeLargeBlock(block, bytes);
    }
}

// A vector keeps its values as it grows into large blocks and shrinks back
// onto the heap.
TEST(LargeBlock, AVectorGrowingPastTheThresholdAndShrinkingBackKeepsItsValues) {
    LargeVector<uint32_t> values;
    const uint32_t count = static_cast<uint32_t>(3 * kLargeBlockBytes / sizeof(uint32_t));
    for (uint32_t i = 0; i < count; ++i) values.push_back(i);
    ASSERT_GE(values.capacity() * sizeof(uint32_t), kLargeBlockBytes);
    EXPECT_EQ(std::accumulate(values.begin(), values.end(), uint64_t{0}), uint64_t{count} * (count - 1) / 2);
    values.resize(1000);
    values.shrink_to_fit();
    EXPECT_LT(values.capacity() * sizeof(uint32_t), kLargeBlockBytes);
    for (uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(values[i], i);
    LargeVector<uint32_t> copy = values;
    EXPECT_EQ(copy, values);
}

}  // namespace
}  // namespace chartkernel
