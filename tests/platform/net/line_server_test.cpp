// The line server: its messages read from chunks, and its transport on
// loopback (configured peers only, bounded chunks and clients, pictures).

#include <gtest/gtest.h>

#include <QTcpSocket>

#include <algorithm>
#include <clocale>
#include <memory>
#include <vector>

#include "platform/net/line_request.h"
#include "platform/net/line_server.h"
#include "platform/net/net_test_support.h"

namespace {

using net::LineRequestKind;
using net::ParseLineRequest;

TEST(LineRequest, CentreRequestReadsDegreesAndMinutes) {
    const net::LineRequest r = ParseLineRequest("$PODNQ,2,2,5930.000,N,01045.500,E\r\n");
    ASSERT_EQ(r.kind, LineRequestKind::kCentre);
    EXPECT_EQ(r.positionMode, 2);
    EXPECT_DOUBLE_EQ(r.latitude, 59.5);
    EXPECT_NEAR(r.longitude, 10.758333, 1e-6);
    const net::LineRequest sw = ParseLineRequest("$PODNQ,2,2,3315.500,S,07030.000,W");
    EXPECT_NEAR(sw.latitude, -33.258333, 1e-6);
    EXPECT_DOUBLE_EQ(sw.longitude, -70.5);
}

TEST(LineRequest, NumbersReadTheSameOnEveryLocale) {
    // A locale with a decimal comma must not change what a request says.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "C");
    const net::LineRequest r = ParseLineRequest("$PODNQ,2,2,5930.000,N,01045.500,E");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(r.latitude, 59.5);
}

TEST(LineRequest, KindsAndTheirFields) {
    net::LineRequest r = ParseLineRequest("$PODNQ,1");
    EXPECT_EQ(r.kind, LineRequestKind::kScreenshot);

    r = ParseLineRequest("$PODNZ,1,2,1,0,800,600,50000,45");
    ASSERT_EQ(r.kind, LineRequestKind::kSetup);
    EXPECT_EQ(r.symbolization, 2);
    EXPECT_EQ(r.colourScheme, 1);
    EXPECT_EQ(r.width, 800);
    EXPECT_EQ(r.height, 600);
    EXPECT_EQ(r.scale, 50000);
    EXPECT_EQ(r.rotation, 45);

    r = ParseLineRequest("$PODNZ,2,1.5,2.5,3.5,4.5,1,2,3,4,5,6,7,8,9,10,11,12,13,14");
    ASSERT_EQ(r.kind, LineRequestKind::kDisplay);
    EXPECT_DOUBLE_EQ(r.reals[3], 4.5);
    EXPECT_EQ(r.integers[0], 1);
    EXPECT_EQ(r.integers[13], 14);

    r = ParseLineRequest("$PODNZ,3,100,200,0,50000");
    ASSERT_EQ(r.kind, LineRequestKind::kRecentre);
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 200);
    EXPECT_EQ(r.scaleFlag, 0);

    for (const char* junk : {"", "$PODN", "$PODNX,9,1", "$GPHDT,1,T", "PODNQ,1", "$PODNQ,7"})
        EXPECT_EQ(ParseLineRequest(junk).kind, LineRequestKind::kNone) << junk;
}

TEST(LineRequest, ViewSizesAreBoundedAndBadFieldsReadZero) {
    net::LineRequest r = ParseLineRequest("$PODNZ,1,0,0,0,100000,-5,abc,1e9");
    EXPECT_EQ(r.width, net::kMaxViewSide);
    EXPECT_EQ(r.height, net::kMinViewSide);
    EXPECT_EQ(r.scale, 0);
    EXPECT_EQ(r.rotation, 0);  // not an integer
    r = ParseLineRequest("$PODNZ,1,0,9");
    EXPECT_EQ(r.colourScheme, 2);
    EXPECT_EQ(r.width, net::kMinViewSide);
    // Too long a chunk is not a request.
    EXPECT_EQ(ParseLineRequest("$PODNQ,1" + std::string(net::kMaxLineChunk, ' ')).kind, LineRequestKind::kNone);
}

TEST(LineRequest, AcknowledgementsInOneChunk) {
    net::LineRequest r = ParseLineRequest("$PODNZ,8,1201\r\n$PODNZ,8,1202\r\n$PODNZ,8,1201\r\n");
    ASSERT_EQ(r.kind, LineRequestKind::kAcknowledge);
    EXPECT_EQ(r.acknowledgedIds, (std::vector<int32_t>{1201, 1202, 1201}));
    EXPECT_TRUE(ParseLineRequest("$PODNZ,8,").acknowledgedIds.empty());
    EXPECT_TRUE(ParseLineRequest("xx$PODNZ,8,5").acknowledgedIds.empty());
}

