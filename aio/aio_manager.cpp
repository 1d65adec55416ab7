// The AIO manager: one per process, its life and the installed AVCS list.
// The portrayal operations are in aio_portrayal.cpp.

#include "aio/aio_manager.h"

#include <mutex>

#include "aio/aio_chart_host.h"
#include "platform/chartsdk/chart_versions.h"
#include "platform/chartsdk/sdk_boundary.h"
#include "platform/chartsdk/senc_builder_component.h"

namespace razava {

namespace {

// The class-wide pointer. Instance and the last Release meet under this
// lock, so a manager going away is never handed out again.
std::recursive_mutex gInstanceMutex;
RazavaAIOManager* gInstance = nullptr;

std::mutex gHostMutex;
std::shared_ptr<AioChartHost> gHost;

}  // namespace

void SetAioChartHost(std::shared_ptr<AioChartHost> host) {
    std::lock_guard lock(gHostMutex);
    gHost = std::move(host);
}

std::shared_ptr<AioChartHost> GetAioChartHost() {
    std::lock_guard lock(gHostMutex);
    return gHost;
}

const char* PaletteNameOfScheme(int32_t scheme) {
    switch (scheme) {
        case 0: return "DAY";
        case 1:
        case 2:
        case 3: return "DUSK";
        case 4: return "NIGHT";
        default: return "DAY";
    }
}

sdk::SDKRefPtr<RazavaAIOManager> RazavaAIOManager::Instance() {
    if (ChartSdkLevel <= 0) return {};
    return sdk::AtBoundary("AIO manager", sdk::SDKRefPtr<RazavaAIOManager>(), [] {
        std::lock_guard lock(gInstanceMutex);
        if (!gInstance) gInstance = new RazavaAIOManager();
        return sdk::RefOf(gInstance);
    });
}

RazavaAIOManager::RazavaAIOManager() {
    sdk::RegisterGeodatabaseReadComponents();
    chartsdk::RegisterSencBuilderComponent();
    workspaceProvider_ = sdk::RefOf(new RazavaAIOWorkspaceProvider());
    symbolSetInit_[S52Symbols] = SymbolizationInitInfo{"s52"};
    symbolSetInit_[AioSymbols] = SymbolizationInitInfo{"aio"};
    paletteNames_ = {{0, "DAY"}, {3, "DUSK"}, {4, "NIGHT"}};
    colourTokens_ = {{2, "CHBLK"}, {3, "CHGRD"}, {4, "CHGRF"}, {5, "CHRED"},
                     {6, "CHGRN"}, {8, "CHMGD"}, {28, "DEPDW"}, {37, "RESBL"}};
    OnCreated();
}

RazavaAIOManager::~RazavaAIOManager() {
    installedAvcs_.clear();
    symbolizer_.Release();
    symbolSetCatalogue_.Release();
    workspaceProvider_.Release();
}

uint32_t RazavaAIOManager::AddRef() { return refCount_.Add(); }

uint32_t RazavaAIOManager::Release() {
    uint32_t left = 0;
    {
        std::lock_guard lock(gInstanceMutex);
        left = refCount_.Drop();
        if (left == 0 && gInstance == this) gInstance = nullptr;
    }
    if (left == 0) delete this;
    return left;
}

SDKResult RazavaAIOManager::QueryInterface(const char*, void**) { return sdk::SDK_E_NOT_SUPPORTED; }

SDKResult RazavaAIOManager::GetWorkspaceProvider(sdk::SDKRefPtr<RazavaAIOWorkspaceProvider>& out) {
    out = workspaceProvider_;
    return 0;
}

SDKResult RazavaAIOManager::UpdateInstalledAvcs(const std::string& name, const std::string& sourcePath) {
    return sdk::AtBoundary("AIO installed AVCS update", sdk::SDK_E_GENERAL, [&]() -> SDKResult {
        sdk::SDKRefPtr<sdk::gdb::senc::ISENCBuilder> builder;
        sdk::CreateComponent("SENCBuilderCID", sdk::gdb::senc::ISENCBuilder::kName, &builder);
        if (builder.IsNull()) return sdk::SDK_E_FACTORY;
        // The source path as a string variant, made afresh for each call.
        sdk::SDKAnyHandler path;
        SDKAnyInitString(path.GetAny());
        SDKStringCreateA(sdk::AnyStringPointer(*path.GetAny()), sourcePath.c_str(), static_cast<int32_t>(sourcePath.size()));
        bool found = false;
        uint64_t flags = 1;
        const SDKResult inspected = builder->FindSourceDatabase(path.GetAny(), &found, &flags);
        if (SDKFailed(inspected) || !found) return sdk::SDK_E_FACTORY;
        if (flags & 1) return 0;
        char code[2] = {0, 0};
        builder->GetDataServerId(path.GetAny(), code);
        ordan::util::cLock lock(lock_);
        if (code[0] == 'G' && code[1] == 'B')
            installedAvcs_.insert(name);
        else
            installedAvcs_.erase(name);
        return OnAvcsListChanged();
    });
}

SDKResult RazavaAIOManager::RemoveInstalledAvcs(const std::string& name) {
    return sdk::AtBoundary("AIO installed AVCS removal", sdk::SDK_E_GENERAL, [&]() -> SDKResult {
        if (name.empty()) return 0;
        ordan::util::cLock lock(lock_);
        std::string plain;
        for (char c : name)
            if (c != '(' && c != ')') plain.push_back(c);
        installedAvcs_.erase(plain);
        return OnAvcsListChanged();
    });
}

bool RazavaAIOManager::IsAvcsDatabase(const std::string& name) { return name == "CAES" || name == "(S63-GB)"; }

std::set<std::string> RazavaAIOManager::InstalledAvcs() {
    ordan::util::cLock lock(lock_);
    return installedAvcs_;
}

bool RazavaAIOManager::S52Mode() {
    ordan::util::cLock lock(lock_);
    return s52Mode_;
}

}  // namespace razava
