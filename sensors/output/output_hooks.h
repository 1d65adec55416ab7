#pragma once

// Binds the output side into the sensor input's hooks: bytes read from the
// monitor's control port or the forwarding port go to the reply handler,
// and received headings are forwarded to the TCP clients. Main thread.

#include "platform/win/locks.h"
#include "sensors/output/monitor_reply.h"
#include "sensors/output/output_links.h"
#include "sensors/output/output_state.h"

namespace sensors::output {

// Each argument may be null; its hook is then cleared. The objects must
// live until the hooks are cleared again (call with nulls).
void InstallOutputHooks(MonitorReplyHandler* replies, const OutputStateStore* store, TcpClientSink* clients,
                        ordan::util::CritSection* outputLock);

}  // namespace sensors::output
