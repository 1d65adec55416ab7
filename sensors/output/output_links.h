#pragma once

// The outside ends the general output thread writes to or asks, each a
// small interface that its owner fills: the TCP server of the main window,
// the radar route link, the alert manager's backup-navigator state and the
// ACR manager. A missing link (null) skips what needs it.

#include <cstddef>
#include <string>

namespace sensors::output {

class TcpClientSink {
public:
    virtual ~TcpClientSink() = default;
    virtual bool HasClient() const = 0;
    // Sends the text to every connected client. Errors stay inside: a
    // failing send drops the clients.
    virtual void SendToClients(const char* text, std::size_t length) = 0;
};

class RadarRouteLink {
public:
    virtual ~RadarRouteLink() = default;
    virtual bool Connected() const = 0;
    // Sends and flushes; false on an error (the link closes itself).
    virtual bool SendAndFlush(const char* data, std::size_t length) = 0;
};

class BackupNavigatorAlarm {
public:
    virtual ~BackupNavigatorAlarm() = default;
    // The reported state, then latch the current one and return it.
    virtual bool Reported() = 0;
    virtual bool Latch() = 0;
};

class AcrSentenceSource {
public:
    virtual ~AcrSentenceSource() = default;
    virtual bool Active() const = 0;
    // The unframed sentence of the current mode; false when there is none.
    virtual bool BuildSentence(std::string& out) = 0;
};

}  // namespace sensors::output
