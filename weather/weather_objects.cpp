#include "weather/weather_objects.h"

#include <cstddef>
#include <vector>

namespace weather {

namespace {

constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005);
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057);

// Default point symbol and unit of classes 1 to 17.
constexpr int32_t kDefaultSymbol[17] = {1, 2, 1, 2, 2, 1, 1, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2};
constexpr int32_t kDefaultUnits[17] = {1, 1, 4, 128, 128, 4096, 16384, 1024, 1024, 1024, 4, 16384, 4, 1024, 0, 128, 128};

int32_t SymbolProperty(int32_t c) {
    switch (c) {
        case 1: return 1004;
        case 2: return 1005;
        case 3: return 1006;
        case 4: return 1000;
        case 5: return 1001;
        case 6: return 1007;
        case 7: return 1012;
        case 8: return 1002;
        case 9: return 1008;
        case 10: return 1003;
        case 11: return 1009;
        case 12: return 1013;
        case 13: return 1010;
        case 14: return 1011;
        case 17: return 1014;
        default: return -1;
    }
}

int32_t UnitProperty(int32_t c, std::vector<int32_t>* codes) {
    switch (c) {
        case 1:
        case 2: *codes = {1, 2}; return 1023;
        case 3:
        case 11:
        case 13: *codes = {4, 8, 16}; return 1021;
        case 4: *codes = {32, 64, 128, 256}; return 1020;
        case 5: *codes = {32, 128, 512}; return 1022;
        case 6: *codes = {4096, 8192}; return 1025;
        case 8:
        case 9:
        case 10: *codes = {1024, 2048}; return 1024;
        case 14: *codes = {1024, 2048}; return 1026;
        case 16:
        case 17: *codes = {32, 64, 128}; return 1027;
        default: return -1;
    }
}

}  // namespace

cWeatherObjects::cWeatherObjects() {
    for (int i = 0; i < 17; ++i) records_[static_cast<std::size_t>(i)] = {i + 1, 0, kDefaultSymbol[i], kDefaultUnits[i], 0};
}

WeatherDisplayRecord* cWeatherObjects::Find(int32_t paramClass) {
    for (auto& r : records_)
        if (r.paramClass == paramClass) return &r;
    return nullptr;
}

const WeatherDisplayRecord* cWeatherObjects::Find(int32_t paramClass) const {
    for (const auto& r : records_)
        if (r.paramClass == paramClass) return &r;
    return nullptr;
}

HRESULT cWeatherObjects::UnitsToViewProperty(int32_t paramClass, int32_t units, int32_t* property, int32_t* value) {
    if (!property || !value) return kInvalidArgument;
    std::vector<int32_t> codes;
    *property = UnitProperty(paramClass, &codes);
    if (*property < 0) {
        *value = -1;
        return 1;
    }
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == units) {
            *value = static_cast<int32_t>(i);
            return 0;
        }
    *value = -1;
    return kFail;
}

HRESULT cWeatherObjects::SymbolToViewProperty(int32_t paramClass, int32_t pointSymbol, int32_t* property,
                                              int32_t* value) {
    if (!property || !value) return kInvalidArgument;
    *property = SymbolProperty(paramClass);
    *value = pointSymbol == 1 ? 0 : 1;
    return *property < 0 ? 1 : 0;
}

}  // namespace weather
