#pragma once
// Each chart view's tie to the AIO manager: it makes the view's area and
// text layer renderers and tells whether an AIO database is open.
#include "aio/aio_text_layer_renderer.h"

namespace razava {

class RazavaAIOLayerManager : public sdk::SDKRefCounted<RazavaAIOLayerManager, sdk::ISDKComponent> {
public:
    RazavaAIOLayerManager();
    SDKResult QueryInterface(const char* name, void** out) override;  // always 0x80000009
    // 0: both made and an AIO workspace is open; 0x80000011: made, no
    // workspace now; 0x80000003: a renderer was not made.
    virtual SDKResult CreateRenderers(sdk::SDKRefPtr<RazavaAIOLayerRenderer>& layer,
                                      sdk::SDKRefPtr<RazavaAIOTextLayerRenderer>& text);

protected:
    friend class sdk::SDKRefCounted<RazavaAIOLayerManager, sdk::ISDKComponent>;
    virtual ~RazavaAIOLayerManager();

private:
    sdk::SDKRefPtr<RazavaAIOManager> aioManager_;
};

}  // namespace razava
