// aiogen <geodatabase root>: writes the demo AIO database into <root>/AIO.
#include <cstdio>

#include "tools/aiogen/demo_aio_set.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: aiogen <geodatabase root>\n");
        return 2;
    }
    std::string error;
    if (!aiogen::WriteDemoAioDatabase(std::filesystem::path(argv[1]) / "AIO", &error)) {
        std::fprintf(stderr, "aiogen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
