// tidegen: writes a small harmonics file of made-up tide and stream
// stations around the demo chart, for the tests and the demo.
//
//   tidegen <output.tcd>
//
// The stations are invented: five constituents with the real speeds, the
// equilibrium arguments counted from 1 January 2000 so that the curve runs
// on across the years, node factors 1. Among them "Viker", the demo chart's
// tide gauge, a secondary port on it, a tidal stream station, and one
// station far from the chart.

#include <tcd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/civil_date.h"

namespace {

struct Constituent {
    const char* name;
    double speed;  // degrees per hour
};
constexpr Constituent kConstituents[] = {
    {"M2", 28.9841042}, {"S2", 30.0}, {"N2", 28.4397295}, {"K1", 15.0410686}, {"O1", 13.9430356},
};
constexpr int kCount = 5;
constexpr int kStartYear = 2000;
constexpr int kYears = 60;

struct Station {
    const char* name;
    double lat, lon;
    bool stream;
    double datum;              // metres above chart datum (tide), knots (stream)
    double amplitude[kCount];  // metres or knots
    double phase[kCount];      // degrees
    int floodDir, ebbDir;      // streams
};

const Station kReference[] = {
    {"Viker", 58.913466, 10.732962, false, 1.10, {0.62, 0.21, 0.12, 0.07, 0.05}, {40, 75, 20, 190, 170}, 0, 0},
    {"Kirkeholmen", 58.970, 10.550, false, 1.30, {0.75, 0.25, 0.14, 0.08, 0.06}, {30, 65, 12, 185, 165}, 0, 0},
    {"Lindholmen", 58.800, 10.600, false, 0.95, {0.55, 0.19, 0.10, 0.06, 0.05}, {48, 82, 27, 195, 174}, 0, 0},
    {"Farvik", 62.000, 5.000, false, 1.20, {0.70, 0.24, 0.13, 0.06, 0.04}, {300, 335, 280, 150, 130}, 0, 0},
    {"Sundet", 58.905, 10.700, true, 0.05, {1.40, 0.45, 0.25, 0.08, 0.06}, {70, 105, 50, 200, 180}, 30, 210},
};

char* Text(const char* s) { return const_cast<char*>(s); }

bool Fill(const Station& s, TIDE_RECORD* r, int tz, int country) {
    std::memset(r, 0, sizeof *r);
    r->header.record_type = REFERENCE_STATION;
    r->header.latitude = s.lat;
    r->header.longitude = s.lon;
    r->header.reference_station = -1;
    r->header.tzfile = static_cast<NV_INT16>(tz);
    std::snprintf(r->header.name, sizeof r->header.name, "%s", s.name);
    r->country = static_cast<NV_INT16>(country);
    std::snprintf(r->source, sizeof r->source, "tidegen (invented data)");
    std::snprintf(r->notes, sizeof r->notes, "Invented for tests and the demo; not for navigation.");
    r->level_units = static_cast<NV_U_BYTE>(find_level_units(Text(s.stream ? "knots" : "meters")));
    r->direction_units = static_cast<NV_U_BYTE>(find_dir_units(Text("degrees")));
    r->min_direction = s.stream ? s.ebbDir : 361;
    r->max_direction = s.stream ? s.floodDir : 361;
    r->datum_offset = static_cast<NV_FLOAT32>(s.datum);
    r->datum = static_cast<NV_INT16>(find_datum(Text("Lowest Astronomical Tide")));
    r->zone_offset = 0;
    r->confidence = 10;
    for (int c = 0; c < kCount; ++c) {
        r->amplitude[c] = static_cast<NV_FLOAT32>(s.amplitude[c]);
        r->epoch[c] = static_cast<NV_FLOAT32>(s.phase[c]);
    }
    r->flood_begins = r->ebb_begins = NULLSLACKOFFSET;
    return r->level_units > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tidegen <output.tcd>\n");
        return 2;
    }
    std::string path = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::filesystem::remove(path, ec);

    std::vector<char*> names;
    std::vector<double> speeds;
    std::vector<std::vector<float>> eq(kCount, std::vector<float>(kYears)),
        nf(kCount, std::vector<float>(kYears, 1.0f));
    std::vector<float*> eqRows, nfRows;
    for (int c = 0; c < kCount; ++c) {
        names.push_back(Text(kConstituents[c].name));
        speeds.push_back(kConstituents[c].speed);
        for (int y = 0; y < kYears; ++y) {
            double hours =
                static_cast<double>(win::DaysFromCivil(kStartYear + y, 1, 1) - win::DaysFromCivil(kStartYear, 1, 1)) *
                24.0;
            eq[c][y] = static_cast<float>(std::fmod(kConstituents[c].speed * hours, 360.0));
        }
        eqRows.push_back(eq[c].data());
        nfRows.push_back(nf[c].data());
    }
    std::vector<char> file(path.begin(), path.end());
    file.push_back(0);
    if (!create_tide_db(file.data(), kCount, names.data(), speeds.data(), kStartYear, kYears, eqRows.data(),
                        nfRows.data())) {
        std::fprintf(stderr, "tidegen: cannot create %s\n", path.c_str());
        return 1;
    }
    DB_HEADER_PUBLIC db = get_tide_db_header();
    int tz = find_or_add_tzfile(Text(":Europe/Oslo"), &db);
    int country = find_or_add_country(Text("Norway"), &db);
    TIDE_RECORD r;
    for (const Station& s : kReference) {
        if (!Fill(s, &r, tz, country) || !add_tide_record(&r, &db)) {
            std::fprintf(stderr, "tidegen: cannot add %s\n", s.name);
            return 1;
        }
    }
    // A secondary port on Viker: 20 minutes later, a tenth lower.
    Station east{"Ostre Skjaer", 58.860, 10.840, false, 0, {}, {}, 0, 0};
    Fill(east, &r, tz, country);
    r.header.record_type = SUBORDINATE_STATION;
    r.header.reference_station = 0;
    r.min_time_add = r.max_time_add = 20;
    r.min_level_multiply = r.max_level_multiply = 0.9f;
    if (!add_tide_record(&r, &db)) {
        std::fprintf(stderr, "tidegen: cannot add %s\n", east.name);
        return 1;
    }
    close_tide_db();
    std::printf("tidegen: wrote %s\n", path.c_str());
    return 0;
}
