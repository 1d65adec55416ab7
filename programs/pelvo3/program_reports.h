#pragma once

// Reports moved to their feature folder; the bridge part includes them here
// until it takes the new path.
#include "programs/pelvo3/reports/program_reports.h"
