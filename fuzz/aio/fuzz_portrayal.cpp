// The portrayal library files the overlay reads at start, as it reads them:
// the S-52 and AIO catalogues (portrayal/s52/s52.pct, portrayal/aio/aio.pct)
// and the symbol sets they name (*.psc), through the AIO manager's symbol
// set catalogue, with the colours set and a symbolizer made from it.
//
// Layout: byte 0 picks the catalogue layout (before or from level 153);
// then s52.pct, s52.psc, aio.pct and aio.psc, split at NUL bytes (a part
// left out is an empty file). A damaged file fails the catalogue, never the
// program.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "aio/aio_manager.h"
#include "fuzz/files/scratch_file.h"
#include "platform/chartsdk/chart_versions.h"
#include "platform/chartsdk/sdk_base.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536) return 0;
    static const fs::path root = fuzzfiles::ScratchFolder();
    static const bool made = [] {
        std::error_code ec;
        fs::create_directories(root / "portrayal" / "s52", ec);
        fs::create_directories(root / "portrayal" / "aio", ec);
        sdk::ClearSDKConfig();
        sdk::SetSDKConfigText("global/program_files/root_path", root.string());
        sdk::SetSDKConfigText("portrayal/root_path", "portrayal");
        sdk::SetSDKConfigText("portrayal/s52/path", "s52/s52.pct");
        sdk::SetSDKConfigText("portrayal/aio/path", "aio/aio.pct");
        return true;
    }();
    (void)made;
    ChartSdkLevel = data[0] & 1 ? 199 : 152;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const char* name : {"s52/s52.pct", "s52/s52.psc", "aio/aio.pct", "aio/aio.psc"}) {
        const size_t end = rest.find('\0');
        std::ofstream(root / "portrayal" / name, std::ios::binary | std::ios::trunc) << rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    {
        auto manager = razava::RazavaAIOManager::Instance();
        fuzzfiles::Require(!manager.IsNull());
        sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog> catalogue;
        const SDKResult read = manager->GetSymbolSetCatalog(catalogue);
        fuzzfiles::Require(SDKFailed(read) == catalogue.IsNull());
        if (!SDKFailed(read)) {
            sdk::SDKRefPtr<sdk::vis::sdl::ISymbolizer> symbolizer;
            manager->GetSymbolizer(symbolizer);
            std::u16string name;
            manager->GetSymbolizationName(razava::RazavaAIOManager::S52Symbols, name);
        }
    }
    return 0;
}
