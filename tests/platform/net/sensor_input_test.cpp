// Network sensor inputs: what a read adds to an input's text, the bound on
// that text, the radar sources, UDP listening and the conning server.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <memory>
#include <set>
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

// A conning server on loopback and displays bound to loopback addresses of their own.
struct Conning {
    net::ConningServer server;
    std::vector<std::string> refusals;
    const QByteArray hdt = "$EIHDT,123.4,T*2B\r\n";
    explicit Conning(std::set<std::string> peers) {
        nettest::App();
        std::string error;
        EXPECT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
        server.SetAllowedPeers(std::move(peers));
        server.onRefused = [this](const std::string& address, const std::string& reason) {
            refusals.push_back(address + ": " + reason);
        };
    }
    // Null when the address cannot be bound here.
    std::unique_ptr<QTcpSocket> Connect(const char* from) {
        auto s = std::make_unique<QTcpSocket>();
        if (!s->bind(QHostAddress(from))) return nullptr;
        s->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(server.Port()));
        return s;
    }
    void SendHeading() { server.SendToClients(hdt.constData(), static_cast<std::size_t>(hdt.size())); }
    // The display reads all it is sent until a heading ends what it got.
    bool GetsHeading(QTcpSocket& display) {
        QByteArray got;
        SendHeading();
        return nettest::Pump([&] {
            got += display.readAll();
            return got.endsWith(hdt);
        });
    }
};

bool Closed(const std::unique_ptr<QTcpSocket>& s) { return s->state() == QAbstractSocket::UnconnectedState; }

TEST(ConningServer, OnlyConfiguredStationsAndSilentReadingDisplaysKeepTheirPlaces) {
    Conning c({"127.0.0.1", "127.0.0.2", "127.0.0.3"});
    // A host that is not a configured station gets no place, not even a word.
    auto stranger = c.Connect("127.0.0.9");
    if (!stranger) GTEST_SKIP() << "no second loopback address";
    ASSERT_TRUE(nettest::Pump([&] { return Closed(stranger); }));
    EXPECT_TRUE(stranger->readAll().isEmpty());
    EXPECT_EQ(c.server.ClientCount(), 0);
    ASSERT_EQ(c.refusals.size(), 1u);
    EXPECT_EQ(c.refusals[0], "127.0.0.9: not a configured station");

    // Two displays that read and never send, long past the idle limit.
    c.server.SetIdleLimit(50);
    auto display = c.Connect("127.0.0.1");
    auto other = c.Connect("127.0.0.2");
    ASSERT_TRUE(nettest::Pump([&] { return c.server.ClientCount() == 2; }));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(c.GetsHeading(*display));
        ASSERT_TRUE(c.GetsHeading(*other));
        nettest::PumpFor(40);
    }
    // A third station is refused; both displays keep their places and their headings.
    auto late = c.Connect("127.0.0.3");
    ASSERT_TRUE(nettest::Pump([&] { return Closed(late); }));
    EXPECT_TRUE(late->readAll().startsWith("Sorry, too many clients"));
    EXPECT_FALSE(Closed(display));
    EXPECT_FALSE(Closed(other));
    EXPECT_TRUE(c.GetsHeading(*display));
    EXPECT_EQ(c.server.Replaced(), 0u);
}

