#include "display/zoom_control.h"

#include <algorithm>
#include <cmath>

namespace display {

void ZoomControl::ApplyZoomLevel(ZoomViews& views, bool keepBandData) {
    if (!views.Ready()) return;
    if (ZoomStep < 0) {
        ZoomStep = 0;
        return;
    }
    if (ZoomStep > kMaxZoomStep) {
        ZoomStep = kMaxZoomStep;
        return;
    }
    if (ZoomStep >= 14) keepBandData = false;

    double target = ZoomStepScales[static_cast<size_t>(ZoomStep)];
    if (RadarRangePending && RadarOrientation && AutoFollow) {
        RadarRangePending = false;
        if (!(RadarRangeScale > 0)) RadarRangeScale = 1.0f;
        const double height = views.VisibleHeightNm();
        // The radar range fills half the chart height; without a measured
        // height the step stays where it is.
        if (height > 0 && std::isfinite(height)) {
            target = std::trunc(2.0 * LastScale * RadarRangeScale / height);
            ZoomStep = ZoomStepAtOrAbove(target, 18);
        }
    }

    if (MiniMapFollowsZoom) {
        MiniZoomStep = MiniZoomStepOf(ZoomStep);
        ApplyMiniMapZoom(views);
    }
    if (BandZoomStep != lightsBandStep_) {
        lightsBandStep_ = BandZoomStep;
        if (clearLightSelections) clearLightSelections();
    }

    const int32_t bandScale = ZoomStepScales[static_cast<size_t>(std::clamp(BandZoomStep, 0, kMaxZoomStep))];
    const uint32_t queryScale = keepBandData && target != bandScale ? static_cast<uint32_t>(bandScale) : 0;
    if (views.SetMainScale(target, queryScale)) {
        if (restartRedrawWatch) restartRedrawWatch();
    } else if (showMessage) {
        showMessage(109);
    }

    if (PresentationMode == 1 && ((ZoomStep < 13) != (ZoomStepAtLastPush < 13)) && pushDisplaySettings)
        pushDisplaySettings();

    if (ZoomFramePending && LastScale > 0) DrawFrame(target);
    ZoomFramePending = true;
}

void ZoomControl::DrawFrame(double target) {
    if (BoxWidth <= 0 || BoxHeight <= 0 || target <= 0) return;
    ZoomFrame f;
    f.zoomIn = target < LastScale;
    const double factor = f.zoomIn ? target / LastScale * 0.5 : LastScale / target * 0.5;
    const int32_t w = static_cast<int32_t>(BoxWidth * factor);
    const int32_t h = static_cast<int32_t>(static_cast<int64_t>(w) * BoxHeight / BoxWidth);
    const bool atCentre = AutoFollow || !f.zoomIn;
    const int32_t cx = atCentre ? CentreX : CursorX;
    const int32_t cy = atCentre ? CentreY : CursorY;
    f.left = cx - w;
    f.top = cy - h;
    f.right = cx + w;
    f.bottom = cy + h;
    f.cornerLines = !f.zoomIn;
    frame = f;
}

void ZoomControl::ApplyMiniMapZoom(ZoomViews& views) {
    if (!views.Ready()) return;
    MiniZoomStep = std::clamp(MiniZoomStep, 0, MiniMapFollowsZoom ? kMaxZoomStep : 17);
    const int32_t scale = ZoomStepScales[static_cast<size_t>(MiniZoomStep)];
    if (scale == MiniMapScale) return;
    MiniMapScale = scale;
    if (!views.SetMiniScale(scale) && showMessage) showMessage(110);
}

void ZoomControl::UpdateChartScaleButtons(const std::vector<chart::view::TMapViewScaleLevel>* bands,
                                          std::span<const LegendBandRow> legend, double scale) {
    BandAvailable.fill(false);
    BandHasChart.fill(false);
    int32_t reference = 0;
    if (bands) {
        std::array<bool, kUsageBands> encMark{};
        for (const chart::view::TMapViewScaleLevel& e : *bands) {
            if (e.band < 0 || e.band >= kUsageBands) continue;
            const size_t b = static_cast<size_t>(e.band);
            BandAvailable[b] = e.hasData || e.productChart || e.primary;
            if (BandAvailable[b]) LastAvailableBand = e.band;
            BandScale[b] = static_cast<int32_t>(e.scale);
            BandHasChart[b] = e.hasData && !e.productChart;
            encMark[b] = e.primary != 0;
        }
        int32_t low = 9, high = -1;
        for (int32_t b = 0; b < kUsageBands; ++b) {
            if (!BandHasChart[static_cast<size_t>(b)]) continue;
            low = std::min(low, b);
            high = std::max(high, b);
        }
        // World data alone never fills a gap between two bands of real charts.
        for (int32_t b = low + 1; b < high; ++b)
            if (!BandHasChart[static_cast<size_t>(b)] && !encMark[static_cast<size_t>(b)])
                BandAvailable[static_cast<size_t>(b)] = false;
        reference = low;
        for (size_t b = 1; b < kUsageBands; ++b)
            BandImage[b] = BandHasChart[b] && BandAvailable[b] ? kUsageBandButtons[b].chartImage
                                                               : kUsageBandButtons[b].plainImage;
    }

    NonEncShown = false;
    EncShown = false;
    for (const LegendBandRow& row : legend) {
        if (row.currentDataset) reference = row.band;
        if (row.enc)
            EncShown = true;
        else
            NonEncShown = true;
    }

    if (scale > 0 && reference >= 1 && reference < kUsageBands) {
        for (int32_t b = reference; b >= 1; --b) {
            const size_t i = static_cast<size_t>(b);
            if (!BandAvailable[i] || BandScale[i] <= 0) continue;
            if (scale / BandScale[i] < 2.5) {
                BandZoomStep = kUsageBandButtons[i].markedStep;
                CurrentBand = b;
                return;
            }
        }
    }
    BandZoomStep = kUsageBandButtons[0].markedStep;
    CurrentBand = 0;
}

void ZoomControl::SelectBand(ZoomViews& views, int32_t band) {
    if (band < 0 || band >= kUsageBands) return;
    ZoomStep = BandZoomStep = kUsageBandButtons[static_cast<size_t>(band)].presetStep;
    ApplyZoomLevel(views, false);
}

void ZoomControl::TakeDrawnScale(double scale) {
    if (scale <= 0) return;
    LastScale = scale;
    ZoomStep = ZoomStepAtOrAbove(scale);
}

}  // namespace display
