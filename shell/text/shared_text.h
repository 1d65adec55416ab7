#pragma once

// The program-wide scratch text that several formatting functions write
// their result into (range texts, socket-error texts). Its content is valid
// until the next user writes it; callers copy what they keep. Main thread
// only.

#include <cstddef>

namespace shell::text {

constexpr std::size_t kSharedTextBufferSize = 1024;

extern char sharedTextBuffer[kSharedTextBufferSize];

}  // namespace shell::text
