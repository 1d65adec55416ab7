// The user-object files and sentences that come from outside, chosen by the
// first byte, into a fresh store each time:
//   0: an LST file imported whole (routes, tracks, symbols, lines);
//   1: an LST file imported as one route;
//   2: a zipped backup (or a peer station's transfer archive) restored;
//   3: "$PODNS" / "$PODNP" sentences, one a line, from the object input.
// Only whole objects are stored; a bad file is an error, never a crash.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/files/scratch_file.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"

namespace fs = std::filesystem;
namespace uo = userobjects;
using fuzzfiles::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 4;
    const fs::path folder = fuzzfiles::ScratchFolder() / "store";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    uo::StoreSettings settings;
    settings.programFolder = folder;
    uo::StoreHooks hooks;
    hooks.message = [](uo::BoxKind, const std::string&, const std::string&) {};
    hooks.askYesNo = [](const std::string&, const std::string&) { return true; };
    hooks.now = [] { return int64_t{1717243200}; };
    uo::TDbObj store(settings, hooks);
    Require(store.OpenDatabase());

    if (mode == 3) {
        uo::SerialObjectReceiver receiver(store);
        std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
        while (!text.empty()) {
            const size_t end = text.find('\n');
            receiver.ParseReceivedObjectSentence(std::string(text.substr(0, end)), true);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        }
        return 0;
    }
    uo::CopyOptions options;
    options.tracks = options.routes = options.symbols = options.lines = true;
    options.singleRoute = mode == 1;
    uo::CopyContext context;
    context.file = fuzzfiles::WriteScratch(mode == 2 ? "backup.zip" : "objects.lst", data + 1, size - 1);
    const uo::CopyResult result = uo::CopyUserObjects(store, options, context);
    Require(result.routes >= 0 && result.tracks >= 0 && result.symbols >= 0 && result.lines >= 0);
    return 0;
}
