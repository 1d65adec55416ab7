#pragma once

// The line server's transport (TCP, port 2006): connections only from the
// configured peer addresses (others are closed at once and counted), a
// bounded number of clients at a time, each chunk handed on as it arrived
// (at most kMaxLineChunk bytes; a larger one is dropped), pictures sent to
// one client or to all, each connection closed once its picture has gone
// out. A client that stays idle past the idle limit is closed. While every
// place is taken, a new connection gets, in this order, the place of one
// whose peer has closed it, one of the peer holding the most places when
// that is more than its share (so no peer locks the others out, however
// busy its connections), or its own peer's connection quiet longest (no
// request within the quiet limit, which covers the wait for a picture).
// Main thread.

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

class QTcpServer;

namespace net {

class LineServer {
public:
    static constexpr int kDefaultPort = 2006;
    static constexpr int kMaxClients = 16;
    static constexpr int kIdleLimitMs = 60000;
    // A client quiet this long gives its place to a new one of its own peer
    // when all are taken; a view request is answered within 10 s.
    static constexpr int kQuietLimitMs = 10000;

    LineServer();
    ~LineServer();
    LineServer(const LineServer&) = delete;
    LineServer& operator=(const LineServer&) = delete;

    bool Listen(const std::string& localAddress, int port, std::string& error);
    void Close();
    bool IsListening() const;
    int Port() const;

    // The addresses allowed to talk to the server (IPv4 text); empty: nobody.
    void SetAllowedPeers(std::set<std::string> peers);

    void SetQuietLimit(int ms) { quietLimitMs_ = ms; }

    int ClientCount() const;
    bool IsConnected(int client) const;
    // "$SCDMP,<size>\r\n" and the picture; the connection closes once sent.
    void SendScreenshot(int client, const std::string& jpeg);
    // The picture alone to every connected client, each closed once sent.
    // Returns the number of clients it went to.
    int SendToAll(const std::string& jpeg);

    // One chunk of one client (its number stays the same while it is connected).
    std::function<void(int client, std::string_view chunk)> onChunk;
    // A connection was refused: its address and why.
    std::function<void(const std::string& address, const std::string& reason)> onRefused;
    // A client's socket failed (its code and text); the client is dropped as usual.
    std::function<void(int code, const std::string& text)> onClientError;

    uint64_t Refused() const { return refused_; }
    uint64_t DroppedChunks() const { return droppedChunks_; }
    // Clients closed to make room for a new one.
    uint64_t Replaced() const { return replaced_; }

private:
    struct Client;
    struct Clients;
    void Accept();
    void Read(Client& c);
    void Drop(int client);
    bool FreePlaceFor(const std::string& peer);
    // The connection of peer ("" any) quiet longest and quiet for at least minimum ms; 0 none.
    int Quietest(const std::string& peer, qint64 minimum) const;
    void SendAndClose(Client& c, const std::string& data);

    std::unique_ptr<QTcpServer> server_;
    std::unique_ptr<Clients> clients_;
    std::set<std::string> allowed_;
    int nextId_ = 1;
    uint64_t refused_ = 0;
    uint64_t droppedChunks_ = 0;
    uint64_t replaced_ = 0;
    int quietLimitMs_ = kQuietLimitMs;
};

}  // namespace net
