#include "shell/cycles/peer_link.h"

#include <algorithm>

namespace cycles {

std::string PeerHost(std::string_view peerAddress) {
    const auto first = peerAddress.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    peerAddress = peerAddress.substr(first, peerAddress.find_last_not_of(" \t") - first + 1);
    if (std::count(peerAddress.begin(), peerAddress.end(), '.') < 2) return {};
    return std::string(peerAddress);
}

PeerLinkSupervision::Action PeerLinkSupervision::Step(const Input& in) {
    // Until a probe has answered or failed, the link keeps its last state.
    if (in.peerConfigured && in.peerAnswered) {
        linkUp = *in.peerAnswered;
        linkLost = !linkUp;
    }
    if (!in.peerConfigured && !in.routeTransferWatched) return Action::None;
    const bool lost = (in.peerConfigured && linkLost) || in.routeTransferLinkLost;
    return lost ? Action::Raise : Action::Clear;
}

}  // namespace cycles
