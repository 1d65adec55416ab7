#include "platform/net/line_server.h"
#include "platform/net/peer_address.h"
#include "platform/net/peer_share.h"
#include "platform/net/tcp_listen.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/net/line_request.h"

namespace net {

namespace {

// The peer closed its end and sent nothing more that waits to be read.
bool PeerHasClosed(const QTcpSocket& socket) {
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0) return socket.state() != QAbstractSocket::ConnectedState;
    char byte = 0;
    const ssize_t n = ::recv(static_cast<int>(fd), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

}  // namespace

struct LineServer::Client {
    int id = 0;
    QTcpSocket* socket = nullptr;
    std::string peer;
    QTimer* idle = nullptr;
    QElapsedTimer quiet;  // since the connection or its last chunk
    bool closing = false;  // a picture is going out; the connection ends after it
};

struct LineServer::Clients {
    std::map<int, Client> byId;
};

LineServer::LineServer() : clients_(std::make_unique<Clients>()) {}

LineServer::~LineServer() { Close(); }

bool LineServer::Listen(const std::string& localAddress, int port, std::string& error) {
    Close();
    server_ = ListenTcp(localAddress, port, error);
    if (!server_) return false;
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { Accept(); });
    return true;
}

void LineServer::Close() {
    for (auto& [id, c] : clients_->byId) {
        c.socket->disconnect();
        c.socket->abort();
        c.socket->deleteLater();
    }
    clients_->byId.clear();
    CloseTcp(server_);
}

bool LineServer::IsListening() const { return server_ && server_->isListening(); }

int LineServer::Port() const { return server_ ? server_->serverPort() : 0; }

void LineServer::SetAllowedPeers(std::set<std::string> peers) { allowed_ = std::move(peers); }

int LineServer::ClientCount() const { return static_cast<int>(clients_->byId.size()); }

bool LineServer::IsConnected(int client) const {
    const auto it = clients_->byId.find(client);
    return it != clients_->byId.end() && !it->second.closing &&
           it->second.socket->state() == QAbstractSocket::ConnectedState;
}

void LineServer::Accept() {
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        if (!socket) break;
        const std::string peer = PeerAddressText(socket->peerAddress());
        std::string reason;
        if (!allowed_.count(peer))
            reason = "not a configured peer";
        else if (ClientCount() >= kMaxClients && !FreePlaceFor(peer))
            reason = "too many clients";
        if (!reason.empty()) {
            ++refused_;
            socket->abort();
            socket->deleteLater();
            if (onRefused) onRefused(peer, reason);
            continue;
        }
        const int id = nextId_++;
        Client& c = clients_->byId[id];
        c.id = id;
        c.socket = socket;
        c.peer = peer;
        // The socket reads no more than one chunk ahead; the rest waits in the system.
        socket->setReadBufferSize(static_cast<qint64>(kMaxLineChunk) + 1);
        c.quiet.start();
        c.idle = new QTimer(socket);
        c.idle->setSingleShot(true);
        c.idle->start(kIdleLimitMs);
        QObject::connect(c.idle, &QTimer::timeout, socket, [this, id] { Drop(id); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, id] {
            const auto it = clients_->byId.find(id);
            if (it != clients_->byId.end()) Read(it->second);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, id] { Drop(id); });
        // A client that goes away is no error; anything else is told.
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [this, socket](QAbstractSocket::SocketError e) {
            if (e != QAbstractSocket::RemoteHostClosedError && onClientError)
                onClientError(static_cast<int>(e), socket->errorString().toStdString());
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, id] {
            const auto it = clients_->byId.find(id);
            if (it != clients_->byId.end() && it->second.closing && it->second.socket->bytesToWrite() == 0)
                it->second.socket->disconnectFromHost();
        });
    }
}

void LineServer::Read(Client& c) {
    const int id = c.id;
    const QByteArray data = c.socket->read(static_cast<qint64>(kMaxLineChunk) + 1);
    if (data.isEmpty()) return;
    c.idle->start(kIdleLimitMs);
    c.quiet.start();
    if (static_cast<std::size_t>(data.size()) > kMaxLineChunk) {
        // Not a request: drop it and what follows of it.
        ++droppedChunks_;
        c.socket->readAll();
        return;
    }
    if (onChunk) onChunk(id, std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    // The handler may have sent and closed; more may wait.
    const auto it = clients_->byId.find(id);
    if (it != clients_->byId.end() && it->second.socket->bytesAvailable() > 0)
        QTimer::singleShot(0, it->second.socket, [this, id] {
            const auto again = clients_->byId.find(id);
            if (again != clients_->byId.end()) Read(again->second);
        });
}

int LineServer::Quietest(const std::string& peer, qint64 minimum) const {
    // A connection whose picture is going out ends by itself.
    int quietest = 0;
    qint64 longest = -1;
    for (const auto& [id, c] : clients_->byId) {
        const qint64 quiet = c.quiet.elapsed();
        if (!c.closing && (peer.empty() || c.peer == peer) && quiet >= minimum && quiet > longest) {
            quietest = id;
            longest = quiet;
        }
    }
    return quietest;
}

bool LineServer::FreePlaceFor(const std::string& peer) {
    // Connections their peers have closed, not yet seen to go.
    std::vector<int> gone;
    for (const auto& [id, c] : clients_->byId)
        if (!c.closing && PeerHasClosed(*c.socket)) gone.push_back(id);
    for (int id : gone) Drop(id);
    if (!gone.empty()) return true;
    std::vector<std::string> peers;
    for (const auto& [id, c] : clients_->byId)
        if (!c.closing) peers.push_back(c.peer);
    int victim = 0;
    if (const std::string over = PeerOverItsShare(peers, peer); !over.empty())
        victim = Quietest(over, 0);
    else
        victim = Quietest(peer, quietLimitMs_);
    if (victim == 0) return false;
    ++replaced_;
    Drop(victim);
    return true;
}

void LineServer::Drop(int client) {
    const auto it = clients_->byId.find(client);
    if (it == clients_->byId.end()) return;
    QTcpSocket* socket = it->second.socket;
    clients_->byId.erase(it);
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

void LineServer::SendAndClose(Client& c, const std::string& data) {
    c.closing = true;
    c.socket->write(data.data(), static_cast<qint64>(data.size()));
    if (c.socket->bytesToWrite() == 0) c.socket->disconnectFromHost();
}

void LineServer::SendScreenshot(int client, const std::string& jpeg) {
    const auto it = clients_->byId.find(client);
    if (it == clients_->byId.end() || it->second.closing ||
        it->second.socket->state() != QAbstractSocket::ConnectedState)
        return;
    char header[32];
    std::snprintf(header, sizeof header, "$SCDMP,%zu\r\n", jpeg.size());
    if (jpeg.empty()) {
        it->second.socket->write(header);
        return;
    }
    SendAndClose(it->second, header + jpeg);
}

int LineServer::SendToAll(const std::string& jpeg) {
    // A send may end a connection at once, which removes it from the table.
    std::vector<int> ids;
    for (const auto& [id, c] : clients_->byId) ids.push_back(id);
    int sent = 0;
    for (int id : ids) {
        const auto it = clients_->byId.find(id);
        if (it == clients_->byId.end() || it->second.closing ||
            it->second.socket->state() != QAbstractSocket::ConnectedState)
            continue;
        SendAndClose(it->second, jpeg);
        ++sent;
    }
    return sent;
}

}  // namespace net
