#include "platform/net/send_backlog.h"

#include <QTcpSocket>

#include <linux/sockios.h>
#include <sys/ioctl.h>

namespace net {

int64_t UntakenBytes(const QTcpSocket& socket) {
    int64_t untaken = socket.bytesToWrite();
    const qintptr fd = socket.socketDescriptor();
    int queued = 0;
    // Unacknowledged bytes of the system's send queue.
    if (fd >= 0 && ::ioctl(static_cast<int>(fd), SIOCOUTQ, &queued) == 0 && queued > 0) untaken += queued;
    return untaken;
}

}  // namespace net
