#pragma once

// What the chart installer needs of the synchronisation peer link: whether
// a peer is there, who holds the chart-database lock, and the two requests
// it posts. Implemented by the bridge's SyncManager; called on the main
// thread only.

namespace chartinstall {

class SyncLink {
public:
    virtual bool IsConnected() const = 0;
    virtual bool IsLockedByChartLoader() const = 0;
    virtual bool IsLockedByService() const = 0;
    // The service may take the chart-database lock (as the peer last reported).
    virtual bool ServiceMayLock() const = 0;
    virtual void PostChartLoaderLock(bool lock) = 0;
    virtual void PostServiceMayLock(bool allowed) = 0;

protected:
    ~SyncLink() = default;
};

}  // namespace chartinstall
