#include <gtest/gtest.h>

#include "platform/weatherservice/reply_package.h"

using weatherservice::ReadReplyPackage;
using weatherservice::ReplyPackage;
using weatherservice::SafeReplyName;
using weatherservice::WriteReplyPackage;

TEST(ReplyPackage, WhatIsWrittenReadsBackWhole) {
    ReplyPackage package;
    package.status = std::string("\xFF\xFE<\0", 4);
    package.files = {{"2024-05-01_12-00-00_GFS.prognosis.grb", std::string("GRIB\0\n\r\xFF", 8)},
                     {"subscription/Subscription.xml", "<x/>"},
                     {"empty", ""}};
    ReplyPackage back;
    std::string reason;
    ASSERT_TRUE(ReadReplyPackage(WriteReplyPackage(package), &back, &reason)) << reason;
    EXPECT_EQ(back.status, package.status);
    ASSERT_EQ(back.files.size(), 3u);
    EXPECT_EQ(back.files[0].bytes, package.files[0].bytes);
    EXPECT_EQ(back.files[1].name, "subscription/Subscription.xml");
}

TEST(ReplyPackage, CutDamagedOrForeignBytesAreRefused) {
    ReplyPackage package;
    package.status = "status";
    package.files = {{"a.grb", std::string(1000, 'g')}};
    const std::string bytes = WriteReplyPackage(package);
    std::string flipped = bytes;
    flipped[500] ^= 1;
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {bytes.substr(0, bytes.size() / 2), "The reply is incomplete."},
        {bytes.substr(0, bytes.size() - 1), "The reply is incomplete."},
        {flipped, "The reply is damaged."},
        {bytes + "x", "The reply is damaged."},
        {"PK\x03\x04 a zip file", "The file is not a reply of the data centre."},
        {"", "The file is not a reply of the data centre."},
    };
    for (const Case& c : cases) {
        ReplyPackage out;
        out.status = "kept";
        std::string reason;
        EXPECT_FALSE(ReadReplyPackage(c.bytes, &out, &reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(out.status, "kept");
    }
}

TEST(ReplyPackage, NamesThatWouldLeaveTheTargetFolderAreRefused) {
    for (const char* good : {"a.grb", "WeatherGeoDBs/x/y.grb", "{ID}-1 (2)_x.xml"})
        EXPECT_TRUE(SafeReplyName(good)) << good;
    for (const char* bad : {"", "../x", "a/../b", "/etc/passwd", "a//b", ".hidden", "a\\b", "a/b/c/d", "x\ny", "a:b"})
        EXPECT_FALSE(SafeReplyName(bad)) << bad;
    ReplyPackage package;
    package.files = {{"../escape", "x"}};
    std::string reason;
    ReplyPackage out;
    EXPECT_FALSE(ReadReplyPackage(WriteReplyPackage(package), &out, &reason));
    EXPECT_EQ(reason, "The reply names a file that may not be written.");
}
