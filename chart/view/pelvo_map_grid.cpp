#include "chart/view/pelvo_map_grid.h"

#include <QFont>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/view/colorref.h"

namespace chart::view {

namespace {

constexpr int32_t kUnitsPerDegree = 18000;
constexpr int32_t kQuarter = 90 * kUnitsPerDegree;
constexpr int32_t kHalf = 180 * kUnitsPerDegree;
constexpr int32_t kWhole = 360 * kUnitsPerDegree;

constexpr int32_t kSpacing[28] = {3,      6,      9,      15,     30,     60,      90,      150,    300,   600,
                                  900,    1500,   3000,   4500,   6000,   9000,    18000,   36000,  72000, 90000,
                                  180000, 270000, 360000, 540000, 810000, 1080000, 1620000, 2160000};

}  // namespace

int32_t GridSpacingIndex(double target, int32_t lastIndex) {
    for (int32_t i = 0; i <= lastIndex; ++i)
        if (kSpacing[i] >= target) return i;
    return lastIndex + 1;
}

int32_t GridSpacingUnits(int32_t index) { return kSpacing[std::clamp(index, 0, 27)]; }

int32_t GridLabelFormat(int32_t index) { return index <= 7 ? 0 : index <= 15 ? 1 : 2; }

void FormatGridAngle(int32_t angle, char* out, size_t outSize, int32_t formatIndex) {
    if (!out || outSize == 0) return;
    out[0] = '\0';
    int64_t seconds = std::llabs(static_cast<int64_t>(angle / 5));
    seconds = std::min<int64_t>(seconds, 648000);
    const int32_t degrees = static_cast<int32_t>(seconds / 3600);
    const float minutes = static_cast<float>(seconds - degrees * 3600) / 60.0f;
    if (formatIndex >= 3 || formatIndex < 0 || degrees > 81) return;
    if (formatIndex == 0)
        std::snprintf(out, outSize, "%d %04.1f'", degrees, minutes);
    else if (formatIndex == 1)
        std::snprintf(out, outSize, "%d %02.0f'", degrees, minutes);
    else
        std::snprintf(out, outSize, "%d", degrees);
}

void DrawMapGrid(const MapGridInputs& in, MapView* view, QPainter& dc) {
    const bool drawGrid = in.gridLines && !in.baseDisplaySelected && in.displayMode == 0 && view;
    if (drawGrid) {
        const double W = nrm2deg(in.chartAreaGeo.west), S = nrm2deg(in.chartAreaGeo.south);
        double E = nrm2deg(in.chartAreaGeo.east);
        const double N = nrm2deg(in.chartAreaGeo.north);
        if (W > E) E += 360.0;
        const double latSpan = (N - S) * kUnitsPerDegree;
        if (latSpan <= 0 || latSpan >= kHalf) return;
        const int32_t i = GridSpacingIndex(latSpan / 3, 23);
        const double pSpacing = kSpacing[i], pTick = pSpacing * 0.2;
        const int32_t pFormat = GridLabelFormat(i);
        const double firstLat = std::floor(S * kUnitsPerDegree / pSpacing) * pSpacing;
        double lastLat = std::ceil(N * kUnitsPerDegree / pSpacing) * pSpacing;
        while (lastLat >= kQuarter) lastLat -= pTick;
        double lonSpan = (E - W) * kUnitsPerDegree;
        if (lonSpan < 0) lonSpan += kWhole;
        const int32_t j = GridSpacingIndex(lonSpan / 4, 24);
        const double mSpacing = kSpacing[std::min(j, 27)], mTick = mSpacing * 0.2;
        const int32_t mFormat = GridLabelFormat(j);
        double firstLon = std::floor(W * kUnitsPerDegree / mSpacing) * mSpacing;
        double lastLon = std::floor(E * kUnitsPerDegree / mSpacing) * mSpacing;
        if (lastLon != firstLon) lastLon += mSpacing;
        auto wrap = [](double v) {
            while (v >= kHalf) v -= kWhole;
            while (v < -kHalf) v += kWhole;
            return v;
        };
        firstLon = wrap(firstLon);
        lastLon = wrap(lastLon);
        const ClientRect& a = in.chartArea;
        dc.save();
        dc.setPen(QPen(ColorRefColour(in.gridColour), 1));
        dc.setBrush(Qt::NoBrush);
        char label[32];
        for (int k = 0; k < 100000; ++k) {
            const double lat = firstLat + k * pTick;
            if (lat > lastLat) break;
            int32_t x = 0, y = 0;
            if (!view->ToScreen(GeoPoint{in.chartAreaGeo.west, deg2nrm(lat / kUnitsPerDegree)}, &x, &y)) break;
            if (k % 5 == 0) {
                dc.drawLine(a.left, y, a.right, y);
                FormatGridAngle(static_cast<int32_t>(std::lround(lat)), label, sizeof label, pFormat);
                dc.drawText(a.left + 16, y - 23 + dc.fontMetrics().ascent(), QString::fromLatin1(label));
            } else {
                dc.drawLine(a.right, y, a.right - 10, y);
            }
        }
        for (int k = 0; k < 100000; ++k) {
            double lon = firstLon + k * mTick;
            while (lon >= kHalf) lon -= kWhole;
            int32_t x = 0, y = 0;
            if (!view->ToScreen(GeoPoint{deg2nrm(lon / kUnitsPerDegree), in.chartAreaGeo.south}, &x, &y)) break;
            if (k % 5 == 0) {
                dc.drawLine(x, a.top, x, a.bottom);
                FormatGridAngle(static_cast<int32_t>(std::lround(lon)), label, sizeof label, mFormat);
                dc.drawText(x + 3, a.top + 4 + dc.fontMetrics().ascent(), QString::fromLatin1(label));
            } else {
                dc.drawLine(x, a.top, x, a.top + 10);
                dc.drawLine(x, a.bottom, x, a.bottom - 10);
            }
            double next = firstLon + (k + 1) * mTick;
            while (next >= kHalf) next -= kWhole;
            if (std::fabs(next - lastLon) < 1e-6) break;
        }
        dc.drawRect(QRect(QPoint(a.left, a.top), QPoint(a.right, a.bottom)));
        dc.drawRect(QRect(QPoint(a.left + 3, a.top + 3), QPoint(a.right - 3, a.bottom - 3)));
        dc.setPen(QPen(in.windowColour, 1));
        for (int n = 1; n <= 2; ++n)
            dc.drawRect(QRect(QPoint(a.left + n, a.top + n), QPoint(a.right - n, a.bottom - n)));
        dc.restore();
    }
    if (view) view->DrawScaleBar(dc, in.gridColour, in.smallSegment, in.largeSegment, in.smallFrame, in.labelColour);
}

// ---- scale bar ------------------------------------------------------------------

void MapView::SetOverlayFontScale(float scale) { overlayFontScale_ = scale; }

void MapView::DrawScaleBar(QPainter& dc, const uint32_t& gridColour, const uint32_t& smallSegment,
                           const uint32_t& largeSegment, const uint32_t& smallFrame, const uint32_t& labelColour) {
    if (!canvasProjection_ || !window_) return;
    const ClientRect client = WindowClient();
    TGeoProjectionInit init;
    if (chartkernel::FAILED(canvasProjection_->GetInit(&init)) || init.pixelsPerMetreX <= 0) return;
    const double d = init.pixelsPerMetreX;
    const int32_t leftMargin = static_cast<int32_t>(d * 2.4 / 1000);
    const int32_t bottomMargin = static_cast<int32_t>(d * 3 / 1000);
    const int32_t barWidth = static_cast<int32_t>(d * 1.2 / 1000);
    const bool large = init.scale <= 80000;
    const int32_t n = large ? 10 : 5;
    const double lengthNm = large ? 1.0 : 10.0;
    const uint32_t segment = large ? largeSegment : smallSegment;
    const uint32_t frame = large ? gridColour : smallFrame;
    const GeoPoint centre{init.centreLon, init.centreLat};
    GeoPoint north, south;
    DirPosComputation(centre, &north, 0.0, lengthNm / 2);
    DirPosComputation(centre, &south, M_PI, lengthNm / 2);
    int32_t nx = 0, ny = 0, sx = 0, sy = 0;
    if (!ToScreen(north, &nx, &ny) || !ToScreen(south, &sx, &sy)) return;
    const int32_t t = static_cast<int32_t>(std::hypot(nx - sx, ny - sy));
    if (t * 1000.0 / d < 8) return;
    const int32_t base = client.bottom - bottomMargin;
    const int32_t x = client.left + leftMargin;
    dc.save();
    dc.fillRect(QRect(x, base - t, barWidth, t), ColorRefColour(frame));
    const double h = static_cast<double>(t) / n;
    for (int k = 1; k <= n; k += 2)
        dc.fillRect(QRect(x, base - static_cast<int32_t>(k * h), barWidth, static_cast<int32_t>(h)),
                    ColorRefColour(segment));
    if (GetScaleVariation() > 5.0) {
        QFont font(QStringLiteral("Arial Narrow"));
        font.setPixelSize(std::max(1, static_cast<int>(15 * overlayFontScale_)));
        font.setBold(true);
        dc.setFont(font);
        dc.setPen(ColorRefColour(labelColour));
        const int32_t tx = x + barWidth + static_cast<int32_t>(d * 2 / 1000);
        dc.drawText(tx, base - dc.fontMetrics().descent(), QStringLiteral("at Centre"));
    }
    dc.restore();
}

double MapView::GetScaleVariation() {
    GeoRect r = kWholeWorldGeoRect;
    if (!GetVisibleGeoRect(&r)) return 0;
    double a = std::min(nrm2deg(r.south), nrm2deg(r.north));
    double b = std::max(nrm2deg(r.south), nrm2deg(r.north));
    if (b > 70.0 || a < -70.0) return 6.0;
    if (a < 0 && b > 0) {
        if (std::fabs(a) < std::fabs(b))
            a = 0;
        else if (std::fabs(b) < std::fabs(a))
            b = 0;
    }
    const GeoPoint top{r.east, deg2nrm(b)}, bottom{r.east, deg2nrm(a)};
    double distance = 0, bearing = 0;
    InvPosComputation(top, bottom, &distance, &bearing);
    GeoPoint topLeg, bottomLeg;
    DirPosComputation(top, &topLeg, M_PI, 0.1 * distance);
    DirPosComputation(bottom, &bottomLeg, 0.0, 0.1 * distance);
    int32_t x1, y1, x2, y2, x3, y3, x4, y4;
    if (!ToScreen(top, &x1, &y1) || !ToScreen(topLeg, &x2, &y2) || !ToScreen(bottom, &x3, &y3) ||
        !ToScreen(bottomLeg, &x4, &y4))
        return 0;
    const double l1 = std::hypot(x2 - x1, y2 - y1), l2 = std::hypot(x4 - x3, y4 - y3);
    const double shorter = std::min(l1, l2), longer = std::max(l1, l2);
    if (shorter <= 0) return 0;
    return (longer / shorter - 1) * 100;
}

}  // namespace chart::view
