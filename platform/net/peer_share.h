#pragma once

// The fair share of a server's places among its peers (addresses). A peer
// may take every free place, but when all are taken a newcomer is owed one
// by the peer holding the most, as long as that peer would still hold at
// least as many as the newcomer: so no peer locks the others out by opening
// many connections, and two peers never trade a place back and forth.

#include <string>
#include <vector>

namespace net {

// The peer that gives a place to a connection from newcomer, given the peer
// of each place taken; empty when none holds more than its share.
std::string PeerOverItsShare(const std::vector<std::string>& placesByPeer, const std::string& newcomer);

}  // namespace net
