#pragma once

// The link to the synchronisation peer, the program that shares the chart
// database with a synchronisation service on the workstation. Messages go
// both ways as window messages over Unix-domain datagrams: the peer
// introduces itself (hello), reports who holds the chart-database lock and
// whether its service may take it; this side asks for the chart loader's
// lock, says whether the service may lock, and polls the peer every tick.
// A peer whose hellos stop is dropped after 20 ticks; the lock states keep
// their last reported values. Only the registered peer's hellos and
// reports count: a hello from another program neither keeps a silent peer
// alive nor replaces a live one. The socket is the user's own (mode 0600),
// so only this user's programs reach it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ipc/datagram_socket.h"

namespace bridge {

class SyncManager {
public:
    enum Message : uint32_t {
        kPoll = 1324,
        kChartLoaderLock = 1325,
        kServiceMayLockRequest = 1326,
        kHello = 1327,
        kChartLoaderLockReport = 1328,
        kServiceLockReport = 1329,
        kServiceMayLockReport = 1330,
        kState = 1331,
    };
    // The state notification's codes.
    enum State {
        kConnected = 1,
        kPeerLost = 2,
        kLoaderLockOn = 3,
        kLoaderLockOff = 4,
        kServiceLockOn = 5,
        kServiceLockOff = 6,
        kServiceMayLockOn = 7,
        kServiceMayLockOff = 8,
    };
    static constexpr int kSilentTicks = 20;
    static constexpr int kMessagesPerPump = 64;

    // Binds this side's socket at `ownPath`.
    bool Open(const std::string& ownPath, std::string* why = nullptr);
    void Close();

    bool IsConnected() const { return !peer_.empty(); }
    bool IsLockedByChartLoader() const { return loaderLocked_; }
    bool IsLockedByService() const { return serviceLocked_; }
    bool ServiceMayLock() const { return serviceMayLock_; }
    void PostChartLoaderLock(bool lock);
    void PostServiceMayLock(bool allowed);

    // The peer's messages.
    void OnPeerHello(const std::string& peerPath);
    void SetChartLoaderLocked(int32_t wParam);
    void SetServiceLocked(int32_t wParam);
    void SetServiceMayLock(int32_t wParam);
    // Takes the waiting messages without blocking.
    void Pump();
    // Once a second: takes the waiting messages, counts the silence down
    // and polls the peer.
    void Tick();

    // The state notification to the main window (the code).
    std::function<void(int)> notify;
    int IgnoredMessages() const { return ignored_; }

private:
    void Dispatch(const ipc::WindowMessage& message, const std::string& sender);
    void Notify(int code);
    void Post(uint32_t message, int32_t wParam);

    ipc::DatagramSocket socket_;
    std::string peer_;
    int countdown_ = -1;  // -1 before the first hello
    bool loaderLocked_ = false;
    bool serviceLocked_ = false;
    bool serviceMayLock_ = true;
    int ignored_ = 0;
};

}  // namespace bridge
