#include <gtest/gtest.h>

#include "platform/net/ftp_command.h"

namespace {

using net::FtpCommand;
using net::FtpCommandReader;
using net::FtpLineResult;

TEST(FtpCommandReader, CommandsAsTheyArriveInPieces) {
    FtpCommandReader reader(16);
    FtpCommand c;
    reader.Append("us");
    EXPECT_EQ(reader.Next(&c), FtpLineResult::kNeedMore);
    reader.Append("er pelvo\r\nstor a b\nNOOP");
    ASSERT_EQ(reader.Next(&c), FtpLineResult::kCommand);
    EXPECT_EQ(c.verb, "USER");
    EXPECT_EQ(c.argument, "pelvo");
    ASSERT_EQ(reader.Next(&c), FtpLineResult::kCommand);
    EXPECT_EQ(c.verb, "STOR");
    EXPECT_EQ(c.argument, "a b");
    EXPECT_EQ(reader.Next(&c), FtpLineResult::kNeedMore);
    reader.Append("\r\n");
    ASSERT_EQ(reader.Next(&c), FtpLineResult::kCommand);
    EXPECT_EQ(c.verb, "NOOP");
    EXPECT_EQ(c.argument, "");
}

TEST(FtpCommandReader, ALineOverTheLimitIsNoCommand) {
    FtpCommandReader ended(16), arriving(16);
    FtpCommand c;
    ended.Append("STOR " + std::string(12, 'x') + "\r\n");
    EXPECT_EQ(ended.Next(&c), FtpLineResult::kTooLong);
    arriving.Append(std::string(17, 'x'));
    EXPECT_EQ(arriving.Next(&c), FtpLineResult::kTooLong);
    FtpCommandReader exact(16);
    exact.Append("STOR " + std::string(11, 'x') + "\r\n");
    EXPECT_EQ(exact.Next(&c), FtpLineResult::kCommand);
}

}  // namespace
