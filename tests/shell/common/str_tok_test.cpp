#include "shell/common/str_tok.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace shell::common;

namespace {

// All fields of text, each null marking the end; the text is released and
// compared with its original afterwards.
std::vector<std::string> Fields(const std::string& original, const char* delimiters, bool keepEmpty,
                                bool delimsAsTokens = false, bool wholeDelimiter = false) {
    std::vector<char> text(original.begin(), original.end());
    text.push_back(0);
    CStrTok tok;
    tok.keepEmpty = keepEmpty;
    tok.delimsAsTokens = delimsAsTokens;
    tok.wholeDelimiter = wholeDelimiter;
    std::vector<std::string> fields;
    for (char* field = tok.First(text.data(), delimiters); field; field = tok.Next(delimiters)) {
        fields.emplace_back(field);
        if (fields.size() > 100) break;
    }
    EXPECT_EQ(tok.Next(delimiters), nullptr) << "Next after the end";
    tok.Release();
    EXPECT_EQ(std::string(text.data(), original.size()), original);
    return fields;
}

using V = std::vector<std::string>;

}  // namespace

TEST(CStrTok, DefaultsAreAllModesOff) {
    CStrTok tok;
    EXPECT_FALSE(tok.delimsAsTokens);
    EXPECT_FALSE(tok.keepEmpty);
    EXPECT_FALSE(tok.wholeDelimiter);
    EXPECT_TRUE(tok.AtEnd());
    EXPECT_EQ(tok.Next(","), nullptr);
}

TEST(CStrTok, CharacterModeFieldsWithAndWithoutEmpty) {
    struct Case {
        const char* text;
        V keep;
        V skip;
    };
    const Case cases[] = {
        {"a,,b,", {"a", "", "b", ""}, {"a", "b"}},
        {",a", {"", "a"}, {"a"}},
        {"", {""}, {}},
        {"abc", {"abc"}, {"abc"}},
        {",,", {"", "", ""}, {}},
        {"$GPGGA,1,,3*7F", {"$GPGGA", "1", "", "3*7F"}, {"$GPGGA", "1", "3*7F"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fields(c.text, ",", true), c.keep) << "keepEmpty: " << c.text;
        EXPECT_EQ(Fields(c.text, ",", false), c.skip) << "skip: " << c.text;
    }
}

TEST(CStrTok, SeveralDelimiterCharacters) {
    EXPECT_EQ(Fields("a\r\nb", "\r\n", true), (V{"a", "", "b"}));
    EXPECT_EQ(Fields("a\r\nb", "\r\n", false), (V{"a", "b"}));
    EXPECT_EQ(Fields("k=v;x=y", "=;", true), (V{"k", "v", "x", "y"}));
}

TEST(CStrTok, EmptyFieldIsEmptyStringNotNull) {
    char text[] = "a,,b";
    CStrTok tok;
    tok.keepEmpty = true;
    ASSERT_STREQ(tok.First(text, ","), "a");
    char* empty = tok.Next(",");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    EXPECT_STREQ(tok.Next(","), "b");
    EXPECT_TRUE(tok.AtEnd());
}

TEST(CStrTok, AtEndRightAfterLastField) {
    char text[] = "abc";
    CStrTok tok;
    tok.keepEmpty = true;
    EXPECT_STREQ(tok.First(text, ","), "abc");
    EXPECT_TRUE(tok.AtEnd());
    EXPECT_EQ(tok.Next(","), nullptr);
    EXPECT_EQ(tok.Next(","), nullptr);

    char text2[] = "a,b";
    EXPECT_STREQ(tok.First(text2, ","), "a");
    EXPECT_FALSE(tok.AtEnd());
}

TEST(CStrTok, DelimiterSetChangeBetweenCalls) {
    // The comma that ended "a" is skipped only when the new set holds it.
    char text[] = "a,b;c";
    CStrTok tok;
    tok.keepEmpty = true;
    EXPECT_STREQ(tok.First(text, ","), "a");
    EXPECT_STREQ(tok.Next(";"), ",b");
    EXPECT_STREQ(tok.Next(";"), "c");

    char text2[] = "a,b;c";
    EXPECT_STREQ(tok.First(text2, ","), "a");
    EXPECT_STREQ(tok.Next(",;"), "b");
    EXPECT_STREQ(tok.Next(",;"), "c");
    EXPECT_EQ(tok.Next(",;"), nullptr);
}

TEST(CStrTok, ReleaseRestoresTextByteForByte) {
    const std::string original = "x,y,,z\r\n";
    for (int fieldsTaken = 0; fieldsTaken <= 6; ++fieldsTaken) {
        std::string text = original;
        CStrTok tok;
        tok.keepEmpty = true;
        tok.First(text.data(), ",");
        for (int i = 1; i < fieldsTaken; ++i) tok.Next(i % 2 ? "," : "\r\n");
        tok.Release();
        EXPECT_EQ(text, original) << "after " << fieldsTaken << " fields";
        EXPECT_TRUE(tok.AtEnd());
    }
}

TEST(CStrTok, FirstOnNewTextRestoresThePrevious) {
    char one[] = "a,b";
    char two[] = "c";
    CStrTok tok;
    tok.First(one, ",");
    EXPECT_STREQ(tok.First(two, ","), "c");
    EXPECT_EQ(std::string(one, 3), "a,b");
}

TEST(CStrTok, RestartContinuesAtNewPosition) {
    char text[] = "a,b,c";
    CStrTok tok;
    tok.keepEmpty = true;
    EXPECT_STREQ(tok.First(text, ","), "a");
    tok.Restart(text + 4);
    EXPECT_EQ(std::string(text, 5), "a,b,c");
    EXPECT_STREQ(tok.Next(","), "c");
}

TEST(CStrTok, DelimitersAsTokens) {
    EXPECT_EQ(Fields("a,b", ",", false, true), (V{"a", ",", "b"}));
    EXPECT_EQ(Fields(",,a,", ",", false, true), (V{",", ",", "a", ","}));
    EXPECT_EQ(Fields("a=1;b", "=;", true, true), (V{"a", "=", "1", ";", "b"}));
    EXPECT_EQ(Fields("", ",", true, true), (V{}));
}

TEST(CStrTok, WholeDelimiterString) {
    EXPECT_EQ(Fields("a::b", "::", false, false, true), (V{"a", "b"}));
    EXPECT_EQ(Fields("a:b::c", "::", false, false, true), (V{"a:b", "c"}));
    EXPECT_EQ(Fields("a::::b", "::", false, false, true), (V{"a", "b"}));
    EXPECT_EQ(Fields("a::::b", "::", true, false, true), (V{"a", "", "b"}));
    EXPECT_EQ(Fields("a::b", "::", false, true, true), (V{"a", "::", "b"}));
    // An empty delimiter string never matches: the whole text is one field.
    EXPECT_EQ(Fields("abc", "", false, false, true), (V{"abc"}));
}
