#pragma once

// Position texts of the bridge tools: FormatLatLon of chart units taken to
// degrees x 600000. The conversion rounds to the nearest 1/600000 degree
// (0.2 m): chart units cannot hold a typed minute exactly, and truncating
// would show 30.000' as 29.999'.

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/geodesy/geodesy.h"
#include "shell/text/text_formats.h"

namespace bridge {

inline int32_t SixHundredThousandths(int32_t nrm) { return static_cast<int32_t>(std::lround(nrm2deg(nrm) * 600000.0)); }

inline std::string LatText(int32_t lat) { return shell::text::FormatLatLon(SixHundredThousandths(lat), false); }
inline std::string LonText(int32_t lon) { return shell::text::FormatLatLon(SixHundredThousandths(lon), true); }

}  // namespace bridge
