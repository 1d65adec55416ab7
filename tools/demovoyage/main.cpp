// demovoyage <folder>: writes the demo voyage (route and replay log).
#include <cstdio>
#include <string>

#include "tools/demovoyage/demo_voyage.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demovoyage <folder>\n");
        return 2;
    }
    std::string error;
    if (!demovoyage::WriteDemoVoyage(argv[1], &error)) {
        std::fprintf(stderr, "demovoyage: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
