// Writes the demonstration S-57 exchange set into the given folder
// (ENC_ROOT with CATALOG.031 and one folder per cell); with --antimeridian
// the test exchange set whose cell straddles 180 degrees instead, with
// --ocean the one with a single overview cell of usage band 1.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/s57demo/antimeridian_chart.h"
#include "tools/s57demo/demo_chart.h"
#include "tools/s57demo/ocean_chart.h"

int main(int argc, char** argv) {
    const bool antimeridian = argc == 3 && std::strcmp(argv[1], "--antimeridian") == 0;
    const bool ocean = argc == 3 && std::strcmp(argv[1], "--ocean") == 0;
    if (argc != 2 && !antimeridian && !ocean) {
        std::fprintf(stderr, "usage: s57demo [--antimeridian | --ocean] <output folder>\n");
        return 2;
    }
    std::string error;
    const bool ok = antimeridian ? s57demo::writeAntimeridianExchangeSet(argv[2], &error)
                    : ocean      ? s57demo::writeOceanExchangeSet(argv[2], &error)
                                 : s57demo::writeDemoExchangeSet(argv[1], &error);
    if (!ok) {
        std::fprintf(stderr, "s57demo: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
