// The AIO layer manager of a chart view.

#include "aio/aio_layer_manager.h"

#include "platform/chartsdk/sdk_boundary.h"

namespace razava {

RazavaAIOLayerManager::RazavaAIOLayerManager() : aioManager_(RazavaAIOManager::Instance()) {}
RazavaAIOLayerManager::~RazavaAIOLayerManager() { aioManager_.Release(); }

SDKResult RazavaAIOLayerManager::QueryInterface(const char*, void**) { return sdk::SDK_E_NOT_SUPPORTED; }

SDKResult RazavaAIOLayerManager::CreateRenderers(sdk::SDKRefPtr<RazavaAIOLayerRenderer>& layer,
                                                 sdk::SDKRefPtr<RazavaAIOTextLayerRenderer>& text) {
    return sdk::AtBoundary("AIO layer manager", sdk::SDK_E_GENERAL, [&]() -> SDKResult {
        layer.Release();
        auto madeLayer = sdk::RefOf(new RazavaAIOLayerRenderer(aioManager_));
        if (madeLayer.IsNull()) return sdk::SDK_E_GENERAL;
        layer = madeLayer;
        auto madeText = sdk::RefOf(new RazavaAIOTextLayerRenderer(aioManager_, madeLayer));
        if (madeText.IsNull()) return sdk::SDK_E_GENERAL;
        text = madeText;
        bool available = false;
        sdk::SDKRefPtr<RazavaAIOWorkspaceProvider> provider;
        if (!aioManager_.IsNull() && !SDKFailed(aioManager_->GetWorkspaceProvider(provider)) && !provider.IsNull()) {
            sdk::SDKRefPtr<sdk::gdb::IWorkspace> ws;
            if (!SDKFailed(provider->GetWorkspace(ws)) && !ws.IsNull()) available = true;
        }
        return available ? 0 : sdk::SDK_E_NOTHING_FOUND;
    });
}

}  // namespace razava
