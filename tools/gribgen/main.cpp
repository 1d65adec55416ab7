// Writes a GRIB 2 forecast of the demo depression:
//   pelvo_gribgen --area N,S,W,E --start 2024-01-01T00 --period 48 --step 6
//                 [--resolution 0.25] [--fields msl,10u,10v,2t,swh,tcc] --out FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/gribgen/grib_forecast.h"

namespace {

bool ParseFields(const std::string& list, std::vector<gribgen::Field>* fields) {
    const gribgen::Field all[] = {gribgen::Field::Pressure,    gribgen::Field::WindU,      gribgen::Field::WindV,
                                  gribgen::Field::Temperature, gribgen::Field::WaveHeight, gribgen::Field::CloudCover};
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        bool found = false;
        for (gribgen::Field f : all)
            if (name == gribgen::ShortName(f)) {
                fields->push_back(f);
                found = true;
            }
        if (!found) return false;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    gribgen::ForecastPlan plan;
    std::string out;
    std::string fields = "msl,10u,10v";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--area") {
            if (std::sscanf(value, "%lf,%lf,%lf,%lf", &plan.north, &plan.south, &plan.west, &plan.east) != 4) return 2;
        } else if (key == "--start") {
            if (std::sscanf(value, "%d-%d-%dT%d", &plan.year, &plan.month, &plan.day, &plan.hour) != 4) return 2;
        } else if (key == "--period") {
            plan.periodHours = std::atoi(value);
        } else if (key == "--step") {
            plan.stepHours = std::atoi(value);
        } else if (key == "--resolution") {
            plan.resolution = std::atof(value);
        } else if (key == "--fields") {
            fields = value;
        } else if (key == "--out") {
            out = value;
        } else {
            std::fprintf(stderr, "unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (out.empty() || !ParseFields(fields, &plan.fields)) {
        std::fprintf(stderr,
                     "usage: pelvo_gribgen --area N,S,W,E --start yyyy-mm-ddThh --period H --step H "
                     "[--resolution D] [--fields msl,10u,10v,2t,swh,tcc] --out FILE\n");
        return 2;
    }
    std::string bytes, error;
    if (!gribgen::WriteForecast(plan, &bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::ofstream file(out, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file ? 0 : 1;
}
