#include <cstdint>
#include <numeric>

#include <gtest/gtest.h>

#include "platform/chartkernel/large_block.h"

namespace chartkernel {
namespace {

// A block is zeroed and wholly writable; one that whole huge pages fit
// with little to spare begins on a huge-page boundary (held as huge pages
// where the system allows), and one they would fit with much to spare (all
// of it resident, as a block is filled at once) holds whole pages alone.
TEST(LargeBlock, BlocksAreZeroedWritableAndHeldInHugePagesOnlyWhereTheyFit) {
    constexpr size_t kHuge = size_t{2} << 20, kPage = size_t{4} << 10;
    const struct {
        size_t bytes;
        size_t held;
        bool huge;
    } cases[] = {
        {kLargeBlockBytes, kLargeBlockBytes, false},
        {kLargeBlockBytes + 1, kLargeBlockBytes + kPage, false},
        {(size_t{11} << 17) + 5, (size_t{11} << 17) + kPage, false},  // 1.4 MB: not 2 MiB
        {kHuge, kHuge, true},
        {kHuge - 1000, kHuge, true},
        {(size_t{5} << 20) + 3, (size_t{5} << 20) + kPage, false},
        {(size_t{15} << 20) + 3, size_t{16} << 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const size_t before = LargeBlockBytes();
        auto* block = static_cast<unsigned char*>(AllocateLargeBlock(c.bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(LargeBlockBytes() - before, c.held);
        bool zero = true;
        for (size_t i = 0; i < c.bytes; i += 4093) zero = zero && block[i] == 0;
        EXPECT_TRUE(zero && block[c.bytes - 1] == 0);
        for (size_t i = 0; i < c.bytes; ++i) block[i] = static_cast<unsigned char>(i);
        EXPECT_EQ(block[c.bytes - 1], static_cast<unsigned char>(c.bytes - 1));
        if (c.huge) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kHuge, 0u);
        }
        FreeLargeBlock(block, c.bytes);
        EXPECT_EQ(LargeBlockBytes(), before);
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
