#include "platform/net/peer_address.h"

#include <QHostAddress>

namespace net {

std::string PeerAddressText(const QHostAddress& address) {
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString().toStdString() : address.toString().toStdString();
}

}  // namespace net
