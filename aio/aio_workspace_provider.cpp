// The AIO workspace provider.

#include "aio/aio_workspace_provider.h"

#include <cstdio>
#include <mutex>

#include "platform/chartsdk/sdk_boundary.h"

namespace razava {

namespace {

// Read by the first GetAioDatabasePath of the run, kept until exit.
std::mutex gRootMutex;
bool gRootRead = false;
std::u16string gRootPath;

}  // namespace

SDKResult CreateWorkspaceFactory(const char* classId, sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory>* out) {
    if (!out) return sdk::SDK_E_BAD_ARGUMENT;
    sdk::RegisterGeodatabaseReadComponents();
    sdk::SDKRefPtr<sdk::ISDKComponent> component;
    const SDKResult r = SDKCreateComponentInstance(0, classId, component.GetAddressOf());
    if (r != 0) return r;
    if (component.IsNull()) return sdk::SDK_E_NOT_CREATED;
    out->Release();
    return component->QueryInterface(sdk::gdb::IWorkspaceFactory::kName, reinterpret_cast<void**>(out->GetAddressOf()));
}

RazavaAIOWorkspaceProvider::RazavaAIOWorkspaceProvider() = default;
RazavaAIOWorkspaceProvider::~RazavaAIOWorkspaceProvider() { workspace_.Release(); }

SDKResult RazavaAIOWorkspaceProvider::QueryInterface(const char*, void**) { return sdk::SDK_E_NOT_SUPPORTED; }

SDKResult RazavaAIOWorkspaceProvider::IsDatabaseAvailable(bool& available) {
    return sdk::AtBoundary("AIO database check", sdk::SDK_E_GENERAL, [&]() -> SDKResult {
        available = false;
        sdk::SDKRefPtr<sdk::gdb::IWorkspace> ws;
        const bool honour = false;
        if (OpenWorkspace(honour, ws) == 0 && !ws.IsNull()) available = true;
        return 0;
    });
}

SDKResult RazavaAIOWorkspaceProvider::SetEnabled(const bool& enabled) {
    ordan::util::cLock lock(lock_);
    enabled_ = enabled;
    return 0;
}

SDKResult RazavaAIOWorkspaceProvider::GetEnabled(bool& enabled) {
    ordan::util::cLock lock(lock_);
    enabled = enabled_;
    return 0;
}

SDKResult RazavaAIOWorkspaceProvider::GetWorkspace(sdk::SDKRefPtr<sdk::gdb::IWorkspace>& out) {
    const bool honour = true;
    const SDKResult r = sdk::AtBoundary("AIO workspace", sdk::SDK_E_GENERAL, [&] { return OpenWorkspace(honour, out); });
    if (SDKFailed(r)) out.Release();
    return r;
}

SDKResult RazavaAIOWorkspaceProvider::CloseWorkspace() {
    ordan::util::cLock lock(lock_);
    workspace_.Release();
    return 0;
}

SDKResult RazavaAIOWorkspaceProvider::Reset() {
    ordan::util::cLock lock(lock_);
    return CloseWorkspace();
}

SDKResult RazavaAIOWorkspaceProvider::OpenWorkspace(const bool& honourEnabled, sdk::SDKRefPtr<sdk::gdb::IWorkspace>& out) {
    out.Release();
    if (honourEnabled) {
        bool enabled = false;
        if (SDKFailed(GetEnabled(enabled))) return sdk::SDK_E_GENERAL;
        if (!enabled) return 2;
    }
    ordan::util::cLock lock(lock_);
    if (!workspace_.IsNull()) {
        out = workspace_;
        return 0;
    }
    sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory> factory;
    CreateWorkspaceFactory("SencGdbWorkspaceFactoryCID", &factory);
    if (factory.IsNull()) return sdk::SDK_E_NOT_CREATED;
    const std::u16string path = GetAioDatabasePath(u"AIO\\");
    if (path.empty()) return sdk::SDK_E_GENERAL;
    // The probe: the low byte of each character, as the file system call takes it.
    std::string narrow;
    for (char16_t c : path) narrow.push_back(static_cast<char>(c & 0xFF));
    std::string probe = narrow + "root.cat";
    for (char& c : probe)
        if (c == '\\') c = '/';
    FILE* f = std::fopen(probe.c_str(), "r");
    if (!f) return 0;  // no AIO database: nothing to show, nothing cached
    std::fclose(f);
    sdk::SDKRefPtr<sdk::gdb::IWorkspaceConfiguration> config;
    if (SDKFailed(factory->CreateConfiguration(config.GetAddressOf())) || config.IsNull()) return sdk::SDK_E_GENERAL;
    SDKAny value;
    SDKAnyInitString(&value);
    SDKStringCreateW(sdk::AnyStringPointer(value), path.c_str(), static_cast<int32_t>(path.size()));
    const SDKResult set = config->SetValue(2, &value);
    SDKAnyClear(&value);
    if (SDKFailed(set)) return sdk::SDK_E_GENERAL;
    if (SDKFailed(factory->Open(config.Get(), out.GetAddressOf())) || out.IsNull()) {
        out.Release();
        return sdk::SDK_E_GENERAL;
    }
    workspace_ = out;
    return 0;
}

std::u16string RazavaAIOWorkspaceProvider::GetAioDatabasePath(const std::u16string& subFolder) {
    {
        std::lock_guard lock(gRootMutex);
        if (!gRootRead) {
            gRootPath = GetConfigString("geodatabase/root_path");
            gRootRead = true;
        }
    }
    return gRootPath + u"\\" + subFolder;
}

std::u16string RazavaAIOWorkspaceProvider::GetConfigString(const char* key) {
    sdk::ConfigRef config;
    if (SDKFailed(SDKGetConfig(0, nullptr, 0, 0, config.GetAddressOf())) || config.IsNull()) return {};
    sdk::SDKStringHandler name(key, 0);
    SDKAny value;
    SDKAnyInit(&value);
    std::u16string text;
    if (!SDKFailed(config->GetValue(name, &value)) && value.tag == sdk::anytag::kString) {
        const SDKString* s = sdk::AnyStringPointer(value);
        if (s && s->text) text.assign(s->text, static_cast<size_t>(s->length));
    }
    SDKAnyClear(&value);
    return text;
}

void RazavaAIOWorkspaceProvider::ForgetRootPathForTests() {
    std::lock_guard lock(gRootMutex);
    gRootRead = false;
    gRootPath.clear();
}

}  // namespace razava
