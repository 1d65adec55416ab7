#include "shell/common/text_trim.h"

#include <gtest/gtest.h>

#include <string>

using namespace shell::common;

namespace {

struct TrimCase {
    std::string in;
    std::string blanks;      // TrimBlanks: only ' ' goes
    std::string whiteSpace;  // TrimWhiteSpace: any white space goes
};

TEST(TextTrim, BlanksOnlyOrAnyWhiteSpace) {
    const TrimCase cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"abc", "abc", "abc"},
        {"  a b  ", "a b", "a b"},
        {"\tab\t", "\tab\t", "ab"},  // a tab in a field is data
        {" \tx\r\n", "\tx\r\n", "x"},
        {"\r\n \t", "\r\n \t", ""},
        {std::string(" a\0b ", 5), std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const TrimCase& c : cases) {
        EXPECT_EQ(TrimBlanks(c.in), c.blanks) << '"' << c.in << '"';
        EXPECT_EQ(TrimWhiteSpace(c.in), c.whiteSpace) << '"' << c.in << '"';
    }
}

TEST(TextTrim, HighBytesAreNotWhiteSpace) {
    // Latin-1 and UTF-8 bytes above 0x7F must not be taken for white space
    // (nor reach isspace as negative values).
    EXPECT_EQ(TrimWhiteSpace("\xA0\xC3\xA9 "), "\xA0\xC3\xA9");
}

}  // namespace
