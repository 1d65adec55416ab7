// Any bytes as a forecast file: framed message by message, then the checked
// messages decoded by ecCodes into a forecast. A file that does not read
// is refused with its name and why, never a crash.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "platform/weatherservice/grib_reader.h"

namespace ws = weatherservice;
using fuzzfiles::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<ws::GribMessage> messages;
    std::string why;
    if (ws::FindGribMessages(bytes, &messages, &why)) {
        for (const ws::GribMessage& m : messages)
            Require(m.length >= 12 && m.offset + m.length <= size && bytes.substr(m.offset + m.length - 4, 4) == "7777");
    } else {
        Require(!why.empty());
    }
    const auto path = fuzzfiles::WriteScratch("fuzz.grb", data, size);
    std::shared_ptr<const ws::ForecastData> forecast;
    const ws::HRESULT result = ws::ReadGribForecast(path.string(), &forecast, &why);
    Require((result == ws::S_OK || result == ws::S_FALSE) == (forecast != nullptr));
    if (result == ws::S_FALSE) Require(why.rfind("Part of fuzz.grb was not read: ", 0) == 0);
    if (result == ws::kLoadWrongFormat) Require(why.rfind("fuzz.grb: ", 0) == 0);
    return 0;
}
