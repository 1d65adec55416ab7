#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tests/platform/win/file_size_limit.h"
#include "platform/win/text_files.h"

using testsupport::TempDir;
using win::ReadTextFileAnyEncoding;
using win::WriteUtf16File;

TEST(TextFiles, ReadsEveryEncodingTheDataCentreWrites) {
    TempDir dir;
    struct Case {
        std::string bytes;
        bool ok;
        std::string text;
    };
    const Case cases[] = {
        {std::string("\xFF\xFE"
                     "A\0B\0",
                     6),
         true, "AB"},
        {std::string("\xFE\xFF\0A\0B", 6), true, "AB"},
        {std::string("\xFF\xFE"
                     "A\0B",
                     5),
         true, "A"},  // odd byte count: last byte lost
        {std::string("\xFF\xFE"
                     "A",
                     3),
         false, "unchanged"},                              // one byte behind the mark
        {std::string("\xFF\xFE", 2), true, "\xFF\xFE"},    // a mark alone reads as 8-bit text
        {"\xEF\xBB\xBFplain", true, "\xEF\xBB\xBFplain"},  // UTF-8 signature kept
        {std::string("\xFF\xFE\x2D\x4E", 4), true, "?"},   // not in the code page
        {"", false, "unchanged"},
    };
    for (const Case& c : cases) {
        const auto file = dir.write("doc.xml", c.bytes);
        std::string text = "unchanged";
        EXPECT_EQ(ReadTextFileAnyEncoding(file.string(), &text), c.ok);
        EXPECT_EQ(text, c.text);
    }
    std::string text = "unchanged";
    EXPECT_FALSE(ReadTextFileAnyEncoding(dir.file("missing.xml").string(), &text));
    EXPECT_FALSE(ReadTextFileAnyEncoding(dir.path().string(), &text));
}

TEST(TextFiles, WritesTheMarkAndUtf16AndReplacesAWholeFile) {
    TempDir dir;
    const std::string path = dir.file("doc.xml").string();
    ASSERT_TRUE(WriteUtf16File(path, "a long first text \xB0"));
    ASSERT_TRUE(WriteUtf16File(path, "A\xB0"));
    EXPECT_EQ(TempDir::read(path), std::string("\xFF\xFE"
                                               "A\0\xB0\0",
                                               6));
    std::string back;
    ASSERT_TRUE(ReadTextFileAnyEncoding(path, &back));
    EXPECT_EQ(back, "A\xB0");
    ASSERT_TRUE(WriteUtf16File(path, ""));
    EXPECT_EQ(TempDir::read(path), "\xFF\xFE");
}

TEST(TextFiles, AFailedWriteKeepsTheOldDocument) {
    TempDir dir;
    const std::string path = dir.file("Stored_Req.xml").string();
    ASSERT_TRUE(WriteUtf16File(path, "<old/>"));
    testsupport::FileSizeLimit limit(100);
    const bool written = WriteUtf16File(path, std::string(500, 'x'));
    limit.Lift();
    EXPECT_FALSE(written);
    std::string text;
    ASSERT_TRUE(ReadTextFileAnyEncoding(path, &text));
    EXPECT_EQ(text, "<old/>");
    EXPECT_FALSE(WriteUtf16File(dir.file("no/such/folder/doc.xml").string(), "x"));
}
