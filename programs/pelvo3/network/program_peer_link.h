#pragma once

// The ten-second check of the network link to the other station: each run
// takes the answer of the previous probe, raises or clears the link alert,
// and sends the next probe. A probe asks for a TCP connection to the peer
// address of the settings on the port of the data transfer (FTP): a
// connection or a refusal is an answer, silence until the time-out or an
// unreachable network is none.

#include <QTcpSocket>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/cycles/peer_link.h"


namespace pelvo3 {

struct ProgramContext;

class PeerProbe {
public:
    PeerProbe();
    ~PeerProbe();
    PeerProbe(const PeerProbe&) = delete;
    PeerProbe& operator=(const PeerProbe&) = delete;

    // Starts a probe, dropping one still out.
    void Start(const std::string& host, uint16_t port, int timeoutMs);
    // The answer of the last finished probe, taken once.
    std::optional<bool> TakeAnswer();

private:
    void Finish(bool answered);

    std::unique_ptr<QTcpSocket> socket_;
    QTimer timeout_;
    std::optional<bool> answer_;
};

class ProgramPeerLink {
public:
    static constexpr uint16_t kDataTransferPort = 21;
    static constexpr int kProbeTimeoutMs = 5000;

    explicit ProgramPeerLink(ProgramContext& context) : context_(context) {}

    // One run of the ten-second cycle's link step.
    void Tick();

    uint16_t port = kDataTransferPort;
    int timeoutMs = kProbeTimeoutMs;
    const cycles::PeerLinkSupervision& Supervision() const { return supervision_; }

private:
    ProgramContext& context_;
    PeerProbe probe_;
    std::string probedHost_;
    cycles::PeerLinkSupervision supervision_;
};

}  // namespace pelvo3
