#pragma once

// The display records of the 17 weather parameter classes: whether a class
// is drawn, as values, lines and/or area fill, its point symbol (1 numbers,
// 2 symbols) and its display unit; and the mapping of symbol and unit to
// the chart view's weather properties.

#include <array>
#include <cstdint>

namespace weather {

using HRESULT = int32_t;

struct WeatherDisplayRecord {
    int32_t paramClass = 0;
    int32_t metrics = 0;  // 1 values, 2 lines, 4 area fill
    int32_t pointSymbol = 1;
    int32_t units = 0;
    int32_t active = 0;
};

inline constexpr int32_t kMetricsValues = 1;
inline constexpr int32_t kMetricsLines = 2;
inline constexpr int32_t kMetricsFill = 4;

class cWeatherObjects {
public:
    cWeatherObjects();

    // The record of a class, or null.
    WeatherDisplayRecord* Find(int32_t paramClass);
    const WeatherDisplayRecord* Find(int32_t paramClass) const;
    std::array<WeatherDisplayRecord, 17>& records() { return records_; }
    const std::array<WeatherDisplayRecord, 17>& records() const { return records_; }

    // 0 with the property and value; 1 with property -1 for a class without
    // a unit property; E_FAIL for a unit not in the class's list (property
    // named, value -1); E_INVALIDARG for null outputs.
    static HRESULT UnitsToViewProperty(int32_t paramClass, int32_t units, int32_t* property, int32_t* value);
    // 0 with the property and value; 1 with property -1 for a class without
    // a symbol property; E_INVALIDARG for null outputs.
    static HRESULT SymbolToViewProperty(int32_t paramClass, int32_t pointSymbol, int32_t* property, int32_t* value);

private:
    std::array<WeatherDisplayRecord, 17> records_;
};

}  // namespace weather
