#include "platform/net/conning_server.h"
#include "platform/net/peer_address.h"
#include "platform/net/peer_share.h"
#include "platform/net/send_backlog.h"
#include "platform/net/tcp_listen.h"

#include <QElapsedTimer>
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
    struct Entry {
        QTcpSocket* socket = nullptr;
        std::string peer;
        QElapsedTimer caughtUp;  // since it was last seen to have taken all it was sent
        QElapsedTimer sent;      // since the last bytes it sent; invalid while it sent none
    };
    std::vector<Entry> list;
    Entry* Find(QTcpSocket* s) {
        for (Entry& e : list)
            if (e.socket == s) return &e;
        return nullptr;
    }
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
    for (const auto& e : clients_->list) {
        QTcpSocket* c = e.socket;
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

void ConningServer::SetAllowedPeers(std::set<std::string> peers) { allowed_ = std::move(peers); }

void ConningServer::GivePlace(QTcpSocket* client, const char* why) {
    ++replaced_;
    if (onRefused) onRefused(PeerAddressText(client->peerAddress()), why);
    Drop(client);
    client->abort();
}

bool ConningServer::FreePlaceFor(const std::string& peer) {
    // Not in use: what it was sent has waited for the idle limit.
    QTcpSocket* victim = nullptr;
    qint64 longest = -1;
    for (Clients::Entry& e : clients_->list) {
        if (UntakenBytes(*e.socket) == 0) e.caughtUp.start();
        const qint64 behind = e.caughtUp.elapsed();
        if (behind >= idleLimitMs_ && behind > longest) {
            victim = e.socket;
            longest = behind;
        }
    }
    if (victim) {
        GivePlace(victim, "does not take what it is sent, its place given to a new display");
        return true;
    }
    // A peer holding more than its share gives its newest place.
    std::vector<std::string> peers;
    for (const auto& e : clients_->list) peers.push_back(e.peer);
    if (const std::string over = PeerOverItsShare(peers, peer); !over.empty()) {
        for (auto it = clients_->list.rbegin(); it != clients_->list.rend(); ++it) {
            if (it->peer != over) continue;
            GivePlace(it->socket, "holds more than its share of places, one given to another station");
            return true;
        }
    }
    // A client that keeps sending is no display: the one that sent last.
    qint64 latest = -1;
    for (const auto& e : clients_->list) {
        if (!e.sent.isValid()) continue;
        const qint64 since = e.sent.elapsed();
        if (since < idleLimitMs_ && (latest < 0 || since < latest)) {
            victim = e.socket;
            latest = since;
        }
    }
    if (!victim) return false;
    GivePlace(victim, "sends what no display sends, its place given to a new display");
    return true;
}

void ConningServer::Accept() {
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* client = server_->nextPendingConnection();
        if (!client) break;
        const std::string peer = PeerAddressText(client->peerAddress());
        if (!allowed_.count(peer)) {
            ++refused_;
            client->abort();
            client->deleteLater();
            if (onRefused) onRefused(peer, "not a configured station");
            continue;
        }
        if (ClientCount() >= kMaxClients && !FreePlaceFor(peer)) {
            ++refused_;
            if (onRefused) onRefused(peer, "too many clients");
            client->write(kRefusal, sizeof kRefusal - 1);
            client->disconnectFromHost();
            QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            continue;
        }
        client->setReadBufferSize(1024);
        clients_->list.push_back({client, peer, {}, {}});
        clients_->list.back().caughtUp.start();
        QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] {
            client->readAll();
            if (Clients::Entry* e = clients_->Find(client)) e->sent.start();
        });
        QObject::connect(client, &QTcpSocket::disconnected, client, [this, client] { Drop(client); });
        client->write(kBanner, sizeof kBanner - 1);
        if (onClientsChanged) onClientsChanged(ClientCount());
    }
}

void ConningServer::Drop(QTcpSocket* client) {
    auto& list = clients_->list;
    const auto it = std::find_if(list.begin(), list.end(), [client](const auto& e) { return e.socket == client; });
    if (it == list.end()) return;
    list.erase(it);
    client->disconnect();
    client->deleteLater();
    if (onClientsChanged) onClientsChanged(ClientCount());
}

void ConningServer::SendToClients(const char* text, std::size_t length) {
    std::vector<QTcpSocket*> list;
    for (auto& e : clients_->list) {
        // Seen before the write: a client that has taken all so far is caught up.
        if (UntakenBytes(*e.socket) == 0) e.caughtUp.start();
        list.push_back(e.socket);
    }
    for (QTcpSocket* c : list) {
        // A client that does not read is dropped before its backlog grows.
        if (c->state() != QAbstractSocket::ConnectedState || c->bytesToWrite() > kMaxBacklog ||
            c->write(text, static_cast<qint64>(length)) < 0)
            Drop(c);
    }
}

}  // namespace net
