#pragma once

// The context moved to its own folder; the parts not yet in a feature folder
// include it here until they move.
#include "programs/pelvo3/context/program_context.h"
