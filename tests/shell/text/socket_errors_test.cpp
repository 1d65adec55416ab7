#include "shell/text/socket_errors.h"

#include "shell/text/shared_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using namespace shell::text;

TEST(WinsockErrorText, TableTextsAndUnknownCodes) {
    struct Case {
        int code;
        std::string expected;
    };
    const Case cases[] = {
        {10061, "#10061 Connection refused."},
        {10059, "Error #: 10059"},
        {10013, "#10013 Permissin denied"},
        {10051, "#10051 Network is unreachable. "},
        {11004, "#11004 Valid name, no data record of requested type."},
        {0, "Error #: 0"},
        {-5, "Error #: -5"},
    };
    for (const Case& c : cases) {
        const char* text = WinsockErrorText(c.code);
        EXPECT_EQ(text, sharedTextBuffer);
        EXPECT_EQ(std::string(text), c.expected) << c.code;
    }
}

TEST(SocketErrnoText, PosixErrorsShowTheMatchingText) {
    EXPECT_EQ(std::string(SocketErrnoText(ECONNREFUSED)), "#10061 Connection refused.");
    EXPECT_EQ(std::string(SocketErrnoText(EADDRINUSE)), "#10048 Address already in use.");
    EXPECT_EQ(std::string(SocketErrnoText(ENOENT)), "Error #: " + std::to_string(ENOENT));
    EXPECT_EQ(WinsockCodeFromErrno(ETIMEDOUT), 10060);
}

TEST(SystemErrorText, SystemMessageOrUnknown) {
    std::string text;
    SystemErrorText(ENOENT, text);
    EXPECT_EQ(text, "No such file or directory");
    SystemErrorText(987654, text);
    EXPECT_EQ(text, "Unknown");
}
