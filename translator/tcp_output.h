#pragma once

// One TCP output: a non-blocking listening socket whose clients all receive
// the same stream. Every new client first gets the banner line. Each client
// has a bounded send buffer of its own, so a client that stops reading
// never holds back the others: when a block no longer fits into its buffer
// it is disconnected and counted. Runs on the thread that calls it (the
// main thread); nothing here blocks.
//
// Only the peers the output is told (the ECDIS addresses of the network
// file) and, when allowed, the loopback addresses may connect; others are
// closed at once and kept for the log. Each peer holds at most a few
// clients: a new client of a peer that has them all replaces the one of
// them that is furthest behind (or the oldest), so no peer can lock another
// out and a peer's own stale connections never lock out its new one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>

namespace translator {

class tcp_output {
public:
    static constexpr const char* kBanner = "OrdanTranslator\r\n";
    // Room for a connect storm of a stranger: while the queue is full the
    // kernel drops every new handshake, the allowed clients' as well, and
    // they wait seconds for their retries. The kernel caps it at
    // net.core.somaxconn.
    static constexpr int kListenBacklog = 4096;
    // Connections taken per call; the rest wait for the next, so that a
    // storm cannot hold the thread.
    static constexpr int kAcceptsPerCall = 512;
    static constexpr size_t kMaxClientsPerPeer = 8;
    static constexpr size_t kMaxClients = 16;
    // Room for about two seconds of a busy output at 100,000 sentences/s is
    // far beyond what a reading client needs; a client this far behind has
    // stopped reading.
    static constexpr size_t kClientBufferBytes = 256 * 1024;
    // Refused peers kept until the owner takes them.
    static constexpr size_t kRefusedKept = 16;

    tcp_output() = default;
    ~tcp_output();
    tcp_output(const tcp_output&) = delete;
    tcp_output& operator=(const tcp_output&) = delete;

    // False with the reason in error (address in use, bad address...).
    bool Listen(const std::string& address, int port, std::string& error);
    // Closes the listening socket, then every client.
    void Close();
    bool Listening() const { return listenFd_ >= 0; }
    int ListenFd() const { return listenFd_; }
    // The port actually bound (useful with port 0).
    int BoundPort() const { return boundPort_; }

    // Who may connect: these IPv4 addresses (network byte order) and, with
    // loopback, every 127.x.x.x address (together one peer). Until set, only
    // loopback. Connected clients no longer allowed are closed.
    void SetAllowedPeers(std::vector<uint32_t> addresses, bool loopback);
    const std::vector<uint32_t>& AllowedPeers() const { return allowed_; }
    bool LoopbackAllowed() const { return loopback_; }

    // Accepts waiting clients, throws away what clients send, pushes pending
    // data and forgets clients that went away.
    void Poll();
    // Accepts waiting clients only (the listening socket is readable); the
    // connections taken, allowed or refused.
    int Accept();
    // Queues one block for every connected client.
    void Send(const char* data, size_t length);

    size_t ClientCount() const { return clients_.size(); }
    // Whether some client still has data waiting for its socket.
    bool HasPending() const;
    uint64_t SlowClientsDropped() const { return slowDropped_; }
    uint64_t ClientsRefused() const { return refused_; }
    uint64_t ClientsAccepted() const { return accepted_; }
    // Clients closed to make room for a newer one of the same peer.
    uint64_t ClientsReplaced() const { return replaced_; }

    // Addresses (network byte order) of the connections refused since the
    // last call, in order, at most kRefusedKept of them.
    std::vector<uint32_t> TakeRefusedPeers();

private:
    struct Client {
        int fd = -1;
        uint32_t address = 0;            // network byte order
        uint32_t peer = 0;               // the peer it counts against
        uint64_t order = 0;              // accept order
        std::unique_ptr<char[]> buffer;  // kClientBufferBytes
        size_t head = 0;                 // first unsent byte
        size_t tail = 0;                 // end of pending data
    };

    // The peer an address counts as; false when it may not connect.
    bool PeerOf(uint32_t address, uint32_t& peer) const;
    // Closes the client of `peer` (any peer when all) that is furthest
    // behind, the oldest among equals.
    void Replace(uint32_t peer, bool anyPeer);
    // False when the client is gone or must be dropped.
    bool Flush(Client& c);
    bool Queue(Client& c, const char* data, size_t length);
    void CloseClient(Client& c);
    void ForgetClosed();

    int listenFd_ = -1;
    int boundPort_ = 0;
    std::vector<Client> clients_;
    std::array<pollfd, kMaxClients> polled_{};
    std::vector<uint32_t> allowed_;
    bool loopback_ = true;
    std::vector<uint32_t> refusedPeers_;
    uint64_t nextOrder_ = 0;
    uint64_t slowDropped_ = 0;
    uint64_t refused_ = 0;
    uint64_t accepted_ = 0;
    uint64_t replaced_ = 0;
};

}  // namespace translator