// A loopback server with 127.0.0.1 as its configured peer.
struct Server {
    net::LineServer server;
    std::vector<std::pair<int, std::string>> chunks;
    std::vector<std::string> refusals;
    Server(std::set<std::string> peers = {"127.0.0.1"}) {
        nettest::App();
        std::string error;
        EXPECT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
        server.SetAllowedPeers(std::move(peers));
        server.onChunk = [this](int c, std::string_view chunk) { chunks.emplace_back(c, std::string(chunk)); };
        server.onRefused = [this](const std::string& address, const std::string&) { refusals.push_back(address); };
    }
    // A connection from the given loopback address; null when it cannot be bound.
    std::unique_ptr<QTcpSocket> Connect(const char* from = nullptr) {
        auto s = std::make_unique<QTcpSocket>();
        if (from && !s->bind(QHostAddress(from))) return nullptr;
        s->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(server.Port()));
        return s;
    }

};

TEST(LineServer, AnswersOnlyConfiguredPeers) {
    Server s({"10.0.0.5"});
    auto client = s.Connect();
    ASSERT_TRUE(nettest::Pump([&] { return !s.refusals.empty(); }));
    EXPECT_EQ(s.refusals.front(), "127.0.0.1");
    ASSERT_TRUE(nettest::Pump([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(s.server.ClientCount(), 0);
    EXPECT_TRUE(s.chunks.empty());
}

TEST(LineServer, ScreenshotHeaderThenPictureThenClose) {
    Server s;
    auto client = s.Connect();
    client->write("$PODNQ,1\r\n");
    ASSERT_TRUE(nettest::Pump([&] { return !s.chunks.empty(); }));
    EXPECT_EQ(s.chunks.front().second, "$PODNQ,1\r\n");
    const std::string jpeg(200000, 'J');
    s.server.SendScreenshot(s.chunks.front().first, jpeg);
    QByteArray got;
    ASSERT_TRUE(nettest::Pump([&] {
        got += client->readAll();
        return client->state() == QAbstractSocket::UnconnectedState;
    }));
    got += client->readAll();
    EXPECT_EQ(got.toStdString(), "$SCDMP,200000\r\n" + jpeg);
    ASSERT_TRUE(nettest::Pump([&] { return s.server.ClientCount() == 0; }));
}

TEST(LineServer, PictureGoesToEveryClientAndEachIsClosed) {
    Server s;
    auto a = s.Connect();
    auto b = s.Connect();
    ASSERT_TRUE(nettest::Pump([&] { return s.server.ClientCount() == 2; }));
    EXPECT_EQ(s.server.SendToAll("PICTURE"), 2);
    QByteArray gotA, gotB;
    ASSERT_TRUE(nettest::Pump([&] {
        gotA += a->readAll();
        gotB += b->readAll();
        return a->state() == QAbstractSocket::UnconnectedState && b->state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(gotA + a->readAll(), "PICTURE");
    EXPECT_EQ(gotB + b->readAll(), "PICTURE");
}

TEST(LineServer, OversizedChunksAreDroppedAndClientsAreBounded) {
    Server s;
    auto big = s.Connect();
    big->write(QByteArray(200000, '$'));
    ASSERT_TRUE(nettest::Pump([&] { return s.server.DroppedChunks() > 0; }));
    for (const auto& [c, chunk] : s.chunks) EXPECT_LE(chunk.size(), net::kMaxLineChunk);

    // A hundred clients at once: the server keeps its bound and stays usable.
    std::vector<std::unique_ptr<QTcpSocket>> many;
    for (int i = 0; i < 100; ++i) many.push_back(s.Connect());
    ASSERT_TRUE(nettest::Pump([&] { return s.server.Refused() >= 100 - net::LineServer::kMaxClients; }, 10000));
    EXPECT_LE(s.server.ClientCount(), net::LineServer::kMaxClients);
    many.clear();
    big.reset();
    ASSERT_TRUE(nettest::Pump([&] { return s.server.ClientCount() == 0; }));
    auto late = s.Connect();
    late->write("$PODNQ,1");
    const std::size_t before = s.chunks.size();
    ASSERT_TRUE(nettest::Pump([&] { return s.chunks.size() > before; }));
}

TEST(LineServer, SilentClientsGiveTheirPlacesToNewOnes) {
    // Every place taken by a peer that connects and says nothing.
    Server s;
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < net::LineServer::kMaxClients; ++i) silent.push_back(s.Connect());
    ASSERT_TRUE(nettest::Pump([&] { return s.server.ClientCount() == net::LineServer::kMaxClients; }));

    // Within the quiet limit they keep their places.
    auto early = s.Connect();
    ASSERT_TRUE(nettest::Pump([&] { return s.server.Refused() == 1; }));
    EXPECT_EQ(s.server.Replaced(), 0u);

    // Past it, a new client takes the place of the one quiet longest and is served.
    s.server.SetQuietLimit(50);
    nettest::PumpFor(100);
    auto late = s.Connect();
    late->write("$PODNQ,1\r\n");
    ASSERT_TRUE(nettest::Pump([&] { return !s.chunks.empty(); }));
    EXPECT_EQ(s.chunks.back().second, "$PODNQ,1\r\n");
    EXPECT_EQ(s.server.Replaced(), 1u);
    EXPECT_EQ(s.server.ClientCount(), net::LineServer::kMaxClients);
    const auto closed = [&] {
        return std::count_if(silent.begin(), silent.end(),
                             [](const auto& c) { return c->state() == QAbstractSocket::UnconnectedState; });
    };
    ASSERT_TRUE(nettest::Pump([&] { return closed() == 1; }));
    EXPECT_EQ(s.server.Refused(), 1u);
}

TEST(LineServer, BusyConnectionsOfOnePeerCannotLockAnotherPeerOut) {
    Server s({"127.0.0.1", "127.0.0.2"});
    std::vector<std::unique_ptr<QTcpSocket>> busy;
    for (int i = 0; i < net::LineServer::kMaxClients; ++i) busy.push_back(s.Connect("127.0.0.1"));
    const auto keepAsking = [&] {
        for (auto& b : busy)
            if (b->state() == QAbstractSocket::ConnectedState) b->write("$PODNZ,1,0,0,0,0,0,0,0\r\n");
    };
    ASSERT_TRUE(nettest::Pump([&] { return s.server.ClientCount() == net::LineServer::kMaxClients; }));

    // Every place busy with requests: a client of another peer still gets one.
    auto good = s.Connect("127.0.0.2");
    if (!good) GTEST_SKIP() << "no second loopback address";
    good->write("$PODNQ,1\r\n");
    ASSERT_TRUE(nettest::Pump([&] {
        keepAsking();
        return !s.chunks.empty() && s.chunks.back().second == "$PODNQ,1\r\n";
    }));
    const int goodId = s.chunks.back().first;
    EXPECT_EQ(s.server.Refused(), 0u);
    EXPECT_EQ(s.server.Replaced(), 1u);

    // The busy peer comes back for its place, again and again: it is refused, the other keeps its own.
    for (int round = 0; round < 5; ++round) {
        for (auto& b : busy)
            if (b->state() == QAbstractSocket::UnconnectedState) b = s.Connect("127.0.0.1");
        nettest::Pump([&] { return keepAsking(), false; }, 60);
    }
    EXPECT_GE(s.server.Refused(), 1u);
    EXPECT_TRUE(s.server.IsConnected(goodId));
    s.server.SendScreenshot(goodId, "JPEG");
    QByteArray got;
    ASSERT_TRUE(nettest::Pump([&] {
        got += good->readAll();
        return good->state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(got + good->readAll(), "$SCDMP,4\r\nJPEG");
}

TEST(LineServer, BurstsOfConnectAndCloseRefuseNoOtherPeer) {
    Server s({"127.0.0.1", "127.0.0.2"});
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(nettest::Pump([&] { return s.server.ClientCount() == 0; }));
        std::vector<std::unique_ptr<QTcpSocket>> burst;
        for (int i = 0; i < net::LineServer::kMaxClients; ++i) burst.push_back(s.Connect("127.0.0.1"));
        ASSERT_TRUE(nettest::Pump([&] { return s.server.ClientCount() == net::LineServer::kMaxClients; }));
        for (auto& b : burst) b->abort();
        auto good = s.Connect("127.0.0.2");
        if (!good) GTEST_SKIP() << "no second loopback address";
        const std::string ask = "$PODNQ,1," + std::to_string(round) + "\r\n";
        good->write(ask.c_str());
        ASSERT_TRUE(nettest::Pump([&] { return !s.chunks.empty() && s.chunks.back().second == ask; })) << round;
        EXPECT_TRUE(s.refusals.empty()) << round;
    }
}

}  // namespace
