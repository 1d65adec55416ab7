#include "chart/view/chart_catalogue_coverage.h"

#include <QPainter>
#include <QPolygonF>
#include <mutex>
#include <vector>

#include "chart/view/colorref.h"

namespace chart::view {

using namespace chartkernel;

namespace {

// The rings of a cell's coverage array: 0, polygon count, per polygon its
// hole count, then rings of (count, lon, lat ...). Counts are bounded by
// the words that remain.
std::vector<std::vector<GeoPoint>> CoverageRings(const std::vector<uint32_t>& raw) {
    std::vector<std::vector<GeoPoint>> rings;
    if (raw.size() < 2) return rings;
    size_t at = 2;
    for (uint32_t p = 0; p < raw[1] && at < raw.size(); ++p) {
        const uint32_t holes = raw[at++];
        for (uint32_t r = 0; r <= holes && at < raw.size(); ++r) {
            const uint32_t count = raw[at++];
            if (count > (raw.size() - at) / 2) return rings;
            std::vector<GeoPoint> ring(count);
            for (uint32_t k = 0; k < count; ++k)
                ring[k] = GeoPoint{static_cast<int32_t>(raw[at + 2 * k]), static_cast<int32_t>(raw[at + 2 * k + 1])};
            at += static_cast<size_t>(count) * 2;
            rings.push_back(std::move(ring));
        }
    }
    return rings;
}

}  // namespace

HRESULT CXChartCatalogue::SetDatabase(IGeoDatabase* database) {
    database_ = ComPtr<IGeoDatabase>(database);
    return S_OK;
}

HRESULT CXChartCatalogue::GetDatabase(IGeoDatabase** out) {
    if (!out) return E_POINTER;
    *out = database_.Get();
    if (!*out) return E_NOINTERFACE;
    (*out)->AddRef();
    return S_OK;
}

HRESULT CXChartCatalogue::DrawBoundaries(QPainter* dc, IGeoProjection* projection, IMapViewport* viewport,
                                         uint32_t outline, uint32_t /*inner*/, uint32_t /*label*/) {
    if (!dc || !projection) return E_INVALIDARG;
    ComPtr<IGeoDatabase> database = database_;
    if (!database) return S_FALSE;
    ComPtr<IGeoDatabaseCells> cells;
    ComPtr<IGeoDataSetIterator> it;
    if (FAILED(database.As(&cells)) || FAILED(database->GetDataSetIterator(it.Put())) || !it) return E_FAIL;
    it->Reset();
    QPen pen(ColorRefColour(outline));
    pen.setCosmetic(true);
    pen.setWidth(2);
    dc->save();
    dc->setPen(pen);
    dc->setBrush(Qt::NoBrush);
    bool drawn = false;
    for (;;) {
        GUID id;
        uint32_t fetched = 0;
        if (it->NextIds(1, &id, &fetched) != S_OK || fetched != 1) break;
        Variant coverage;
        if (FAILED(cells->GetCellProperty(id, 13, &coverage))) continue;
        for (const std::vector<GeoPoint>& ring : CoverageRings(coverage.UInt32Elements())) {
            if (ring.size() < 2) continue;
            std::vector<PlanePoint> plane(ring.size());
            if (FAILED(projection->GeoPointsToPlane(ring.data(), static_cast<int32_t>(ring.size()), plane.data())))
                continue;
            if (viewport &&
                FAILED(viewport->PlaneToDevice(plane.data(), static_cast<int32_t>(plane.size()), plane.data())))
                continue;
            QPolygonF polygon;
            for (const PlanePoint& p : plane) polygon << QPointF(p.x, p.y);
            dc->drawPolygon(polygon);
            drawn = true;
        }
    }
    dc->restore();
    return drawn ? S_OK : S_FALSE;
}

}  // namespace chart::view