TEST(ConningServer, ChattyPeersCannotKeepADisplayOut) {
    Conning c({"127.0.0.1", "127.0.0.2", "127.0.0.3"});
    c.server.SetIdleLimit(200);
    // Two stations that send a line break every 10 ms hold both places.
    std::vector<std::unique_ptr<QTcpSocket>> chatty;
    for (const char* from : {"127.0.0.2", "127.0.0.3"}) {
        chatty.push_back(c.Connect(from));
        if (!chatty.back()) GTEST_SKIP() << "no second loopback address";
    }
    QElapsedTimer lastChat;
    lastChat.start();
    const auto chat = [&] {
        if (lastChat.elapsed() < 10) return;
        lastChat.start();
        for (auto& s : chatty)
            if (s->state() == QAbstractSocket::ConnectedState) s->write("\r\n");
    };
    ASSERT_TRUE(nettest::Pump([&] { return chat(), c.server.ClientCount() == 2; }));
    nettest::Pump([&] { return chat(), false; }, 60);

    // A display gets a place, and keeps it while they come back again and again.
    auto display = c.Connect("127.0.0.1");
    ASSERT_TRUE(nettest::Pump([&] { return chat(), display->bytesAvailable() > 0; }));
    EXPECT_EQ(display->readAll(), "Welcome to TcpSrv\r\n");
    for (int round = 0; round < 5; ++round) {
        for (std::size_t i = 0; i < chatty.size(); ++i)
            if (Closed(chatty[i])) chatty[i] = c.Connect(i == 0 ? "127.0.0.2" : "127.0.0.3");
        nettest::Pump([&] { return chat(), false; }, 60);
        ASSERT_FALSE(Closed(display)) << round;
    }
    EXPECT_GE(c.server.Replaced(), 1u);
    EXPECT_TRUE(c.GetsHeading(*display));
}

TEST(ConningServer, OneStationCannotHoldBothPlacesAgainstAnother) {
    Conning c({"127.0.0.1", "127.0.0.2"});
    auto first = c.Connect("127.0.0.2");
    if (!first) GTEST_SKIP() << "no second loopback address";
    ASSERT_TRUE(nettest::Pump([&] { return c.server.ClientCount() == 1; }));
    auto second = c.Connect("127.0.0.2");
    ASSERT_TRUE(nettest::Pump([&] { return c.server.ClientCount() == 2; }));
    // Alone, a station may take both places; another station is owed one, its newest.
    auto display = c.Connect("127.0.0.1");
    ASSERT_TRUE(nettest::Pump([&] { return display->bytesAvailable() > 0 && Closed(second); }));
    EXPECT_EQ(display->readAll(), "Welcome to TcpSrv\r\n");
    EXPECT_FALSE(Closed(first));
    EXPECT_TRUE(c.GetsHeading(*display));
    EXPECT_TRUE(c.GetsHeading(*first));
    // It gets no place back from a station holding just its share.
    auto third = c.Connect("127.0.0.2");
    ASSERT_TRUE(nettest::Pump([&] { return Closed(third); }));
    EXPECT_FALSE(Closed(display));
}

TEST(ConningServer, ADisplayThatStopsReadingGivesItsPlace) {
    Conning c({"127.0.0.1", "127.0.0.2", "127.0.0.3"});
    c.server.SetIdleLimit(50);
    auto stuck = c.Connect("127.0.0.2");
    if (!stuck) GTEST_SKIP() << "no second loopback address";
    stuck->setReadBufferSize(1024);  // it stops reading once that is full
    ASSERT_TRUE(nettest::Pump([&] { return c.server.ClientCount() == 1; }));
    // More than the system buffers hold: a client that never reads cannot take it all.
    const std::string flood(32 << 20, 'h');
    c.server.SendToClients(flood.data(), flood.size());
    auto reader = c.Connect("127.0.0.3");
    ASSERT_TRUE(nettest::Pump([&] { return c.server.ClientCount() == 2; }));
    nettest::PumpFor(100);
    auto display = c.Connect("127.0.0.1");
    // (The stuck client reads nothing more, so it never sees its end.)
    ASSERT_TRUE(nettest::Pump([&] { return display->bytesAvailable() > 0; }));
    EXPECT_EQ(display->readAll(), "Welcome to TcpSrv\r\n");
    EXPECT_FALSE(Closed(reader));
    EXPECT_EQ(c.server.Replaced(), 1u);
    ASSERT_FALSE(c.refusals.empty());
    EXPECT_EQ(c.refusals.back(), "127.0.0.2: does not take what it is sent, its place given to a new display");
    EXPECT_TRUE(c.GetsHeading(*display));
}

}  // namespace
