#include "bridge/pip_link.h"

namespace pip {

void OrdPIPManager::Dispatch(uint32_t message, int32_t wParam, int64_t lParam, const std::string& sender,
                             bool sameUser) {
    if (!sameUser || sender.empty()) {
        ++ignored;
        return;
    }
    if (message == kHello) {
        OnPeerHello(sender);
        return;
    }
    if (sender != peer_) {  // only the registered program reports
        ++ignored;
        return;
    }
    switch (message) {
    case kRectangleFirst:
        incoming_.left = wParam;
        incoming_.top = static_cast<int32_t>(lParam);
        break;
    case kRectangleSecond:
        incoming_.right = wParam;
        incoming_.bottom = static_cast<int32_t>(lParam);
        if (!(incoming_ == peerRect_)) {
            peerRect_ = incoming_;
            Notify(kRectangleChanged);
        }
        break;
    case kPeerFlag:
        if ((wParam == 1) != peerFlag_) {
            peerFlag_ = wParam == 1;
            Notify(peerFlag_ ? kFlagOn : kFlagOff);
        }
        break;
    case kVideoState:
        if ((wParam == 1) != videoShown_) {
            videoShown_ = wParam == 1;
            Notify(videoShown_ ? kVideoShown : kVideoHidden);
        }
        break;
    case kMode: {
        const int mode = wParam == 1 ? 1 : wParam == 2 ? 2 : 3;
        if (mode != mode_) {
            mode_ = mode;
            Notify(mode == 1 ? kMode1 : mode == 2 ? kMode2 : kMode3);
        }
        break;
    }
    default: ++ignored; break;
    }
}

void OrdPIPManager::OnPeerHello(const std::string& sender) {
    if (!peer_.empty() && sender != peer_) {
        // Another program while the registered one lives: it neither keeps
        // the registered one alive nor takes its place.
        ++ignored;
        return;
    }
    countdown_ = kCountdownStart;
    if (peer_.empty()) {
        peer_ = sender;
        Notify(kConnected);
    }
}

void OrdPIPManager::Tick() {
    if (peer_.empty() || countdown_ < 0) return;
    if (--countdown_ <= 0) {
        peer_.clear();
        countdown_ = -1;
        Notify(kLost);
        return;
    }
    Post(kPoll, 0, 0);
}

void OrdPIPManager::Post(uint32_t message, int32_t wParam, int64_t lParam) {
    if (!peer_.empty() && post) post(peer_, message, wParam, lParam);
}

void OrdPIPManager::PostShowVideo(bool show) { Post(kShowVideo, show ? 1 : 0, 0); }
void OrdPIPManager::PostAlarmState(bool alarm) { Post(kAlarmState, alarm ? 1 : 0, 0); }
void OrdPIPManager::PostChartArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Post(kChartAreaFirst, left, top);
    Post(kChartAreaSecond, right, bottom);
}

}  // namespace pip
