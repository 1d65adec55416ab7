#include "platform/chartkernel/gdal_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace chartkernel::gdal {

namespace {

std::atomic<bool> tried{false};

struct Library {
    Functions functions;
    bool loaded = false;
    std::string why;
};

const Library& Load() {
    static Library library;
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept for the process's life: GDAL is never unloaded.
        void* handle = dlopen(PELVO_GDAL_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            const char* text = dlerror();
            library.why = std::string("GDAL cannot be loaded: ") + (text ? text : PELVO_GDAL_LIBRARY);
            return;
        }
        Functions& f = library.functions;
#define PELVO_GDAL_RESOLVE(name)                                                                    \
    f.name = reinterpret_cast<decltype(f.name)>(dlsym(handle, #name));                              \
    if (!f.name) {                                                                                  \
        library.why = std::string("GDAL cannot be loaded: " PELVO_GDAL_LIBRARY " has no ") + #name; \
        return;                                                                                     \
    }
        PELVO_GDAL_FUNCTIONS(PELVO_GDAL_RESOLVE)
#undef PELVO_GDAL_RESOLVE
        library.loaded = true;
    });
    tried.store(true, std::memory_order_release);
    return library;
}

}  // namespace

const Functions* Loaded() {
    const Library& library = Load();
    return library.loaded ? &library.functions : nullptr;
}

bool Available(std::string* why) {
    const Library& library = Load();
    if (!library.loaded && why) *why = library.why;
    return library.loaded;
}

bool Tried() { return tried.load(std::memory_order_acquire); }

}  // namespace chartkernel::gdal
