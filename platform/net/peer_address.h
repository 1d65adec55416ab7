#pragma once

#include <string>

class QHostAddress;

namespace net {

// A peer's address as a log or a list shows it: IPv4 peers reached through a
// dual-stack socket without their "::ffff:" prefix.
std::string PeerAddressText(const QHostAddress& address);

}  // namespace net
