#include "weather/ui/weather_chart_layer.h"

#include "chart/view/map_view.h"
#include "platform/geodesy/geodesy.h"
#include "weather/weather_manager2.h"

namespace weather {

using namespace chartkernel;
namespace ws = weatherservice;

void WeatherChartLayer::OnDrawStage(chart::view::MapView& view, QPainter& dc, int32_t stage) {
    if (stage != kStage) return;
    const auto input = manager_.LayerSnapshot();
    if (!input) return;
    // The pass's own projection and viewport (kernel objects 23 and 24).
    ComPtr<IUnknown> p, v;
    if (view.GetKernelObject(23, p.Put()) != S_OK || view.GetKernelObject(24, v.Put()) != S_OK) return;
    ComPtr<IGeoProjection> projection;
    ComPtr<IMapViewport> viewport;
    if (p->QueryInterface(IGeoProjection::kIID, reinterpret_cast<void**>(projection.Put())) != S_OK ||
        v->QueryInterface(IMapViewport::kIID, reinterpret_cast<void**>(viewport.Put())) != S_OK)
        return;
    ws::LayerFrame frame;
    frame.size = dc.device() ? QSize(dc.device()->width(), dc.device()->height()) : QSize();
    frame.scheme = scheme_.load();
    // The viewport's device units have their origin at the picture's centre
    // (width >> 1, height >> 1) and grow upwards.
    const double cx = frame.size.width() >> 1, cy = frame.size.height() >> 1;
    frame.toPixel = [&](double lat, double lon, QPointF* out) {
        const GeoPoint g{deg2nrm(lon), deg2nrm(lat)};
        PlanePoint plane, device;
        if (FAILED(projection->GeoToPlane(&g, &plane)) || FAILED(viewport->PlaneToDevice(&plane, 1, &device)))
            return false;
        *out = QPointF(cx + device.x, cy - device.y);
        return true;
    };
    frame.toGeo = [&](double x, double y, double* lat, double* lon) {
        const PlanePoint device{x - cx, cy - y};
        PlanePoint plane;
        GeoPoint g;
        if (FAILED(viewport->DeviceToPlane(&device, &plane)) || FAILED(projection->PlaneToGeo(&plane, &g)))
            return false;
        *lat = nrm2deg(g.lat);
        *lon = nrm2deg(g.lon);
        return true;
    };
    dc.save();
    dc.resetTransform();
    dc.setClipping(false);
    const ws::LayerStats stats = ws::DrawWeatherLayer(dc, frame, *input);
    dc.restore();
    ++passes_;
    std::lock_guard<std::mutex> lock(statsMutex_);
    stats_ = stats;
}

ws::LayerStats WeatherChartLayer::LastStats() const {
    std::lock_guard<std::mutex> lock(statsMutex_);
    return stats_;
}

}  // namespace weather
