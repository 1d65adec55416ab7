#pragma once

// Decodes GRIB 1 and GRIB 2 forecasts on regular latitude-longitude grids
// with ecCodes into ForecastData. Messages of parameters the weather display
// does not know, and those on other grids, are passed over; a file that
// does not read to its end as GRIB is refused as a whole, so a truncated
// download never shows as a forecast that merely stops early.

#include <memory>
#include <string>

#include "platform/weatherservice/forecast_data.h"
#include "platform/weatherservice/service_result.h"

namespace weatherservice {

// Load results the weather display turns into its messages.
inline constexpr HRESULT kLoadFileNotFound = static_cast<HRESULT>(0xE0000001);
inline constexpr HRESULT kLoadWrongFormat = static_cast<HRESULT>(0xE0000002);
inline constexpr HRESULT kLoadCannotAccess = static_cast<HRESULT>(0xE0000003);
inline constexpr HRESULT kLoadNoComponent = static_cast<HRESULT>(0xE0000021);
inline constexpr HRESULT kLoadWrongCyclones = static_cast<HRESULT>(0xE0000024);
inline constexpr HRESULT kLoadBadCyclonePoints = static_cast<HRESULT>(0xE0000025);

// A GRIB file, or a folder whose GRIB files (".grb", ".grib", ".grb2",
// ".grib2") together make the forecast. S_OK with the data, or one of the
// load results above with *out left empty.
HRESULT ReadGribForecast(const std::string& path, std::shared_ptr<const ForecastData>* out);

}  // namespace weatherservice
