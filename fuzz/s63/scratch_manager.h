#pragma once

// The S-63 manager both harnesses read through, over the fuzz scratch
// folder; made once per process, as the program makes one.

#include "S63Loader/s63_manager.h"
#include "fuzz/files/scratch_file.h"

namespace fuzzs63 {

inline s63loader::S63Manager& Manager() {
    static s63loader::S63Manager manager(fuzzfiles::ScratchFolder().string());
    return manager;
}

}  // namespace fuzzs63
