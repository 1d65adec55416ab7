#pragma once

// A chart window for the drawing tests: a plain equirectangular picture
// centred on a position.

#include <cmath>

#include "chart/view/chart_viewport.h"
#include "userobjects/object_painter.h"

namespace userobjects::test {

class FakeViewport : public chart::view::ChartViewport {
public:
    FakeViewport(double centreLat, double centreLon, double pixelsPerDegree, int width = 1920, int height = 1080)
        : lat0_(centreLat), lon0_(centreLon), ppd_(pixelsPerDegree), w_(width), h_(height) {}
    bool ToScreen(const GeoPoint& p, int32_t* x, int32_t* y) override {
        *x = static_cast<int32_t>(
            std::lround(w_ / 2.0 + (nrm2deg(p.lon) - lon0_) * ppd_ * std::cos(lat0_ * M_PI / 180)));
        *y = static_cast<int32_t>(std::lround(h_ / 2.0 - (nrm2deg(p.lat) - lat0_) * ppd_));
        return true;
    }
    bool ToGeo(int32_t x, int32_t y, GeoPoint* out) override {
        out->lon = deg2nrm(lon0_ + (x - w_ / 2.0) / (ppd_ * std::cos(lat0_ * M_PI / 180)));
        out->lat = deg2nrm(lat0_ - (y - h_ / 2.0) / ppd_);
        return true;
    }
    chart::view::ClientRect ScreenArea() const override { return {0, 0, w_, h_}; }
    bool VisibleArea(GeoRect* out) override {
        GeoPoint a, b;
        ToGeo(0, h_, &a);
        ToGeo(w_, 0, &b);
        *out = GeoRect{a.lon, a.lat, b.lon, b.lat};
        return true;
    }
    int32_t PixelsPerMetre() const override { return 4000; }
    double Scale() const override { return 50000; }
    double Rotation() const override { return 0; }
    GeoPoint Centre() const override { return GeoPoint{deg2nrm(lon0_), deg2nrm(lat0_)}; }
    bool SetScale(double) override { return false; }
    bool SetRotation(double) override { return false; }
    bool SetCentre(const GeoPoint&) override { return false; }
    void Invalidate() override {}
    void Repaint() override {}
    // Pixels per nautical mile north-south.
    double PixelsPerNm() const { return ppd_ / 60.0; }

private:
    double lat0_, lon0_, ppd_;
    int w_, h_;
};

// Points the object drawing at the fake chart window: its whole area,
// 1:scale, zoom level 10.
inline void AimPainter(UserObjectPainter& painter, FakeViewport& view, double scale) {
    painter.env.view = &view;
    painter.env.displayScale = scale;
    painter.env.zoomLevel = 10;
    painter.env.pixelsPerNm = view.PixelsPerNm();
    const chart::view::ClientRect area = view.ScreenArea();
    painter.env.mapRect = QRect(0, 0, area.Width(), area.Height());
    view.VisibleArea(&painter.env.viewBounds);
}

}  // namespace userobjects::test
