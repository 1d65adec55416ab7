#pragma once

// Forwards a received heading to the clients of the main window's TCP
// server as "$EIHDT,hhh.h,T", under the output lock so it never interleaves
// with the composer's status sentences. Main thread.

#include "platform/win/locks.h"
#include "sensors/output/output_links.h"

namespace sensors::output {

void SendHeadingToTcpClients(float heading, TcpClientSink* clients, ordan::util::CritSection* outputLock);

}  // namespace sensors::output
