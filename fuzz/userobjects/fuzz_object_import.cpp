// The user-object files and sentences that come from outside, chosen by the
// first byte, into a fresh store each time:
//   0: an LST file imported whole (routes, tracks, symbols, lines);
//   1: an LST file imported as one route;
//   2: a zipped backup (or a peer station's transfer archive) restored;
//   3: "$PODNS" / "$PODNP" sentences, one a line, from the object input.
// Only whole objects are stored; a bad file is an error, never a crash.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/files/scratch_file.h"
#include "fuzz/userobjects/fresh_store.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"

namespace uo = userobjects;
using fuzzfiles::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 4;
    const std::unique_ptr<uo::TDbObj> fresh = fuzzuserobjects::FreshStore();
    uo::TDbObj& store = *fresh;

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
