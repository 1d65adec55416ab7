#pragma once

// A chart window without a chart: a plain equirectangular picture centred
// on a position with a fixed number of pixels per nautical mile. The mini
// map's frame, the benchmarks and the tests draw over it.

#include <cmath>

#include "chart/view/chart_viewport.h"
#include "overlay/overlay_canvas.h"

namespace overlay {

class PlainViewport : public chart::view::ChartViewport {
public:
    PlainViewport(double lat, double lon, double pixelsPerNm, int width = 800, int height = 600)
        : lat0_(lat), lon0_(lon), ppnm_(pixelsPerNm), w_(width), h_(height) {}
    bool ToScreen(const GeoPoint& p, int32_t* x, int32_t* y) override {
        const double dlon = nrm2deg(lonDelta(deg2nrm(lon0_), p.lon));
        *x = static_cast<int32_t>(w_ / 2.0 + dlon * 60 * std::cos(lat0_ * M_PI / 180) * ppnm_);
        *y = static_cast<int32_t>(h_ / 2.0 - (nrm2deg(p.lat) - lat0_) * 60 * ppnm_);
        return true;
    }
    bool ToGeo(int32_t x, int32_t y, GeoPoint* out) override {
        out->lon = deg2nrm(lon0_ + (x - w_ / 2.0) / (60 * ppnm_ * std::cos(lat0_ * M_PI / 180)));
        out->lat = deg2nrm(lat0_ - (y - h_ / 2.0) / (60 * ppnm_));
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
    int32_t PixelsPerMetre() const override { return 3937; }
    double Scale() const override { return 50000; }
    double Rotation() const override { return 0; }
    GeoPoint Centre() const override { return GeoPoint{deg2nrm(lon0_), deg2nrm(lat0_)}; }
    bool SetScale(double) override { return false; }
    bool SetRotation(double) override { return false; }
    bool SetCentre(const GeoPoint&) override { return false; }
    void Invalidate() override {}
    void Repaint() override {}

    // A position dx, dy nautical miles east and north of the centre.
    GeoPoint At(double eastNm, double northNm) const {
        return GeoPoint{deg2nrm(lon0_ + eastNm / (60 * std::cos(lat0_ * M_PI / 180))), deg2nrm(lat0_ + northNm / 60)};
    }
    DisplayMeasures Measures() const {
        DisplayMeasures m;
        m.mapRect = QRect(0, 0, w_, h_);
        m.pixelsPerNm = ppnm_;
        m.pixelsPerMetre = PixelsPerMetre();
        return m;
    }
    int Width() const { return w_; }
    int Height() const { return h_; }

private:
    double lat0_, lon0_, ppnm_;
    int w_, h_;
};

}  // namespace overlay
