#include "platform/net/conning_server.h"
#include "platform/net/tcp_listen.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <vector>

namespace net {

namespace {

constexpr char kBanner[] = "Welcome to TcpSrv\r\n";
constexpr char kRefusal[] = "Sorry, too many clients\r\n";
constexpr qint64 kMaxBacklog = 64 * 1024;

}  // namespace

struct ConningServer::Clients {
    std::vector<QTcpSocket*> list;
};

ConningServer::ConningServer() : clients_(std::make_unique<Clients>()) {}

ConningServer::~ConningServer() { Close(); }

bool ConningServer::Listen(const std::string& localAddress, int port, std::string& error) {
    Close();
    server_ = ListenTcp(localAddress, port, error);
    if (!server_) return false;
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { Accept(); });
    return true;
}

void ConningServer::Close() {
    for (QTcpSocket* c : clients_->list) {
        c->disconnect();
        c->abort();
        c->deleteLater();
    }
    clients_->list.clear();
    CloseTcp(server_);
}

bool ConningServer::IsListening() const { return server_ && server_->isListening(); }

int ConningServer::Port() const { return server_ ? server_->serverPort() : 0; }

int ConningServer::ClientCount() const { return static_cast<int>(clients_->list.size()); }

void ConningServer::Accept() {
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* client = server_->nextPendingConnection();
        if (!client) break;
        if (ClientCount() >= kMaxClients) {
            client->write(kRefusal, sizeof kRefusal - 1);
            client->disconnectFromHost();
            QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            continue;
        }
        client->setReadBufferSize(1024);
        clients_->list.push_back(client);
        QObject::connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
        QObject::connect(client, &QTcpSocket::disconnected, client, [this, client] { Drop(client); });
        client->write(kBanner, sizeof kBanner - 1);
        if (onClientsChanged) onClientsChanged(ClientCount());
    }
}

void ConningServer::Drop(QTcpSocket* client) {
    auto& list = clients_->list;
    const auto it = std::find(list.begin(), list.end(), client);
    if (it == list.end()) return;
    list.erase(it);
    client->disconnect();
    client->deleteLater();
    if (onClientsChanged) onClientsChanged(ClientCount());
}

void ConningServer::SendToClients(const char* text, std::size_t length) {
    const std::vector<QTcpSocket*> list = clients_->list;
    for (QTcpSocket* c : list) {
        // A client that does not read is dropped before its backlog grows.
        if (c->state() != QAbstractSocket::ConnectedState || c->bytesToWrite() > kMaxBacklog ||
            c->write(text, static_cast<qint64>(length)) < 0)
            Drop(c);
    }
}

}  // namespace net
