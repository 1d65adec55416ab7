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

}  // namespace

RazavaS63Manager::RazavaS63Manager(const std::string& certificateFolder)
    : builder_(std::make_shared<SENCBuilderManager>(certificateFolder)) {}

bool RazavaS63Manager::GetNavStickInfo(const std::string& folder, NavStickInfo* out) const {
    if (!Available() || !out) return false;
    out->installed = false;
    out->sourceDate = out->installedDate = 0;
    std::string encProduct, encRoot, sencName, sencFolder;
    if (builder_->IdentifySource(WithSlash(folder), &encProduct, &encRoot, &sencName, &sencFolder) != 0) return false;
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
    if (!Available() || !out) return false;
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
    if (!Available() || folder.empty() || !product) return false;
    std::string name;
    if (builder_->GetSourceProduct(WithSlash(folder), &name) != 0 || name.empty()) return false;
    *product = name;
    return true;
}

bool RazavaS63Manager::IsInstalled(const std::string& name) const {
    return Available() && !name.empty() && !chartsdk::FindSencCatalogPath(name).empty();
}

bool RazavaS63Manager::RemoveInstalled(const std::string& name) const {
    if (!Available() || name.empty()) return false;
    const std::string folder = chartsdk::FindSencCatalogPath(name);
    if (folder.empty()) return false;
    // The installed databases lie directly below the root; the removal
    // goes through the root's own check, never through a link.
    if (chartsdk::RemoveWorkspace(fs::path(folder).filename().string()) != 0) return false;
    return builder_->PassSourceToStorage(name) == 0;
}

bool RazavaS63Manager::RemoveInstalledByFolder(const std::string& folder) const {
    if (!Available() || folder.empty()) return false;
    chartsdk::SencWorkspaceInfo info;
    if (!chartsdk::ReadSencWorkspace(folder, &info) || info.name.empty()) return false;
    return RemoveInstalled(info.name);
}

}  // namespace chartinstall
