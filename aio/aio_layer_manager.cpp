// The AIO layer manager of a chart view.

#include "aio/aio_layer_manager.h"

namespace razava {

RazavaAIOLayerManager::RazavaAIOLayerManager() : aioManager_(RazavaAIOManager::Instance()) {}
RazavaAIOLayerManager::~RazavaAIOLayerManager() { aioManager_.Release(); }

uint32_t RazavaAIOLayerManager::AddRef() {
    try {
        ordan::util::cLock lock(lock_);
        return static_cast<uint32_t>(++refCount_);
    } catch (...) {
        return 0;
    }
}

uint32_t RazavaAIOLayerManager::Release() {
    int32_t left = 0;
    try {
        ordan::util::cLock lock(lock_);
        left = --refCount_;
    } catch (...) {
        return 0;
    }
    if (left == 0) delete this;
    return static_cast<uint32_t>(left);
}

SDKResult RazavaAIOLayerManager::QueryInterface(const char*, void**) { return sdk::SDK_E_NOT_SUPPORTED; }

SDKResult RazavaAIOLayerManager::CreateRenderers(sdk::SDKRefPtr<RazavaAIOLayerRenderer>& layer,
                                                 sdk::SDKRefPtr<RazavaAIOTextLayerRenderer>& text) {
    try {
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
    } catch (...) {
        return sdk::SDK_E_GENERAL;
    }
}

}  // namespace razava
