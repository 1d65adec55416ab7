#pragma once
// Each chart view's tie to the AIO manager: it makes the view's area and
// text layer renderers and tells whether an AIO database is open.
#include "aio/aio_text_layer_renderer.h"

namespace razava {

class RazavaAIOLayerManager : public sdk::ISDKComponent {
public:
    RazavaAIOLayerManager();
    uint32_t AddRef() override;
    uint32_t Release() override;
    SDKResult QueryInterface(const char* name, void** out) override;  // always 0x80000009
    // 0: both made and an AIO workspace is open; 0x80000011: made, no
    // workspace now; 0x80000003: a renderer was not made.
    virtual SDKResult CreateRenderers(sdk::SDKRefPtr<RazavaAIOLayerRenderer>& layer,
                                      sdk::SDKRefPtr<RazavaAIOTextLayerRenderer>& text);

protected:
    virtual ~RazavaAIOLayerManager();

private:
    ordan::util::CritSection lock_;
    int32_t refCount_ = 0;
    sdk::SDKRefPtr<RazavaAIOManager> aioManager_;
};

}  // namespace razava
