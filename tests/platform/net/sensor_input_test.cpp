// Network sensor inputs: what a read adds to an input's text, the bound on
// that text, the radar sources, UDP listening and the conning server.

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QUdpSocket>

#include <string>
#include <vector>

#include "platform/net/conning_server.h"
#include "platform/net/net_test_support.h"
#include "platform/net/sensor_read.h"
#include "platform/net/udp_sensor_input.h"

namespace {



TEST(SensorRead, RadarSourcesByAddress) {
    struct Case {
        const char* address;
        net::RadarSource source;
    } cases[] = {
        {"172.31.3.6", net::RadarSource::kFirst},      {"192.168.31.101", net::RadarSource::kFirst},
        {"172.31.3.35", net::RadarSource::kFirst},     {"172.31.3.7", net::RadarSource::kSecond},
        {"192.168.31.102", net::RadarSource::kSecond}, {"172.31.3.36", net::RadarSource::kSecond},
        {"172.31.3.8", net::RadarSource::kNone},       {"192.168.31.1010", net::RadarSource::kNone},
        {"", net::RadarSource::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(net::RadarSourceOf(c.address), c.source) << c.address;
}

TEST(SensorRead, DatagramTextStartsAtTheFirstSentenceStart) {
    EXPECT_EQ(net::DatagramSentenceText("xy$GPHDT,123.4,T*00\r\n"), "$GPHDT,123.4,T*00\r\n");
    EXPECT_EQ(net::DatagramSentenceText("!AIVDM,1\r\n"), "!AIVDM,1\r\n");
    EXPECT_EQ(net::DatagramSentenceText("no sentence here at all"), "");
    // A short datagram is as good as a long one.
    EXPECT_EQ(net::DatagramSentenceText("$A*00\r\n"), "$A*00\r\n");
    // A zero ends the text as it would a C string.
    EXPECT_EQ(net::DatagramSentenceText(std::string_view("ab\0$GP", 6)), "");
}

TEST(SensorRead, FullTextLosesItsOldestSentencesFirst) {
    std::string text = "$AAA,1*00\r\n$BBB,2*00\r\n";  // 22 characters
    std::size_t readPos = 0;
    EXPECT_EQ(net::AppendBounded(text, readPos, "$CCC,3*00\r\n", 30), 11u);
    EXPECT_EQ(text, "$BBB,2*00\r\n$CCC,3*00\r\n");
    EXPECT_EQ(readPos, 0u);

    // Read characters go first and are not counted as lost.
    text = "$AAA,1*00\r\n$BBB,2*00\r\n";
    readPos = 11;
    EXPECT_EQ(net::AppendBounded(text, readPos, "$CCC,3*00\r\n", 30), 0u);
    EXPECT_EQ(text, "$BBB,2*00\r\n$CCC,3*00\r\n");
    EXPECT_EQ(readPos, 0u);

    // Within the bound nothing goes.
    text = "$AAA";
    readPos = 2;
    EXPECT_EQ(net::AppendBounded(text, readPos, ",1*00\r\n", 30), 0u);
    EXPECT_EQ(text, "$AAA,1*00\r\n");
    EXPECT_EQ(readPos, 2u);
}

TEST(SensorRead, OversizedReadKeepsItsNewestSentence) {
    std::string text = "$OLD*00\r\n";
    std::size_t readPos = 0;
    std::string flood(100, 'x');
    flood += "$NEW*00\r\n";
    const std::size_t dropped = net::AppendBounded(text, readPos, flood, 20);
    EXPECT_EQ(text, "$NEW*00\r\n");
    EXPECT_EQ(dropped, 9u + 100u);
    // Garbage with no sentence start at all leaves nothing.
    text.clear();
    EXPECT_EQ(net::AppendBounded(text, readPos, std::string(50, 'g'), 20), 50u);
    EXPECT_TRUE(text.empty());
}

TEST(SensorRead, TextNeverExceedsTheBoundUnderAFlood) {
    std::string text;
    std::size_t readPos = 0;
    const std::string sentence = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    for (int i = 0; i < 10000; ++i) {
        net::AppendBounded(text, readPos, sentence);
        ASSERT_LE(text.size(), net::kInputTextLimit);
    }
    EXPECT_EQ(text.front(), '$');
}

TEST(UdpSensorInput, DeliversDatagramsWithTheirSource) {
    nettest::App();
    net::UdpSensorInput input;
    std::string error;
    int port = 0;
    for (int p = 41000; p < 41100 && port == 0; ++p)
        if (input.Open("127.0.0.1", p, error)) port = p;
    ASSERT_NE(port, 0) << error;
    std::string got, source;
    input.onDatagram = [&](std::string_view data, const std::string& from) {
        got.append(data);
        source = from;
    };
    QUdpSocket sender;
    sender.writeDatagram("$GPHDT,12.3,T*00\r\n", QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(nettest::Pump([&] { return !got.empty(); }));
    EXPECT_EQ(got, "$GPHDT,12.3,T*00\r\n");
    EXPECT_EQ(source, "127.0.0.1");

    // An oversized datagram is cut at the read size and counted.
    got.clear();
    const QByteArray big(5000, '$');
    sender.writeDatagram(big, QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(nettest::Pump([&] { return !got.empty(); }));
    EXPECT_EQ(got.size(), net::kDatagramBytes);
    EXPECT_EQ(input.Truncated(), 1u);

    // Closing from inside the handler is safe.
    input.onDatagram = [&](std::string_view, const std::string&) { input.Close(); };
    sender.writeDatagram("$X\r\n", QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(nettest::Pump([&] { return !input.IsOpen(); }));
    nettest::PumpFor(50);
}

TEST(UdpSensorInput, RefusesBadAddressOrPort) {
    nettest::App();
    net::UdpSensorInput input;
    std::string error;
    EXPECT_FALSE(input.Open("not.an.address", 41234, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(input.Open("127.0.0.1", 0, error));
    EXPECT_FALSE(input.IsOpen());
}

TEST(ConningServer, TwoClientsGreetedAndTheThirdRefused) {
    nettest::App();
    net::ConningServer server;
    std::string error;
    ASSERT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
    server.SetAllowedPeers({"127.0.0.1"});
    int changes = 0;
    server.onClientsChanged = [&](int) { ++changes; };
    QTcpSocket a, b, c;
    a.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(server.Port()));
    ASSERT_TRUE(nettest::Pump([&] { return server.ClientCount() == 1 && a.bytesAvailable() > 0; }));
    EXPECT_EQ(a.readAll(), "Welcome to TcpSrv\r\n");
    b.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(server.Port()));
    ASSERT_TRUE(nettest::Pump([&] { return server.ClientCount() == 2; }));
    c.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(server.Port()));
    ASSERT_TRUE(nettest::Pump([&] { return c.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(c.readAll().startsWith("Sorry, too many clients"));
    EXPECT_EQ(server.ClientCount(), 2);

    // Both clients get the heading; what they send is dropped.
    a.write(QByteArray(100000, 'z'));
    const char hdt[] = "$EIHDT,123.4,T*2B\r\n";
    server.SendToClients(hdt, sizeof hdt - 1);
    QByteArray gotB;
    ASSERT_TRUE(nettest::Pump([&] {
        gotB += b.readAll();
        return gotB.endsWith(hdt);
    }));
    EXPECT_EQ(gotB, QByteArray("Welcome to TcpSrv\r\n") + hdt);

    a.disconnectFromHost();
    ASSERT_TRUE(nettest::Pump([&] { return server.ClientCount() == 1; }));
    EXPECT_EQ(changes, 3);
}

TEST(ConningServer, OnlyConfiguredStationsAndIdleClientsGiveWay) {
    nettest::App();
    net::ConningServer server;
    std::string error;
    ASSERT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
    server.SetAllowedPeers({"127.0.0.1"});
    std::vector<std::string> refusals;
    server.onRefused = [&](const std::string& address, const std::string& reason) {
        refusals.push_back(address + ": " + reason);
    };
    const auto port = static_cast<quint16>(server.Port());

    // A host that is not a configured station gets no place, not even a word.
    QTcpSocket stranger;
    if (!stranger.bind(QHostAddress("127.0.0.2"))) GTEST_SKIP() << "no second loopback address";
    stranger.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(nettest::Pump([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(stranger.readAll().isEmpty());
    EXPECT_EQ(server.ClientCount(), 0);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], "127.0.0.2: not a configured station");

    // Two idle connections take both places; within the idle limit a display is refused.
    QTcpSocket a, b, early, display;
    a.connectToHost(QHostAddress::LocalHost, port);
    b.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(nettest::Pump([&] { return server.ClientCount() == 2; }));
    early.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(nettest::Pump([&] { return early.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(early.readAll().startsWith("Sorry, too many clients"));

    // Past it, the new display takes the place of the one idle longest and gets the heading.
    server.SetIdleLimit(50);
    nettest::PumpFor(100);
    b.write("keep");  // b spoke lately: a is the idle one
    ASSERT_TRUE(nettest::Pump([&] { return server.ClientCount() == 2 && b.bytesToWrite() == 0; }));
    nettest::PumpFor(20);
    display.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(nettest::Pump([&] { return display.bytesAvailable() > 0; }));
    EXPECT_EQ(display.readAll(), "Welcome to TcpSrv\r\n");
    ASSERT_TRUE(nettest::Pump([&] { return a.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(server.ClientCount(), 2);
    EXPECT_EQ(server.Replaced(), 1u);
    const char hdt[] = "$EIHDT,123.4,T*2B\r\n";
    server.SendToClients(hdt, sizeof hdt - 1);
    ASSERT_TRUE(nettest::Pump([&] { return display.bytesAvailable() >= static_cast<qint64>(sizeof hdt - 1); }));
    EXPECT_EQ(display.readAll(), hdt);
}

}  // namespace
