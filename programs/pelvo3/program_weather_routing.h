#pragma once

// Weather routing moved to the weather feature folder; the interaction part
// includes it here until it takes the new path.
#include "programs/pelvo3/weather/program_weather_routing.h"
