// The units of weather values: names, the units offered per quantity, the
// conversions and the Beaufort bands.

#include <cmath>

#include "weather/alarm_condition.h"

namespace weather {

namespace {

constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057);

struct UnitName {
    int32_t code;
    const char* longName;
    const char* shortName;
};

constexpr UnitName kUnitNames[] = {
    {1, "HectoPascal", "hPa"}, {2, "mmHg", "mmHg"},          {4, "Celsius", "°C"},      {8, "Fahrenheit", "°F"},
    {16, "Kelvin", "°K"},      {32, "Knots", "kn"},          {64, "Miles/Hour", "mph"}, {128, "Meters/Second", "m/s"},
    {256, "Beaufort", "bft"},  {512, "CM/Second", "cm/s"},   {1024, "Meters", "m"},     {2048, "Feet", "ft"},
    {4096, "Millimeters", "mm"}, {8192, "Inches", "in"},     {16384, "percent", "%"},   {32768, "seconds", "s"},
    {65536, "Pascal", "Pa"},   {131072, "degrees", "°"},
};

// Lower limits of the Beaufort forces 0 to 12 in m/s; force n's upper limit
// is force n+1's lower one.
constexpr double kBeaufortLower[] = {0, 0.25, 1.55, 3.35, 5.45, 7.95, 10.75, 13.85, 17.15, 20.75, 24.45, 28.45, 32.65};

std::vector<int32_t> Choices(int32_t paramClass, int32_t metric) {
    switch (paramClass) {
        case 1: return {1, 2};
        case 3:
        case 11:
        case 13: return {4, 8, 16};
        case 4:
            if (metric == 15) return {128, 32, 64, 256};
            if (metric == 14) return {131072};
            return {};
        case 5:
            if (metric == 15) return {32, 128, 64, 512};
            if (metric == 14) return {131072};
            return {};
        case 6: return {4096, 8192};
        case 7:
        case 12: return {16384};
        case 8:
        case 9:
        case 10:
            if (metric == 25) return {1024, 2048};
            if (metric == 24) return {131072};
            if (metric == 28) return {32768};
            return {};
        case 14: return {1024, 2048};
        default: return {};
    }
}

double FromSpeed(double k, int32_t to) {
    switch (to) {
        case 64: return k * 2.23694;
        case 32: return k * 1.94254;
        case 512: return k * 100.0;
        case 256: return TWAlarmCondition::SpeedToBeaufort(k);
        default: return k;
    }
}

}  // namespace

HRESULT TWAlarmCondition::GetUnitChoices(const TWAttribute* attribute, std::vector<std::string>* names,
                                         std::vector<int32_t>* codes) {
    if (!attribute || !names || !codes) return kInvalidArg;
    for (int32_t code : Choices(attribute->paramClass, attribute->metric)) {
        names->push_back(GetUnitName(code, false));
        codes->push_back(code);
    }
    return 0;
}

std::string TWAlarmCondition::GetUnitName(int32_t units, bool shortName) {
    for (const UnitName& u : kUnitNames)
        if (u.code == units) return shortName ? u.shortName : u.longName;
    return {};
}

double TWAlarmCondition::BeaufortToSpeed(int32_t force, bool upper) {
    if (force < 0) return 32.65;
    if (upper) return force <= 10 ? kBeaufortLower[force + 1] : 32.65;
    return force <= 11 ? kBeaufortLower[force] : 32.65;
}

double TWAlarmCondition::SpeedToBeaufort(double speed) {
    // A negative speed has no band; it counts as calm.
    if (!(speed >= 0)) return 0;
    for (int n = 0; n < 12; ++n)
        if (speed < kBeaufortLower[n + 1]) return n;
    return 12;
}

HRESULT TWAlarmCondition::ConvertUnits(int32_t from, double value, int32_t to, double* result, int32_t comparison) {
    if (!result) return kInvalidArg;
    if (from == to) {
        *result = value;
        return 0;
    }
    double r = value;
    switch (from) {
        case 1: r = to == 2 ? value * 100 * 0.00750062 : value * 100; break;
        case 2: r = to == 1 ? value * 133.32231202220615 * 0.01 : value * 133.32231202220615; break;
        case 65536: r = to == 2 ? value * 0.00750062 : value * 0.01; break;
        case 4: r = to == 8 ? 1.8 * value + 32 : value + 273.15; break;
        case 8: r = to == 4 ? (value - 32) * 5 / 9 : (value + 459.67) * 5 / 9; break;
        case 16: r = to == 8 ? 1.8 * value - 459.67 : (to == 4 ? value - 273.15 : value); break;
        case 32: r = FromSpeed(value * 0.5147899142360003, to); break;
        case 64: r = FromSpeed(value * 0.4470392589877243, to); break;
        case 128: r = FromSpeed(value, to); break;
        case 512: r = FromSpeed(value * 0.01, to); break;
        case 256: {
            const int32_t force = static_cast<int32_t>(std::floor(value));
            r = FromSpeed(BeaufortToSpeed(force, comparison != 2), to);
            break;
        }
        case 1024: r = to == 2048 ? value * 3.280839895013123 : value; break;
        case 2048: r = value * 0.3048; break;
        case 4096: r = to == 8192 ? value * 0.03937007874015748 : value; break;
        case 8192: r = value * 25.4; break;
        default: break;
    }
    *result = r;
    return 0;
}

}  // namespace weather
