#include "chartinstall/razava_geodatabase.h"

#include "platform/chartsdk/sdk_handlers.h"
#include "platform/chartsdk/senc_text.h"
#include "platform/chartsdk/senc_workspaces.h"

namespace chartinstall {

RazavaGeodatabase& RazavaGeodatabase::Instance() {
    static RazavaGeodatabase instance;
    return instance;
}

sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory> RazavaGeodatabase::GetWorkspaceFactory() {
    RazavaGeodatabase& self = Instance();
    std::lock_guard<std::mutex> guard(self.lock_);
    if (self.factory_.IsNull()) {
        sdk::RegisterGeodatabaseReadComponents();
        sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory> made;
        if (sdk::CreateComponent("SencGdbWorkspaceFactoryCID", sdk::gdb::IWorkspaceFactory::kName, &made) == 0)
            self.factory_ = made;
    }
    return self.factory_;
}

std::string RazavaGeodatabase::ManualUpdateFolder(const std::string& path) {
    if (path.find("WorldUpdate") != std::string::npos) return {};
    const size_t at = path.find("geodatabase");
    if (at == std::string::npos) return {};
    std::string folder = path;
    folder.replace(at, std::string("geodatabase").size(), "manualupdate");
    return folder + "/";
}

bool RazavaGeodatabase::OpenWorkspace(const std::string& path, sdk::SDKRefPtr<sdk::gdb::IWorkspace>* out) {
    if (!out) return false;
    sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory> factory = GetWorkspaceFactory();
    sdk::SDKRefPtr<sdk::gdb::IWorkspaceConfiguration> configuration;
    if (factory.IsNull() || factory->CreateConfiguration(configuration.GetAddressOf()) != 0 || configuration.IsNull())
        return false;
    const auto set = [&](uint32_t key, const std::string& text) {
        const std::u16string wide = chartsdk::WidenCp1252(text);
        sdk::SDKAnyHandler value;
        SDKAnyInitString(value.GetAny());
        SDKStringCreateW(sdk::AnyStringPointer(*value.GetAny()), wide.c_str(), static_cast<int32_t>(wide.size()));
        return configuration->SetValue(key, value.GetAny()) == 0;
    };
    if (!set(2, path)) return false;
    if (const std::string updates = ManualUpdateFolder(path); !updates.empty() && !set(5, updates)) return false;
    return factory->Open(configuration.Get(), out->GetAddressOf()) == 0 && !out->IsNull();
}

std::string RazavaGeodatabase::GetWorkspaceName(const std::string& path) {
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> workspace;
    std::string name;
    // A folder without a geodatabase catalogue is named as the builder names it.
    if (Instance().OpenWorkspace(path, &workspace)) {
        if (GetWorkspaceText(workspace.Get(), 0, &name) == 0) return name;
        return {};
    }
    chartsdk::SencWorkspaceInfo info;
    return chartsdk::ReadSencWorkspace(path, &info) ? info.name : std::string();
}

int32_t RazavaGeodatabase::GetWorkspaceText(sdk::gdb::IWorkspace* workspace, uint32_t index, std::string* out) {
    if (!workspace || !out) return static_cast<int32_t>(0x80000004u);
    sdk::SDKAnyHandler value;
    if (const SDKResult r = workspace->GetProperty(index, value.GetAny()); r != 0) return r;
    if (value.Tag() == sdk::anytag::kEmpty) return static_cast<int32_t>(0x80000012u);
    if (value.Tag() != sdk::anytag::kString || !value.GetString(out)) return static_cast<int32_t>(0x80000004u);
    return 0;
}

std::string RazavaGeodatabase::FindCatalogPath(const std::string& name) { return chartsdk::FindSencCatalogPath(name); }

double RazavaGeodatabase::GetCatalogDateByName(const std::string& name) { return chartsdk::SencCatalogDateByName(name); }

double RazavaGeodatabase::GetCatalogDate(const std::string& path) { return chartsdk::SencCatalogDate(path); }

bool RazavaGeodatabase::IsCatalogFlagSet(const std::string& path) { return chartsdk::SencCatalogFlag(path); }

}  // namespace chartinstall
