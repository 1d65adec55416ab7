#include "bridge/sync_manager.h"

namespace bridge {

bool SyncManager::Open(const std::string& ownPath, std::string* why) { return socket_.Bind(ownPath, why); }

void SyncManager::Close() {
    socket_.Close();
    peer_.clear();
}

void SyncManager::Notify(int code) {
    if (notify) notify(code);
}

void SyncManager::Post(uint32_t message, int32_t wParam) {
    if (peer_.empty()) return;
    socket_.SendTo(peer_, ipc::WindowMessage{message, wParam, 0});
}

void SyncManager::PostChartLoaderLock(bool lock) { Post(kChartLoaderLock, lock ? 1 : 0); }

void SyncManager::PostServiceMayLock(bool allowed) { Post(kServiceMayLockRequest, allowed ? 1 : 0); }

void SyncManager::OnPeerHello(const std::string& peerPath) {
    if (peerPath.empty() || (!peer_.empty() && peerPath != peer_)) {
        ++ignored_;
        return;
    }
    countdown_ = kSilentTicks;
    if (peer_.empty()) {
        peer_ = peerPath;
        Notify(kConnected);
    }
}

void SyncManager::SetChartLoaderLocked(int32_t wParam) {
    const bool locked = wParam == 1;
    if (locked == loaderLocked_) return;
    loaderLocked_ = locked;
    Notify(locked ? kLoaderLockOn : kLoaderLockOff);
}

void SyncManager::SetServiceLocked(int32_t wParam) {
    const bool locked = wParam == 1;
    if (locked == serviceLocked_) return;
    serviceLocked_ = locked;
    Notify(locked ? kServiceLockOn : kServiceLockOff);
}

void SyncManager::SetServiceMayLock(int32_t wParam) {
    const bool may = wParam == 1;
    if (may == serviceMayLock_) return;
    serviceMayLock_ = may;
    Notify(may ? kServiceMayLockOn : kServiceMayLockOff);
}

void SyncManager::Dispatch(const ipc::WindowMessage& message, const std::string& sender) {
    if (message.message == kHello) {
        OnPeerHello(sender);
        return;
    }
    // Reports of anyone but the registered peer are not believed.
    if (peer_.empty() || sender != peer_) {
        ++ignored_;
        return;
    }
    switch (message.message) {
        case kChartLoaderLockReport: SetChartLoaderLocked(message.wParam); break;
        case kServiceLockReport: SetServiceLocked(message.wParam); break;
        case kServiceMayLockReport: SetServiceMayLock(message.wParam); break;
        default: ++ignored_; break;
    }
}

void SyncManager::Pump() {
    ipc::WindowMessage message;
    std::string sender;
    // A flooding sender cannot hold the main thread: the rest waits for the next call.
    for (int i = 0; i < kMessagesPerPump && socket_.Receive(&message, &sender); ++i) Dispatch(message, sender);
}

void SyncManager::Tick() {
    Pump();
    if (peer_.empty() || countdown_ < 0) return;
    if (--countdown_ <= 0) {
        peer_.clear();
        Notify(kPeerLost);
        return;
    }
    Post(kPoll, 0);
}

}  // namespace bridge
