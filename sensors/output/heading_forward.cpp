#include "sensors/output/heading_forward.h"

#include <cstdio>

#include "sensors/output/sentence_framing.h"

namespace sensors::output {

void SendHeadingToTcpClients(float heading, TcpClientSink* clients, ordan::util::CritSection* outputLock) {
    if (clients == nullptr) return;
    ordan::util::cLock guard(outputLock);
    if (!clients->HasClient()) return;
    char text[48];
    const int n = std::snprintf(text, sizeof text, "$EIHDT,%05.1f,T", heading);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof text) return;
    const int framed = FrameSentence(text, static_cast<std::size_t>(n), sizeof text);
    if (framed > 0) clients->SendToClients(text, static_cast<std::size_t>(framed));
}

}  // namespace sensors::output
