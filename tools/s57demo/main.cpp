// Writes the demonstration S-57 exchange set into the given folder
// (ENC_ROOT with CATALOG.031 and one folder per cell).

#include <cstdio>
#include <string>

#include "tools/s57demo/demo_chart.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: s57demo <output folder>\n");
        return 2;
    }
    std::string error;
    if (!s57demo::writeDemoExchangeSet(argv[1], &error)) {
        std::fprintf(stderr, "s57demo: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
