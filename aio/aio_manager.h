#pragma once
// The one AIO manager of the process: it exists while the chart SDK was
// found (SDK level above 0), owns the workspace provider and the portrayal
// state (symbol-set catalogue, symbolizer, registered symbol-set
// identifiers, palette names and the S-52 colour tokens it copies from the
// chart), keeps the installed AVCS datasets in memory and tells the AVCS
// databases over which the overlay is drawn.
#include <map>
#include <set>
#include <string>

#include "aio/aio_workspace_provider.h"
#include "platform/chartsdk/graphics_context.h"
#include "platform/chartsdk/sdk_ref_count.h"
#include "platform/chartsdk/symbolizer_sdl.h"
#include "platform/win/locks.h"

namespace razava {

class RazavaAIOManager : public sdk::ISDKComponent {
public:
    enum SDLSymbolizations : int32_t { S52Symbols = 0, AioSymbols = 1 };
    struct SymbolizationInitInfo {
        std::string name;
    };

    // The manager of the process with a reference added; empty without the SDK.
    static sdk::SDKRefPtr<RazavaAIOManager> Instance();

    uint32_t AddRef() override;
    uint32_t Release() override;
    SDKResult QueryInterface(const char* name, void** out) override;  // always 0x80000009

    virtual SDKResult GetWorkspaceProvider(sdk::SDKRefPtr<RazavaAIOWorkspaceProvider>& out);
    virtual SDKResult GetSymbolSetCatalog(sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog>& out);
    virtual SDKResult GetSymbolizer(sdk::SDKRefPtr<sdk::vis::sdl::ISymbolizer>& out);
    virtual SDKResult GetSymbolizationName(const SDLSymbolizations& key, std::u16string& out);
    virtual SDKResult GetS52Colour(const int32_t& index, sdk::gfx::Colour& out);
    virtual SDKResult UpdateInstalledAvcs(const std::string& name, const std::string& sourcePath);
    virtual SDKResult RemoveInstalledAvcs(const std::string& name);
    virtual bool IsAvcsDatabase(const std::string& name);

    std::set<std::string> InstalledAvcs();
    bool S52Mode();

protected:
    RazavaAIOManager();
    virtual ~RazavaAIOManager();
    virtual SDKResult Initialize(sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog>& out);
    virtual SDKResult OnAvcsListChanged() { return 0; }
    virtual SDKResult OnCreated() { return 0; }

private:
    ordan::util::CritSection lock_;
    sdk::SDKRefCount refCount_;  // the last Release meets Instance under the class-wide lock
    sdk::SDKRefPtr<RazavaAIOWorkspaceProvider> workspaceProvider_;
    std::map<SDLSymbolizations, SymbolizationInitInfo> symbolSetInit_;
    std::map<SDLSymbolizations, std::u16string> symbolSetIds_;
    std::map<int32_t, std::string> paletteNames_;
    std::map<int32_t, std::string> colourTokens_;
    sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog> symbolSetCatalogue_;
    bool s52Mode_ = true;
    sdk::SDKRefPtr<sdk::vis::sdl::ISymbolizer> symbolizer_;
    std::set<std::string> installedAvcs_;
};

// The SDL palette name of a chart colour scheme: 0 "DAY", 1 to 3 "DUSK", 4 "NIGHT", else "DAY".
const char* PaletteNameOfScheme(int32_t scheme);

}  // namespace razava
