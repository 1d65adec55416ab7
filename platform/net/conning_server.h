#pragma once

// The heading server for conning displays (TCP, port 2000 by default):
// connections only from the configured stations (others are closed at once
// and counted), at most two clients, each greeted with "Welcome to TcpSrv".
// A display reads the headings it is sent and sends nothing, so a client is
// judged by what it takes: one that reads what it is sent is in use, however
// silent. When both places are taken, a new connection gets the place of
//  - a client that has not taken what it was sent for the idle limit (it
//    stopped reading, or its host is gone);
//  - else, one of a peer holding both places (each peer its fair share);
//  - else, a client that keeps sending (no display does) within the limit.
// With none of these it gets "Sorry, too many clients" and is closed. What
// clients send is read and dropped, so they cannot fill memory. Main thread.

#include <cstddef>
#include <functional>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

class QTcpServer;
class QTcpSocket;

namespace net {

class ConningServer {
public:
    static constexpr int kDefaultPort = 2000;
    static constexpr int kMaxClients = 2;
    static constexpr int kIdleLimitMs = 10000;

    ConningServer();
    ~ConningServer();
    ConningServer(const ConningServer&) = delete;
    ConningServer& operator=(const ConningServer&) = delete;

    bool Listen(const std::string& localAddress, int port, std::string& error);
    void Close();
    bool IsListening() const;
    int Port() const;

    // The addresses allowed to connect (IPv4 text); empty: nobody.
    void SetAllowedPeers(std::set<std::string> peers);
    void SetIdleLimit(int ms) { idleLimitMs_ = ms; }

    int ClientCount() const;
    // Sends the text to every connected client; a client whose send fails is dropped.
    void SendToClients(const char* text, std::size_t length);

    // A client came or went; the argument is the count afterwards.
    std::function<void(int clients)> onClientsChanged;
    // A connection was refused or a client gave its place: its address and why.
    std::function<void(const std::string& address, const std::string& reason)> onRefused;

    uint64_t Refused() const { return refused_; }
    uint64_t Replaced() const { return replaced_; }

private:
    void Accept();
    void Drop(QTcpSocket* client);
    // Closes the client whose place goes to a connection from peer; false when none gives way.
    bool FreePlaceFor(const std::string& peer);
    void GivePlace(QTcpSocket* client, const char* why);

    std::unique_ptr<QTcpServer> server_;
    struct Clients;
    std::unique_ptr<Clients> clients_;
    std::set<std::string> allowed_;
    int idleLimitMs_ = kIdleLimitMs;
    uint64_t refused_ = 0;
    uint64_t replaced_ = 0;
};

}  // namespace net
