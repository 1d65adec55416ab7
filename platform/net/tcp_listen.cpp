#include "platform/net/tcp_listen.h"

#include <QHostAddress>
#include <QTcpServer>

namespace net {

std::unique_ptr<QTcpServer> ListenTcp(const std::string& localAddress, int port, std::string& error) {
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(localAddress.empty() ? "0.0.0.0" : localAddress))) {
        error = "not an address: " + localAddress;
        return nullptr;
    }
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(address, static_cast<quint16>(port))) {
        error = server->errorString().toStdString();
        return nullptr;
    }
    return server;
}

void CloseTcp(std::unique_ptr<QTcpServer>& server) {
    if (!server) return;
    server->close();
    server.release()->deleteLater();
}

}  // namespace net
