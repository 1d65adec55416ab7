// The UDP multicast sender on the loopback interface.

#include "platform/net/multicast_socket.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <random>

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until done() or about two seconds passed.
template <class Done>
bool Pump(Done done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(MulticastSocket, SendsToTheGroupOnLoopbackWithTtlOne) {
    App();
    std::mt19937 random(std::random_device{}());
    const quint16 port = static_cast<quint16>(40000 + random() % 9000);
    const QHostAddress group("239.255.77." + QString::number(1 + random() % 200));
    QUdpSocket listener;
    ASSERT_TRUE(
        listener.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    const QNetworkInterface lo = QNetworkInterface::interfaceFromName("lo");
    if (!listener.joinMulticastGroup(group, lo)) GTEST_SKIP() << "no multicast on the loopback interface";

    std::unique_ptr<net::MulticastSocket> s = net::MakeMulticastSocket();
    int connected = 0, sent = 0, closed = 0;
    bool inSend = false, sentInsideSend = false;
    s->events.connected = [&] { ++connected; };
    s->events.dataSent = [&] {
        ++sent;
        sentInsideSend = sentInsideSend || inSend;
    };
    s->events.closed = [&] { ++closed; };
    std::string error;
    ASSERT_TRUE(s->Open({group.toString().toStdString(), port, "127.0.0.1", 0, 1}, error)) << error;
    EXPECT_EQ(connected, 1);  // opening is immediate
    EXPECT_TRUE(s->IsOpen());
    inSend = true;
    ASSERT_TRUE(s->Send("RaUdP\0x", 7, error)) << error;
    inSend = false;
    EXPECT_EQ(sent, 0);
    ASSERT_TRUE(Pump([&] { return listener.hasPendingDatagrams() && sent == 1; }));
    EXPECT_FALSE(sentInsideSend);
    const QNetworkDatagram d = listener.receiveDatagram();
    EXPECT_EQ(d.data(), QByteArray("RaUdP\0x", 7));
    EXPECT_EQ(d.senderAddress(), QHostAddress("127.0.0.1"));
    s->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(s->Send("x", 1, error));
    s->Close();
    EXPECT_EQ(closed, 1);  // only once
}

TEST(MulticastSocket, RefusesWhatItCannotOpen) {
    App();
    std::unique_ptr<net::MulticastSocket> s = net::MakeMulticastSocket();
    std::string error;
    EXPECT_FALSE(s->Open({"10.0.0.1", 60021, "127.0.0.1", 0, 1}, error));  // not a group
    EXPECT_FALSE(s->Open({"239.192.0.21", 60021, "", 0, 1}, error));
    EXPECT_FALSE(s->Open({"239.192.0.21", 60021, "203.0.113.77", 0, 1}, error));  // no such local address
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(s->IsOpen());
}

}  // namespace
