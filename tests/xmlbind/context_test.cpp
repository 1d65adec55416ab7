#include "xmlbind/xmlbind.h"
#include "xmlbind_test_util.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace xmlbind;

namespace {

struct Ctx {
    explicit Ctx(const std::string& text) { ctx.AppendText(text.c_str()); }
    xmlBStringContext ctx;
};

TEST(XmlbContext, NewContextIsCleanAndEmpty) {
    xmlBStringContext ctx;
    EXPECT_EQ(ctx.GetPos(), 0);
    EXPECT_EQ(ctx.ErrorPosition(), -1);
    EXPECT_EQ(ctx.ErrorFlag(), 0);
    EXPECT_STREQ(ctx.ErrorMessage(), "");
    EXPECT_EQ(ctx.Peek(), 0);
    EXPECT_EQ(ctx.Reserved(), 0);
}

TEST(XmlbContext, ErrorExcerptMarksThePosition) {
    std::string text = "0123456789abcdefghijklmnopqrstu";  // 31 characters
    text.resize(30);
    Ctx c(text);
    c.ctx.SetPos(10);
    c.ctx.SetError("Bad: ");
    EXPECT_EQ(std::string(c.ctx.ErrorMessage()), "Bad: 0123456789^abcdefghijklmnopqrst");
    EXPECT_EQ(c.ctx.ErrorPosition(), 10);
}

TEST(XmlbContext, ErrorExcerptIsCutToEightyCharactersAndTheMessageLimit) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += static_cast<char>('a' + i % 26);
    {
        Ctx c(text);
        c.ctx.SetPos(100);
        c.ctx.SetError("E");
        EXPECT_EQ(std::string(c.ctx.ErrorMessage()), "E" + text.substr(60, 40) + "^" + text.substr(100, 40));
    }
    {
        Ctx c(text);
        c.ctx.SetPos(100);
        std::string longMessage(200, 'm');
        c.ctx.SetError(longMessage.c_str());
        // 256 - 200 = 56 characters: 60..115.
        EXPECT_EQ(std::string(c.ctx.ErrorMessage()), longMessage + text.substr(60, 40) + "^" + text.substr(100, 16));
    }
    {
        Ctx c(text);
        std::string huge(1000, 'x');
        c.ctx.SetError(huge.c_str());
        EXPECT_EQ(std::string(c.ctx.ErrorMessage()), std::string(256, 'x'));
    }
}

TEST(XmlbContext, FirstErrorWins) {
    Ctx c("<a><b></b></a>");
    c.ctx.SetPos(2);
    c.ctx.SetError("first");
    c.ctx.SetPos(8);
    c.ctx.SetError("second");
    EXPECT_EQ(c.ctx.ErrorPosition(), 2);
    EXPECT_EQ(xmlbtest::messageOf(c.ctx, "<a><b></b></a>"), "first");
}

TEST(XmlbContext, ErrorAtTheEndHasNoMarker) {
    Ctx c("abc");
    c.ctx.SetPos(3);
    c.ctx.SetError("end:");
    EXPECT_STREQ(c.ctx.ErrorMessage(), "end:abc");
}

TEST(XmlbContext, CheckNotEndAllowsOnePastTheLastCharacter) {
    Ctx c("ab");
    c.ctx.SetPos(2);
    EXPECT_NE(c.ctx.CheckNotEnd(), 0);
    EXPECT_EQ(c.ctx.ErrorFlag(), 0);
    c.ctx.Advance();
    EXPECT_EQ(c.ctx.CheckNotEnd(), 0);
    EXPECT_EQ(xmlbtest::messageOf(c.ctx, "ab"), "Unexpected end of file");
}

TEST(XmlbContext, SkipWhitespaceSkipsCommentsDeclarationsAndHighBytes) {
    struct Case {
        const char* text;
        char next;
    };
    const Case cases[] = {
        {"  \t\r\n<x", '<'},
        {"<!----><x", '<'},
        {"<!-- a comment -- with dashes --><x", '<'},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<x", '<'},
        {"<!DOCTYPE r [ <!ELEMENT r (a)> <!ELEMENT a EMPTY> ]><x", '<'},
        {"<?pi?><!-- c --> <!DOCTYPE r> \n<x", '<'},
        {"\xA0<x", '<'},
        {"\x01\x1f\xff y", 'y'},
    };
    for (const Case& k : cases) {
        Ctx c(k.text);
        EXPECT_EQ(c.ctx.SkipWhitespace(), 0) << k.text;
        EXPECT_EQ(c.ctx.Peek(), k.next) << k.text;
    }
}

