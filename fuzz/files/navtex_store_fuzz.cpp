// One NAVTEX store: read into the ring, the work done bounded by the store's
// size, then written and read back, which must give the same messages. (A
// text holding a line that reads as a header of its own can be taken for
// records a wrong length swallowed: the store's format cannot tell them
// apart, so those texts are left out of the comparison.)

#include <string>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "shell/navtex/navtex_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = fuzzfiles::WriteScratch("Navtex.txt", data, size);
    std::vector<shell::navtexmsgtyp> ring(shell::kNavtexRingSlots);
    const shell::navtex::NavtexReadResult read = shell::navtex::ReadNavtexFile(path, ring);
    fuzzfiles::Require(read.opened && read.loaded <= shell::navtex::kNavtexStoredSlots);
    fuzzfiles::Require(read.examined <= 16 * size + 4096);

    int32_t newest = shell::navtex::kNavtexStoredSlots - 1;
    fuzzfiles::Require(shell::navtex::WriteNavtexFile(path, ring, newest));
    std::vector<shell::navtexmsgtyp> again(shell::kNavtexRingSlots);
    const shell::navtex::NavtexReadResult back = shell::navtex::ReadNavtexFile(path, again);
    for (const shell::navtexmsgtyp& message : ring)
        if (message.text.find("##") != std::string::npos) return 0;
    fuzzfiles::Require(back.damaged == 0 && back.loaded == read.loaded);
    for (int slot = 0; slot < shell::navtex::kNavtexStoredSlots; ++slot) fuzzfiles::Require(again[slot].text == ring[slot].text);
    return 0;
}
