#pragma once

// Hands every datagram waiting in a capture's ring to a receiver: what the
// owners of a capture do on each packet or idle message.

#include "net450/capture_thread.h"

namespace net450 {

class T450Receiver;

// Returns the number of datagrams handed on.
int DrainCaptureInto(CaptureInput& capture, T450Receiver& receiver, bool* newRejects = nullptr);

}  // namespace net450
