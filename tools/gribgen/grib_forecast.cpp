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

bool WriteForecast(const ForecastPlan& plan, std::string* bytes, std::string* error) {
    if (!bytes) return false;
    if (!(plan.north > plan.south) || !(plan.east > plan.west) || plan.resolution <= 0.0 || plan.stepHours <= 0 ||
        plan.periodHours < 0) {
        if (error) *error = "The area, period or step of the forecast is not valid.";
        return false;
    }
    const long ni = std::lround((plan.east - plan.west) / plan.resolution) + 1;
    const long nj = std::lround((plan.north - plan.south) / plan.resolution) + 1;
    if (ni * nj > kMaxPoints) {
        if (error) *error = "The forecast area is too large for its resolution.";
        return false;
    }
    const double east = plan.west + static_cast<double>(ni - 1) * plan.resolution;
    const double south = plan.north - static_cast<double>(nj - 1) * plan.resolution;
    std::vector<double> values(static_cast<size_t>(ni * nj));
    std::string out;
    for (int step = 0; step <= plan.periodHours; step += plan.stepHours) {
        for (Field field : plan.fields) {
            Handle h(codes_grib_handle_new_from_samples(nullptr, "regular_ll_sfc_grib2"), codes_handle_delete);
            if (!h) {
                if (error) *error = "The GRIB sample of ecCodes is missing.";
                return false;
            }
            codes_handle* g = h.get();
            size_t length = std::strlen(ShortName(field));
            if (!Check(codes_set_string(g, "shortName", ShortName(field), &length), "shortName", error)) return false;
            const long date = plan.year * 10000L + plan.month * 100L + plan.day;
            if (!Check(codes_set_long(g, "dataDate", date), "dataDate", error) ||
                !Check(codes_set_long(g, "dataTime", plan.hour * 100L), "dataTime", error) ||
                !Check(codes_set_long(g, "stepUnits", 1), "stepUnits", error) ||
                !Check(codes_set_long(g, "step", step), "step", error) ||
                !Check(codes_set_long(g, "Ni", ni), "Ni", error) || !Check(codes_set_long(g, "Nj", nj), "Nj", error) ||
                !Check(codes_set_double(g, "latitudeOfFirstGridPointInDegrees", plan.north), "grid", error) ||
                !Check(codes_set_double(g, "longitudeOfFirstGridPointInDegrees", plan.west), "grid", error) ||
                !Check(codes_set_double(g, "latitudeOfLastGridPointInDegrees", south), "grid", error) ||
                !Check(codes_set_double(g, "longitudeOfLastGridPointInDegrees", east), "grid", error) ||
                !Check(codes_set_double(g, "iDirectionIncrementInDegrees", plan.resolution), "grid", error) ||
                !Check(codes_set_double(g, "jDirectionIncrementInDegrees", plan.resolution), "grid", error) ||
                !Check(codes_set_long(g, "jScansPositively", 0), "grid", error) ||
                !Check(codes_set_long(g, "bitsPerValue", 16), "bitsPerValue", error))
                return false;
            for (long j = 0; j < nj; ++j)
                for (long i = 0; i < ni; ++i)
                    values[static_cast<size_t>(j * ni + i)] =
                        Value(field, plan.north - static_cast<double>(j) * plan.resolution,
                              plan.west + static_cast<double>(i) * plan.resolution, step);
            if (!Check(codes_set_double_array(g, "values", values.data(), values.size()), "values", error))
                return false;
            const void* message = nullptr;
            size_t size = 0;
            if (!Check(codes_get_message(g, &message, &size), "message", error)) return false;
            out.append(static_cast<const char*>(message), size);
        }
        if (plan.periodHours == 0) break;
    }
    *bytes = std::move(out);
    return true;
}

}  // namespace gribgen
