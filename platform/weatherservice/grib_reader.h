#pragma once

// Decodes GRIB 1 and GRIB 2 forecasts on regular latitude-longitude grids
// with ecCodes into ForecastData. Messages of parameters the weather display
// does not know, and those on other grids, are passed over and counted, so
// that the mariner learns the forecast shown is not all of the file; a file that
// does not read to its end as GRIB is refused as a whole, so a truncated
// download never shows as a forecast that merely stops early.
// A forecast stating more grid points than the display reads (a field of one
// value packed in no bits states millions in a few bytes) is refused too.
//
// ecCodes trusts a message's stated length and writes past its buffers when
// the length is smaller than the message's own header, so every message is
// framed and checked here first and only checked ones are handed to ecCodes,
// from memory.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// One message of a GRIB file: where it starts, its stated length, its edition.
struct GribMessage {
    size_t offset = 0;
    size_t length = 0;
    int edition = 0;
};

// Frames the messages of a GRIB file's bytes. Each starts with "GRIB"; its
// length (edition 1: 3 bytes at offset 4, edition 2: 8 bytes at offset 8)
// covers at least its header (8 and 16 bytes) and its sections, lies within
// the bytes and ends in "7777". Bytes between messages without the marker
// (bulletin headers, padding) are passed over, as ecCodes does. False, with
// why the first damaged message is refused, when one does not check out.
bool FindGribMessages(std::string_view bytes, std::vector<GribMessage>* out, std::string* why);

// A GRIB file, or a folder whose GRIB files (".grb", ".grib", ".grb2",
// ".grib2") together make the forecast. S_OK with the data; S_FALSE with
// the data when messages were passed over, *why (when given) naming the
// file and how many messages were not read and why; or one of the load
// results above with *out left empty, for a damaged file *why naming the
// file and what is wrong with it.
HRESULT ReadGribForecast(const std::string& path, std::shared_ptr<const ForecastData>* out,
                         std::string* why = nullptr);

}  // namespace weatherservice
