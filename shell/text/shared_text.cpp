#include "shell/text/shared_text.h"

char sharedTextBuffer[kSharedTextBufferSize] = {};
