#include "platform/net/peer_share.h"

#include <map>

namespace net {

std::string PeerOverItsShare(const std::vector<std::string>& placesByPeer, const std::string& newcomer) {
    std::map<std::string, int> held;
    for (const std::string& peer : placesByPeer) ++held[peer];
    const int own = held.count(newcomer) ? held[newcomer] : 0;
    std::string most;
    int mostHeld = 0;
    for (const auto& [peer, count] : held) {
        if (count > mostHeld) {
            most = peer;
            mostHeld = count;
        }
    }
    return mostHeld >= own + 2 ? most : std::string();
}

}  // namespace net
