#pragma once
// The AIO overlay of one chart view: its layer manager and renderers, the
// overlay switch and AIO cell list, the draw-stage hook that draws the area
// layer above stage 4099 and the text layer above stage 8099 once per pass,
// and the view's AIO queries (features at a point, display filter,
// selection). Installed as the view's overlay hooks.
#include <atomic>
#include <mutex>

#include "aio/aio_chart_host.h"
#include "aio/aio_layer_manager.h"
#include "chart/view/map_view.h"

namespace razava {

class AioViewLayer : public chart::view::MapViewOverlayHooks {
public:
    explicit AioViewLayer(chart::view::MapView& view);
    ~AioViewLayer() override;

    // MapView::InitAioLayer: renderers for the main view when the SDK is there.
    void InitAioLayer(bool mainView);
    // MapView::DisableAioLayer: cell list emptied, overlay off, renderers kept.
    void DisableAioLayer();
    bool Created() const { return created_.load(); }
    bool On() const { return on_.load(); }
    AioCellEntryMap Cells() const;

    // Features drawn in the last pass, and the first under the point (view pixels).
    bool GetAioFeaturesAt(int32_t x, int32_t y, FeatureList* features, sdk::gdb::ObjectID* firstHit);
    // The display filter of the layer: T, P, EP, N.I., areas, area fill, texts.
    bool SetAioDisplayFilter(const bool flags[7]);
    void ConfigureAioLayer(const sdk::gdb::ObjectID* id);
    void RefreshAioLayer();
    sdk::SDKRefPtr<RazavaAIOLayerRenderer> LayerRenderer() const;
    sdk::SDKRefPtr<RazavaAIOTextLayerRenderer> TextRenderer() const;
    uint64_t DrawnPasses() const { return drawnPasses_.load(); }

    void OnDrawStage(chart::view::MapView& view, QPainter& dc, int32_t stage) override;
    // The layers the pass's stages did not draw, area layer first.
    void OnPassEnd(chart::view::MapView& view, QPainter& dc) override;

private:
    void Draw(chart::view::MapView& view, QPainter& dc, int which);
    void StartPass(chart::view::MapView& view);

    chart::view::MapView& view_;
    sdk::SDKRefPtr<RazavaAIOLayerManager> manager_;
    mutable std::mutex mutex_;  // renderers and cell list
    sdk::SDKRefPtr<RazavaAIOLayerRenderer> layer_;
    sdk::SDKRefPtr<RazavaAIOTextLayerRenderer> text_;
    AioCellEntryMap cells_;
    std::atomic<bool> created_{false};
    std::atomic<bool> on_{false};
    // Draw thread only.
    uint64_t pass_ = 0;
    bool areaDrawn_ = false;
    bool textDrawn_ = false;
    std::atomic<uint64_t> drawnPasses_{0};
};

// The chart side of the overlay over a main chart view and the chart manager's scheme.
class AioMapViewHost : public AioChartHost {
public:
    AioMapViewHost(chart::view::MapView* view, std::function<int32_t()> scheme)
        : view_(view), scheme_(std::move(scheme)) {}
    bool HasMainView() const override { return view_ != nullptr; }
    // Set on the main thread when the symbol set changes, read while drawing.
    std::string SymbolizationKind() const override {
        std::lock_guard lock(kindMutex_);
        return kind_;
    }
    void SetSymbolizationKind(const std::string& kind) {
        std::lock_guard lock(kindMutex_);
        kind_ = kind;
    }
    uint32_t PaletteColour(int32_t index, int32_t palette) const override {
        return view_ ? view_->GetPaletteColour(index, palette) : 0;
    }
    bool HasManager() const override { return static_cast<bool>(scheme_); }
    int32_t ColourScheme() const override { return scheme_ ? scheme_() : 0; }
    int32_t ScreenPixelsPerMetre() const override { return view_ ? view_->PixelsPerMetre() : kDefaultPixelsPerMetre; }
    bool SetCentre(const GeoPoint& centre) override {
        if (!view_ || !view_->IsReady() || view_->Centre() == centre) return false;
        return view_->SetCentre(centre);
    }

private:
    chart::view::MapView* view_;
    std::function<int32_t()> scheme_;
    mutable std::mutex kindMutex_;
    std::string kind_ = "S52";
};

}  // namespace razava
