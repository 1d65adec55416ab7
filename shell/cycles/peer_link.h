#pragma once

// The network link to the other station, supervised by the ten-second
// cycle: the other station counts as reachable when it answers on the
// network (a probe of its address), not when a local adapter merely sits in
// its subnet. Lost, or reported lost by the route transfer, raises the
// link alert; reachable again clears it. Plain logic over the probe's
// answer.

#include <optional>
#include <string>
#include <string_view>

namespace cycles {

// The host to probe: the peer address of the settings when it is a dotted
// address (two dots at least), else empty (no link check).
std::string PeerHost(std::string_view peerAddress);

class PeerLinkSupervision {
public:
    enum class Action { None, Raise, Clear };

    struct Input {
        bool peerConfigured = false;
        // The last probe's answer; empty while none has come back.
        std::optional<bool> peerAnswered;
        // Route transfer is enabled and its window exists; it reports its
        // own link lost.
        bool routeTransferWatched = false;
        bool routeTransferLinkLost = false;
    };
    Action Step(const Input& in);

    bool linkUp = false;
    bool linkLost = false;
};

}  // namespace cycles