TEST(XmlbContext, OpenCommentOrDeclarationAtTheEndIsAnError) {
    for (const char* text : {"<!-- never closed", "<?xml version", "<!DOCTYPE r [ <!ELEMENT", "   "}) {
        Ctx c(text);
        EXPECT_NE(c.ctx.SkipWhitespace(), 0) << text;
        EXPECT_EQ(xmlbtest::messageOf(c.ctx, text), "Unexpected end of file") << text;
    }
}

TEST(XmlbContext, ReadUntilReturnsTheSkippedText) {
    Ctx c("abc]]>rest");
    char* s = c.ctx.ReadUntil("]]>", 1);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "abc");
    delete[] s;
    EXPECT_EQ(c.ctx.Peek(), 'r');

    Ctx empty("]]>x");
    EXPECT_EQ(empty.ctx.ReadUntil("]]>", 1), nullptr);
    EXPECT_EQ(empty.ctx.Peek(), 'x');

    Ctx open("abc ]] >");
    EXPECT_EQ(open.ctx.ReadUntil("]]>", 1), nullptr);
    EXPECT_EQ(open.ctx.ErrorFlag(), 1);
}

TEST(XmlbContext, MatchStartTagNeedsANameBoundary) {
    struct Case {
        const char* text;
        int matched;
    };
    const Case cases[] = {
        {"<Objects>", 0},  {"<Object/>", 1}, {"<Object>", 1}, {"<Object\tid", 1},
        {"<Object id", 1}, {"<Object<", 1},  {"<Obj", 0},     {"<Object", 1},
    };
    for (const Case& k : cases) {
        Ctx c(k.text);
        EXPECT_EQ(c.ctx.MatchStartTag("<Object"), k.matched) << k.text;
        EXPECT_EQ(c.ctx.GetPos(), k.matched ? 7 : 0) << k.text;
    }
}

TEST(XmlbContext, MatchFunctionsRestoreOnMismatch) {
    Ctx c("abcd");
    EXPECT_EQ(c.ctx.Match2('a', 'x'), 0);
    EXPECT_EQ(c.ctx.Match3('a', 'b', 'x'), 0);
    EXPECT_EQ(c.ctx.MatchString("abx"), 0);
    EXPECT_EQ(c.ctx.GetPos(), 0);
    EXPECT_EQ(c.ctx.Match3('a', 'b', 'c'), 1);
    EXPECT_EQ(c.ctx.Match2('d', 'e'), 0);
    EXPECT_EQ(c.ctx.GetPos(), 3);
}

TEST(XmlbContext, ParseDoubleReadsDecimalForms) {
    struct Case {
        const char* text;
        double value;
        char next;
    };
    const Case cases[] = {
        {"12.5\"", 12.5, '"'},    {"-.5\"", -0.5, '"'},   {"+3\"", 3.0, '"'}, {"1e3\"", 1000.0, '"'},
        {"2.5E-1\"", 0.25, '"'},  {"\"", 0.0, '"'},       {"x\"", 0.0, 'x'},  {"-12.5", -12.5, 0},
        {"45.25abc", 45.25, 'a'}, {"1e400", INFINITY, 0}, {"1e-400", 0.0, 0},
    };
    for (const Case& k : cases) {
        Ctx c(k.text);
        double v = c.ctx.ParseDouble();
        if (std::isinf(k.value))
            EXPECT_TRUE(std::isinf(v)) << k.text;
        else
            EXPECT_NEAR(v, k.value, 1e-12) << k.text;
        EXPECT_EQ(c.ctx.Peek(), k.next) << k.text;
        EXPECT_EQ(c.ctx.ErrorFlag(), 0) << k.text;
    }
}

