#include "shell/common/crc32.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace shell::common;

TEST(Crc32Update, SingleStepsMatchTableEntries) {
    struct Case {
        uint32_t crc;
        uint8_t byte;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, 1, 0x77073096u},
        {0, 0x80, 0xEDB88320u},
        {0, 0xFF, 0x2D02EF8Du},
        {0xFFFFFFFFu, 0xFF, 0x00FFFFFFu},
    };
    for (const Case& c : cases) EXPECT_EQ(Crc32Update(c.crc, c.byte), c.expected) << int(c.byte);
}

TEST(Crc32Update, StandardCheckValueWithCallerInversion) {
    // With start value all ones and a final inversion by the caller the step
    // gives the standard CRC-32 of "123456789".
    const char* text = "123456789";
    uint32_t crc = 0xFFFFFFFFu;
    for (const char* p = text; *p; ++p) crc = Crc32Update(crc, static_cast<uint8_t>(*p));
    EXPECT_EQ(~crc, 0xCBF43926u);
    EXPECT_EQ(Crc32Update(0xFFFFFFFFu, text, std::strlen(text)), crc);
}

TEST(Crc32Update, BufferOfNothingKeepsRegister) { EXPECT_EQ(Crc32Update(0x12345678u, nullptr, 0), 0x12345678u); }
