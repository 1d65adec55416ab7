// The selected-object marker, drawn each time the front scene is copied to
// the window (selecting never costs a drawing pass), and centring the view
// on a data set at its compilation scale.

#include <exception>
#include <QPainter>
#include <QTransform>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "chart/dangers/danger_highlight.h"
#include "chart/manager/map_helpers.h"
#include "chart/manager/scene_drawing.h"
#include "chart/manager/sounding_points.h"
#include "chart/view/colorref.h"
#include "chart/view/map_view.h"
#include "chart/view/view_properties.h"
#include "chart/view/projection_rect.h"

namespace chart::view {

using namespace chartkernel;

namespace {

bool ToDevice(IMapViewport* viewport, const std::vector<PlanePoint>& plane, std::vector<PlanePoint>* device) {
    device->assign(plane.begin(), plane.end());
    if (!viewport || plane.empty()) return true;
    return SUCCEEDED(viewport->PlaneToDevice(plane.data(), static_cast<int32_t>(plane.size()), device->data()));
}

// The parts of a shape as polygons, part sizes bounded by the points there are.
std::vector<QPolygonF> PartsOf(const std::vector<PlanePoint>& points, const std::vector<uint32_t>& sizes) {
    std::vector<QPolygonF> parts;
    size_t at = 0;
    const std::vector<uint32_t> use =
        sizes.empty() ? std::vector<uint32_t>{static_cast<uint32_t>(points.size())} : sizes;
    for (uint32_t n : use) {
        if (n > points.size() - at) break;
        QPolygonF part;
        part.reserve(static_cast<int>(n));
        for (size_t i = at; i < at + n; ++i) part << QPointF(points[i].x, points[i].y);
        parts.push_back(std::move(part));
        at += n;
    }
    return parts;
}

}  // namespace

void MapViewSearch::PaintSelectedObject(MapView& view, QPainter& dc, GeoCanvas& canvas) {
    const ClientRect rect{canvas.left, canvas.top, canvas.right, canvas.bottom};
    view.Search().DrawSelectedObject(dc, rect, &canvas);
}

bool MapViewSearch::ObjectReference(const GUID& guid, const std::string& databaseName, chart::dangers::goGUID* out) {
    if (!out) return false;
    *out = chart::dangers::goGUID{};
    try {
        ComPtr<IUnknown> named;
        {
            ordan::util::cLock lock(view_.queryLock_.get());
            for (const TMapViewDatabase& r : view_.databases_)
                if (r.name == databaseName) {
                    named = r.database;
                    break;
                }
        }
        ComPtr<IGeoDatabase> database;
        if (!named || FAILED(QueryAs(named.Get(), &database)) || !database) return false;
        ComPtr<IGeoObject> object;
        if (FAILED(database->GetObject(guid, object.Put())) || !object) return false;
        // The reference is the one the object's data set gives out.
        ComPtr<IGeoDataSet> dataSet;
        ComPtr<IGeoDatabase> owner;
        if (FAILED(object->GetDataSet(dataSet.Put())) || !dataSet || FAILED(dataSet->GetDatabase(owner.Put())) ||
            !owner)
            return false;
        out->database = std::move(owner);
        out->guid = guid;
        return true;
    } catch (const std::exception&) { return false; }
}

HRESULT MapViewSearch::FindSelectedObject(const GUID& guid, IGeoObject** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    try {
        const ComPtr<IDisplayList> list = view_.renderer_.FrontDisplayList();
        std::vector<TMapViewDatabase> records;
        {
            ordan::util::cLock lock(view_.queryLock_.get());
            records = view_.databases_;
        }
        std::vector<ComPtr<IUnknown>> candidates;
        if (!list) {
            for (const TMapViewDatabase& r : records) candidates.push_back(r.database);
        } else {
            int32_t count = 0;
            if (FAILED(list->GetDatabaseCount(&count)) || count < 0) return E_FAIL;
            count = std::min(count, 4096);
            std::vector<IUnknown*> raw(static_cast<size_t>(count), nullptr);
            int32_t fetched = 0;
            if (count > 0 && FAILED(list->GetDatabases(count, raw.data(), &fetched))) return E_FAIL;
            fetched = std::clamp(fetched, 0, count);
            for (int32_t i = 0; i < count; ++i) {
                ComPtr<IUnknown> held = ComPtr<IUnknown>::Adopt(raw[static_cast<size_t>(i)]);
                if (i < fetched) candidates.push_back(std::move(held));
            }
        }
        for (const auto& candidate : candidates) {
            ComPtr<IGeoDatabase> db;
            if (!candidate || FAILED(QueryAs(candidate.Get(), &db)) || !db) continue;
            ComPtr<IGeoObject> object;
            if (db->GetObject(guid, object.Put()) == S_OK && object) {
                *out = object.Detach();
                return S_OK;
            }
        }
    } catch (const std::exception&) {
        return static_cast<HRESULT>(0x80020009);  // DISP_E_EXCEPTION
    }
    return E_FAIL;
}

void MapViewSearch::ClipToObjectDataSet(QPainter& dc, const ClientRect& rect, IGeoDataSet* dataSet, GeoCanvas* canvas) {
    if (!dataSet || !canvas || !canvas->projection) return;
    QPainterPath region;
    region.setFillRule(Qt::OddEvenFill);
    bool added = false;
    const ComPtr<IDisplayList> list = view_.renderer_.FrontDisplayList();
    if (list) {
        ComPtr<IGeoDatabase> db;
        GUID key{};
        Variant coverage;
        if (SUCCEEDED(dataSet->GetDatabase(db.Put())) && SUCCEEDED(dataSet->GetId(&key)) &&
            list->GetDataSetCoverage(db.Get(), key, &coverage) == S_OK) {
            // After a non-zero flag word the display list hands the
            // coverage as region data: banded rectangles, outlined.
            const std::vector<uint8_t>& b = coverage.ByteArray();
            int32_t flag = 0;
            if (b.size() >= 4) std::memcpy(&flag, b.data(), 4);
            std::vector<chart::manager::RegionRect> rects;
            if (flag != 0 && chart::manager::RegionDataRects(b.data() + 4, b.size() - 4, &rects))
                if (const std::optional<QRegion> outline = chart::manager::CreateOutlineRegion(rects)) {
                    // The display list keeps the window's pixels; the marker
                    // is drawn in the scene's logical units.
                    QPainterPath pixels;
                    pixels.addRegion(*outline);
                    bool invertible = false;
                    const QTransform toLogical = dc.combinedTransform().inverted(&invertible);
                    if (invertible) {
                        region.addPath(toLogical.map(pixels));
                        added = true;
                    }
                }
        }
    }
    if (!added) {
        ComPtr<IGeoObjectIterator> parts;
        if (SUCCEEDED(dataSet->GetCoverageParts(parts.Put())) && parts) {
            const PlaneRect device{static_cast<double>(rect.left), static_cast<double>(rect.top),
                                   static_cast<double>(rect.right), static_cast<double>(rect.bottom)};
            PlaneRect plane = device;
            if (canvas->viewport) canvas->viewport->DeviceRectToPlane(&device, &plane);
            parts->Reset();
            for (int guard = 0; guard < 10000; ++guard) {
                IGeoObject* raw = nullptr;
                uint32_t fetched = 0;
                if (parts->Next(1, &raw, &fetched) != S_OK || fetched == 0) break;
                ComPtr<IGeoObject> part = ComPtr<IGeoObject>::Adopt(raw);
                TMapMetrics metrics;
                TMapMetrics__init(&metrics);
                if (part && SUCCEEDED(part->GetShape(canvas->projection, &plane, &metrics)) && metrics.kind == 3) {
                    std::vector<PlanePoint> points;
                    if (ToDevice(canvas->viewport, metrics.points, &points)) {
                        for (const QPolygonF& ring : PartsOf(points, metrics.partSizes)) {
                            region.addPolygon(ring);
                            region.closeSubpath();
                            added = true;
                        }
                    }
                }
                TMapMetrics__clear(&metrics);
            }
        }
    }
    if (added) dc.setClipPath(region, dc.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void MapViewSearch::DrawSelectedObject(QPainter& dc, const ClientRect& drawing, GeoCanvas* canvas) {
    if (!canvas || !canvas->projection) return;
    const int32_t ppmDown = view_.PixelsPerMetre();
    const int32_t size = chart::dangers::HighlightPixels(11.74, ppmDown);
    if (IsNullGuid(&selectedObject_)) return;
    ComPtr<IGeoObject> object;
    if (FAILED(FindSelectedObject(selectedObject_, object.Put())) || !object) return;
    ClientRect rect = drawing;
    if (!NarrowToProjection(*canvas, &rect)) return;
    dc.save();
    try {
        // The marker stays inside the narrowed rectangle.
        dc.setClipRect(QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)),
                       dc.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        ComPtr<IGeoDataSet> dataSet;
        if (SUCCEEDED(object->GetDataSet(dataSet.Put())) && dataSet)
            ClipToObjectDataSet(dc, rect, dataSet.Get(), canvas);

        const PlaneRect device{static_cast<double>(rect.left), static_cast<double>(rect.top),
                               static_cast<double>(rect.right), static_cast<double>(rect.bottom)};
        PlaneRect plane = device;
        if (canvas->viewport) canvas->viewport->DeviceRectToPlane(&device, &plane);
        TMapMetrics shape;
        TMapMetrics__init(&shape);
        if (FAILED(object->GetShape(canvas->projection, &plane, &shape))) {
            dc.restore();
            return;
        }
        // Point markers of a group stay within the last searched area.
        QRectF bound;
        {
            PlaneRect queryPlane, queryDevice;
            const GeoRect last = view_.lastQueryRect_;
            if (SUCCEEDED(canvas->projection->GeoRectToPlane(&last, &queryPlane))) {
                queryDevice = queryPlane;
                if (canvas->viewport) canvas->viewport->PlaneRectToDevice(&queryPlane, &queryDevice);
                bound = QRectF(QPointF(std::min(queryDevice.left, queryDevice.right),
                                       std::min(queryDevice.top, queryDevice.bottom)),
                               QPointF(std::max(queryDevice.left, queryDevice.right),
                                       std::max(queryDevice.top, queryDevice.bottom)));
            }
        }
        const QColor colour = ColorRefColour(view_.MappedPaletteColour(36));
        QPen pen(colour, chart::dangers::HighlightPixels(1.2, ppmDown), Qt::SolidLine);
        const QBrush pattern = chart::dangers::DotScreenBrush(colour);
        dc.setBackgroundMode(Qt::TransparentMode);
        dc.setCompositionMode(QPainter::CompositionMode_SourceOver);

        double depthLimit = 999.0;
        Variant safety;
        double value = 0;
        if (view_.GetKernelProperty(viewprop::kSafetyContour, &safety) == S_OK && safety.ToDouble(&value))
            depthLimit = static_cast<float>(value);

        std::vector<PlanePoint> points;
        if (ToDevice(canvas->viewport, shape.points, &points) && !points.empty()) {
            switch (shape.kind) {
                case 1:
                    chart::dangers::DrawDangerMarker(dc, QPointF(points[0].x, points[0].y).toPoint(), size, pen, nullptr, nullptr);
                    break;
                case 2:
                    dc.setBrush(Qt::NoBrush);
                    dc.setPen(pen);
                    for (const QPolygonF& part : PartsOf(points, shape.partSizes)) dc.drawPolyline(part);
                    break;
                case 3: {
                    QPainterPath area;
                    area.setFillRule(Qt::OddEvenFill);
                    for (const QPolygonF& ring : PartsOf(points, shape.partSizes)) {
                        area.addPolygon(ring);
                        area.closeSubpath();
                    }
                    dc.fillPath(area, pattern);
                    dc.setBrush(Qt::NoBrush);
                    dc.setPen(pen);
                    dc.drawPath(area);
                    break;
                }
                case 6: {
                    if (selectedParts_.empty()) {
                        for (const PlanePoint& p : points) {
                            const QPointF at(p.x, p.y);
                            if (bound.isNull() || (at.x() >= bound.left() && at.x() <= bound.right() &&
                                                   at.y() >= bound.top() && at.y() <= bound.bottom()))
                                chart::dangers::DrawDangerMarker(dc, at.toPoint(), size, pen, nullptr, nullptr);
                        }
                        break;
                    }
                    int32_t code = 0;
                    const bool soundings = SUCCEEDED(object->GetClass(&code)) && code == objclass::SOUNDG;
                    // The depths of the sounding's points, read from its packed geometry.
                    std::optional<chart::manager::C3DObjectHelper> depths;
                    if (soundings) {
                        try {
                            depths.emplace(object.Get());
                        } catch (const chart::manager::KernelResultError&) {}
                    }
                    for (uint32_t i : selectedParts_) {
                        if (i >= points.size()) continue;  // indices come from the caller
                        if (soundings) {
                            double depth = 0;
                            if (!depths || depths->GetDepth(i, &depth) != S_OK || depth > depthLimit) continue;
                        }
                        chart::dangers::DrawDangerMarker(dc, QPointF(points[i].x, points[i].y).toPoint(), size, pen, nullptr, nullptr);
                    }
                    break;
                }
                default: break;
            }
        }
        TMapMetrics__clear(&shape);
    } catch (const std::exception&) {}
    dc.restore();
}

int32_t MapViewSearch::ShowObjectInDatabase(const std::string& databaseName, const std::string& dataSetId) {
    if (!view_.IsReady()) return 1;  // not set up by the chart manager (or not attached)
    GUID id{};
    if (dataSetId.size() == sizeof(GUID)) {
        id = GuidFromBytes(reinterpret_cast<const uint8_t*>(dataSetId.data()));
    } else if (!GuidFromString(dataSetId, &id)) {
        return E_INVALIDARG;
    }
    if (id.IsNull()) return E_INVALIDARG;
    ComPtr<IUnknown> record;
    {
        ordan::util::cLock lock(view_.queryLock_.get());
        for (const TMapViewDatabase& r : view_.databases_)
            if (r.name == databaseName) record = r.database;
    }
    if (!record) return 1;
    ComPtr<IGeoDatabase> db;
    HRESULT hr = chart::manager::GetUnderlyingGeoDatabase(record.Get(), db.Put());
    if (FAILED(hr) || !db) return FAILED(hr) ? hr : E_FAIL;
    ComPtr<IGeoDataSet> dataSet;
    hr = db->GetDataSet(id, dataSet.Put());
    if (FAILED(hr) || !dataSet) return FAILED(hr) ? hr : E_FAIL;
    ComPtr<IGeoObjectIterator> parts;
    hr = dataSet->GetCoverageParts(parts.Put());
    if (FAILED(hr)) return hr;
    if (!parts) return E_INVALIDARG;
    parts->Reset();
    bool found = false;
    GeoPoint centre{};
    for (int guard = 0; guard < 10000 && !found; ++guard) {
        IGeoObject* raw = nullptr;
        uint32_t fetched = 0;
        if (parts->Next(1, &raw, &fetched) != S_OK || fetched == 0) break;
        ComPtr<IGeoObject> part = ComPtr<IGeoObject>::Adopt(raw);
        int32_t kind = 0;
        if (!part || FAILED(part->GetGeometryKind(&kind)) || kind != 3) continue;
        std::vector<uint8_t> bytes;
        GeometrySummary summary;
        if (FAILED(part->GetGeometry(&bytes)) || !ParseGeometrySummary(bytes, &summary)) continue;
        if (summary.hasBox) {
            centre = RectCentre(summary.box);
        } else if (summary.hasRect) {
            centre = RectCentre(summary.rect);
        } else {
            continue;
        }
        found = true;
    }
    if (!found) return 1;
    view_.BeginUpdate();
    {
        std::vector<uint8_t> header;
        int32_t compilation = 0;
        // A header without a compilation scale leaves the scale as it is.
        if (SUCCEEDED(db->GetDataSetHeader(id, &header)) && chart::manager::ReadHeaderInt32(header, 16, &compilation) &&
            compilation > 0) {
            view_.state_.ChangePosition([&](ViewPosition& p) {
                p.init.scale = static_cast<uint32_t>(compilation);
                p.scale = compilation;
            });
        }
    }
    view_.CentreInUncoveredArea(centre);
    view_.UpdateProjection();
    view_.EndUpdate(false);
    return 0;
}

}  // namespace chart::view
