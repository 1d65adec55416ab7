#pragma once
// The names of the notices the area layer drew in its latest pass, at the
// centres of their drawn outlines: 0.75 scale, the selected one at 1.0; only
// the selected one when texts are off.
#include "aio/aio_layer_renderer.h"

namespace razava {

class RazavaAIOTextLayerRenderer : public sdk::SDKRefCounted<RazavaAIOTextLayerRenderer, IAIOLayerRenderer> {
public:
    RazavaAIOTextLayerRenderer(const sdk::SDKRefPtr<RazavaAIOManager>& manager,
                               const sdk::SDKRefPtr<RazavaAIOLayerRenderer>& layer);
    SDKResult QueryInterface(const char* name, void** out) override;
    SDKResult Render(chartkernel::GeoCanvas* canvas, QPainter* dc) override;

    // Names that could not be drawn in the last passes (each counted once).
    uint64_t SkippedNames() const { return skipped_.load(); }

protected:
    friend class sdk::SDKRefCounted<RazavaAIOTextLayerRenderer, IAIOLayerRenderer>;
    virtual ~RazavaAIOTextLayerRenderer();
    virtual SDKResult CreateTextureTarget(uint32_t width, uint32_t height, int32_t stride, const void* pixels,
                                          sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                          sdk::SDKRefPtr<sdk::vis::scene::ITexture>& texture);
    virtual SDKResult CreateGraphicContext(sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext>& out);
    virtual SDKResult SetupProjection(const RenderedFeatureMap& map, sdk::gfx::I2DRenderTarget* target,
                                      chartkernel::GeoCanvas* canvas, const bool& textsVisible,
                                      const sdk::gdb::ObjectID& selected);
    virtual SDKResult DrawFeatureNames(const RenderedFeature& feature, sdk::gfx::I2DRenderTarget* target,
                                       const bool& isSelected);

private:
    RazavaAIOManager::SDLSymbolizations symbolization_ = RazavaAIOManager::AioSymbols;
    std::u16string symbolName_ = u"AOI_NAME";
    std::u16string parameterName_ = u"STRING";
    sdk::SDKRefPtr<RazavaAIOManager> aioManager_;
    sdk::SDKRefPtr<RazavaAIOLayerRenderer> layerRenderer_;
    sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext> graphicContext_;
    // The last pass's texture and target, reused while the scene keeps its size (draw thread only).
    sdk::SDKRefPtr<sdk::vis::scene::ITexture> sceneTexture_;
    sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget> sceneTarget_;
    std::set<uint64_t> logged_;
    std::atomic<uint64_t> skipped_{0};
};

}  // namespace razava