TEST(XmlbContext, HugeExponentEndsQuickly) {
    // Two billion multiplications would stall the parse; the result is the
    // same once the value has reached zero or infinity.
    Ctx big("1e2000000000");
    EXPECT_TRUE(std::isinf(big.ctx.ParseDouble()));
    Ctx tiny("1e-2000000000");
    EXPECT_EQ(tiny.ctx.ParseDouble(), 0.0);
}

TEST(XmlbContext, ParseIntReadsAndWrapsIn32Bits) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"-42", -42}, {"007", 7}, {"+15", 15}, {"2147483647", 2147483647}, {"2147483648", -2147483647 - 1},
        {"", 0},      {"abc", 0}, {"-", 0},
    };
    for (const Case& k : cases) {
        Ctx c(k.text);
        EXPECT_EQ(c.ctx.ParseInt(), k.value) << k.text;
    }
}

TEST(XmlbContext, NumbersReturnZeroOnceFailed) {
    Ctx c("12");
    c.ctx.SetError("x");
    EXPECT_EQ(c.ctx.ParseInt(), 0);
    EXPECT_EQ(c.ctx.ParseDouble(), 0.0);
    EXPECT_EQ(c.ctx.GetPos(), 0);
}

TEST(XmlbContext, ReadAttributeValueIsRaw) {
    Ctx c("a&amp;b\" x");
    char* v = c.ctx.ReadAttributeValue(-1, '"');
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v, "a&amp;b");
    EXPECT_EQ(c.ctx.Peek(), '"');
    delete[] v;

    Ctx longer("abcdef'");
    v = longer.ctx.ReadAttributeValue(3, '\'');
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v, "abcdef");
    delete[] v;
    EXPECT_EQ(xmlbtest::messageOf(longer.ctx, "abcdef'"), "Maximum attribute length exceeded:  6 > 3\n");

    Ctx open("never closed");
    EXPECT_EQ(open.ctx.ReadAttributeValue(-1, '"'), nullptr);
    EXPECT_EQ(xmlbtest::messageOf(open.ctx, "never closed"), "Unexpected end of file");
}

TEST(XmlbContext, ReferencesToCharactersXmlForbidsAreRefused) {
    // Decimal and hexadecimal; NUL would cut the value where a later pass
    // decodes it.
    const struct {
        const char* value;
        const char* error;  // null: read
    } cases[] = {
        {"a&#0;b", "Character reference not allowed in XML: &#0;"},
        {"&#x0;", "Character reference not allowed in XML: &#x0;"},
        {"&#00000000;", "Character reference not allowed in XML: &#00000000;"},
        {"&#1;", "Character reference not allowed in XML: &#1;"},
        {"&#x1F;", "Character reference not allowed in XML: &#x1F;"},
        {"&#xD800;", "Character reference not allowed in XML: &#xD800;"},
        {"&#xDFFF;", "Character reference not allowed in XML: &#xDFFF;"},
        {"&#65534;", "Character reference not allowed in XML: &#65534;"},
        {"&#xFFFF;", "Character reference not allowed in XML: &#xFFFF;"},
        {"&#x110000;", "Character reference not allowed in XML: &#x110000;"},
        {"&#xFFFFFFFF;", "Character reference not allowed in XML: &#xFFFFFFFF;"},
        {"&#4294967296;", "Malformed character reference"},  // wraps to 0 if read
        {"&#;", "Malformed character reference"},
        {"&#x;", "Malformed character reference"},
        {"&#12", "Malformed character reference"},
        {"&#1a;", "Malformed character reference"},
        {"&#X41;", "Malformed character reference"},
        {"&#9;&#10;&#13;&#x20;", nullptr},
        {"&#xD7FF;&#xE000;&#xfffd;&#x10000;&#1114111;", nullptr},
        {"R&D &amp; &lt;", nullptr},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(c.value) + "\"";
        Ctx ctx(text);
        char* v = ctx.ctx.ReadAttributeValue(-1, '"');
        if (!c.error) {
            ASSERT_NE(v, nullptr) << c.value;
            EXPECT_STREQ(v, c.value);
            EXPECT_FALSE(ctx.ctx.ErrorFlag()) << c.value;
            delete[] v;
            continue;
        }
        EXPECT_EQ(v, nullptr) << c.value;
        EXPECT_EQ(xmlbtest::messageOf(ctx.ctx, text), c.error) << c.value;
        EXPECT_EQ(ctx.ctx.ErrorPosition(), static_cast<int>(std::string(c.value).find("&#"))) << c.value;
    }
}

