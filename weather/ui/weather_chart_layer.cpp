#include "weather/ui/weather_chart_layer.h"

#include "chart/view/map_view.h"
#include "platform/geodesy/geodesy.h"
#include "weather/weather_manager2.h"

namespace weather {

using namespace chartkernel;
namespace ws = weatherservice;

namespace {

// One pass's weather query: the area and scale it was given, the snapshot
// it took when it ran, drawn at the layer's stage.
class WeatherChartQuery final
    : public ObjectBase<WeatherChartQuery, IGeoDatabaseQuery, chart::view::IMapViewLayerQuery> {
public:
    WeatherChartQuery(ComPtr<IGeoDatabase> database, std::shared_ptr<WeatherChartLayer::Shared> shared)
        : database_(std::move(database)), shared_(std::move(shared)) {}

    HRESULT GetDatabase(IGeoDatabase** out) override { return database_.CopyTo(out); }
    HRESULT SetArea(const GeoCover& area, uint32_t, uint32_t, int32_t) override {
        area_ = area;
        return S_OK;
    }
    HRESULT GetArea(GeoCover* area) override {
        if (!area) return E_POINTER;
        *area = area_;
        return S_OK;
    }
    HRESULT SetDataSets(const std::vector<GUID>&) override { return E_NOTIMPL; }
    HRESULT SetFilter(IGeoDatabaseQueryFilter*) override { return S_OK; }
    HRESULT ResetSelection(int32_t, int32_t) override { return S_OK; }
    HRESULT SetDrawParams(const chart::view::MapViewWeatherParams& params) override {
        params_ = std::static_pointer_cast<const ws::WeatherLayerInput>(params);
        return S_OK;
    }
    // Nothing to draw without a snapshot: the pass then leaves the layer out.
    HRESULT Execute() override {
        input_ = params_;
        return input_ ? S_OK : E_FAIL;
    }
    HRESULT Close() override {
        input_ = nullptr;
        return S_OK;
    }
    HRESULT GetObjects(IGeoObjectIterator**) override { return E_NOTIMPL; }
    HRESULT GetObjectCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT SetClasses(const std::vector<uint16_t>&) override { return S_OK; }
    HRESULT GetDataSetIterator(IGeoDataSetIterator**) override { return E_NOTIMPL; }
    HRESULT SetAreaBands(const GeoCover&, int32_t, int32_t, int32_t) override { return E_NOTIMPL; }
    HRESULT GetSelectedCells(std::vector<CellDataPtr>* out) override {
        if (!out) return E_POINTER;
        out->clear();
        return S_OK;
    }
    void DrawStage(chart::view::MapView& view, QPainter& dc, int32_t stage) override;

private:
    ComPtr<IGeoDatabase> database_;
    std::shared_ptr<WeatherChartLayer::Shared> shared_;
    GeoCover area_{};
    std::shared_ptr<const ws::WeatherLayerInput> params_;
    std::shared_ptr<const ws::WeatherLayerInput> input_;
};

// The weather data as a chart database: it only makes queries.
class WeatherChartDatabase final : public ObjectBase<WeatherChartDatabase, IGeoDatabase> {
public:
    explicit WeatherChartDatabase(std::shared_ptr<WeatherChartLayer::Shared> shared) : shared_(std::move(shared)) {}

    HRESULT GetDictionary(IGeoDictionary**) override { return E_NOTIMPL; }
    HRESULT GetTopic(GUID* topic) override {
        if (!topic) return E_POINTER;
        *topic = GUID{};
        return S_OK;
    }
    HRESULT Open(const char*) override { return S_OK; }
    HRESULT Close() override { return S_OK; }
    HRESULT GetDataSet(const GUID&, IGeoDataSet**) override { return E_NOTIMPL; }
    HRESULT GetDataSetHeader(const GUID&, std::vector<uint8_t>*) override { return E_NOTIMPL; }
    HRESULT GetObject(const GUID&, IGeoObject**) override { return E_NOTIMPL; }
    HRESULT CreateQuery(IGeoDatabaseQuery** out) override {
        if (!out) return E_POINTER;
        *out = WeatherChartQuery::Create(ComPtr<IGeoDatabase>(this), shared_).Detach();
        return S_OK;
    }
    HRESULT GetDataSetCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetFolder(std::string*) override { return E_NOTIMPL; }
    HRESULT GetCover(GeoRect*) override { return E_NOTIMPL; }
    HRESULT GetDataSetIterator(IGeoDataSetIterator**) override { return E_NOTIMPL; }
    HRESULT FindObjectsAt(const GeoPoint&, int32_t, IGeoObjectIterator**) override { return E_NOTIMPL; }
    HRESULT FindObjectsInRect(const GeoRect&, IGeoObjectIterator**) override { return E_NOTIMPL; }
    HRESULT GetName(std::string* name) override {
        if (!name) return E_POINTER;
        *name = "Weather";
        return S_OK;
    }
    std::string LastError() override { return std::string(); }

private:
    std::shared_ptr<WeatherChartLayer::Shared> shared_;
};

void WeatherChartQuery::DrawStage(chart::view::MapView& view, QPainter& dc, int32_t stage) {
    if (stage != WeatherChartLayer::kStage || !input_) return;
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
    frame.scheme = shared_->scheme.load();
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
    const ws::LayerStats stats = ws::DrawWeatherLayer(dc, frame, *input_);
    dc.restore();
    ++shared_->passes;
    std::lock_guard<std::mutex> lock(shared_->statsMutex);
    shared_->stats = stats;
}

}  // namespace

WeatherChartLayer::WeatherChartLayer(const WeatherManager2& manager)
    : manager_(manager), shared_(std::make_shared<Shared>()) {
    database_ = ComPtr<IGeoDatabase>(WeatherChartDatabase::Create(shared_).Get());
}

bool WeatherChartLayer::IsShown() const { return manager_.IsShown(); }

bool WeatherChartLayer::IsLayerDisabled() const { return manager_.IsLayerDisabled(); }

HRESULT WeatherChartLayer::PrepareLayer(const GUID&) {
    // The data are ready when the manager has published a snapshot of them.
    return manager_.LayerSnapshot() ? S_OK : E_FAIL;
}

ComPtr<IGeoDatabase> WeatherChartLayer::GetWeatherInterface() { return database_; }

chart::view::MapViewWeatherParams WeatherChartLayer::GetDrawParams() const { return manager_.LayerSnapshot(); }

ws::LayerStats WeatherChartLayer::LastStats() const {
    std::lock_guard<std::mutex> lock(shared_->statsMutex);
    return shared_->stats;
}

}  // namespace weather
