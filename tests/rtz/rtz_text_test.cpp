// Escaping of RTZ attribute texts and the file encoding at load and save.

#include "rtz/rtz_manager.h"
#include "rtz/rtz_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rtz::RTZManager;

TEST(RtzText, EncodeAndDecode) {
    struct Case {
        std::string plain, encoded;
    };
    const Case cases[] = {
        {"A&B <x>", "A&amp;B &lt;x&gt;"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"l1\r\nl2", "l1&#13;&#10;l2"},
        {"&lt;", "&amp;lt;"},
        {"it's\ta\rb\nc", "it's\ta\rb\nc"},
        // Code page letters stay letters: the file carries them in UTF-8.
        {"Bj\xF8rnafjorden \xC6\xD8\xC5", "Bj\xF8rnafjorden \xC6\xD8\xC5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RTZManager::EncodeText(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(RTZManager::DecodeText(c.encoded), c.plain) << c.encoded;
    }
    // UTF-8 forms of the six letters in a route text become the letters.
    EXPECT_EQ(RTZManager::EncodeText("\xC3\xB8 \xC3\x86"), "\xF8 \xC6");
    // Older files: named references and raw UTF-8 pairs read as the letters.
    EXPECT_EQ(RTZManager::DecodeText("&oslash;&AElig;&aring; \xC3\xA6"), "\xF8\xC6\xE5 \xE6");
    EXPECT_EQ(RTZManager::DecodeText("&amp;quot; &#65; &eacute;"), "&quot; &#65; &eacute;");
    // Line breaks and tabs as conforming writers write them.
    EXPECT_EQ(RTZManager::DecodeText("a&#10;b&#13;c&#9;d&#xA;e&#xD;&#xa;f&#x9;&amp;#10;"), "a\nb\rc\td\ne\r\nf\t&#10;");
}

TEST(RtzText, FileTextIsUtf8AndOlderFilesStillRead) {
    const std::string plain = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r n=\"\xF8\x80\"/>";
    const std::string utf8 = rtz::FileTextFromDocument(plain);
    EXPECT_EQ(utf8, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r n=\"\xC3\xB8\xE2\x82\xAC\"/>");
    EXPECT_EQ(rtz::DocumentTextFromFile(utf8), plain);
    // A byte-order mark goes; a character the code page lacks stays a reference.
    EXPECT_EQ(rtz::DocumentTextFromFile("\xEF\xBB\xBF<r n=\"\xE4\xB8\xAD\"/>"), "<r n=\"&#20013;\"/>");
    // Raw 8-bit bytes (not UTF-8) and another declared encoding read as they stand.
    EXPECT_EQ(rtz::DocumentTextFromFile(plain), plain);
    const std::string latin = "<?xml version=\"1.0\" encoding='windows-1252'?><r n=\"\xC3\xB8\"/>";
    EXPECT_EQ(rtz::DocumentTextFromFile(latin), latin);
}

TEST(RtzText, WhitespaceInsideValuesOnlyIsMarkedForTidyAndWrittenAsReferences) {
    // The marks (private-use characters) shown as [CR] [LF] [TAB] [SP].
    const auto shown = [](std::string text) {
        for (const auto& [mark, name] : {std::pair{"\xEF\xA3\xB0", "[CR]"}, {"\xEF\xA3\xB1", "[LF]"},
                                         {"\xEF\xA3\xB2", "[TAB]"}, {"\xEF\xA3\xB3", "[SP]"}})
            rtz::ReplaceAll(text, mark, name);
        return text;
    };
    struct Case {
        std::string printed, marked, written;
    };
    const Case cases[] = {
        {"<a\n n=\"l1\r\nl2\"\n/>", "<a\n n=\"l1[CR][LF]l2\"\n/>", "<a\n n=\"l1&#13;&#10;l2\"\n/>"},
        {"<a n='x\ny\"z'>t\r\n</a>", "<a n='x[LF]y\"z'>t\r\n</a>", "<a n='x&#10;y\"z'>t\r\n</a>"},
        {"<a n=\"x&#13;&#9;y &#x20;&#xA;\">\t</a>", "<a n=\"x[CR][TAB]y[SP][SP][LF]\">\t</a>",
         "<a n=\"x&#13;&#9;y  &#10;\">\t</a>"},
        // Raw extension content: text, comments and CDATA keep their line breaks.
        {"<e><!-- it's\r\n --><![CDATA[\"\n]]>\n<f g=\"\r\"/></e>", "<e><!-- it's\r\n --><![CDATA[\"\n]]>\n<f g=\"[CR]\"/></e>",
         "<e><!-- it's\r\n --><![CDATA[\"\n]]>\n<f g=\"&#13;\"/></e>"},
        {"<?xml version=\"1.0\"?>\n<r/>", "<?xml version=\"1.0\"?>\n<r/>", "<?xml version=\"1.0\"?>\n<r/>"},
        {"<!-- open\n", "<!-- open\n", "<!-- open\n"},
        {"<a  n=\" x \"/>", "<a  n=\"[SP]x[SP]\"/>", "<a  n=\" x \"/>"},
        // A mark the text held, and references to marks or past the last
        // character, would not come back as they were: they go.
        {"<a n=\"1\xEF\xA3\xB1&#63729;&#xF8F3;&#1114112;&#99999999999999999999;2&#65;&#x;\"/>",
         "<a n=\"12&#65;&#x;\"/>", "<a n=\"12&#65;&#x;\"/>"},
    };
    for (const Case& c : cases) {
        const std::string marked = rtz::MarkValueWhitespace(c.printed);
        EXPECT_EQ(shown(marked), c.marked) << c.printed;
        EXPECT_EQ(rtz::ValueWhitespaceAsReferences(marked), c.written) << c.printed;
    }
}

TEST(RtzText, WellFormedMarkupOfRawContent) {
    struct Case {
        const char* content;
        bool wellFormed;
    };
    const Case cases[] = {
        {"", true},
        {"plain text > more", true},
        {"<e a='1'/>", true},
        {"<a>\n  <b x=\"1\" y='&amp;&#10;&#x41;'>t &lt; u</b >\n</a>", true},
        {"<!-- note --><?pi data?><![CDATA[<x>]]><\xC6r/>", true},
        {"<extensions><e a='1'/>", false},  // an element left open
        {"<a></b>", false},
        {"</a>", false},
        {"<a", false},
        {"<>", false},
        {"x < y", false},
        {"<a b=1/>", false},
        {"<a b='<'/>", false},
        {"<a b='1' b='2'/>", false},
        {"<a b='1'c='2'/>", false},
        {"<a b='1/>", false},
        {"a & b", false},
        {"&nbsp;", false},
        {"&#;", false},
        {"<!-- open", false},
        {"<!-- a -- b -->", false},
        {"<![CDATA[ open", false},
        {"<?pi open", false},
        {"<?xml version='1.0'?>", false},
        {"<!DOCTYPE x>", false},
        {"<po <?xml version=\"1.w/sc", false},
    };
    for (const Case& c : cases) EXPECT_EQ(rtz::IsWellFormedMarkup(c.content), c.wellFormed) << c.content;
}

}  // namespace