TEST(XmlbContext, KeptMarkupHasItsReferencesChecked) {
    Ctx bad("<e a=\"x\">&#0;</e></extensions>");
    EXPECT_EQ(bad.ctx.ReadUntil("</extensions>", 1), nullptr);
    EXPECT_EQ(xmlbtest::messageOf(bad.ctx, "<e a=\"x\">&#0;</e></extensions>"),
              "Character reference not allowed in XML: &#0;");
    // Comments and CDATA sections hold text, not references.
    const std::string kept = "<!--&#0;--><![CDATA[&#1;]]><e>&#x41;</e>";
    Ctx good(kept + "</extensions>");
    char* v = good.ctx.ReadUntil("</extensions>", 1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::string(v), kept);
    delete[] v;
    // A CDATA section's own end is no markup either.
    Ctx cdata("&#0;]]>");
    v = cdata.ctx.ReadUntil("]]>", 1);
    ASSERT_NE(v, nullptr);
    delete[] v;
}

TEST(XmlbContext, ElementTextNamesAForbiddenReference) {
    for (const char* text : {"a&#0;b</e>", "a&#xFFFE;b</e>", "a&#;b</e>"}) {
        Ctx c(text);
        EXPECT_EQ(xmlBReadText(&c.ctx, -1, 0, 0, 1, 2), nullptr) << text;
        const std::string message = xmlbtest::messageOf(c.ctx, text);
        EXPECT_TRUE(message.rfind("Character reference not allowed in XML: &#", 0) == 0 ||
                    message == "Malformed character reference")
            << message;
        EXPECT_EQ(c.ctx.ErrorPosition(), 1) << text;
    }
}

TEST(XmlbContext, SubstringStaysInsideTheText) {
    Ctx c("hello");
    char* s = c.ctx.Substring(1, 3);
    EXPECT_STREQ(s, "ell");
    delete[] s;
    s = c.ctx.Substring(3, 100);
    EXPECT_STREQ(s, "lo");
    delete[] s;
    s = c.ctx.Substring(-5, 2);
    EXPECT_STREQ(s, "he");
    delete[] s;
}

TEST(XmlbContext, LoadFileReadsTheWholeFileAndResets) {
    testsupport::TempDir dir;
    std::string big(5000, 'x');
    std::string text = "<Subscription/>" + big;
    auto path = dir.write("doc.xml", text);

    xmlBStringContext ctx;
    ctx.AppendText("old");
    ctx.SetPos(2);
    ctx.SetError("old error");
    ASSERT_EQ(ctx.LoadFile(path.c_str()), 1);
    EXPECT_EQ(ctx.text.Length(), static_cast<int>(text.size()));
    EXPECT_EQ(std::string(ctx.text.c_str()), text);
    EXPECT_EQ(ctx.GetPos(), 0);
    EXPECT_EQ(ctx.ErrorFlag(), 0);
    EXPECT_EQ(ctx.ErrorPosition(), -1);

    EXPECT_EQ(ctx.LoadFile(dir.file("missing.xml").c_str()), 0);
    EXPECT_EQ(ctx.text.Length(), 0);
}

TEST(XmlbContext, ResetClearsTextAndError) {
    Ctx c("abc");
    c.ctx.SetPos(2);
    c.ctx.SetError("x");
    c.ctx.Reset();
    EXPECT_EQ(c.ctx.text.Length(), 0);
    EXPECT_EQ(c.ctx.GetPos(), 0);
    EXPECT_EQ(c.ctx.ErrorFlag(), 0);
    EXPECT_EQ(c.ctx.ErrorPosition(), -1);
    EXPECT_STREQ(c.ctx.ErrorMessage(), "");
}

}  // namespace
