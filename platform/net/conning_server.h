#pragma once

// The heading server for conning displays (TCP, port 2000 by default): at
// most two clients, each greeted with "Welcome to TcpSrv"; a third gets
// "Sorry, too many clients" and is closed. Clients send nothing that is
// used: what they send is read and dropped, so they cannot fill memory.
// Main thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class QTcpServer;
class QTcpSocket;

namespace net {

class ConningServer {
public:
    static constexpr int kDefaultPort = 2000;
    static constexpr int kMaxClients = 2;

    ConningServer();
    ~ConningServer();
    ConningServer(const ConningServer&) = delete;
    ConningServer& operator=(const ConningServer&) = delete;

    bool Listen(const std::string& localAddress, int port, std::string& error);
    void Close();
    bool IsListening() const;
    int Port() const;

    int ClientCount() const;
    // Sends the text to every connected client; a client whose send fails is dropped.
    void SendToClients(const char* text, std::size_t length);

    // A client came or went; the argument is the count afterwards.
    std::function<void(int clients)> onClientsChanged;

private:
    void Accept();
    void Drop(QTcpSocket* client);

    std::unique_ptr<QTcpServer> server_;
    struct Clients;
    std::unique_ptr<Clients> clients_;
};

}  // namespace net
