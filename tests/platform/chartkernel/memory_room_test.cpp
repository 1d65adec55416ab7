#include <cstdint>

#include <gtest/gtest.h>

#include "platform/chartkernel/memory_room.h"

namespace chartkernel {
namespace {

// A cache keeps its least on any machine, and its share of the memory the
// process may use where that is more; a share never reaches past the memory.
TEST(MemoryRoom, TheLeastHoldsOnAnyMachineAndAShareGrowsWithTheMemory) {
    const uint64_t usable = UsableMemory();
    ASSERT_GT(usable, uint64_t{64} << 20);
    const uint64_t moreThanAnyMachine = uint64_t{1} << 62;
    EXPECT_EQ(MemoryRoom(moreThanAnyMachine, 1), moreThanAnyMachine);
    EXPECT_EQ(MemoryRoom(0, 1), usable / 16);
    EXPECT_EQ(MemoryRoom(1, 0), 1u);
    EXPECT_LE(MemoryRoom(0, 16), usable);
    EXPECT_GT(MemoryRoom(0, 16), usable - 16);
}

}  // namespace
}  // namespace chartkernel
