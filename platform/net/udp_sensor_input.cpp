#include "platform/net/udp_sensor_input.h"
#include "platform/net/peer_address.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "platform/net/sensor_read.h"

namespace net {

UdpSensorInput::UdpSensorInput() = default;

UdpSensorInput::~UdpSensorInput() { Close(); }

bool UdpSensorInput::Open(const std::string& localAddress, int port, std::string& error) {
    Close();
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(localAddress.empty() ? "0.0.0.0" : localAddress))) {
        error = "not an address: " + localAddress;
        return false;
    }
    if (port <= 0 || port > 65535) {
        error = "no port";
        return false;
    }
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(address, static_cast<quint16>(port),
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        error = socket->errorString().toStdString();
        return false;
    }
    QObject::connect(socket.get(), &QUdpSocket::readyRead, socket.get(), [this] { ReadPending(); });
    socket_ = std::move(socket);
    port_ = port;
    return true;
}

void UdpSensorInput::Close() {
    if (!socket_) return;
    socket_->disconnect();
    socket_->close();
    // Closing may happen inside the socket's own signal: it goes later.
    socket_.release()->deleteLater();
    port_ = 0;
}

bool UdpSensorInput::IsOpen() const { return socket_ != nullptr; }

void UdpSensorInput::ReadPending() {
    char buffer[kDatagramBytes];
    while (socket_ && socket_->hasPendingDatagrams()) {
        const qint64 size = socket_->pendingDatagramSize();
        QHostAddress from;
        const qint64 n = socket_->readDatagram(buffer, sizeof buffer, &from);
        if (n < 0) break;
        ++datagrams_;
        if (size > static_cast<qint64>(sizeof buffer)) ++truncated_;
        const std::string source = PeerAddressText(from);
        if (onDatagram) onDatagram(std::string_view(buffer, static_cast<std::size_t>(n)), source);
    }
}

}  // namespace net
