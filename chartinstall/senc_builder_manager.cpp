#include "chartinstall/senc_builder_manager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chartinstall/razava_geodatabase.h"
#include "platform/chartsdk/senc_builder.h"
#include "platform/chartsdk/workspace_paths.h"

namespace chartinstall {

namespace fs = std::filesystem;

namespace {

// A path as the SDK takes it: a string variant.
struct PathVariant {
    sdk::SDKAnyHandler any;
    explicit PathVariant(const std::string& path) {
        SDKAnyInitString(any.GetAny());
        SDKStringCreateA(sdk::AnyStringPointer(*any.GetAny()), path.c_str(), static_cast<int32_t>(path.size()));
    }
    SDKAny* Get() { return any.GetAny(); }
};

// The mounts table escapes blanks, tabs, newlines and backslashes as \ooo.
std::string UnescapeMountField(const std::string& field) {
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::string ReadFirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The whole disk a block device belongs to ("sdb" for "sdb1"): a
// partition's sysfs folder lies inside its disk's.
std::string DiskOf(const std::string& device, const fs::path& sysRoot) {
    std::error_code ec;
    const fs::path entry = sysRoot / "class" / "block" / device;
    if (fs::exists(entry / "partition", ec)) {
        const fs::path real = fs::canonical(entry, ec);
        if (!ec) return real.parent_path().filename().string();
    }
    return device;
}

}  // namespace

std::string MakeProductName(const char code[2], bool navStick) {
    const std::string c(code, code[0] == 0 ? 0 : code[1] == 0 ? 1 : 2);
    if (c == "6N") return navStick ? "NAVSTICK_RAZAVA" : "S63-RAZAVA";
    if (c == "PM") return navStick ? "NAVSTICK_PRIMAR" : "S63-PRIMAR";
    if (c == "GB") return navStick ? "NAVSTICK_AVCS" : "S63-AVCS";
    if (c == "??") return "S57";
    return navStick ? c : "S63-" + c;
}

std::vector<MountedMedium> ListRemovableDrives(const std::string& mountsFile, const std::string& sysRoot) {
    std::vector<MountedMedium> media;
    std::ifstream in(mountsFile);
    std::string line;
    for (int lines = 0; lines < 10000 && std::getline(in, line); ++lines) {
        std::istringstream fields(line);
        std::string device, folder;
        if (!(fields >> device >> folder) || device.rfind("/dev/", 0) != 0) continue;
        const std::string name = fs::path(device).filename().string();
        if (name.empty() || name.find("..") != std::string::npos) continue;
        const std::string disk = DiskOf(name, sysRoot);
        const fs::path block = fs::path(sysRoot) / "block" / disk;
        const bool cdRom = disk.rfind("sr", 0) == 0 || ReadFirstLine(block / "device" / "type") == "5";
        const bool removable = ReadFirstLine(block / "removable") == "1";
        if (!cdRom && !removable) continue;
        folder = UnescapeMountField(folder);
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        if (folder.back() != '/') folder += '/';
        if (std::none_of(media.begin(), media.end(), [&](const MountedMedium& m) { return m.root == folder; }))
            media.push_back({folder, cdRom});
    }
    std::sort(media.begin(), media.end(), [](const MountedMedium& a, const MountedMedium& b) { return a.root < b.root; });
    return media;
}

SENCBuilderManager::SENCBuilderManager(std::string certificateFolder) : certificateFolder_(std::move(certificateFolder)) {
    chartsdk::RegisterSencBuilderComponent();
    // Without the SDK the manager stays unavailable for the whole run.
    sdk::CreateComponent("SENCBuilderCID", sdk::gdb::senc::ISENCBuilder::kName, &builder_);
}

std::string SENCBuilderManager::GetEncStorageRoot() { return GetSDKConfigString("enc_storage", "root_path", ""); }

std::string SENCBuilderManager::GetGeodatabasePath(const std::string& name) {
    return chartsdk::GeodatabaseRoot() + "/" + name;
}

int32_t SENCBuilderManager::BuildFromSources(bool fromNavStick, const std::vector<std::string>& sources,
                                             const std::string& product, SENCBuilderEventsListener* listener,
                                             std::string* target) const {
    if (target) target->clear();
    if (builder_.IsNull()) return kSencNotInitialised;
    (void)fromNavStick;  // the SDK reads a NavStick's ENC_ROOT like any exchange set
    std::string name = product;
    const int32_t count = static_cast<int32_t>(sources.size());
    int32_t result = 0;
    for (int32_t i = 0; i < count && result == 0; ++i) {
        const std::string& source = sources[static_cast<size_t>(i)];
        if (listener) listener->SetSourceIndex(i + 1, count);
        if (product.empty()) {
            std::string yielded;
            if (const int32_t r = GetSourceProduct(source, &yielded); r != 0) return r;
            if (yielded.empty()) return chartsdk::kSencNotFound;
            name = yielded;
        }
        result = chartsdk::BuildSencDatabase({source}, name, listener);
    }
    if (result == 0 && target) *target = GetGeodatabasePath(name) + "/";
    return result;
}

int32_t SENCBuilderManager::RunJob2(const std::string& product, const std::string&, SENCBuilderEventsListener* listener) const {
    if (builder_.IsNull()) return kSencNotInitialised;
    if (listener) listener->SetSourceIndex(1, 1);
    return chartsdk::ProcessSencDatabase(product, listener);
}

int32_t SENCBuilderManager::RunJob3(const std::string& product, const std::string&, SENCBuilderEventsListener* listener) const {
    if (builder_.IsNull()) return kSencNotInitialised;
    std::string source;
    if (RazavaGeodatabase::IsCatalogFlagSet(GetGeodatabasePath(product))) {
        // A database kept from a medium: the first medium that holds a source.
        std::deque<FoundDBInfo> found;
        FindRemovableSources(&found);
        if (!found.empty()) source = found.front().path;
    } else {
        source = GetEncStorageRoot();
    }
    if (listener) listener->SetSourceIndex(1, 1);
    if (source.empty()) return chartsdk::kSencNotFound;
    return chartsdk::BuildSencDatabase({source}, product, listener);
}

int32_t SENCBuilderManager::RunJob4(const std::string& source, const std::string& product,
                                    SENCBuilderEventsListener* listener) const {
    if (builder_.IsNull()) return kSencNotInitialised;
    if (listener) listener->SetSourceIndex(1, 1);
    return chartsdk::InstallSencDatabase(source, product, listener);
}

int32_t SENCBuilderManager::Validate(const std::string& path, bool installed, SENCValidationEventsListener* listener) const {
    if (builder_.IsNull()) return kSencNotInitialised;
    if (!listener) return chartsdk::kSencWrongArgument;
    std::string folder = path;
    if (installed) {
        const std::string name = RazavaGeodatabase::GetWorkspaceName(path);
        if (name.empty()) return chartsdk::kSencNotFound;
        folder = RazavaGeodatabase::FindCatalogPath(name);
        if (folder.empty()) return chartsdk::kSencNotFound;
    }
    if (RazavaGeodatabase::GetWorkspaceFactory().IsNull()) return kSencInternalError;
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> workspace;
    if (!RazavaGeodatabase::Instance().OpenWorkspace(folder, &workspace)) return chartsdk::kSencNotFound;
    return chartsdk::ValidateSencDatabase(folder, listener);
}

int32_t SENCBuilderManager::IdentifySource(const std::string& path, std::string* encProduct, std::string* encRoot,
                                           std::string* sencName, std::string* sencFolder) const {
    encProduct->clear();
    encRoot->clear();
    sencName->clear();
    sencFolder->clear();
    if (builder_.IsNull()) return kSencNotInitialised;
    if (path.empty()) return chartsdk::kSencWrongArgument;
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
        *sencName = RazavaGeodatabase::GetWorkspaceName(*sencFolder);
    }
    return 0;
}

int32_t SENCBuilderManager::GetSourceProduct(const std::string& path, std::string* product) const {
    product->clear();
    if (builder_.IsNull()) return kSencNotInitialised;
    if (path.empty()) return chartsdk::kSencWrongArgument;
    PathVariant variant(path);
    bool found = false;
    uint64_t flags = 0;
    if (const SDKResult r = builder_->FindSourceDatabase(variant.Get(), &found, &flags); SDKFailed(r)) return r;
    if (!found) return 0;
    char code[2] = {0, 0};
    builder_->GetDataServerId(variant.Get(), code);
    *product = MakeProductName(code, false);
    return 0;
}

int32_t SENCBuilderManager::PassSourceToStorage(const std::string& name) const {
    if (builder_.IsNull()) return kSencNotInitialised;
    if (name.empty()) return chartsdk::kSencWrongArgument;
    return chartsdk::RemoveFromEncStorage(name, GetEncStorageRoot());
}

void SENCBuilderManager::FindSources(const std::string& root, std::deque<FoundDBInfo>* found) const {
    std::string encProduct, encRoot, sencName, sencFolder;
    // Only an ENC source on the medium counts; a SENC database on it adds nothing.
    if (IdentifySource(root, &encProduct, &encRoot, &sencName, &sencFolder) == 0 && !encProduct.empty())
        found->push_back({root, encProduct, true, false});
}

void SENCBuilderManager::FindRemovableSources(std::deque<FoundDBInfo>* found, const std::string& mountsFile,
                                              const std::string& sysRoot) const {
    found->clear();
    for (const MountedMedium& medium : ListRemovableDrives(mountsFile, sysRoot)) FindSources(medium.root, found);
}

}  // namespace chartinstall
