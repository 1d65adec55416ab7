#pragma once

// What a client has not yet taken of what was sent to it: the bytes still
// in the socket's own buffer and those the system has sent or holds that
// the peer has not acknowledged. A client that reads what it is sent keeps
// this at 0 between sends; one that stopped reading, or whose host is gone,
// does not.

#include <cstdint>

class QTcpSocket;

namespace net {

int64_t UntakenBytes(const QTcpSocket& socket);

}  // namespace net
