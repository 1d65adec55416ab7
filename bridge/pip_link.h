#pragma once

// The picture-in-picture program's link: posted messages both ways, never
// waiting. The program says hello every second; silent for 10 ticks it is
// dropped. Its reports (picture shown, flag, mode, rectangle) are taken only
// from the registered program, and only from a sender of this user; a hello
// from another program neither keeps a silent one alive nor replaces a live
// one. The transport (datagrams between the programs) is handed in.

#include <cstdint>
#include <functional>
#include <string>

namespace pip {

enum Message : uint32_t {
    kPoll = 1424,
    kShowVideo = 1425,
    kChartAreaFirst = 1427,
    kChartAreaSecond = 1428,
    kAlarmState = 1430,
    kHello = 1431,
    kRectangleFirst = 1432,
    kRectangleSecond = 1433,
    kPeerFlag = 1434,
    kVideoState = 1435,
    kMode = 1436,
    kStateNotification = 1437,
};

enum State : int {
    kConnected = 1,
    kLost = 2,
    kVideoShown = 3,
    kVideoHidden = 4,
    kFlagOn = 5,
    kFlagOff = 6,
    kMode1 = 7,
    kMode2 = 8,
    kMode3 = 9,
    kRectangleChanged = 10,
};

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

class OrdPIPManager {
public:
    static constexpr int kCountdownStart = 10;

    // Posts a message to the peer (its address); false when it is not there. Never blocks.
    std::function<bool(const std::string& peer, uint32_t message, int32_t wParam, int64_t lParam)> post;
    // The state notification to the main window.
    std::function<void(int state)> notify;

    // One received message; sameUser: the sender runs as this user.
    void Dispatch(uint32_t message, int32_t wParam, int64_t lParam, const std::string& sender, bool sameUser);
    void Tick();

    bool IsConnected() const { return !peer_.empty(); }
    bool IsVideoShown() const { return videoShown_; }
    bool PeerFlag() const { return peerFlag_; }
    int Mode() const { return mode_; }
    Rect GetPeerRectangle() const { return peerRect_; }
    const std::string& Peer() const { return peer_; }

    void PostShowVideo(bool show);
    void PostAlarmState(bool alarm);
    void PostChartArea(int32_t left, int32_t top, int32_t right, int32_t bottom);

    uint64_t ignored = 0;  // messages from strangers or other users

private:
    void OnPeerHello(const std::string& sender);
    void Post(uint32_t message, int32_t wParam, int64_t lParam);
    void Notify(int state) {
        if (notify) notify(state);
    }
    std::string peer_;
    int countdown_ = -1;
    bool videoShown_ = false, peerFlag_ = false;
    int mode_ = 3;
    Rect peerRect_, incoming_;
};

}  // namespace pip
