#pragma once
// A user-object store made afresh in the harness's scratch folder for each
// input, with the boxes answered and the clock held, as both user-object
// harnesses need it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/files/scratch_file.h"
#include "userobjects/object_store.h"

namespace fuzzuserobjects {

inline std::unique_ptr<userobjects::TDbObj> FreshStore() {
    namespace fs = std::filesystem;
    const fs::path folder = fuzzfiles::ScratchFolder() / "store";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    userobjects::StoreSettings settings;
    settings.programFolder = folder;
    userobjects::StoreHooks hooks;
    hooks.message = [](userobjects::BoxKind, const std::string&, const std::string&) {};
    hooks.askYesNo = [](const std::string&, const std::string&) { return true; };
    hooks.now = [] { return int64_t{1717243200}; };
    auto store = std::make_unique<userobjects::TDbObj>(settings, hooks);
    fuzzfiles::Require(store->OpenDatabase());
    return store;
}

}  // namespace fuzzuserobjects
