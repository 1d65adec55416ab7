#pragma once

#include <memory>
#include <string>

class QTcpServer;

namespace net {

// A server listening on localAddress:port ("" listens on every address), or
// nothing with the reason in error. The caller connects newConnection itself.
std::unique_ptr<QTcpServer> ListenTcp(const std::string& localAddress, int port, std::string& error);

// Stops listening; the server object goes with the event loop, since a
// signal from it may still be on its way.
void CloseTcp(std::unique_ptr<QTcpServer>& server);

}  // namespace net
