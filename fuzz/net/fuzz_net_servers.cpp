// What a peer sends to the conning and line servers, over a loopback
// connection to the running servers (the first byte chooses the server, the
// rest is cut into arrivals at 0xFF bytes). The conning server reads and
// drops what it gets; the line server hands its chunks to the request
// reader. Neither may crash, keep more clients than its places, or keep a
// client that has gone.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <cstdint>
#include <string_view>

#include "fuzz/files/scratch_file.h"
#include "platform/net/conning_server.h"
#include "platform/net/line_request.h"
#include "platform/net/line_server.h"

using fuzzfiles::Require;

namespace {

struct Servers {
    int argc = 1;
    char name[8] = "fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    net::ConningServer conning;
    net::LineServer line;
    Servers() {
        std::string error;
        conning.SetAllowedPeers({"127.0.0.1"});
        line.SetAllowedPeers({"127.0.0.1"});
        Require(conning.Listen("127.0.0.1", 0, error) && line.Listen("127.0.0.1", 0, error));
        line.onChunk = [](int, std::string_view chunk) { net::ParseLineRequest(chunk); };
    }
};

Servers& Running() {
    static Servers servers;
    return servers;
}

// Runs the event loop until the condition holds, at most a second.
template <typename Condition>
bool Settle(Condition done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 1000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Servers& s = Running();
    const bool conning = data[0] % 2 == 0;
    const int port = conning ? s.conning.Port() : s.line.Port();
    auto clients = [&] { return conning ? s.conning.ClientCount() : s.line.ClientCount(); };
    QTcpSocket peer;
    peer.connectToHost("127.0.0.1", static_cast<quint16>(port));
    Require(Settle([&] { return peer.state() == QAbstractSocket::ConnectedState; }));
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    while (!rest.empty() && peer.state() == QAbstractSocket::ConnectedState) {
        const size_t cut = rest.find('\xff');
        const std::string_view part = rest.substr(0, cut);
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
        peer.write(part.data(), static_cast<qint64>(part.size()));
        Settle([&] { return peer.bytesToWrite() == 0; });
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    Require(clients() <= (conning ? net::ConningServer::kMaxClients : net::LineServer::kMaxClients));
    peer.disconnectFromHost();
    Settle([&] { return peer.state() == QAbstractSocket::UnconnectedState; });
    Require(Settle([&] { return clients() == 0; }));
    return 0;
}
