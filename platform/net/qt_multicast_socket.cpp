#include <QHostAddress>
#include <QVariant>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include "platform/net/multicast_socket.h"

namespace net {

namespace {

// The interface that carries an IPv4 address; invalid when none does.
QNetworkInterface InterfaceOf(const QHostAddress& address) {
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : all)
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip() == address) return i;
    return {};
}

class QtMulticastSocket final : public MulticastSocket {
public:
    QtMulticastSocket() {
        // Queued, so that the data-sent event never runs inside Send.
        QObject::connect(
            &socket_, &QUdpSocket::bytesWritten, &socket_,
            [this](qint64) {
                if (open_ && events.dataSent) events.dataSent();
            },
            Qt::QueuedConnection);
        QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] {
            if (events.dataAvailable)
                events.dataAvailable();
            else
                Drain();
        });
        QObject::connect(&socket_, &QUdpSocket::errorOccurred, &socket_, [this](QAbstractSocket::SocketError e) {
            if (events.error) events.error(static_cast<int>(e), socket_.errorString().toStdString());
        });
    }
    ~QtMulticastSocket() override {
        events = {};
        socket_.abort();
    }

    bool Open(const MulticastSettings& s, std::string& error) override {
        Close();
        const QHostAddress local(QString::fromStdString(s.localAddress));
        group_ = QHostAddress(QString::fromStdString(s.groupAddress));
        port_ = static_cast<quint16>(s.groupPort);
        if (local.protocol() != QAbstractSocket::IPv4Protocol || group_.protocol() != QAbstractSocket::IPv4Protocol ||
            !group_.isMulticast() || s.groupPort <= 0 || s.groupPort > 65535) {
            error = "Invalid multicast address or port";
            return false;
        }
        if (!socket_.bind(local, static_cast<quint16>(s.localPort),
                          QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
            error = socket_.errorString().toStdString();
            socket_.abort();
            return false;
        }
        socket_.setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(s.ttl));
        const QNetworkInterface itf = InterfaceOf(local);
        if (itf.isValid()) socket_.setMulticastInterface(itf);
        open_ = true;
        if (events.connected) events.connected();
        return true;
    }

    void Close() override {
        const bool was = open_;
        open_ = false;
        socket_.abort();
        if (was && events.closed) events.closed();
    }

    bool IsOpen() const override { return open_; }

    bool Send(const void* data, std::size_t length, std::string& error) override {
        if (!open_) {
            error = "Socket not open";
            return false;
        }
        const qint64 n =
            socket_.writeDatagram(static_cast<const char*>(data), static_cast<qint64>(length), group_, port_);
        if (n < 0) {
            error = socket_.errorString().toStdString();
            return false;
        }
        return true;
    }

    void Drain() override {
        while (socket_.hasPendingDatagrams()) socket_.receiveDatagram(1460);
    }

private:
    QUdpSocket socket_;
    QHostAddress group_;
    quint16 port_ = 0;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<MulticastSocket> MakeMulticastSocket() { return std::make_unique<QtMulticastSocket>(); }

}  // namespace net
