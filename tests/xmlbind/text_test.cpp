#include "xmlbind/xmlbind.h"
#include "xmlbind_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace xmlbind;

namespace {

struct TextResult {
    bool present;
    std::string text;
    std::string message;
    int next;
};

TextResult readText(const std::string& input, int mode = 0, int maxLength = -1) {
    xmlBStringContext ctx;
    ctx.AppendText(input.c_str());
    char* s = WeatherxmlAcceptor.ReadText(&ctx, maxLength, 0, mode);
    TextResult r{s != nullptr, s ? s : "", ctx.ErrorFlag() ? xmlbtest::messageOf(ctx, input) : "", ctx.Peek()};
    delete[] s;
    return r;
}

TEST(XmlbText, ReadsContentUpToTheNextTag) {
    TextResult r = readText("plain text</a>");
    EXPECT_TRUE(r.present);
    EXPECT_EQ(r.text, "plain text");
    EXPECT_EQ(r.next, '<');
    EXPECT_EQ(r.message, "");
}

TEST(XmlbText, EmptyContentIsAbsentNotEmpty) {
    TextResult r = readText("</a>");
    EXPECT_FALSE(r.present);
    EXPECT_EQ(r.message, "");
}

TEST(XmlbText, DecodesEntities) {
    struct Case {
        const char* input;
        const char* text;
    };
    const Case cases[] = {
        {"a&lt;b</x>", "a<b"},
        {"&amp;&apos;&gt;&quot;</x>", "&'>\""},
        {"x&nbsp;y</x>", "x y"},
        {"&lt;&lt;</x>", "<<"},
    };
    for (const Case& k : cases) {
        TextResult r = readText(k.input);
        EXPECT_EQ(r.text, k.text) << k.input;
        EXPECT_EQ(r.message, "") << k.input;
    }
}

TEST(XmlbText, CdataIsTakenUnchanged) {
    TextResult r = readText("pre<![CDATA[<a href=\"x\">&amp;</a>]]>post</x>");
    EXPECT_EQ(r.text, "pre<a href=\"x\">&amp;</a>post");
    EXPECT_EQ(r.next, '<');
}

TEST(XmlbText, BadEntitiesRecordTheirMessages) {
    struct Case {
        const char* input;
        const char* message;
    };
    const Case cases[] = {
        {"&#60;</x>", "Other character expected (146)"}, {"&ax;</x>", "Other character expected (145)"},
        {"&amx</x>", "String expected: p;\n"},           {"&apo;</x>", "String expected: os;\n"},
        {"&gx;</x>", "String expected: t;\n"},           {"&lt</x>", "String expected: t;\n"},
        {"&nbs;</x>", "String expected: bsp;\n"},        {"&quo;</x>", "String expected: uot;\n"},
    };
    for (const Case& k : cases) {
        TextResult r = readText(k.input);
        EXPECT_FALSE(r.present) << k.input;
        EXPECT_EQ(r.message, k.message) << k.input;
    }
}

TEST(XmlbText, WhitespaceModes) {
    const std::string input = "  a \n\t b  </x>";
    EXPECT_EQ(readText(input, 0).text, "  a \n\t b  ");
    EXPECT_EQ(readText(input, 1).text, "  a    b  ");
    EXPECT_EQ(readText(input, 2).text, "a b");
    EXPECT_FALSE(readText("  \n </x>", 2).present);
}

TEST(XmlbText, EndOfInputAndLengthLimit) {
    TextResult open = readText("no end tag");
    EXPECT_FALSE(open.present);
    EXPECT_EQ(open.message, "Unexpected end of file");

    TextResult cdata = readText("<![CDATA[never closed");
    EXPECT_EQ(cdata.message, "Unexpected end of file");

    TextResult tooLong = readText("abcdef</x>", 0, 3);
    EXPECT_FALSE(tooLong.present);
    EXPECT_EQ(tooLong.message, "Maximum length exceeded");
}

TEST(XmlbText, EscapeTextWritesTheFiveEntities) {
    xmlBStringBuffer b;
    WeatherxmlAcceptor.EscapeText(&b, "<a&b \"c\" 'd'> \xE9\xFF");
    EXPECT_STREQ(b.c_str(), "&lt;a&amp;b &quot;c&quot; &apos;d&apos;&gt; \xE9\xFF");
}

TEST(XmlbText, EscapedTextReadsBackUnchanged) {
    const char* original = "if a < b && c > \"d\" then 'e' <![CDATA[ ]]>";
    xmlBStringBuffer b;
    WeatherxmlAcceptor.EscapeText(&b, original);
    b.PutString("</x>");
    TextResult r = readText(b.c_str());
    EXPECT_EQ(r.text, original);
}

TEST(XmlbText, DecodeEntityReturnsTheCharacter) {
    xmlBStringContext ctx;
    ctx.AppendText("quot;rest");
    EXPECT_EQ(WeatherxmlAcceptor.DecodeEntity(&ctx), '"');
    EXPECT_EQ(ctx.Peek(), 'r');
}

}  // namespace
