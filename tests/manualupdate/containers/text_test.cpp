#include "manualupdate/containers/text.h"

#include <gtest/gtest.h>

namespace manualupdate::containers {
namespace {

TEST(ContainerText, CompareNoCaseFoldsOnlyTheTableBytes) {
    struct Case {
        std::string a, b;
        int expected;
    } cases[] = {
        {"abc", "ABC", 0},          {"a", "b", -1},           {"b", "a", 1},
        {"\xE0", "\xC0", 0},        {"\xB8", "\xA8", 0},      {"\x9A", "\x8A", 0},
        {"\x9C", "\x8C", 0},        {"\x9E", "\x8E", 1},      {"ab", "abc", -1},
        {"", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CompareNoCase(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(ContainerText, PrefixAndWordComparisons) {
    EXPECT_EQ(CompareNoCaseN("ab", "ABC", 2), 0);
    EXPECT_EQ(CompareNoCaseN("ab", "AB", 3), -1);
    EXPECT_EQ(CompareNoCaseN("abc", "AB", 3), 1);
    EXPECT_EQ(CompareWordNoCase("ab", "AB cd", 2, ','), 0);
    EXPECT_EQ(CompareWordNoCase("ab", "AB,cd", 2, ','), 0);
    EXPECT_EQ(CompareWordNoCase("ab", "ABcd", 2, ','), 1);
    EXPECT_EQ(CompareWordNoCase("ab", "AB", 2, ','), 1);
    EXPECT_EQ(CompareWordNoCase("ab", "AB", 2, 0), 0);
    EXPECT_EQ(CompareWordNoCase("ab", "xy", 0, ','), 0);
}

TEST(ContainerText, NumbersTrimsAndFolders) {
    EXPECT_TRUE(IsNumber("1.2.3"));
    EXPECT_FALSE(IsNumber(""));
    EXPECT_FALSE(IsNumber("-3"));
    EXPECT_EQ(ToInt("12.7"), 12);
    EXPECT_EQ(ToInt("-3"), 0);
    EXPECT_EQ(ToInt("99999999999999"), 0x7FFFFFFF);
    EXPECT_TRUE(IsDigits(""));
    EXPECT_FALSE(IsDigits("1a"));
    EXPECT_EQ(TrimLeft("\\\\a\\", '\\'), "a\\");
    EXPECT_EQ(TrimRight("a\\", '\\'), "a");
    EXPECT_EQ(TrimSpaces("  x y "), "x y");
    EXPECT_EQ(FolderOf("C:/x\\y/z.htm", "a.htm"), "C:/x\\y/a.htm");
    EXPECT_EQ(FolderOf("name", "a.htm"), "");
}

TEST(ContainerText, FormattingIsSizedToTheResult) {
    std::string longText(5000, 'x');
    EXPECT_EQ(FormatText("%s-%d", longText.c_str(), 7).size(), 5002u);
    EXPECT_EQ(FormatText("%e", 1e300).size(), std::string("1.000000e+300").size());
    EXPECT_EQ(FormatText("%500d", 1).size(), 500u);
}

TEST(ContainerText, TokenizerSkipsSeparatorRunsAndKeepsQuotes) {
    Tokenizer t("T,name;;B,layer;", ";");
    EXPECT_EQ(t.CountTokens(), 2);
    EXPECT_EQ(t.NextToken(), "T,name");
    EXPECT_EQ(t.NextToken(), "B,layer");
    EXPECT_EQ(t.NextToken(), "");

    EXPECT_EQ(SplitTokens("a,,b", ","), (std::vector<std::string>{"a", "b"}));
    Tokenizer q("a,'b,c',d", ",", "'");
    EXPECT_EQ(q.All(), (std::vector<std::string>{"a", "'b,c'", "d"}));

    // An empty separator set changes nothing, not even the quotes.
    q.SetSeparators("", "\"");
    EXPECT_EQ(q.All(), (std::vector<std::string>{"a", "'b,c'", "d"}));
    EXPECT_EQ(Tokenizer("", ";").CountTokens(), 0);
    EXPECT_EQ(Tokenizer("abc", "").CountTokens(), 0);
}

}  // namespace
}  // namespace manualupdate::containers
