#pragma once

// One TCP output: a non-blocking listening socket whose clients all receive
// the same stream. Every new client first gets the banner line. Each client
// has a bounded send buffer of its own, so a client that stops reading
// never holds back the others: when a block no longer fits into its buffer
// it is disconnected and counted. Runs on the thread that calls it (the
// main thread); nothing here blocks.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class tcp_output {
public:
    static constexpr const char* kBanner = "OrdanTranslator\r\n";
    static constexpr const char* kBannerTooBusy = "Sorry, too many clients\r\n";
    static constexpr int kListenBacklog = 5;
    static constexpr size_t kMaxClients = 16;
    // Room for about two seconds of a busy output at 100,000 sentences/s is
    // far beyond what a reading client needs; a client this far behind has
    // stopped reading.
    static constexpr size_t kClientBufferBytes = 256 * 1024;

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

    // Accepts waiting clients, throws away what clients send, pushes pending
    // data and forgets clients that went away.
    void Poll();
    // Queues one block for every connected client.
    void Send(const char* data, size_t length);

    size_t ClientCount() const { return clients_.size(); }
    // Whether some client still has data waiting for its socket.
    bool HasPending() const;
    uint64_t SlowClientsDropped() const { return slowDropped_; }
    uint64_t ClientsRefused() const { return refused_; }
    uint64_t ClientsAccepted() const { return accepted_; }

private:
    struct Client {
        int fd = -1;
        std::unique_ptr<char[]> buffer;  // kClientBufferBytes
        size_t head = 0;                 // first unsent byte
        size_t tail = 0;                 // end of pending data
    };

    void Accept();
    // False when the client is gone or must be dropped.
    bool Flush(Client& c);
    bool Queue(Client& c, const char* data, size_t length);
    void CloseClient(Client& c);

    int listenFd_ = -1;
    int boundPort_ = 0;
    std::vector<Client> clients_;
    uint64_t slowDropped_ = 0;
    uint64_t refused_ = 0;
    uint64_t accepted_ = 0;
};
