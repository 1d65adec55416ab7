#pragma once

// The six TCP inputs: each a client connection to a configured address and
// port (IPv4) whose received text the input cycle hands to the dispatcher.
// Polled on the main thread only; nothing blocks. A lost or refused
// connection is tried again after a pause.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sensors {

constexpr int kTcpInputCount = 6;
// Only the first four open a connection: the fifth and sixth addresses of the
// settings name the data transfer's stations, not sensors.
constexpr int kConnectedTcpInputs = 4;

class TcpInput {
public:
    TcpInput() = default;
    ~TcpInput();
    TcpInput(const TcpInput&) = delete;
    TcpInput& operator=(const TcpInput&) = delete;

    // An empty address or port 0 switches the input off; so does "0.0.0.0",
    // which names a UDP listener rather than a peer to connect to.
    void Configure(const std::string& address, int port);
    void Close();

    // Connects when due and appends what arrived to the received text, at
    // most `maxBytes` per call; the rest waits in the socket.
    void Poll(std::size_t maxBytes = kPollBytes);
    // Sends a short text on the connection (the keep-alive); a text the
    // socket cannot take now is skipped, a failed connection is closed.
    void Send(std::string_view text);

    bool Connected() const { return connected_; }
    bool Configured() const { return port_ > 0; }

    // The received text and the read position of the input cycle.
    std::string& Text() { return text_; }
    std::size_t& ReadPosition() { return readPosition_; }
    // Ends the input cycle: what was not read waits for the next one, up to
    // kCarryBytes; beyond that the oldest whole sentences are dropped and
    // counted.
    void EndCycle();

    uint64_t BytesReceived() const { return received_; }
    uint64_t BytesDropped() const { return dropped_; }
    uint32_t Connects() const { return connects_; }
    // Failed connects and failed reads (a peer closing is no error).
    uint32_t Errors() const { return errors_; }

    // Told of each socket error with its errno value, after the socket was
    // closed; the input tries again after the pause.
    std::function<void(int errnoValue)> onError;

    // Appends text as a socket handler would (replay and tests).
    void Append(const char* data, std::size_t length) { text_.append(data, length); }

    static constexpr std::size_t kPollBytes = 16 * 1024;
    static constexpr std::size_t kCarryBytes = 64 * 1024;
    static constexpr int kRetrySeconds = 5;

private:
    void StartConnect();
    void Fail(int errnoValue);

    std::string address_;
    int port_ = 0;
    int fd_ = -1;
    bool connecting_ = false;
    bool connected_ = false;
    int64_t retryAtMs_ = 0;
    std::string text_;
    std::size_t readPosition_ = 0;
    uint64_t received_ = 0;
    uint64_t dropped_ = 0;
    uint32_t connects_ = 0;
    uint32_t errors_ = 0;
};

// Input 0..5; null for any other number.
TcpInput* TcpInputAt(int input);

}  // namespace sensors
