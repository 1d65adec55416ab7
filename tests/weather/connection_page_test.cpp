#include <gtest/gtest.h>

#include "weather/connection_page.h"

using weather::ConnectionChoices;
using weather::ConnectionChoicesFor;

namespace {

// The configuration cannot be copied: each case fills its own.
void Fill(weatherdl::WeatherDLConfig& c) {
    c.loaded = true;
    c.protocolType = 1;
    c.host = 2;
    c.timeout = 45;
    c.attachmentSize = 500;
    c.fileAttachmentSize = 800;
    c.httpProxyType = 3;
    c.httpProxyServer = "proxy.ship";
    c.httpProxyPort = 8080;
    c.httpProxyAuthType = 1;
    c.httpProxyUser = "bridge";
    c.httpProxyPassword = "secret";
}

}  // namespace

TEST(ConnectionPage, ShowsWhatItCanAndLeavesTheRestToTheDocument) {
    weatherdl::WeatherDLConfig c;
    Fill(c);
    const ConnectionChoices later = ConnectionChoicesFor(c, 500);
    EXPECT_TRUE(later.supported);
    EXPECT_EQ(later.transfer, 0);
    EXPECT_EQ(later.region, 0);
    EXPECT_FALSE(later.regionChoice);
    EXPECT_EQ(later.attachmentSize, "800");
    EXPECT_EQ(later.proxy, 2);
    EXPECT_TRUE(later.manualLogin);
    const ConnectionChoices first = ConnectionChoicesFor(c, 404);
    EXPECT_EQ(first.region, 1);
    EXPECT_EQ(first.attachmentSize, "500");
    // Not loaded, another transfer, an unknown proxy or login type, a region outside the three.
    c.loaded = false;
    EXPECT_FALSE(ConnectionChoicesFor(c, 500).supported);
    Fill(c);
    c.protocolType = 4;
    EXPECT_FALSE(ConnectionChoicesFor(c, 500).supported);
    Fill(c);
    c.httpProxyType = 2;
    EXPECT_FALSE(ConnectionChoicesFor(c, 500).supported);
    Fill(c);
    c.httpProxyAuthType = 0;
    EXPECT_FALSE(ConnectionChoicesFor(c, 500).supported);
    Fill(c);
    c.host = 7;
    EXPECT_FALSE(ConnectionChoicesFor(c, 404).supported);
}

TEST(ConnectionPage, SaveWritesTheChoicesWithDefaultsForBadNumbers) {
    weatherdl::WeatherDLConfig c;
    Fill(c);
    ConnectionChoices ch = ConnectionChoicesFor(c, 404);
    ch.transfer = 1;
    ch.region = 2;
    ch.timeout = "x";
    ch.attachmentSize = "";
    weather::ApplyConnectionChoices(ch, &c);
    EXPECT_EQ(c.protocolType, 5);
    EXPECT_EQ(c.host, 3);
    EXPECT_EQ(c.timeout, 30);
    EXPECT_EQ(c.smtpTimeout, 30);
    EXPECT_EQ(c.attachmentSize, 1000);
    EXPECT_EQ(c.fileAttachmentSize, 1000);
    Fill(c);
    ch = ConnectionChoicesFor(c, 500);
    ch.proxyPort = "80a";
    ch.manualLogin = false;
    ch.proxyUser = "other";
    weather::ApplyConnectionChoices(ch, &c);
    EXPECT_EQ(c.httpProxyPort, 3128);
    EXPECT_EQ(c.httpProxyAuthType, 2);
    EXPECT_EQ(c.httpProxyUser, "bridge");  // no login panel: the stored user stays
    ch.proxy = 1;
    weather::ApplyConnectionChoices(ch, &c);
    EXPECT_EQ(c.httpProxyType, 1);
}
