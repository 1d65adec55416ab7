// The AIO layer renderer: the object, its graphics set-up, the render pass,
// the rendered-feature store and selection, the fill pattern and the
// dataset catalogue listing.

#include "aio/aio_layer_renderer.h"

#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aio/aio_chart_host.h"
#include "platform/chartsdk/sdk_boundary.h"
#include "platform/geodesy/geodesy.h"

namespace razava {

using namespace sdk;

void AioLog(const std::string& text) { std::fprintf(stderr, "AIO: %s\n", text.c_str()); }

QImage* DeviceImage(QPainter* dc) {
    if (!dc || !dc->device() || dc->device()->devType() != QInternal::Image) return nullptr;
    return static_cast<QImage*>(dc->device());
}

bool ViewportOrigin(QPainter* dc, int32_t* x, int32_t* y) {
    const QImage* image = DeviceImage(dc);
    if (!image) return false;
    // The view's logical origin on its scene: the draw stages hand the
    // painter over in pixels, the canvas is in logical units.
    const QPointF o = chartkernel::SceneLogicalTransform(image->width(), image->height()).map(QPointF(0, 0));
    *x = static_cast<int32_t>(std::lround(o.x()));
    *y = static_cast<int32_t>(std::lround(o.y()));
    return true;
}

int32_t BoundToSdkUnits(int32_t nrm) {
    const long double degrees = nrm2deg(nrm);
    long double v = std::fmod(degrees, 360.0L) * 4294967296.0L / 360.0L;
    v += v >= 0 ? 0.5L : -0.5L;
    // 180 degrees is 2^31, one past the range: it stays the east-most unit.
    int64_t units = static_cast<int64_t>(v);
    if (units > INT32_MAX) units -= int64_t(1) << 32;
    if (units == INT32_MIN && nrm > 0) units = INT32_MAX;
    if (units < INT32_MIN) units += int64_t(1) << 32;
    return static_cast<int32_t>(units);
}

RazavaAIOLayerRenderer::RazavaAIOLayerRenderer(const SDKRefPtr<RazavaAIOManager>& manager) : aioManager_(manager) {}

RazavaAIOLayerRenderer::~RazavaAIOLayerRenderer() {
    sceneTarget_.Release();
    sceneTexture_.Release();
    renderedFeatures_.clear();
    fillPatternBrush_.Release();
    datasetEnvelopePaths_.clear();
    clipRectPath_.Release();
    visibleAvcsDatasets_.clear();
    renderTargetFactory_.Release();
    geometryPathFactory_.Release();
    graphicContext_.Release();
    aioManager_.Release();
}

SDKResult RazavaAIOLayerRenderer::QueryInterface(const char* name, void** out) {
    if (!out || *out) return SDK_E_GENERAL;
    if (InterfaceNameIs(name, IAIOLayerRenderer::kName) || InterfaceNameIs(name, "ISDKComponent")) {
        *out = static_cast<IAIOLayerRenderer*>(this);
        AddRef();
        return 0;
    }
    return SDK_E_NOT_SUPPORTED;
}

// ---- graphics set-up -----------------------------------------------------------------

SDKResult RazavaAIOLayerRenderer::CreateGraphicContext(SDKRefPtr<vis::scene::IGraphicContext>& out) {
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

SDKResult RazavaAIOLayerRenderer::GetGeometryPathFactory(SDKRefPtr<geometry::I2DGeometryPathFactory>& out) {
    out.Release();
    if (geometryPathFactory_.IsNull()) {
        SDKRefPtr<vis::scene::IGraphicContext> context;
        if (SDKFailed(CreateGraphicContext(context)) ||
            SDKFailed(context->GetGeometryPathFactory(geometryPathFactory_.GetAddressOf())) || geometryPathFactory_.IsNull())
            return SDK_E_GENERAL;
    }
    out = geometryPathFactory_;
    return 0;
}

SDKResult RazavaAIOLayerRenderer::GetRenderTargetFactory(SDKRefPtr<gfx::I2DRenderTargetFactory>& out) {
    out.Release();
    if (renderTargetFactory_.IsNull()) {
        SDKRefPtr<vis::scene::IGraphicContext> context;
        if (SDKFailed(CreateGraphicContext(context)) ||
            SDKFailed(context->GetRenderTargetFactory(renderTargetFactory_.GetAddressOf())) || renderTargetFactory_.IsNull())
            return SDK_E_GENERAL;
    }
    out = renderTargetFactory_;
    return 0;
}

SDKResult RazavaAIOLayerRenderer::CreateTextureTarget(uint32_t width, uint32_t height, const int32_t* stride,
                                                      const void* pixels, SDKRefPtr<gfx::I2DRenderTarget>& target,
                                                      SDKRefPtr<vis::scene::ITexture>& texture) {
    target.Release();
    texture.Release();
    if (width == 0 || height == 0 || !stride || *stride <= 0 || !pixels) return SDK_E_GENERAL;
    // The scene's texture and target are kept while its size stays: a new
    // full-screen texture each pass costs more than drawing the notices.
    uint32_t w = 0, h = 0;
    if (sceneTarget_.IsNull() || SDKFailed(sceneTarget_->GetSize(&w, &h)) || w != width || h != height) {
        sceneTexture_.Release();
        sceneTarget_.Release();
        SDKRefPtr<vis::scene::IGraphicContext> context;
        SDKRefPtr<vis::scene::ITexture> made;
        SDKRefPtr<gfx::I2DRenderTarget> madeTarget;
        if (SDKFailed(CreateGraphicContext(context))) return SDK_E_GENERAL;
        if (SDKFailed(context->CreateTexture2D(1, width, height, made.GetAddressOf())) || made.IsNull())
            return SDK_E_GENERAL;
        if (SDKFailed(context->CreateRenderTarget(made.Get(), madeTarget.GetAddressOf())) || madeTarget.IsNull())
            return SDK_E_GENERAL;
        if (SDKFailed(madeTarget->SetUnits(1)) || SDKFailed(madeTarget->SetAntialiasMode(1))) return SDK_E_GENERAL;
        sceneTexture_ = made;
        sceneTarget_ = madeTarget;
    }
    // The device's pixels are handed to the texture in place (it copies them).
    SDKArray view;
    view.type = 2;
    view.elementSize = 1;
    view.count = uint64_t(*stride) * height;
    view.elements = const_cast<void*>(pixels);
    if (SDKFailed(sceneTexture_->SetImage(width, height, 2, *stride, 1, &view))) return SDK_E_GENERAL;
    texture = sceneTexture_;
    target = sceneTarget_;
    return 0;
}

// ---- display filter ------------------------------------------------------------------------

SDKResult RazavaAIOLayerRenderer::SetDisplayFilter(const bool* t, const bool* p, const bool* ep, const bool* ni,
                                                   const bool* areas, const bool* areaFill, const bool* texts) {
    const bool* flags[7] = {t, p, ep, ni, areas, areaFill, texts};
    for (int i = 0; i < 7; ++i)
        if (flags[i]) displayFilter_[static_cast<size_t>(i)].store(*flags[i]);
    return 0;
}

bool RazavaAIOLayerRenderer::AreTextsVisible() { return displayFilter_[kFlagTexts].load(); }

// ---- the render pass ----------------------------------------------------------------------

namespace {

// Begin and end drawing on a render target.
class StartFinishDraw {
public:
    explicit StartFinishDraw(gfx::I2DRenderTarget* target) : target_(RefOf(target)) {
        status_ = target_.IsNull() ? SDK_E_NOT_CREATED : target_->BeginDraw();
    }
    ~StartFinishDraw() {
        if (!target_.IsNull() && !SDKFailed(status_)) target_->EndDraw();
    }
    SDKResult Status() const { return status_; }

private:
    SDKRefPtr<gfx::I2DRenderTarget> target_;
    SDKResult status_;
};

float DotsPerInch() {
    const auto host = GetAioChartHost();
    const int32_t ppm = host && host->HasManager() ? host->ScreenPixelsPerMetre() : kDefaultPixelsPerMetre;
    return static_cast<float>(ppm * 0.01 * 2.54);
}

}  // namespace

SDKResult RazavaAIOLayerRenderer::Render(chartkernel::GeoCanvas* canvas, QPainter* dc) {
    // The drawing pass's edge: a failure leaves the chart drawn without the layer.
    return sdk::AtBoundary("AIO area layer pass", SDK_E_GENERAL, [&]() -> SDKResult {
        ClearRenderedFeatures();
        if (!canvas || !dc) return SDK_E_GENERAL;
        if (aioManager_.IsNull()) return 0;
        SDKRefPtr<RazavaAIOWorkspaceProvider> provider;
        SDKRefPtr<gdb::IWorkspace> ws;
        if (SDKFailed(aioManager_->GetWorkspaceProvider(provider)) || provider.IsNull()) return SDK_E_GENERAL;
        if (SDKFailed(provider->GetWorkspace(ws))) return SDK_E_GENERAL;
        if (ws.IsNull()) return 0;
        QImage* image = DeviceImage(dc);
        if (!image || image->isNull() || image->depth() != 32) return SDK_E_GENERAL;
        const uint32_t width = static_cast<uint32_t>(image->width()), height = static_cast<uint32_t>(image->height());
        const int32_t stride = static_cast<int32_t>(image->bytesPerLine());
        const uint64_t total = uint64_t(stride) * height;
        uchar* bits = image->bits();
        SDKRefPtr<gfx::I2DRenderTarget> target;
        SDKRefPtr<vis::scene::ITexture> texture;
        if (SDKFailed(CreateTextureTarget(width, height, &stride, bits, target, texture)) || target.IsNull() ||
            texture.IsNull())
            return SDK_E_GENERAL;
        SDKRefPtr<vis::scene::IGraphicContext> context;
        SDKRefPtr<geometry::I2DGeometryPathFactory> paths;
        SDKRefPtr<gfx::I2DRenderTargetFactory> targets;
        if (SDKFailed(CreateGraphicContext(context)) || SDKFailed(GetGeometryPathFactory(paths)) ||
            SDKFailed(GetRenderTargetFactory(targets)))
            return SDK_E_GENERAL;
        const SDKResult drawn = DrawAll(ws.Get(), context.Get(), target.Get(), targets.Get(), paths.Get(), canvas);
        if (SDKFailed(drawn)) return SDK_E_GENERAL;
        if (drawn == 0) {
            const int32_t rect[4] = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
            if (SDKFailed(texture->CopyTo(rect, 2, stride, 1, total, bits))) return SDK_E_GENERAL;
        }
        return 0;
    });
}

void RazavaAIOLayerRenderer::ForgetPassCaches() {
    passVisuals_.clear();
    visibleAvcsDatasets_.clear();
    clipRectPath_.Release();
    datasetEnvelopePaths_.clear();
}

SDKResult RazavaAIOLayerRenderer::DrawAll(gdb::IWorkspace* ws, vis::scene::IGraphicContext* context,
                                          gfx::I2DRenderTarget* target, gfx::I2DRenderTargetFactory* targetFactory,
                                          geometry::I2DGeometryPathFactory* pathFactory, chartkernel::GeoCanvas* canvas) {
    ForgetPassCaches();
    if (!ws || !context || !target || !targetFactory || !pathFactory || !canvas || !canvas->projection ||
        !canvas->viewport)
        return SDK_E_REQUIRED;
    if (!canvas->displayList) return SDK_E_GENERAL;
    chartkernel::ComPtr<chartkernel::IGeoProjection> projection(canvas->projection);
    chartkernel::ComPtr<chartkernel::IMapViewport> viewport(canvas->viewport);
    passProjection_ = projection.Get();
    passViewport_ = viewport.Get();
    FeatureList features;
    if (SDKFailed(QueryFeatures(ws, projection.Get(), viewport.Get(), *canvas, features))) return SDK_E_GENERAL;
    if (features.empty()) return 2;
    if (SDKFailed(ListVisibleAvcsDatasets(canvas->displayList, visibleAvcsDatasets_, projection.Get(), viewport.Get())))
        return SDK_E_GENERAL;
    TGeoProjectionInit init;
    if (projection->GetInit(&init) < 0) return SDK_E_GENERAL;
    const float dpi = DotsPerInch();
    if (SDKFailed(target->SetDpi(dpi, dpi))) return SDK_E_GENERAL;
    int32_t ox = 0, oy = 0;
    if (!ViewportOrigin(canvas->dc, &ox, &oy)) return SDK_E_GENERAL;
    uint32_t w = 0, h = 0;
    if (SDKFailed(target->GetSize(&w, &h))) return SDK_E_GENERAL;
    const float matrix[6] = {1, 0, 0, 1, static_cast<float>(ox) - static_cast<float>(w) / 2,
                             static_cast<float>(h) / 2 - static_cast<float>(oy)};
    StartFinishDraw draw(target);
    if (SDKFailed(draw.Status())) return SDK_E_GENERAL;
    if (SDKFailed(target->PushTransform(matrix))) return SDK_E_GENERAL;
    gdb::ObjectID selected;
    {
        ordan::util::cLock lock(lock_);
        selected = selectedFeature_;
    }
    RenderedFeatureMap local;
    for (const auto& feature : features) {
        // A notice that cannot be drawn is left out; the rest of the layer is drawn.
        const SDKResult r = DrawFeature(feature.Get(), canvas, projection.Get(), viewport.Get(), target, targetFactory,
                                        pathFactory, local, selected);
        if (SDKFailed(r)) SkipFeature(feature.Get(), "cannot be drawn", r);
    }
    if (SDKFailed(DrawSelectionMark(selected, context, target, targetFactory, local))) return SDK_E_GENERAL;
    if (SDKFailed(SetRenderedFeatures(&local))) return SDK_E_GENERAL;
    ForgetPassCaches();
    return 0;
}

void RazavaAIOLayerRenderer::SkipFeature(gdb::IFeature* feature, const char* why, SDKResult code) {
    gdb::ObjectID id;
    if (feature) feature->GetObjectID(&id);
    const uint64_t key = uint64_t(id.first) << 32 | id.second;
    if (!logged_.insert({key, why}).second) return;
    skipped_.fetch_add(1);
    char text[160];
    std::snprintf(text, sizeof(text), "notice {%u, %u} %s (0x%08X); the rest of the layer is drawn", id.first, id.second,
                  why, static_cast<uint32_t>(code));
    AioLog(text);
}

SDKResult RazavaAIOLayerRenderer::QueryFeatures(gdb::IWorkspace* ws, chartkernel::IGeoProjection* projection,
                                                chartkernel::IMapViewport* viewport, const chartkernel::GeoCanvas& clip,
                                                FeatureList& out) {
    out.clear();
    if (!ws || !projection || !viewport) return SDK_E_REQUIRED;
    const chartkernel::PlaneRect device{static_cast<double>(clip.left), static_cast<double>(clip.top),
                                        static_cast<double>(clip.right), static_cast<double>(clip.bottom)};
    chartkernel::PlaneRect plane;
    if (viewport->DeviceRectToPlane(&device, &plane) < 0) return SDK_E_GENERAL;
    GeoRect geo{static_cast<int32_t>(0x80000001), static_cast<int32_t>(0xC0000000), 0x7FFFFFFF, 0x40000000};
    if (projection->PlaneRectToGeo(&plane, &geo, 0) < 0) return SDK_E_GENERAL;
    SDKRefPtr<gdb::IWorkspaceFactory> factory;
    if (SDKFailed(ws->GetFactory(factory.GetAddressOf())) || factory.IsNull()) return SDK_E_GENERAL;
    auto util = QueryAs<gdb::IWorkspaceFactoryUtil>(factory, gdb::IWorkspaceFactoryUtil::kName);
    if (util.IsNull()) return SDK_E_GENERAL;
    SDKRefPtr<geometry::IGeometry> filter;
    if (SDKFailed(util->CreateEnvelopeGeometry(BoundToSdkUnits(geo.south), BoundToSdkUnits(geo.west),
                                               BoundToSdkUnits(geo.north), BoundToSdkUnits(geo.east),
                                               filter.GetAddressOf())) ||
        filter.IsNull())
        return SDK_E_GENERAL;
    SDKRefPtr<gdb::IQueryParameters> params;
    if (SDKFailed(util->CreateQueryParameters(params.GetAddressOf())) || params.IsNull()) return SDK_E_GENERAL;
    SDKAny eighty;
    SDKAnyInit(&eighty);
    eighty.tag = anytag::kUInt32b;
    const int64_t v = 80;
    std::memcpy(eighty.value, &v, sizeof(v));
    if (SDKFailed(params->SetValue(0, &eighty))) return SDK_E_GENERAL;
    SDKRefPtr<gdb::IEnumDataset> datasets;
    const SDKResult found = ws->GetDatasets(filter.Get(), params.Get(), datasets.GetAddressOf());
    if (found == SDK_E_NOTHING_FOUND) return 0;
    if (SDKFailed(found)) return SDK_E_GENERAL;
    if (datasets.IsNull()) return 0;
    datasets->Reset();
    bool error = false;
    for (;;) {
        SDKRefPtr<gdb::IDataset> dataset;
        const SDKResult next = datasets->Next(dataset.GetAddressOf());
        if (SDKFailed(next)) {
            error = true;
            break;
        }
        if (dataset.IsNull()) break;
        auto featureDataset = QueryAs<gdb::IFeatureDataset>(dataset, gdb::IFeatureDataset::kName);
        if (featureDataset.IsNull()) {
            error = true;
            break;
        }
        SDKRefPtr<gdb::IEnumFeature> features;
        const SDKResult got = featureDataset->GetFeatures(filter.Get(), 0, 0, features.GetAddressOf());
        if (got == SDK_E_NOTHING_FOUND) continue;
        if (SDKFailed(got)) {
            error = true;
            break;
        }
        if (features.IsNull()) continue;
        features->Reset();
        for (;;) {
            SDKRefPtr<gdb::IFeature> feature;
            if (features->Next(feature.GetAddressOf()) != 0 || feature.IsNull()) break;
            int32_t code = 0;
            if (feature->GetClassCode(&code) != 0) continue;
            bool include = false;
            if (code == kClassTemporary) {
                include = displayFilter_[kFlagT].load();
            } else if (code == kClassNoInformation) {
                include = displayFilter_[kFlagNI].load();
            } else if (code == kClassPreliminary) {
                SDKRefPtr<gdb::IAttributeCollection> attrs;
                if (feature->GetAttributes(attrs.GetAddressOf()) != 0 || attrs.IsNull()) continue;
                bool ep = false;
                SDKRefPtr<gdb::IAttribute> name;
                if (attrs->GetAttributeByCode(kAttrObjnam, name.GetAddressOf()) == 0 && !name.IsNull()) {
                    SDKAnyHandler value;
                    if (name->GetValue(value.GetAny()) == 0 && value.GetAny()->tag == anytag::kString) {
                        const SDKString* s = AnyStringPointer(*value.GetAny());
                        const std::u16string text = s && s->text ? std::u16string(s->text, size_t(s->length)) : u"";
                        ep = text.find(epMarker_) != std::u16string::npos;
                    }
                }
                include = ep ? displayFilter_[kFlagEP].load() : displayFilter_[kFlagP].load();
            }
            if (include) out.push_back(feature);
        }
    }
    return error ? SDK_E_GENERAL : 0;
}

// ---- rendered features and selection -------------------------------------------------------

SDKResult RazavaAIOLayerRenderer::ClearRenderedFeatures() {
    ordan::util::cLock lock(lock_);
    renderedFeatures_.clear();
    return 0;
}

SDKResult RazavaAIOLayerRenderer::SetRenderedFeatures(const RenderedFeatureMap* map) {
    if (!map) return SDK_E_GENERAL;
    RenderedFeatureMap copy = *map;
    ordan::util::cLock lock(lock_);
    renderedFeatures_.swap(copy);
    return 0;
}

SDKResult RazavaAIOLayerRenderer::CopyRenderedFeatures(RenderedFeatureMap* out) {
    if (!out) return SDK_E_GENERAL;
    ordan::util::cLock lock(lock_);
    *out = renderedFeatures_;
    return 0;
}

SDKResult RazavaAIOLayerRenderer::GetRenderedFeatures(FeatureList& out) {
    return sdk::AtBoundary("AIO rendered features", SDK_E_GENERAL, [&]() -> SDKResult {
        out.clear();
        RenderedFeatureMap copy;
        if (SDKFailed(CopyRenderedFeatures(&copy))) return SDK_E_GENERAL;
        for (auto& [id, f] : copy) out.push_back(f.feature);
        return 0;
    });
}

SDKResult RazavaAIOLayerRenderer::HitTest(int32_t x, int32_t y, FeatureList& out) {
    return sdk::AtBoundary("AIO hit test", SDK_E_GENERAL, [&]() -> SDKResult {
        out.clear();
        RenderedFeatureMap copy;
        if (SDKFailed(CopyRenderedFeatures(&copy))) return SDK_E_GENERAL;
        const float px = static_cast<float>(x), py = static_cast<float>(y);
        for (auto& [id, f] : copy) {
            if (f.outline.IsNull()) return SDK_E_GENERAL;
            auto utils = QueryAs<geometry::I2DGeometryPathUtils>(f.outline, geometry::I2DGeometryPathUtils::kName);
            if (utils.IsNull()) return SDK_E_GENERAL;
            bool inside = false;
            if (SDKFailed(utils->Contains(px, py, kIdentityMatrix, &inside))) return SDK_E_GENERAL;
            if (inside) out.push_back(f.feature);
        }
        return 0;
    });
}

SDKResult RazavaAIOLayerRenderer::SetSelectedFeature(const gdb::ObjectID* id) {
    if (!id) return SDK_E_GENERAL;
    ordan::util::cLock lock(lock_);
    selectedFeature_ = *id;
    return 0;
}

SDKResult RazavaAIOLayerRenderer::ClearSelectedFeature() {
    ordan::util::cLock lock(lock_);
    selectedFeature_ = gdb::kNoObject;
    return 0;
}

SDKResult RazavaAIOLayerRenderer::GetSelectedFeature(gdb::ObjectID& out) {
    ordan::util::cLock lock(lock_);
    out = selectedFeature_;
    return 0;
}

SDKResult RazavaAIOLayerRenderer::ZoomToFeature(gdb::ObjectID id, AioChartHost* view) {
    return sdk::AtBoundary("AIO zoom to notice", SDK_E_GENERAL, [&]() -> SDKResult {
        if (!view) return SDK_E_GENERAL;
        if (aioManager_.IsNull()) return SDK_E_NO_MANAGER;
        SDKRefPtr<RazavaAIOWorkspaceProvider> provider;
        SDKRefPtr<gdb::IWorkspace> ws;
        if (SDKFailed(aioManager_->GetWorkspaceProvider(provider)) || SDKFailed(provider->GetWorkspace(ws)))
            return SDK_E_GENERAL;
        if (ws.IsNull()) return 0;
        SDKRefPtr<gdb::IFeature> feature;
        if (SDKFailed(ws->GetFeatureByID(id.first, id.second, feature.GetAddressOf())) || feature.IsNull())
            return SDK_E_NOTHING_FOUND;
        SDKRefPtr<geometry::IEnvelope> envelope;
        if (SDKFailed(feature->GetEnvelope(envelope.GetAddressOf())) || envelope.IsNull()) return SDK_E_GENERAL;
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (SDKFailed(envelope->GetBounds(geometry::kFormatNormalised, &x0, &y0, &x1, &y1))) return SDK_E_GENERAL;
        const GeoPoint centre{deg2nrm((nrm2deg(x0) + nrm2deg(x1)) / 2), deg2nrm((nrm2deg(y0) + nrm2deg(y1)) / 2)};
        return view->SetCentre(centre) ? 0 : SDK_E_GENERAL;
    });
}

// ---- fill pattern -----------------------------------------------------------------------------

SDKResult RazavaAIOLayerRenderer::CreateFillPattern(vis::scene::IGraphicContext* context, gfx::I2DRenderTarget* target,
                                                    SDKRefPtr<gfx::I2DRenderTargetBrush>& out) {
    out.Release();
    if (!context || !target) return SDK_E_REQUIRED;
    if (aioManager_.IsNull()) return SDK_E_NO_MANAGER;
    gfx::Colour colour;
    if (SDKFailed(aioManager_->GetS52Colour(fillPatternColourIndex_, colour))) return SDK_E_GENERAL;
    const float eps = 1.1920929e-7f;
    const bool same = std::fabs(colour.r - fillPatternColour_.r) <= eps && std::fabs(colour.g - fillPatternColour_.g) <= eps &&
                      std::fabs(colour.b - fillPatternColour_.b) <= eps && std::fabs(colour.a - fillPatternColour_.a) <= eps;
    if (!same) fillPatternBrush_.Release();
    if (!fillPatternBrush_.IsNull()) {
        out = fillPatternBrush_;
        return 0;
    }
    const uint32_t s = fillPatternSize_;
    SDKRefPtr<vis::scene::ITexture> texture;
    SDKRefPtr<gfx::I2DRenderTarget> pattern;
    if (SDKFailed(context->CreateTexture2D(1, s, s, texture.GetAddressOf())) || texture.IsNull()) return SDK_E_GENERAL;
    if (SDKFailed(context->CreateRenderTarget(texture.Get(), pattern.GetAddressOf())) || pattern.IsNull())
        return SDK_E_GENERAL;
    SDKRefPtr<gfx::I2DRenderTargetBrush> solid;
    SDKRefPtr<gfx::IStrokeStyle> style;
    SDKRefPtr<gfx::I2DRenderTargetFactory> factory;
    SDKRefPtr<gfx::I2DGraphicsPath> path;
    if (SDKFailed(pattern->CreateSolidBrush(&colour, solid.GetAddressOf())) || solid.IsNull()) return SDK_E_GENERAL;
    if (SDKFailed(pattern->CreateStrokeStyle(fillPatternStrokeProperties_, nullptr, 0, style.GetAddressOf())) ||
        style.IsNull())
        return SDK_E_GENERAL;
    if (SDKFailed(pattern->GetFactory(factory.GetAddressOf())) || factory.IsNull()) return SDK_E_GENERAL;
    if (SDKFailed(factory->CreateGraphicsPath(path.GetAddressOf())) || path.IsNull()) return SDK_E_GENERAL;
    {
        SDKRefPtr<gfx::I2DGraphicsPathEditor> editor;
        if (SDKFailed(path->Open(editor.GetAddressOf())) || editor.IsNull()) return SDK_E_GENERAL;
        const float h = static_cast<float>(s) * 0.5f;
        const PointF2D start{-h, 0};
        const PointF2D rest[3] = {{0, h}, {h, 0}, {0, -h}};
        if (SDKFailed(editor->BeginFigure(&start, 0)) || SDKFailed(editor->AddLines(rest, 3)) ||
            SDKFailed(editor->EndFigure(1)) || SDKFailed(editor->Close()))
            return SDK_E_GENERAL;
    }
    {
        StartFinishDraw draw(pattern.Get());
        if (SDKFailed(draw.Status())) return SDK_E_GENERAL;
        const gfx::Colour clear{0, 0, 0, 0};
        if (SDKFailed(pattern->Clear(&clear)) ||
            SDKFailed(pattern->DrawPath(path.Get(), solid.Get(), fillPatternStrokeWidth_, style.Get())))
            return SDK_E_GENERAL;
    }
    SDKRefPtr<gfx::I2DRenderTargetBitmap> bitmap;
    if (SDKFailed(target->CreateBitmapFromTexture(texture.Get(), bitmap.GetAddressOf())) || bitmap.IsNull())
        return SDK_E_GENERAL;
    if (SDKFailed(target->CreateBitmapBrush(bitmap.Get(), 1, 1, fillPatternBrush_.GetAddressOf())) ||
        fillPatternBrush_.IsNull())
        return SDK_E_GENERAL;
    fillPatternColour_ = colour;
    out = fillPatternBrush_;
    return 0;
}

// ---- dataset catalogue ----------------------------------------------------------------------

namespace {

SDKResult CatalogString(const SDKRefPtr<gdb::ICatalogEntry>& entry, int32_t attribute, std::string& out) {
    if (entry.IsNull()) return SDK_E_BAD_ARGUMENT;
    SDKAnyHandler value;
    const SDKResult r = entry->GetAttribute(attribute, value.GetAny());
    if (r != 0) return r;
    std::string text;
    if (!value.GetString(&text)) return SDK_E_NOT_CREATED;
    out = text;
    return 0;
}

SDKResult CatalogInt(const SDKRefPtr<gdb::ICatalogEntry>& entry, int32_t attribute, int32_t& out) {
    if (entry.IsNull()) return SDK_E_BAD_ARGUMENT;
    SDKAnyHandler value;
    const SDKResult r = entry->GetAttribute(attribute, value.GetAny());
    if (r != 0) return r;
    int64_t v = 0;
    if (!value.GetInteger(&v)) return SDK_E_NOT_CREATED;
    out = static_cast<int32_t>(v);
    return 0;
}

}  // namespace

SDKResult RazavaAIOLayerRenderer::ListDatasetCatalog(AioCellEntryMap& map) {
    const SDKResult listed = sdk::AtBoundary("AIO catalogue listing", SDK_E_GENERAL, [&]() -> SDKResult {
        map.clear();
        if (aioManager_.IsNull()) return SDK_E_NO_MANAGER;
        SDKRefPtr<RazavaAIOWorkspaceProvider> provider;
        SDKRefPtr<gdb::IWorkspace> ws;
        if (SDKFailed(aioManager_->GetWorkspaceProvider(provider)) || SDKFailed(provider->GetWorkspace(ws)))
            return SDK_E_GENERAL;
        if (ws.IsNull()) return 0;
        SDKRefPtr<gdb::ICatalog> catalogue;
        if (SDKFailed(ws->GetCatalog(gdb::kCatalogDatasets, catalogue.GetAddressOf())) || catalogue.IsNull())
            return SDK_E_GENERAL;
        SDKRefPtr<gdb::IEnumCatalogEntry> entries;
        // A catalogue that cannot be enumerated is a failure, not an empty list.
        if (SDKFailed(catalogue->EnumEntries(1, entries.GetAddressOf())) || entries.IsNull()) {
            map.clear();
            return SDK_E_GENERAL;
        }
        for (;;) {
            SDKRefPtr<gdb::ICatalogEntry> entry;
            if (entries->Next(entry.GetAddressOf()) != 0 || entry.IsNull()) break;
            std::string name;
            int32_t edition = 0, update = 0;
            if (CatalogString(entry, 3, name) != 0 || CatalogInt(entry, 8, edition) != 0 || CatalogInt(entry, 9, update) != 0)
                continue;
            char text[16];
            std::snprintf(text, sizeof(text), "%03d", update);
            AioCellEntry& e = map[name];
            e = AioCellEntry{};
            e.cellName = name;
            e.updateText = text;
            e.edition = edition;
            e.update = update;
            e.issueDate = 0.0;
            e.applicationDate = 0.0;
        }
        return 0;
    });
    if (SDKFailed(listed)) map.clear();
    return listed;
}

}  // namespace razava
