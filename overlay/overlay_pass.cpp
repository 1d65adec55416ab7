#include "overlay/overlay_pass.h"

#include <algorithm>

namespace overlay {

void OverlayPass::SetLayer(int number, std::string name, Layer draw, Layer hidden) {
    RemoveLayer(name);
    const auto at =
        std::upper_bound(layers_.begin(), layers_.end(), number, [](int n, const Entry& e) { return n < e.number; });
    layers_.insert(at, Entry{number, std::move(name), std::move(draw), std::move(hidden)});
}

void OverlayPass::RemoveLayer(const std::string& name) {
    std::erase_if(layers_, [&](const Entry& e) { return e.name == name; });
}

std::optional<PixelRect> OverlayPass::Paint(QPainter& work, chart::view::ChartViewport& view,
                                            const DisplayMeasures& measures, const OverlayColours& colours,
                                            const PassState& state, bool cyclic, const QImage* chartLayer,
                                            QPainter* chartLayerPainter, std::vector<InfoLabel>* infoLabels) {
    if (!state.startupComplete || state.displayScale == 0) return std::nullopt;
    std::lock_guard lock(paintLock_);
    const int w = measures.Width(), h = measures.Height();
    dirty_.SetScreen(w, h);
    const DirtyRect previous = dirty_;
    if (chartLayer) work.drawImage(0, 0, *chartLayer);

    OverlayCanvas canvas{work, view, measures, colours, dirty_, cyclic, chartLayerPainter, infoLabels};
    if (cyclic && !state.replayActive && state.trackHoldSeconds == 0) {
        const QPoint o = state.ownShipScreen;
        dirty_.Assign(state.wholeBitmap ? PixelRect{0, 0, w, h}
                                        : PixelRect{o.x() - 20, o.y() - 20, o.x() + 40, o.y() + 20});
        if (cyclicWork) cyclicWork(canvas);
    } else {
        dirty_.Clear();
    }

    bool boldSet = false;
    for (const Entry& e : layers_) {
        if (!boldSet && e.number >= kLayerCalculatorLines) {
            QFont font = work.font();
            font.setBold(true);
            work.setFont(font);
            boldSet = true;
        }
        const bool ownShipBlock = e.number >= kFirstOwnShipLayer && e.number <= kLastOwnShipLayer;
        if (ownShipBlock && !state.positionValid) {
            if (e.hidden) e.hidden(canvas);
            continue;
        }
        if (e.draw) e.draw(canvas);
    }

    // What the previous pass drew there is wiped as well.
    PixelRect copy = dirty_.IsSet() ? dirty_.Rect() : previous.Rect();
    if (dirty_.IsSet() && previous.IsSet()) {
        const PixelRect& p = previous.Rect();
        copy = PixelRect{std::min(copy.left, p.left), std::min(copy.top, p.top), std::max(copy.right, p.right),
                         std::max(copy.bottom, p.bottom)};
    } else if (!dirty_.IsSet() && !previous.IsSet()) {
        return PixelRect{};
    }
    if (!dirty_.IsSet()) dirty_ = previous;  // a pass that drew nothing leaves the rectangle as it was
    return copy;
}

}  // namespace overlay
