#include "chartinstall/razava_source_manager.h"

#include <filesystem>

#include "platform/chartsdk/senc_workspaces.h"
#include "platform/chartsdk/workspace_paths.h"

namespace chartinstall {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string WithoutSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// A path as the SDK takes it: a string variant.
struct PathVariant {
    sdk::SDKAnyHandler any;
    explicit PathVariant(const std::string& path) {
        SDKAnyInitString(any.GetAny());
        SDKStringCreateA(sdk::AnyStringPointer(*any.GetAny()), path.c_str(), static_cast<int32_t>(path.size()));
    }
    SDKAny* Get() { return any.GetAny(); }
};

}  // namespace

std::string MakeProductName(const char code[2], bool navStick) {
    const std::string c(code, code[0] == 0 ? 0 : code[1] == 0 ? 1 : 2);
    if (c == "6N") return navStick ? "NAVSTICK_RAZAVA" : "S63-RAZAVA";
    if (c == "PM") return navStick ? "NAVSTICK_PRIMAR" : "S63-PRIMAR";
    if (c == "GB") return navStick ? "NAVSTICK_AVCS" : "S63-AVCS";
    if (c == "??") return "S57";
    return navStick ? c : "S63-" + c;
}

RazavaS63Manager::RazavaS63Manager() {
    chartsdk::RegisterSencBuilderComponent();
    sdk::CreateComponent("SENCBuilderCID", sdk::gdb::senc::ISENCBuilder::kName, &builder_);
}

int32_t RazavaS63Manager::IdentifySource(const std::string& path, std::string* encProduct, std::string* encRoot,
                                         std::string* sencName, std::string* sencFolder) const {
    encProduct->clear();
    encRoot->clear();
    sencName->clear();
    sencFolder->clear();
    if (builder_.IsNull()) return sdk::SDK_E_NO_MANAGER;
    if (path.empty()) return sdk::SDK_E_BAD_ARGUMENT;
    PathVariant variant(path);
    bool found = false;
    uint64_t flags = 0;
    if (const SDKResult r = builder_->InspectNavStick(variant.Get(), &found, &flags); SDKFailed(r)) return r;
    if (!found) return 0;
    if (flags & 1) {
        *encRoot = path + "ENC_ROOT";
        char code[2] = {0, 0};
        PathVariant root(*encRoot);
        builder_->GetDataServerId(root.Get(), code);
        *encProduct = MakeProductName(code, true);
    }
    if (flags & 4) {
        *sencFolder = path + "INFO/SENC";
        chartsdk::SencWorkspaceInfo info;
        if (chartsdk::ReadSencWorkspace(*sencFolder, &info)) *sencName = info.name;
    }
    return 0;
}

bool RazavaS63Manager::GetNavStickInfo(const std::string& folder, NavStickInfo* out) const {
    if (builder_.IsNull() || !out) return false;
    out->installed = false;
    out->sourceDate = out->installedDate = 0;
    std::string encProduct, encRoot, sencName, sencFolder;
    if (IdentifySource(WithSlash(folder), &encProduct, &encRoot, &sencName, &sencFolder) != 0) return false;
    out->opAreaPicture = WithoutSlash(folder) + "/INFO/RAZAVA/OpArea.JPG";
    if (!sencName.empty() && !sencFolder.empty()) {
        out->isSenc = true;
        out->sourceFolder = WithoutSlash(sencFolder);
        out->name = sencName;
        out->installed = IsInstalled(sencName);
        out->sourceDate = chartsdk::SencCatalogDate(sencFolder);
        out->installedDate = chartsdk::SencCatalogDateByName(sencName);
        out->readme.clear();
        return true;
    }
    if (!encProduct.empty() && !encRoot.empty()) {
        out->isSenc = false;
        out->sourceFolder = WithoutSlash(folder);
        out->name = encProduct;
        out->installed = IsInstalled(encProduct);
        out->installedDate = chartsdk::SencCatalogDateByName(encProduct);
        std::error_code ec;
        const std::string readme = out->sourceFolder + "/README.TXT";
        out->readme = fs::is_regular_file(readme, ec) ? readme : std::string();
        return true;
    }
    return false;
}

bool RazavaS63Manager::GetSencDatabaseInfo(const std::string& folder, SencDatabaseInfo* out) const {
    if (builder_.IsNull() || !out) return false;
    chartsdk::SencWorkspaceInfo info;
    if (!chartsdk::ReadSencWorkspace(WithSlash(folder), &info) || info.name.empty()) return false;
    out->name = info.name;
    out->date = info.compiled;
    out->readme.clear();
    out->installed = IsInstalled(info.name);
    out->installedDate = chartsdk::SencCatalogDateByName(info.name);
    return true;
}

bool RazavaS63Manager::GetSourceProduct(const std::string& folder, std::string* product) const {
    if (builder_.IsNull() || folder.empty() || !product) return false;
    PathVariant path(WithSlash(folder));
    bool found = false;
    uint64_t flags = 0;
    if (SDKFailed(builder_->FindSourceDatabase(path.Get(), &found, &flags)) || !found) return false;
    char code[2] = {0, 0};
    builder_->GetDataServerId(path.Get(), code);
    const std::string name = MakeProductName(code, false);
    if (name.empty()) return false;
    *product = name;
    return true;
}

bool RazavaS63Manager::IsInstalled(const std::string& name) const {
    return !builder_.IsNull() && !name.empty() && !chartsdk::FindSencCatalogPath(name).empty();
}

bool RazavaS63Manager::RemoveInstalled(const std::string& name) const {
    if (builder_.IsNull() || name.empty()) return false;
    const std::string folder = chartsdk::FindSencCatalogPath(name);
    if (folder.empty()) return false;
    // The installed databases lie directly below the root; the removal
    // goes through the root's own check, never through a link.
    return chartsdk::RemoveWorkspace(fs::path(folder).filename().string()) == 0;
}

bool RazavaS63Manager::RemoveInstalledByFolder(const std::string& folder) const {
    if (builder_.IsNull() || folder.empty()) return false;
    chartsdk::SencWorkspaceInfo info;
    if (!chartsdk::ReadSencWorkspace(folder, &info) || info.name.empty()) return false;
    return RemoveInstalled(info.name);
}

}  // namespace chartinstall
