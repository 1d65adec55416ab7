// The AIO text layer.

#include "aio/aio_text_layer_renderer.h"

#include <QPainter>
#include <cstdio>

#include "aio/aio_chart_host.h"
#include "platform/chartsdk/sdk_boundary.h"

namespace razava {

using namespace sdk;

namespace {

class PushPopTransformationMatrix {
public:
    PushPopTransformationMatrix(gfx::I2DRenderTarget* target, const float m[6]) : target_(RefOf(target)) {
        status_ = target_.IsNull() ? SDK_E_NOT_CREATED : target_->PushTransform(m);
    }
    ~PushPopTransformationMatrix() {
        if (!target_.IsNull() && !SDKFailed(status_)) target_->PopTransform();
    }

private:
    SDKRefPtr<gfx::I2DRenderTarget> target_;
    SDKResult status_;
};

}  // namespace

RazavaAIOTextLayerRenderer::RazavaAIOTextLayerRenderer(const SDKRefPtr<RazavaAIOManager>& manager,
                                                       const SDKRefPtr<RazavaAIOLayerRenderer>& layer)
    : aioManager_(manager), layerRenderer_(layer) {}

RazavaAIOTextLayerRenderer::~RazavaAIOTextLayerRenderer() {
    sceneTarget_.Release();
    sceneTexture_.Release();
    graphicContext_.Release();
    layerRenderer_.Release();
    aioManager_.Release();
}

SDKResult RazavaAIOTextLayerRenderer::QueryInterface(const char* name, void** out) {
    if (!out || *out) return SDK_E_BAD_ARGUMENT;
    if (InterfaceNameIs(name, IAIOLayerRenderer::kName) || InterfaceNameIs(name, "ISDKComponent")) {
        *out = static_cast<IAIOLayerRenderer*>(this);
        AddRef();
        return 0;
    }
    return SDK_E_NOT_SUPPORTED;
}

SDKResult RazavaAIOTextLayerRenderer::Render(chartkernel::GeoCanvas* canvas, QPainter* dc) {
    // The drawing pass's edge: a failure leaves the chart drawn without the names.
    return sdk::AtBoundary("AIO text layer pass", SDK_E_GENERAL, [&]() -> SDKResult {
        if (!canvas || !dc) return SDK_E_GENERAL;
        if (layerRenderer_.IsNull()) return SDK_E_NO_MANAGER;
        RenderedFeatureMap map;
        if (SDKFailed(layerRenderer_->CopyRenderedFeatures(&map))) return SDK_E_GENERAL;
        if (map.empty()) return 0;
        const bool textsVisible = layerRenderer_->AreTextsVisible();
        gdb::ObjectID selected;
        if (SDKFailed(layerRenderer_->GetSelectedFeature(selected))) return SDK_E_GENERAL;
        if (!textsVisible && selected == gdb::kNoObject) return 0;
        QImage* image = DeviceImage(dc);
        if (!image || image->isNull() || image->depth() != 32) return SDK_E_GENERAL;
        const uint32_t width = static_cast<uint32_t>(image->width()), height = static_cast<uint32_t>(image->height());
        const int32_t stride = static_cast<int32_t>(image->bytesPerLine());
        uchar* bits = image->bits();
        SDKRefPtr<gfx::I2DRenderTarget> target;
        SDKRefPtr<vis::scene::ITexture> texture;
        if (SDKFailed(CreateTextureTarget(width, height, stride, bits, target, texture)) || target.IsNull() || texture.IsNull())
            return SDK_E_GENERAL;
        if (SetupProjection(map, target.Get(), canvas, textsVisible, selected) != 0) return SDK_E_GENERAL;
        const int32_t rect[4] = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
        if (SDKFailed(texture->CopyTo(rect, 2, stride, 1, uint64_t(stride) * height, bits))) return SDK_E_GENERAL;
        return 0;
    });
}

SDKResult RazavaAIOTextLayerRenderer::CreateGraphicContext(SDKRefPtr<vis::scene::IGraphicContext>& out) {
    out.Release();
    if (graphicContext_.IsNull()) {
        RegisterGeodatabaseReadComponents();
        SDKRefPtr<vis::scene::IGraphicContextFactory> factory;
        CreateComponent("GraphicContextFactoryCID", vis::scene::IGraphicContextFactory::kName, &factory);
        if (factory.IsNull()) return SDK_E_GENERAL;
        auto params = RefOf(new vis::scene::GraphicContextInitParametersHelper());
        if (SDKFailed(factory->CreateGraphicContext(0, params.Get(), graphicContext_.GetAddressOf())) ||
            graphicContext_.IsNull())
            return SDK_E_GENERAL;
    }
    out = graphicContext_;
    return 0;
}

SDKResult RazavaAIOTextLayerRenderer::CreateTextureTarget(uint32_t width, uint32_t height, int32_t stride,
                                                          const void* pixels, SDKRefPtr<gfx::I2DRenderTarget>& target,
                                                          SDKRefPtr<vis::scene::ITexture>& texture) {
    target.Release();
    texture.Release();
    if (width == 0 || height == 0 || stride <= 0 || !pixels) return SDK_E_GENERAL;
    // As the area layer: the scene's texture and target kept while its size stays.
    uint32_t w = 0, h = 0;
    if (sceneTarget_.IsNull() || SDKFailed(sceneTarget_->GetSize(&w, &h)) || w != width || h != height) {
        sceneTexture_.Release();
        sceneTarget_.Release();
        SDKRefPtr<vis::scene::IGraphicContext> context;
        SDKRefPtr<vis::scene::ITexture> made;
        SDKRefPtr<gfx::I2DRenderTarget> madeTarget;
        if (SDKFailed(CreateGraphicContext(context)) || context.IsNull()) return SDK_E_GENERAL;
        if (SDKFailed(context->CreateTexture2D(1, width, height, made.GetAddressOf())) || made.IsNull())
            return SDK_E_GENERAL;
        if (SDKFailed(context->CreateRenderTarget(made.Get(), madeTarget.GetAddressOf())) || madeTarget.IsNull() ||
            SDKFailed(madeTarget->SetUnits(1)))
            return SDK_E_GENERAL;
        sceneTexture_ = made;
        sceneTarget_ = madeTarget;
    }
    // The device's pixels are handed to the texture in place (it copies them).
    SDKArray view;
    view.type = 2;
    view.elementSize = 1;
    view.count = uint64_t(stride) * height;
    view.elements = const_cast<void*>(pixels);
    if (SDKFailed(sceneTexture_->SetImage(width, height, 2, stride, 1, &view))) return SDK_E_GENERAL;
    texture = sceneTexture_;
    target = sceneTarget_;
    return 0;
}

SDKResult RazavaAIOTextLayerRenderer::SetupProjection(const RenderedFeatureMap& map, gfx::I2DRenderTarget* target,
                                                      chartkernel::GeoCanvas* canvas, const bool& textsVisible,
                                                      const gdb::ObjectID& selected) {
    if (!target || !canvas || !canvas->projection) return SDK_E_REQUIRED;
    TGeoProjectionInit init;
    if (canvas->projection->GetInit(&init) < 0) return SDK_E_GENERAL;
    const auto host = GetAioChartHost();
    const int32_t ppm = host && host->HasManager() ? host->ScreenPixelsPerMetre() : kDefaultPixelsPerMetre;
    const float dpi = static_cast<float>(ppm * 0.01 * 2.54);
    if (SDKFailed(target->SetDpi(dpi, dpi))) return SDK_E_GENERAL;
    int32_t ox = 0, oy = 0;
    if (!ViewportOrigin(canvas->dc, &ox, &oy)) return SDK_E_GENERAL;
    uint32_t w = 0, h = 0;
    if (SDKFailed(target->GetSize(&w, &h))) return SDK_E_GENERAL;
    const float m[6] = {1, 0, 0, 1, float(ox) - float(w) / 2, float(h) / 2 - float(oy)};
    if (SDKFailed(target->BeginDraw())) return SDK_E_GENERAL;
    if (SDKFailed(target->PushTransform(m))) {
        target->EndDraw();
        return SDK_E_GENERAL;
    }
    for (const auto& [id, feature] : map) {
        if (!textsVisible && !(id == selected)) continue;
        const bool isSelected = id == selected;
        const SDKResult r = DrawFeatureNames(feature, target, isSelected);
        // A name that cannot be drawn is left out; the other names are drawn.
        if (SDKFailed(r)) {
            const uint64_t key = uint64_t(id.first) << 32 | id.second;
            if (logged_.insert(key).second) {
                skipped_.fetch_add(1);
                char text[120];
                std::snprintf(text, sizeof(text), "name of notice {%u, %u} cannot be drawn (0x%08X)", id.first,
                              id.second, static_cast<uint32_t>(r));
                AioLog(text);
            }
        }
    }
    target->EndDraw();
    return 0;
}

SDKResult RazavaAIOTextLayerRenderer::DrawFeatureNames(const RenderedFeature& feature, gfx::I2DRenderTarget* target,
                                                       const bool& isSelected) {
    const float scale = isSelected ? 1.0f : 0.75f;
    if (feature.feature.IsNull() || feature.outline.IsNull() || !target) return SDK_E_REQUIRED;
    if (aioManager_.IsNull()) return SDK_E_NO_MANAGER;
    SDKRefPtr<gdb::IAttributeCollection> attrs;
    if (feature.feature->GetAttributes(attrs.GetAddressOf()) != 0 || attrs.IsNull()) return 0;
    SDKRefPtr<gdb::IAttribute> attr;
    if (attrs->GetAttributeByCode(kAttrObjnam, attr.GetAddressOf()) != 0 || attr.IsNull()) return 0;
    SDKAnyHandler value;
    if (attr->GetValue(value.GetAny()) != 0 || value.GetAny()->tag != anytag::kString) return 0;
    const SDKString* s = AnyStringPointer(*value.GetAny());
    const std::u16string name = s && s->text ? std::u16string(s->text, static_cast<size_t>(s->length)) : u"";
    if (name.empty()) return 0;
    auto utils = QueryAs<geometry::I2DGeometryPathUtils>(feature.outline, geometry::I2DGeometryPathUtils::kName);
    if (utils.IsNull()) return SDK_E_GENERAL;
    bool empty = false;
    if (SDKFailed(utils->IsEmpty(&empty))) return SDK_E_GENERAL;
    if (empty) return 0;
    SDKRefPtr<vis::sdl::ISymbolSetCatalog> catalogue;
    SDKRefPtr<vis::sdl::ISymbolizer> symbolizer;
    if (SDKFailed(aioManager_->GetSymbolSetCatalog(catalogue)) || catalogue.IsNull() ||
        SDKFailed(aioManager_->GetSymbolizer(symbolizer)) || symbolizer.IsNull())
        return SDK_E_GENERAL;
    float bounds[4] = {0, 0, 0, 0};
    bool finite = false;
    if (SDKFailed(utils->GetBounds(bounds, &finite)) || !finite) return SDK_E_GENERAL;
    const float anchor[6] = {1, 0, 0, 1, (bounds[0] + bounds[2]) * 0.5f, (bounds[1] + bounds[3]) * 0.5f};
    std::u16string setText;
    if (SDKFailed(aioManager_->GetSymbolizationName(symbolization_, setText)) || setText.empty()) return SDK_E_GENERAL;
    uint16_t setId = 0, symbolId = 0, parameterId = 0;
    SDKStringHandler setName(setText), symbolName(symbolName_), parameterName(parameterName_);
    if (SDKFailed(catalogue->GetSymbolSetId(setName, &setId)) || !setId ||
        SDKFailed(catalogue->GetSymbolId(setId, symbolName, &symbolId)) || !symbolId ||
        SDKFailed(catalogue->GetParameterId(setId, symbolId, parameterName, &parameterId)) || !parameterId)
        return SDK_E_GENERAL;
    SDKRefPtr<vis::sdl::ISDLScript> script;
    SDKRefPtr<vis::sdl::ISDLParametersCollection> params;
    SDKRefPtr<base::ISDKStream> stream;
    if (SDKFailed(catalogue->CreateScript(script.GetAddressOf())) || script.IsNull() ||
        SDKFailed(script->CreateParameters(params.GetAddressOf())) || params.IsNull())
        return SDK_E_GENERAL;
    SDKAny text;
    SDKAnyInitString(&text);
    SDKStringCreateW(AnyStringPointer(text), name.c_str(), static_cast<int32_t>(name.size()));
    const SDKResult added = params->Add(parameterId, &text);
    SDKAnyClear(&text);
    if (SDKFailed(added) || SDKFailed(params->Serialize(stream.GetAddressOf())) || stream.IsNull()) return SDK_E_GENERAL;
    SDKRefPtr<vis::sdl::IVisualObject> visual;
    if (SDKFailed(symbolizer->CreateVisualObject(symbolId, target, scale, stream.Get(), visual.GetAddressOf())) ||
        visual.IsNull())
        return SDK_E_GENERAL;
    PushPopTransformationMatrix push(target, anchor);
    return SDKFailed(symbolizer->Symbolize(visual.Get(), target, nullptr, kIdentityMatrix, nullptr)) ? SDK_E_GENERAL : 0;
}

}  // namespace razava
