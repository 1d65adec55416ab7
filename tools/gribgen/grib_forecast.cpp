#include "tools/gribgen/grib_forecast.h"

#include <eccodes.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "tools/gribgen/depression.h"

namespace gribgen {

namespace {

// Grids beyond this many points are refused: a request for the whole world
// at a fine step would otherwise fill the disk.
constexpr long kMaxPoints = 4'000'000;

using Handle = std::unique_ptr<codes_handle, int (*)(codes_handle*)>;

double Value(Field field, double lat, double lon, double hour) {
    double u = 0, v = 0;
    switch (field) {
        case Field::Pressure: return PressurePa(lat, lon, hour);
        case Field::WindU: WindMs(lat, lon, hour, &u, &v); return u;
        case Field::WindV: WindMs(lat, lon, hour, &u, &v); return v;
        case Field::Temperature: return TemperatureK(lat, lon, hour);
        case Field::WaveHeight: return WaveHeightM(lat, lon, hour);
        case Field::CloudCover: return CloudCoverPercent(lat, lon, hour);
    }
    return 0.0;
}

bool Check(int rc, const char* key, std::string* error) {
    if (rc == 0) return true;
    if (error) *error = std::string("ecCodes could not set ") + key + ": " + codes_get_error_message(rc);
    return false;
}

}  // namespace

const char* ShortName(Field field) {
    switch (field) {
        case Field::Pressure: return "msl";
        case Field::WindU: return "10u";
        case Field::WindV: return "10v";
        case Field::Temperature: return "2t";
        case Field::WaveHeight: return "swh";
        case Field::CloudCover: return "tcc";
    }
    return "";
}

bool WriteForecast(const ForecastSpec& spec, std::string* bytes, std::string* error) {
    if (!bytes) return false;
    if (!(spec.north > spec.south) || !(spec.east > spec.west) || spec.resolution <= 0.0 || spec.stepHours <= 0 ||
        spec.periodHours < 0) {
        if (error) *error = "The area, period or step of the forecast is not valid.";
        return false;
    }
    const long ni = std::lround((spec.east - spec.west) / spec.resolution) + 1;
    const long nj = std::lround((spec.north - spec.south) / spec.resolution) + 1;
    if (ni * nj > kMaxPoints) {
        if (error) *error = "The forecast area is too large for its resolution.";
        return false;
    }
    const double east = spec.west + static_cast<double>(ni - 1) * spec.resolution;
    const double south = spec.north - static_cast<double>(nj - 1) * spec.resolution;
    std::vector<double> values(static_cast<size_t>(ni * nj));
    std::string out;
    for (int step = 0; step <= spec.periodHours; step += spec.stepHours) {
        for (Field field : spec.fields) {
            Handle h(codes_grib_handle_new_from_samples(nullptr, "regular_ll_sfc_grib2"), codes_handle_delete);
            if (!h) {
                if (error) *error = "The GRIB sample of ecCodes is missing.";
                return false;
            }
            codes_handle* g = h.get();
            size_t length = std::strlen(ShortName(field));
            if (!Check(codes_set_string(g, "shortName", ShortName(field), &length), "shortName", error)) return false;
            const long date = spec.year * 10000L + spec.month * 100L + spec.day;
            if (!Check(codes_set_long(g, "dataDate", date), "dataDate", error) ||
                !Check(codes_set_long(g, "dataTime", spec.hour * 100L), "dataTime", error) ||
                !Check(codes_set_long(g, "stepUnits", 1), "stepUnits", error) ||
                !Check(codes_set_long(g, "step", step), "step", error) ||
                !Check(codes_set_long(g, "Ni", ni), "Ni", error) || !Check(codes_set_long(g, "Nj", nj), "Nj", error) ||
                !Check(codes_set_double(g, "latitudeOfFirstGridPointInDegrees", spec.north), "grid", error) ||
                !Check(codes_set_double(g, "longitudeOfFirstGridPointInDegrees", spec.west), "grid", error) ||
                !Check(codes_set_double(g, "latitudeOfLastGridPointInDegrees", south), "grid", error) ||
                !Check(codes_set_double(g, "longitudeOfLastGridPointInDegrees", east), "grid", error) ||
                !Check(codes_set_double(g, "iDirectionIncrementInDegrees", spec.resolution), "grid", error) ||
                !Check(codes_set_double(g, "jDirectionIncrementInDegrees", spec.resolution), "grid", error) ||
                !Check(codes_set_long(g, "jScansPositively", 0), "grid", error) ||
                !Check(codes_set_long(g, "bitsPerValue", 16), "bitsPerValue", error))
                return false;
            for (long j = 0; j < nj; ++j)
                for (long i = 0; i < ni; ++i)
                    values[static_cast<size_t>(j * ni + i)] =
                        Value(field, spec.north - static_cast<double>(j) * spec.resolution,
                              spec.west + static_cast<double>(i) * spec.resolution, step);
            if (!Check(codes_set_double_array(g, "values", values.data(), values.size()), "values", error))
                return false;
            const void* message = nullptr;
            size_t size = 0;
            if (!Check(codes_get_message(g, &message, &size), "message", error)) return false;
            out.append(static_cast<const char*>(message), size);
        }
        if (spec.periodHours == 0) break;
    }
    *bytes = std::move(out);
    return true;
}

}  // namespace gribgen
