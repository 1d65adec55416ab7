// The AIO overlay of a chart view.

#include "aio/aio_view_layer.h"

#include "platform/chartsdk/chart_versions.h"

namespace razava {

AioViewLayer::AioViewLayer(chart::view::MapView& view)
    : view_(view), manager_(sdk::RefOf(new RazavaAIOLayerManager())) {}

AioViewLayer::~AioViewLayer() = default;

void AioViewLayer::InitAioLayer(bool mainView) {
    if (ChartSdkLevel <= 0 || manager_.IsNull() || !mainView) return;
    sdk::SDKRefPtr<RazavaAIOLayerRenderer> layer;
    sdk::SDKRefPtr<RazavaAIOTextLayerRenderer> text;
    const SDKResult r = manager_->CreateRenderers(layer, text);
    {
        std::lock_guard lock(mutex_);
        layer_ = layer;
        text_ = text;
    }
    created_.store(!layer.IsNull() && !text.IsNull());
    bool on = !SDKFailed(r) && created_.load();
    if (on) {
        AioCellEntryMap cells;
        if (SDKFailed(layer->ListDatasetCatalog(cells))) on = false;
        std::lock_guard lock(mutex_);
        cells_ = std::move(cells);
    }
    on_.store(on);
    view_.Redraw();
}

void AioViewLayer::DisableAioLayer() {
    {
        std::lock_guard lock(mutex_);
        cells_.clear();
    }
    on_.store(false);
    view_.Redraw();
}

AioCellEntryMap AioViewLayer::Cells() const {
    std::lock_guard lock(mutex_);
    return cells_;
}

sdk::SDKRefPtr<RazavaAIOLayerRenderer> AioViewLayer::LayerRenderer() const {
    std::lock_guard lock(mutex_);
    return layer_;
}

sdk::SDKRefPtr<RazavaAIOTextLayerRenderer> AioViewLayer::TextRenderer() const {
    std::lock_guard lock(mutex_);
    return text_;
}

void AioViewLayer::StartPass(chart::view::MapView& view) {
    const uint64_t pass = view.Renderer().PassCount();
    if (pass != pass_) {
        pass_ = pass;
        areaDrawn_ = textDrawn_ = false;
    }
}

void AioViewLayer::OnPassEnd(chart::view::MapView& view, QPainter& dc) {
    if (!on_.load()) return;
    StartPass(view);
    if (!areaDrawn_) {
        areaDrawn_ = true;
        Draw(view, dc, 0);
    }
    if (!textDrawn_) {
        textDrawn_ = true;
        Draw(view, dc, 1);
        drawnPasses_.fetch_add(1);
    }
}

void AioViewLayer::OnDrawStage(chart::view::MapView& view, QPainter& dc, int32_t stage) {
    if (!on_.load()) return;
    StartPass(view);
    if (stage > 4099 && !areaDrawn_) {
        areaDrawn_ = true;
        Draw(view, dc, 0);
    }
    if (stage > 8099 && !textDrawn_) {
        textDrawn_ = true;
        Draw(view, dc, 1);
        drawnPasses_.fetch_add(1);
    }
}

void AioViewLayer::Draw(chart::view::MapView& view, QPainter& dc, int which) {
    chartkernel::GeoCanvas* canvas = view.Renderer().ThreadCanvas();
    if (!canvas) return;
    // The stage's painter is the pass's device context.
    chartkernel::GeoCanvas pass = *canvas;
    pass.dc = &dc;
    // The pass's own display list is filled only when the kernel's drawing
    // ends; until then the datasets shown are those of the scene on screen.
    chartkernel::ComPtr<chartkernel::IDisplayList> front;
    int32_t databases = 0;
    if (!pass.displayList || pass.displayList->GetDatabaseCount(&databases) < 0 || databases == 0) {
        front = view.Renderer().FrontDisplayList();
        if (front) pass.displayList = front.Get();
    }
    if (which == 0) {
        auto layer = LayerRenderer();
        if (!layer.IsNull()) layer->Render(&pass, &dc);
    } else {
        auto text = TextRenderer();
        if (!text.IsNull()) text->Render(&pass, &dc);
    }
}

bool AioViewLayer::GetAioFeaturesAt(int32_t x, int32_t y, FeatureList* features, sdk::gdb::ObjectID* firstHit) {
    if (!features || !firstHit) return false;
    features->clear();
    *firstHit = sdk::gdb::kNoObject;
    auto layer = LayerRenderer();
    if (layer.IsNull()) return false;
    if (layer->GetRenderedFeatures(*features) != 0) return false;
    // Outlines are in the view's logical units: origin at the centre, y up.
    const chart::view::ClientRect client = view_.ScreenArea();
    const int32_t h = (client.right - client.left + 1) / 2, v = (client.bottom - client.top) / 2;
    FeatureList hits;
    const SDKResult r = layer->HitTest(x - h, v - y, hits);
    if (!hits.empty()) {
        sdk::gdb::ObjectID id;
        if (hits.front()->GetObjectID(&id) == 0) *firstHit = id;
    }
    return r == 0;
}

bool AioViewLayer::SetAioDisplayFilter(const bool flags[7]) {
    auto layer = LayerRenderer();
    if (layer.IsNull()) return false;
    return layer->SetDisplayFilter(&flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5], &flags[6]) == 0;
}

void AioViewLayer::ConfigureAioLayer(const sdk::gdb::ObjectID* id) {
    auto layer = LayerRenderer();
    if (layer.IsNull()) return;
    layer->SetSelectedFeature(id);
    view_.Redraw();
}

void AioViewLayer::RefreshAioLayer() {
    auto layer = LayerRenderer();
    if (layer.IsNull()) return;
    layer->ClearSelectedFeature();
    view_.Redraw();
}

}  // namespace razava
