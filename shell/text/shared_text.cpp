#include "shell/text/shared_text.h"

namespace shell::text {

char sharedTextBuffer[kSharedTextBufferSize] = {};

}  // namespace shell::text
