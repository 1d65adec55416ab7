// Object search and selection: which chart objects the current display
// shows under a point, the compilation scale and dataset there, and the one
// selected object that the view brings into sight and marks.

#include <exception>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "chart/manager/map_helpers.h"
#include "chart/view/map_view.h"
#include "chart/view/map_view_search.h"
#include "chart/view/property_table.h"
#include "chart/view/view_properties.h"
#include "platform/chartkernel/geometry_tests.h"
#include "platform/chartkernel/render/portrayal_table.h"

namespace chart::view {

using namespace chartkernel;

namespace {

constexpr HRESULT kSearchFailed = static_cast<HRESULT>(0x80004005);
constexpr HRESULT kEnumerationException = static_cast<HRESULT>(0x80020009);  // DISP_E_EXCEPTION

void LogFailure(const MapView& view, const char* who, const char* what, size_t count) {
    char text[160];
    std::snprintf(text, sizeof text, "<MapView->%s> %s FAILED (Array size=%d Result=0x%8x", who, what,
                  static_cast<int>(count), static_cast<unsigned>(kSearchFailed));
    view.Log(0, text);
}

std::string Utf16ToLatin(const char16_t* text) {
    std::string out;
    if (!text) return out;
    for (size_t i = 0; text[i] && i < 256; ++i) out.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
    return out;
}

}  // namespace

// ---- the visible-object enumeration ----------------------------------------------------------

HRESULT MapViewSearch::EnumerateVisibleObjects(int32_t mode, const PlaneRect& planeRect, const ClientRect& deviceRect,
                                               const QRectF* probe, const GeoRect* geoProbe, const char* who,
                                               const std::function<bool(const VisibleObject&)>& visit) {
    ComPtr<IUnknown> drawer;
    ComPtr<IPresentationLibrary> library;
    {
        ordan::util::cLock lock(view_.queryLock_.get());
        drawer = view_.presentation_ ? view_.presentation_
                                     : (view_.symbs_.empty() ? nullptr : view_.symbs_.front().presentation);
        library = view_.library_;
    }
    ComPtr<IPresentationCatalogue> catalogue;
    if (!drawer || FAILED(QueryAs(drawer.Get(), &catalogue)) || !catalogue) return kSearchFailed;
    ComPtr<IGeoDraw> scratch;
    if (!library || FAILED(library->GetDrawObject(scratch.Put())) || !scratch) return kSearchFailed;

    // A painter mapped like the window's scene: the portrayal lands in window pixels.
    const ClientRect client = view_.WindowClient();
    QImage device(1, 1, QImage::Format_RGB32);
    QPainter dc(&device);
    MapViewRenderer::SetupSceneDC(&dc, client.Width() >> 1, client.Height() >> 1);
    GeoCanvas canvas;
    {
        ordan::util::cLock lock(view_.queryLock_.get());  // the drawing thread swaps the display list in
        canvas = view_.canvas_;
    }
    canvas.dc = &dc;
    canvas.draw = scratch.Get();
    canvas.displayList = nullptr;
    canvas.left = deviceRect.left;
    canvas.top = deviceRect.top;
    canvas.right = deviceRect.right;
    canvas.bottom = deviceRect.bottom;

    chart::manager::TMapViewQueries queries;
    const ClientRect queryRect{
        static_cast<int32_t>(std::floor(planeRect.left)), static_cast<int32_t>(std::floor(planeRect.top)),
        static_cast<int32_t>(std::ceil(planeRect.right)), static_cast<int32_t>(std::ceil(planeRect.bottom))};
    IViewingGroupFilter* filter = mode == 3 ? view_.lightsFilter_.Get() : view_.mainFilter_.Get();
    HRESULT hr = view_.createQueries(&queries, queryRect, &canvas, mode);
    if (FAILED(hr)) {
        view_.ReleaseQueries(&queries, false, filter);
        return hr;
    }
    const KernelTableView table(view_.ViewTable());

    bool stop = false;
    try {
        for (const auto& entry : queries.Entries()) {
            if (stop) break;
            if (!entry || entry->queries.empty() || !entry->queries.front()) continue;
            std::vector<IGeoDatabaseQuery*> raw;
            std::vector<std::pair<uintptr_t, ComPtr<IGeoDatabase>>> databases;
            std::vector<CellDataPtr> order;
            for (const auto& q : entry->queries) {
                if (!q || FAILED(q->Execute())) continue;
                raw.push_back(q.Get());
                ComPtr<IGeoDatabase> db;
                if (SUCCEEDED(q->GetDatabase(db.Put())) && db)
                    databases.emplace_back(reinterpret_cast<uintptr_t>(db.Get()), db);
                std::vector<CellDataPtr> cells;
                if (SUCCEEDED(q->GetSelectedCells(&cells))) order.insert(order.end(), cells.begin(), cells.end());
            }
            if (raw.empty()) continue;
            HRESULT drawn = E_FAIL;
            try {
                drawn = catalogue->DrawQueries(raw.data(), static_cast<int32_t>(raw.size()), &canvas, &table.Params());
            } catch (const std::exception&) { drawn = E_FAIL; }
            if (FAILED(drawn)) {
                LogFailure(view_, who, "GetVisibleObjectsExt", raw.size());
                scratch->Finish();
                continue;
            }
            auto databaseOf = [&](uintptr_t tag) -> ComPtr<IGeoDatabase> {
                for (const auto& [t, db] : databases)
                    if (t == tag) return db;
                return nullptr;
            };
            // A cell drawn under a more detailed one does not show where that
            // one has data.
            auto cellIndex = [&](const GUID& id) -> size_t {
                for (size_t i = 0; i < order.size(); ++i)
                    if (order[i] && order[i]->info.id == id) return i;
                return order.size();
            };
            auto coveredAt = [&](const GUID& dataSet, const GeoPoint& at) {
                const size_t index = cellIndex(dataSet);
                if (index >= order.size()) return true;  // not a cell the display uses
                return CellCoveredAt(order, index, at);
            };
            const GeoPoint at = geoProbe ? RectCentre(*geoProbe) : GeoPoint{};
            auto hiddenAt = [&](const GUID& dataSet) { return geoProbe && coveredAt(dataSet, at); };

            const DisplayItems& items = scratch->PendingItems();
            std::vector<DrawnObject> hits =
                probe ? items.HitTest(probe->center(), probe->width() / 2.0) : items.Objects();
            // Areas drawn only by their outline (fairways, restricted areas)
            // are under the point wherever it lies inside them: of the
            // objects not hit, those of such an area near the point, in the
            // order of the cells and their features.
            if (probe && geoProbe) {
                std::vector<GUID> hitIds;
                hitIds.reserve(hits.size());
                for (const DrawnObject& h : hits) hitIds.push_back(h.object);
                std::sort(hitIds.begin(), hitIds.end());
                const int32_t reach = static_cast<int32_t>(
                    std::min<int64_t>(INT32_MAX, (static_cast<int64_t>(geoProbe->north) - geoProbe->south) / 2));
                std::map<std::pair<GUID, GUID>, size_t> near;  // an area's object and cell: its place in turn
                for (const CellDataPtr& cell : order) {
                    if (!cell) continue;
                    for (const Feature& f : cell->features)
                        if (f.kind == GeometryKind::Area && FeatureNearPoint(f, at, reach))
                            near.emplace(std::make_pair(f.guid, cell->info.id), near.size());
                }
                std::vector<std::pair<size_t, DrawnObject>> areas;
                if (!near.empty())
                    items.ForEachObject([&](uint32_t, const DrawnObject& d) {
                        if (std::binary_search(hitIds.begin(), hitIds.end(), d.object)) return;
                        const auto found = near.find({d.object, d.dataSet});
                        if (found != near.end()) areas.emplace_back(found->second, d);
                    });
                std::stable_sort(areas.begin(), areas.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (const auto& [place, d] : areas) hits.push_back(d);
            }
            for (const DrawnObject& hit : hits) {
                if (hiddenAt(hit.dataSet)) continue;
                VisibleObject object{databaseOf(hit.database), hit, {}};
                if (!object.database) continue;
                if (!geoProbe)
                    object.coveredAt = [&coveredAt, set = hit.dataSet](const GeoPoint& p) { return coveredAt(set, p); };
                if (!visit(object)) {
                    stop = true;
                    break;
                }
            }
            // Objects no presentation draws (meta objects such as the
            // compilation scale) are still there under the point.
            if (!stop && geoProbe) {
                for (const auto& [tag, db] : databases) {
                    if (stop) break;
                    ComPtr<IGeoObjectIterator> found;
                    if (FAILED(db->FindObjectsInRect(*geoProbe, found.Put())) || !found) continue;
                    IGeoObject* batch[32];
                    uint32_t fetched = 0;
                    HRESULT more = S_OK;
                    do {
                        fetched = 0;
                        more = found->Next(32, batch, &fetched);
                        for (uint32_t k = 0; k < fetched && k < 32; ++k) {
                            ComPtr<IGeoObject> o = ComPtr<IGeoObject>::Adopt(batch[k]);
                            if (stop || !o) continue;
                            int32_t code = 0;
                            GUID guid{}, dataSet{};
                            if (FAILED(o->GetClass(&code)) || FAILED(o->GetGuid(&guid)) ||
                                FAILED(o->GetDataSetId(&dataSet)))
                                continue;
                            if (PortrayalOf(static_cast<uint16_t>(code)).rule != DrawRule::Hidden) continue;
                            if (hiddenAt(dataSet)) continue;
                            VisibleObject object{db, DrawnObject{guid, dataSet, static_cast<uint16_t>(code), tag}, {}};
                            if (!visit(object)) stop = true;
                        }
                    } while (more == S_OK && fetched > 0);
                }
            }
            scratch->Finish();
        }
    } catch (const std::exception&) {
        view_.Log(0, std::string("<MapView->") + who + "> enumeration exception");
        hr = kEnumerationException;
    }
    view_.ReleaseQueries(&queries, false, filter);
    return hr == kEnumerationException ? hr : S_OK;
}

// ---- searches ------------------------------------------------------------------------------

HRESULT MapViewSearch::SearchObjects(const GeoPoint& point, int32_t radius, std::vector<chart::dangers::goGUID>* out,
                                     TideStationRef* station, std::vector<GUID>* guids, IUnknown** drawnRecord,
                                     bool compilationScaleOnly) {
    if (drawnRecord) {
        *drawnRecord = nullptr;
        view_.renderer_.FrontDrawResult().CopyTo(drawnRecord);
    }
    if (!view_.window_) return kSearchFailed;
    HRESULT result = kSearchFailed;
    const bool filterMode = station || guids;
    if (!filterMode && !out) return E_POINTER;
    bool stationFound = false;
    if (view_.presentation_ && view_.canvasProjection_ && radius > 0) {
        PlanePoint plane, device;
        view_.canvasProjection_->GeoToPlane(&point, &plane);
        device = plane;
        if (view_.canvasViewport_) view_.canvasViewport_->PlaneToDevice(&plane, 1, &device);
        const double r = radius;
        const PlaneRect planeRect{plane.x - r, plane.y - r, plane.x + r, plane.y + r};
        const ClientRect deviceRect{
            static_cast<int32_t>(std::floor(device.x - r)), static_cast<int32_t>(std::floor(device.y - r)),
            static_cast<int32_t>(std::ceil(device.x + r)), static_cast<int32_t>(std::ceil(device.y + r))};
        const ClientRect client = view_.WindowClient();
        const QPointF pixel((client.Width() >> 1) + device.x, (client.Height() >> 1) - device.y);
        const QRectF probe(pixel.x() - r, pixel.y() - r, 2 * r, 2 * r);
        GeoRect geoProbe = kWholeWorldGeoRect;
        view_.canvasProjection_->PlaneRectToGeo(&planeRect, &geoProbe, 1);
        result = EnumerateVisibleObjects(1, planeRect, deviceRect, &probe, &geoProbe, "SearchObjects",
                                         [&](const VisibleObject& o) {
                                             const int32_t code = o.drawn.classCode;
                                             if (!filterMode) {
                                                 if (compilationScaleOnly && code != kClassCompilationScale)
                                                     return true;
                                                 out->push_back(chart::dangers::goGUID{o.database, o.drawn.object});
                                                 return true;
                                             }
                                             if (station && IsStationClass(code)) {
                                                 station->object = o.drawn.object;
                                                 station->kind = code == 53362 ? 0 : 1;
                                                 stationFound = true;
                                             } else if (guids && code == kClassPiracyReport) {
                                                 guids->push_back(o.drawn.object);
                                             }
                                             return true;
                                         });
    }
    if (station) return stationFound ? S_OK : kSearchFailed;
    return result;
}

bool MapViewSearch::PickObjects(const GeoPoint& point, int32_t radius, Variant* out, IUnknown** drawnRecord) {
    if (drawnRecord) *drawnRecord = nullptr;
    if (!out || radius <= 0) return false;
    out->Clear();
    if (!view_.presentation_ || !view_.canvasProjection_) return false;
    std::vector<chart::dangers::goGUID> found;
    try {
        SearchObjects(point, radius, &found, nullptr, nullptr, drawnRecord, false);
        if (found.empty()) return false;
        *out = ObjectReferencesToBytes(&found);
    } catch (const std::exception&) {
        out->Clear();
        return false;
    }
    return true;
}

bool MapViewSearch::SearchObjectsAt(const GeoPoint& point, int32_t radius, TideStationRef* station,
                                    std::vector<GUID>* guids) {
    if (!station || radius <= 0 || !view_.presentation_ || !view_.canvasProjection_) return false;
    return SUCCEEDED(SearchObjects(point, radius, nullptr, station, guids, nullptr, false));
}

uint32_t MapViewSearch::GetCscaleAt(const GeoPoint* point) {
    const GeoPoint at = view_.PointOrCentre(point);
    if (!view_.presentation_ || !view_.canvasProjection_) return 0;
    uint32_t result = 0;
    std::vector<chart::dangers::goGUID> found;
    try {
        SearchObjects(at, 1, &found, nullptr, nullptr, nullptr, true);
        if (!found.empty() && found.front().database) {
            ComPtr<IGeoObject> object;
            ComPtr<IGeoAttribute> attribute;
            Variant value;
            if (SUCCEEDED(found.front().database->GetObject(found.front().guid, object.Put())) && object &&
                SUCCEEDED(object->GetAttribute(attr::CSCALE, attribute.Put())) && attribute &&
                SUCCEEDED(attribute->GetValue(&value))) {
                uint32_t scale = 0;
                if (value.ToUInt32(&scale)) result = scale;
            }
        }
    } catch (const std::exception&) {}
    return result;
}

HRESULT MapViewSearch::FindDatasetAt(double lon, double lat, IUnknown** database, GUID* dataSet) {
    if (!database || !dataSet) return E_INVALIDARG;
    *dataSet = GUID{};
    *database = nullptr;
    constexpr HRESULT kNothing = static_cast<HRESULT>(0x80004002);
    const ComPtr<IDisplayList> list = view_.renderer_.FrontDisplayList();
    if (!list) return kNothing;
    int32_t x = 0, y = 0;
    if (view_.GeoToScreenDeg(lat, lon, &x, &y) != 0) return kNothing;
    std::vector<DrawnObject> hits;
    {
        ordan::util::cLock lock(view_.queryLock_.get());
        if (FAILED(list->HitTest(x, y, 1, &hits))) return kNothing;
    }
    std::vector<TMapViewDatabase> records;
    {
        ordan::util::cLock lock(view_.queryLock_.get());
        records = view_.databases_;
    }
    for (const TMapViewDatabase& record : records) {
        ComPtr<IGeoDatabase> db;
        if (!record.database || FAILED(chart::manager::GetUnderlyingGeoDatabase(record.database.Get(), db.Put())) || !db) continue;
        const uintptr_t tag = reinterpret_cast<uintptr_t>(db.Get());
        for (const DrawnObject& hit : hits) {
            if (hit.database != tag || hit.dataSet.IsNull()) continue;
            *dataSet = hit.dataSet;
            *database = static_cast<IUnknown*>(db.Detach());
            return S_OK;
        }
    }
    return kNothing;
}

// ---- bringing an object into view -----------------------------------------------------------------

int32_t MapViewSearch::ShowObject(IGeoObject* object, bool show) {
    if (!object) return 1;
    int32_t result = 1;
    try {
        ComPtr<IGeoDataSet> dataSet;
        if (FAILED(object->GetDataSet(dataSet.Put())) || !dataSet) return 1;
        uint32_t dataSetScale = 0;
        {
            std::vector<uint8_t> header;
            int32_t value = 0;
            if (SUCCEEDED(dataSet->GetHeader(&header)) && chart::manager::ReadHeaderInt32(header, 16, &value))
                dataSetScale = static_cast<uint32_t>(value);
        }
        bool shown = false;
        const bool hasDisplayList = static_cast<bool>(view_.renderer_.FrontDisplayList());
        if (hasDisplayList) {
            GUID id{};
            ComPtr<IGeoDatabase> db;
            if (SUCCEEDED(dataSet->GetId(&id)) && IsExtraScaleDataSetId(id)) shown = true;
            if (!shown && SUCCEEDED(dataSet->GetDatabase(db.Put())) && db) {
                ComPtr<IGeoProperties> props;
                Variant extra;
                uint32_t flag = 0;
                if (SUCCEEDED(db->QueryInterface(kIID_GeoDatabaseProperties, reinterpret_cast<void**>(props.Put()))) &&
                    props && SUCCEEDED(props->GetProperty(dbprop::kExtraScale, &extra)) && extra.ToUInt32(&flag) &&
                    flag)
                    shown = true;
            }
        }
        if (!show) return 0;

        // The part of the window no other window covers, on the plane.
        if (view_.canvasProjection_ && view_.canvasViewport_ && view_.window_) {
            ClientRect centred;
            CentredClientRect(view_.WindowClient(), &centred, nullptr, nullptr);
            const ClientRect m = view_.GetUncoveredMargins();
            const PlaneRect device{
                static_cast<double>(centred.left + m.left), static_cast<double>(centred.top + m.bottom),
                static_cast<double>(centred.right - m.right), static_cast<double>(centred.bottom - m.top)};
            PlaneRect plane;
            view_.canvasViewport_->DeviceRectToPlane(&device, &plane);
            TMapMetrics metrics;
            TMapMetrics__init(&metrics);
            const HRESULT inside = object->GetShape(view_.canvasProjection_.Get(), &plane, &metrics);
            TMapMetrics__clear(&metrics);
            if (inside == S_OK && shown) return 1;
        }

        std::vector<uint8_t> bytes;
        GeometrySummary summary;
        if (FAILED(object->GetGeometry(&bytes)) || !ParseGeometrySummary(bytes, &summary)) return 1;
        if (summary.hasBox) {
            view_.CentreInUncoveredArea(RectCentre(summary.box));
        } else if (summary.type == 1) {
            view_.state_.ChangePosition([&](ViewPosition& p) {
                p.init.centreLon = summary.point.lon;
                p.init.centreLat = summary.point.lat;
            });
        } else if ((summary.type == 2 || summary.type == 3 || summary.type == 6) && summary.hasRect) {
            view_.CentreInUncoveredArea(RectCentre(summary.rect));
        }
        result = 0;
        if (dataSetScale != 0 && dataSetScale != 0xFFFFFFFFu && !shown) {
            view_.state_.ChangePosition([&](ViewPosition& p) {
                if (p.init.scale > dataSetScale) p.init.scale = dataSetScale;
            });
        }
        view_.UpdateProjection();
    } catch (const std::exception&) {}
    return result;
}

// ---- selection ----------------------------------------------------------------------------------

HRESULT MapViewSearch::SelectObject(const char16_t* guidText, int32_t redraw, void* points, int32_t notify) {
    selectedParts_.clear();
    if (!guidText) {
        if (IsNullGuid(&selectedObject_)) return 1;
        selectedObject_ = GUID{};
        if (redraw) {
            view_.BeginUpdate();
            view_.EndUpdate(false);
        }
        return 1;
    }
    if (!guidText[0]) {
        selectedObject_ = GUID{};
        if (view_.window_) view_.window_->RequestRepaint();
        return 1;
    }
    GUID guid{};
    if (!GuidFromString(Utf16ToLatin(guidText), &guid)) return 0;
    const int32_t r = SelectObjectById(guid, redraw != 0, static_cast<const std::vector<uint32_t>*>(points));
    if (r && selectionListener_) {
        std::string name;
        std::vector<TMapViewDatabase> records;
        {
            ordan::util::cLock lock(view_.queryLock_.get());
            records = view_.databases_;
        }
        for (const TMapViewDatabase& record : records) {
            ComPtr<IGeoDatabase> db;
            ComPtr<IGeoObject> object;
            if (record.database && SUCCEEDED(QueryAs(record.database.Get(), &db)) && db &&
                SUCCEEDED(db->GetObject(guid, object.Put())) && object)
                name = record.name;
        }
        if (!name.empty() && notify) {
            try {
                selectionListener_(name, guid);
            } catch (const std::exception&) {}
        }
    }
    return r;
}

int32_t MapViewSearch::SelectObjectById(const GUID& guid, bool redraw, const std::vector<uint32_t>* points) {
    if (!view_.window_) return 0;
    Variant property;
    int32_t always = 0;
    if (view_.GetKernelProperty(viewprop::kSelectionRedraws, &property) == S_OK && !property.ToInt32(&always))
        always = 0;
    selectedObject_ = guid;
    selectedParts_ = points ? *points : std::vector<uint32_t>();
    ComPtr<IGeoObject> object;
    if (SUCCEEDED(FindSelectedObject(guid, object.Put())) && object) {
        const int32_t r = ShowObject(object.Get(), redraw);
        if ((r == 0 || always != 0) && redraw) {
            view_.BeginUpdate();
            view_.EndUpdate(false);
        }
    }
    // The marker is drawn at the next paint even when the chart stays.
    view_.window_->RequestRepaint();
    return 1;
}

int32_t MapViewSearch::GetObjectPosition(const char16_t* guidText, GeoPoint* position, int32_t* kind,
                                         IGeoObject** object) {
    if (object) *object = nullptr;
    if (!position || !kind) return 0;
    *kind = 0;
    if (!guidText) return 0;
    GUID guid{};
    if (!GuidFromString(Utf16ToLatin(guidText), &guid)) return 0;
    int32_t result = 0;
    try {
        ComPtr<IGeoObject> found;
        if (FAILED(FindSelectedObject(guid, found.Put())) || !found) return 0;
        if (object) found.CopyTo(object);
        std::vector<uint8_t> bytes;
        GeometrySummary summary;
        if (FAILED(found->GetGeometry(&bytes)) || !ParseGeometrySummary(bytes, &summary)) {
            if (object && *object) {
                (*object)->Release();
                *object = nullptr;
            }
            return 0;
        }
        result = 1;
        SummaryPosition(summary, position, kind);
    } catch (const std::exception&) {}
    return result;
}

}  // namespace chart::view
