// One AIO notice of a render pass: visible affected cells and clip path,
// geometry to paths in view units cut to its dataset's coverage, the style
// scripts by kind and the selection mark.

#include <algorithm>
#include <cstring>

#include "aio/aio_layer_renderer.h"

namespace razava {

using namespace sdk;

namespace {

// Style scripts: emphasised N.I., T, EP, P; plain N.I., T, EP, P; unlisted.
const std::pair<std::u16string, std::u16string> kAioStyleScripts[9] = {
    {u"SDL(aio.AP_AOI_NOTICE;WIDTH:width=\"3\";COLOR:color=\"s52.CHGRF\")", u"SDL(s52.LS;WIDTH:width=\"5\";COLOR:color=\"s52.CHGRD\")"},
    {u"SDL(aio.AP_AOI_NOTICE;WIDTH:width=\"3\";COLOR:color=\"s52.CHRED\")", u"SDL(s52.LS;WIDTH:width=\"5\";COLOR:color=\"s52.CHRED\")"},
    {u"SDL(aio.AP_AOI_NOTICE;WIDTH:width=\"3\";COLOR:color=\"s52.RESBL\")", u"SDL(s52.LS;WIDTH:width=\"5\";COLOR:color=\"s52.RESBL\")"},
    {u"SDL(aio.AP_AOI_NOTICE;WIDTH:width=\"3\";COLOR:color=\"s52.CHGRN\")", u"SDL(s52.LS;WIDTH:width=\"5\";COLOR:color=\"s52.CHGRN\")"},
    {u"SDL(aio.AP_AOI_NOTICE;WIDTH:width=\"0\";COLOR:color=\"s52.CHGRF\")", u"SDL(s52.LS;WIDTH:width=\"5\";COLOR:color=\"s52.CHGRD\")"},
    {u"SDL(aio.AP_AOI_NOTICE;WIDTH:width=\"0\";COLOR:color=\"s52.CHRED\")", u"SDL(s52.LS;WIDTH:width=\"5\";COLOR:color=\"s52.CHRED\")"},
    {u"SDL(aio.AP_AOI_NOTICE;WIDTH:width=\"0\";COLOR:color=\"s52.RESBL\")", u"SDL(s52.LS;WIDTH:width=\"5\";COLOR:color=\"s52.RESBL\")"},
    {u"SDL(aio.AP_AOI_NOTICE;WIDTH:width=\"0\";COLOR:color=\"s52.CHGRN\")", u"SDL(s52.LS;WIDTH:width=\"5\";COLOR:color=\"s52.CHGRN\")"},
    {u"SDL(s52.QUESMRK1)", u"SDL(s52.LC_QUESMRK1)"},
};

std::u16string ObjectName(gdb::IFeature* feature) {
    SDKRefPtr<gdb::IAttributeCollection> attrs;
    if (feature->GetAttributes(attrs.GetAddressOf()) != 0 || attrs.IsNull()) return {};
    SDKRefPtr<gdb::IAttribute> name;
    if (attrs->GetAttributeByCode(kAttrObjnam, name.GetAddressOf()) != 0 || name.IsNull()) return {};
    SDKAnyHandler value;
    if (name->GetValue(value.GetAny()) != 0 || value.GetAny()->tag != anytag::kString) return {};
    const SDKString* s = AnyStringPointer(*value.GetAny());
    return s && s->text ? std::u16string(s->text, static_cast<size_t>(s->length)) : std::u16string();
}

SDKRefPtr<geometry::I2DGeometryPath> Combine(geometry::I2DGeometryPath* a, geometry::I2DGeometryPath* b, int32_t mode) {
    SDKRefPtr<geometry::I2DGeometryPath> out;
    auto transform = QueryAs<geometry::I2DGeometryPathTransform>(a, geometry::I2DGeometryPathTransform::kName);
    if (transform.IsNull()) return out;
    if (SDKFailed(transform->Combine(b, kIdentityMatrix, &mode, out.GetAddressOf()))) out.Release();
    return out;
}

}  // namespace

// ---- feature drawing ---------------------------------------------------------------------

SDKResult RazavaAIOLayerRenderer::DrawFeature(gdb::IFeature* feature, chartkernel::GeoCanvas* canvas,
                                              chartkernel::IGeoProjection* projection, chartkernel::IMapViewport* viewport,
                                              gfx::I2DRenderTarget* target, gfx::I2DRenderTargetFactory* targetFactory,
                                              geometry::I2DGeometryPathFactory* pathFactory, RenderedFeatureMap& map,
                                              const gdb::ObjectID& selected) {
    if (!feature || !canvas || !canvas->dc || !projection || !viewport || !target || !targetFactory || !pathFactory)
        return SDK_E_REQUIRED;
    if (aioManager_.IsNull()) return SDK_E_NO_MANAGER;
    int32_t code = 0;
    if (feature->GetClassCode(&code) != 0) return SDK_E_GENERAL;
    if (code == kClassCoverage) return 0;
    gdb::ObjectID id;
    if (feature->GetObjectID(&id) != 0) return SDK_E_GENERAL;
    bool hasEncaff = false;
    std::set<std::u16string> cells;
    if (SDKFailed(GetAffectedEncs(feature, hasEncaff, cells))) return SDK_E_GENERAL;
    if (hasEncaff && cells.empty()) return 0;
    SDKRefPtr<geometry::I2DGeometryPath> clip, path;
    if (SDKFailed(ClipToAvcsDatasets(cells, canvas, pathFactory, clip))) return SDK_E_GENERAL;
    if (SDKFailed(FeatureToPaths(feature, pathFactory, projection, viewport, path))) return SDK_E_GENERAL;
    if (path.IsNull()) return 0;
    SDKRefPtr<geometry::I2DGeometryPath> outline = path;
    if (!clip.IsNull()) {
        outline = Combine(path.Get(), clip.Get(), 1);
        if (outline.IsNull()) return SDK_E_GENERAL;
    }
    const bool isSelected = id == selected;
    if (displayFilter_[kFlagAreas].load() || displayFilter_[kFlagAreaFill].load() || isSelected) {
        SDKRefPtr<vis::sdl::ISymbolSetCatalog> catalogue;
        SDKRefPtr<vis::sdl::ISymbolizer> symbolizer;
        if (SDKFailed(aioManager_->GetSymbolSetCatalog(catalogue)) || SDKFailed(aioManager_->GetSymbolizer(symbolizer)))
            return SDK_E_GENERAL;
        const bool emphasised = displayFilter_[kFlagAreaFill].load() || isSelected;
        size_t row = 8;
        if (code == kClassNoInformation) row = 0;
        else if (code == kClassTemporary) row = 1;
        else if (code == kClassPreliminary) row = ObjectName(feature).find(epMarker_) != std::u16string::npos ? 2 : 3;
        if (row < 8 && !emphasised) row += 4;
        // The row's two scripts in text order (the area before its outline).
        const std::u16string* scripts[2] = {&kAioStyleScripts[row].first, &kAioStyleScripts[row].second};
        if (*scripts[1] < *scripts[0]) std::swap(scripts[0], scripts[1]);
        auto component = QueryAs<ISDKComponent>(outline, "ISDKComponent");
        for (const std::u16string* script : scripts) {
            // A script is parsed and its visual object made once per pass.
            SDKRefPtr<vis::sdl::IVisualObject>& visual = passVisuals_[script];
            if (visual.IsNull()) {
                SDKStringHandler text(*script);
                uint16_t command = 0;
                SDKRefPtr<base::ISDKStream> params;
                if (SDKFailed(catalogue->ParseCommand(0, text, &command, params.GetAddressOf())) || command == 0)
                    return SDK_E_GENERAL;
                if (SDKFailed(symbolizer->CreateVisualObject(command, target, 1.0f, params.Get(), visual.GetAddressOf())) ||
                    visual.IsNull())
                    return SDK_E_GENERAL;
            }
            if (SDKFailed(symbolizer->Symbolize(visual.Get(), target, component.Get(), kIdentityMatrix, nullptr)))
                return SDK_E_GENERAL;
        }
    }
    RenderedFeature& entry = map[id];
    entry.classCode = code;
    entry.feature = RefOf(feature);
    entry.outline = outline;
    return 0;
}

SDKResult RazavaAIOLayerRenderer::DrawSelectionMark(const gdb::ObjectID& selected, vis::scene::IGraphicContext* context,
                                                    gfx::I2DRenderTarget* target, gfx::I2DRenderTargetFactory* targetFactory,
                                                    RenderedFeatureMap& map) {
    if (!context || !target || !targetFactory) return SDK_E_REQUIRED;
    if (selected == gdb::kNoObject) return 0;
    auto it = map.find(selected);
    if (it == map.end()) return 0;
    SDKRefPtr<gfx::I2DRenderTargetBrush> brush;
    if (SDKFailed(CreateFillPattern(context, target, brush)) || brush.IsNull()) return SDK_E_GENERAL;
    SDKRefPtr<gfx::I2DGraphicsPath> path;
    if (SDKFailed(targetFactory->GraphicsPathFromGeometry(it->second.outline.Get(), path.GetAddressOf())) || path.IsNull())
        return SDK_E_GENERAL;
    return SDKFailed(target->FillPath(path.Get(), brush.Get())) ? SDK_E_GENERAL : 0;
}

// ---- AVCS coverage and clipping -------------------------------------------------------------

SDKResult RazavaAIOLayerRenderer::ListVisibleAvcsDatasets(chartkernel::IDisplayList* geoInfo,
                                                          std::map<std::u16string, AVCSDatasetInfo>& map,
                                                          chartkernel::IGeoProjection*, chartkernel::IMapViewport*) {
    map.clear();
    if (!geoInfo) return SDK_E_REQUIRED;
    if (aioManager_.IsNull()) return SDK_E_NO_MANAGER;
    int32_t count = 0;
    if (geoInfo->GetDatabaseCount(&count) < 0) return SDK_E_GENERAL;
    if (count < 1) return 0;
    // The count comes from the kernel: the list is sized to it, and what it fetched is checked.
    if (count > 4096) return SDK_E_GENERAL;
    std::vector<chartkernel::IUnknown*> listed(static_cast<size_t>(count), nullptr);
    int32_t fetched = 0;
    if (geoInfo->GetDatabases(count, listed.data(), &fetched) < 0) return SDK_E_GENERAL;
    fetched = std::clamp(fetched, 0, count);
    std::vector<chartkernel::ComPtr<chartkernel::IUnknown>> held;
    for (int32_t i = 0; i < fetched; ++i) {
        // Each listed pointer carries a reference for us.
        held.emplace_back(listed[size_t(i)]);
        if (listed[size_t(i)]) listed[size_t(i)]->Release();
    }
    for (auto& unknown : held) {
        chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
        if (!unknown || unknown->QueryInterface(chartkernel::IGeoDatabase::kIID, reinterpret_cast<void**>(db.Put())) < 0 || !db)
            continue;
        std::string name;
        // A database whose name cannot be read is left out; the walk goes on.
        if (db->GetName(&name) < 0 || name.empty()) continue;
        if (!aioManager_->IsAvcsDatabase(name)) continue;
        int32_t n = 0;
        if (geoInfo->GetDataSetCount(unknown.Get(), &n) < 0 || n < 1) continue;
        if (n > 1 << 20) continue;
        std::vector<chartkernel::GUID> guids(static_cast<size_t>(n));
        int32_t got = 0;
        if (geoInfo->GetDataSets(unknown.Get(), n, guids.data(), &got) < 0) continue;
        got = std::clamp(got, 0, n);
        for (int32_t g = 0; g < got; ++g) {
            chartkernel::ComPtr<chartkernel::IGeoDataSet> dataset;
            if (db->GetDataSet(guids[size_t(g)], dataset.Put()) < 0 || !dataset) continue;
            std::string cell;
            if (dataset->GetName(&cell) < 0) continue;
            cell = cell.substr(0, 8);
            if (cell.empty()) continue;
            AVCSDatasetInfo& e = map[std::u16string(cell.begin(), cell.end())];
            e.dataset = dataset;
            e.boundsPath.Release();
            e.geoInfo = chartkernel::ComPtr<chartkernel::IDisplayList>(geoInfo);
            e.datasetGuid = guids[size_t(g)];
            e.database = unknown.Get();
        }
    }
    return 0;
}

SDKResult RazavaAIOLayerRenderer::GetAffectedEncs(gdb::IFeature* feature, bool& hasEncaff, std::set<std::u16string>& out) {
    out.clear();
    hasEncaff = false;
    if (!feature) return SDK_E_REQUIRED;
    SDKRefPtr<gdb::IAttributeCollection> attrs;
    if (feature->GetAttributes(attrs.GetAddressOf()) != 0 || attrs.IsNull()) return SDK_E_GENERAL;
    SDKRefPtr<gdb::IAttribute> encaff;
    if (attrs->GetAttributeByCode(kAttrEncaff, encaff.GetAddressOf()) != 0 || encaff.IsNull()) return 0;
    SDKAnyHandler value;
    if (encaff->GetValue(value.GetAny()) != 0) return SDK_E_GENERAL;
    if (value.GetAny()->tag != anytag::kString) return SDK_E_GENERAL;
    const SDKString* s = AnyStringPointer(*value.GetAny());
    std::u16string text = s && s->text ? std::u16string(s->text, static_cast<size_t>(s->length)) : u"";
    hasEncaff = !text.empty();
    while (!text.empty()) {
        const size_t cut = text.find_first_of(u" ,;");
        const std::u16string piece = text.substr(0, cut);
        text = cut == std::u16string::npos ? std::u16string() : text.substr(cut + 1);
        if (piece.size() == 8 && visibleAvcsDatasets_.count(piece)) out.insert(piece);
    }
    return 0;
}

SDKResult RazavaAIOLayerRenderer::ClipToAvcsDatasets(const std::set<std::u16string>& cells, chartkernel::GeoCanvas* canvas,
                                                     geometry::I2DGeometryPathFactory* factory,
                                                     SDKRefPtr<geometry::I2DGeometryPath>& out) {
    out.Release();
    if (!canvas || !canvas->dc || !factory) return SDK_E_REQUIRED;
    for (const std::u16string& cell : cells) {
        SDKRefPtr<geometry::I2DGeometryPath> bounds;
        if (SDKFailed(GetAvcsDatasetPath(cell, canvas, factory, bounds))) return SDK_E_GENERAL;
        if (bounds.IsNull()) continue;
        if (out.IsNull()) {
            out = bounds;
        } else {
            out = Combine(out.Get(), bounds.Get(), 0);
            if (out.IsNull()) return SDK_E_GENERAL;
        }
    }
    SDKRefPtr<geometry::I2DGeometryPath> rect;
    if (SDKFailed(PathFromPoints(*canvas, factory, rect)) || rect.IsNull()) return SDK_E_GENERAL;
    if (out.IsNull()) {
        out = rect;
    } else {
        out = Combine(out.Get(), rect.Get(), 1);
        if (out.IsNull()) return SDK_E_GENERAL;
    }
    return 0;
}

SDKResult RazavaAIOLayerRenderer::GetAvcsDatasetPath(const std::u16string& cell, chartkernel::GeoCanvas* canvas,
                                                     geometry::I2DGeometryPathFactory* factory,
                                                     SDKRefPtr<geometry::I2DGeometryPath>& out) {
    out.Release();
    if (cell.empty()) return SDK_E_BAD_ARGUMENT;
    if (!canvas || !canvas->dc || !factory) return SDK_E_REQUIRED;
    auto it = visibleAvcsDatasets_.find(cell);
    if (it == visibleAvcsDatasets_.end()) return SDK_E_GENERAL;
    if (!it->second.boundsPath.IsNull()) {
        out = it->second.boundsPath;
        return 0;
    }
    if (!it->second.geoInfo || !it->second.dataset) return SDK_E_GENERAL;
    // The kernel's display list keeps no coverage regions: the outline
    // is the dataset's cover rectangle in view units.
    GeoRect cover;
    if (it->second.dataset->GetCover(&cover) < 0) return SDK_E_GENERAL;
    const GeoPoint corners[4] = {{cover.west, cover.south}, {cover.east, cover.south}, {cover.east, cover.north},
                                 {cover.west, cover.north}};
    std::vector<GeoIntPoint> points;
    for (const GeoPoint& c : corners) points.push_back(GeoIntPoint{c.lon, c.lat});
    if (SDKFailed(BuildPath(points, {4}, true, factory, passProjection_, passViewport_, out)) || out.IsNull())
        return SDK_E_GENERAL;
    it->second.boundsPath = out;
    return 0;
}

SDKResult RazavaAIOLayerRenderer::PathFromPoints(const chartkernel::GeoCanvas& clip, geometry::I2DGeometryPathFactory* factory,
                                                 SDKRefPtr<geometry::I2DGeometryPath>& out) {
    out = clipRectPath_;
    if (!out.IsNull()) return 0;
    if (!factory) return SDK_E_REQUIRED;
    if (SDKFailed(factory->CreatePath(clipRectPath_.GetAddressOf())) || clipRectPath_.IsNull()) return SDK_E_GENERAL;
    SDKRefPtr<geometry::I2DGeometryPathEditor> editor;
    if (SDKFailed(clipRectPath_->BeginEdit(editor.GetAddressOf())) || editor.IsNull()) return SDK_E_GENERAL;
    const float l = float(clip.left), r = float(clip.right), t = float(clip.top), b = float(clip.bottom);
    const PointF2D start{l, b};
    const PointF2D rest[3] = {{r, b}, {r, t}, {l, t}};
    const uint32_t n = 3;
    const int32_t closed = 1;
    const bool ok = !SDKFailed(editor->BeginFigure(&start)) && !SDKFailed(editor->AddLines(rest, &n)) &&
                    !SDKFailed(editor->EndFigure(&closed));
    clipRectPath_->EndEdit();
    if (!ok) {
        clipRectPath_.Release();
        return SDK_E_GENERAL;
    }
    out = clipRectPath_;
    return 0;
}

// ---- geometry to paths ---------------------------------------------------------------------

SDKResult RazavaAIOLayerRenderer::BuildPath(const std::vector<GeoIntPoint>& points, const std::vector<uint32_t>& parts,
                                            bool closed, geometry::I2DGeometryPathFactory* factory,
                                            chartkernel::IGeoProjection* projection, chartkernel::IMapViewport* viewport,
                                            SDKRefPtr<geometry::I2DGeometryPath>& out) {
    out.Release();
    if (!factory || !projection || !viewport) return SDK_E_REQUIRED;
    const size_t n = points.size();
    std::vector<GeoPoint> geo(n);
    for (size_t i = 0; i < n; ++i) geo[i] = GeoPoint{points[i].x, points[i].y};
    std::vector<chartkernel::PlanePoint> plane(n), device(n);
    if (n && projection->GeoPointsToPlane(geo.data(), static_cast<int32_t>(n), plane.data()) < 0) return SDK_E_GENERAL;
    if (n && viewport->PlaneToDevice(plane.data(), static_cast<int32_t>(n), device.data()) < 0) return SDK_E_GENERAL;
    std::vector<PointF2D> f(n);
    for (size_t i = 0; i < n; ++i) f[i] = PointF2D{static_cast<float>(device[i].x), static_cast<float>(device[i].y)};
    SDKRefPtr<geometry::I2DGeometryPath> path;
    if (SDKFailed(factory->CreatePath(path.GetAddressOf())) || path.IsNull()) return SDK_E_GENERAL;
    SDKRefPtr<geometry::I2DGeometryPathEditor> editor;
    path->BeginEdit(editor.GetAddressOf());
    if (editor.IsNull()) return SDK_E_GENERAL;
    size_t start = 0;
    bool ok = true;
    const int32_t flag = closed ? 1 : 0;
    for (uint32_t size : parts) {
        if (size == 0) continue;
        if (start + size > n) {
            ok = false;
            break;
        }
        if (SDKFailed(editor->BeginFigure(&f[start]))) ok = false;
        const uint32_t more = size - 1;
        if (ok && more && SDKFailed(editor->AddLines(&f[start + 1], &more))) ok = false;
        if (ok && SDKFailed(editor->EndFigure(&flag))) ok = false;
        if (!ok) break;
        start += size;
    }
    path->EndEdit();
    if (!ok) return SDK_E_GENERAL;
    out = path;
    return 0;
}

SDKResult RazavaAIOLayerRenderer::FeatureToPaths(gdb::IFeature* feature, geometry::I2DGeometryPathFactory* factory,
                                                 chartkernel::IGeoProjection* projection, chartkernel::IMapViewport* viewport,
                                                 SDKRefPtr<geometry::I2DGeometryPath>& out) {
    out.Release();
    if (!feature || !factory || !projection || !viewport) return SDK_E_REQUIRED;
    SDKRefPtr<geometry::IGeometry> g;
    feature->GetGeometry(g.GetAddressOf());
    if (g.IsNull()) return 0;
    int32_t type = 0;
    if (SDKFailed(g->GetType(&type))) return SDK_E_GENERAL;
    std::vector<GeoIntPoint> points;
    std::vector<uint32_t> parts;
    if (SDKFailed(CrackGeometry(g.Get(), &type, points, parts))) return SDK_E_GENERAL;
    if (points.empty()) return 0;
    SDKRefPtr<geometry::I2DGeometryPath> path;
    const bool closed = type == geometry::geomtype::kArea || type == geometry::geomtype::kAreas;
    if (SDKFailed(BuildPath(points, parts, closed, factory, projection, viewport, path))) return SDK_E_GENERAL;
    SDKRefPtr<geometry::I2DGeometryPath> coverage;
    if (SDKFailed(DatasetEnvelopePath(feature, factory, projection, viewport, coverage)) || coverage.IsNull())
        return SDK_E_GENERAL;
    out = Combine(path.Get(), coverage.Get(), 1);
    if (out.IsNull()) return SDK_E_GENERAL;
    auto utils = QueryAs<geometry::I2DGeometryPathUtils>(out, geometry::I2DGeometryPathUtils::kName);
    if (utils.IsNull()) return SDK_E_GENERAL;
    bool empty = false;
    if (SDKFailed(utils->IsEmpty(&empty))) return SDK_E_GENERAL;
    if (empty) out.Release();
    return 0;
}

SDKResult RazavaAIOLayerRenderer::DatasetEnvelopePath(gdb::IFeature* feature, geometry::I2DGeometryPathFactory* factory,
                                                      chartkernel::IGeoProjection* projection,
                                                      chartkernel::IMapViewport* viewport,
                                                      SDKRefPtr<geometry::I2DGeometryPath>& out) {
    out.Release();
    if (!feature || !factory || !projection || !viewport) return SDK_E_REQUIRED;
    SDKRefPtr<gdb::IFeatureDataset> dataset;
    if (SDKFailed(feature->GetDataset(dataset.GetAddressOf())) || dataset.IsNull()) return SDK_E_GENERAL;
    uint32_t id = 0xFFFFFFFFu;
    if (SDKFailed(dataset->GetID(&id))) return SDK_E_GENERAL;
    auto cached = datasetEnvelopePaths_.find(id);
    if (cached != datasetEnvelopePaths_.end()) {
        out = cached->second;
        return 0;
    }
    SDKRefPtr<geometry::IEnvelope> envelope;
    if (SDKFailed(dataset->GetEnvelope(envelope.GetAddressOf())) || envelope.IsNull()) return SDK_E_GENERAL;
    int32_t w = 0, s = 0, e = 0, n = 0;
    if (SDKFailed(envelope->GetBounds(geometry::kFormatNormalised, &w, &s, &e, &n))) return SDK_E_GENERAL;
    const uint32_t lonSpan = w <= e ? uint32_t(e) - uint32_t(w) : (0x7FFFFFFFu - uint32_t(w)) + (uint32_t(e) + 0x80000000u);
    const uint32_t latSpan = s <= n ? uint32_t(n) - uint32_t(s) : (0x3FFFFFFFu - uint32_t(s)) + (uint32_t(n) + 0x40000000u);
    if (lonSpan == 0xFFFFFFFFu && latSpan >= 0x7FFFFFFFu) {
        if (SDKFailed(factory->CreateInfinitePath(out.GetAddressOf())) || out.IsNull()) return SDK_E_GENERAL;
    } else {
        SDKRefPtr<geometry::IGeometry> g;
        if (SDKFailed(dataset->GetGeometry(g.GetAddressOf())) || g.IsNull()) return SDK_E_GENERAL;
        int32_t type = 0;
        if (SDKFailed(g->GetType(&type))) return SDK_E_GENERAL;
        std::vector<GeoIntPoint> points;
        std::vector<uint32_t> parts;
        if (SDKFailed(CrackGeometry(g.Get(), &type, points, parts)) || points.empty()) return SDK_E_GENERAL;
        const bool closed = type == geometry::geomtype::kArea || type == geometry::geomtype::kAreas;
        if (SDKFailed(BuildPath(points, parts, closed, factory, projection, viewport, out))) return SDK_E_GENERAL;
    }
    datasetEnvelopePaths_[id] = out;
    return 0;
}

SDKResult RazavaAIOLayerRenderer::CrackGeometry(geometry::IGeometry* g, const int32_t* type, std::vector<GeoIntPoint>& points,
                                                std::vector<uint32_t>& parts) {
    points.clear();
    parts.clear();
    if (!g || !type) return SDK_E_REQUIRED;
    switch (*type) {
        case 0: return 0;
        case 1: {
            auto point = QueryAs<geometry::IPoint>(g, geometry::IPoint::kName);
            GeoIntPoint p;
            if (point.IsNull() || SDKFailed(point->GetCoords(geometry::kFormatNormalised, &p.x, &p.y))) return SDK_E_GENERAL;
            points.push_back(p);
            parts.push_back(1);
            return 0;
        }
        case 2: {
            SDKRefPtr<geometry::IPointCollection> pc;
            uint32_t n = 0;
            if (SDKFailed(g->GetPointCollection(0, pc.GetAddressOf())) || pc.IsNull() || SDKFailed(pc->GetPointCount(&n)) || n == 0)
                return SDK_E_GENERAL;
            std::vector<GeoIntPoint3D> p3(n);
            if (SDKFailed(pc->GetPoints(0, n, 1, p3.data()))) return SDK_E_GENERAL;
            for (const auto& p : p3) points.push_back(GeoIntPoint{p.x, p.y});
            parts.push_back(n);
            return 0;
        }
        case 3:
        case 4:
        case 8:
        case 15:
        case 16: return SDKFailed(CrackGeometryCollection(g, points, parts)) ? SDK_E_GENERAL : 0;
        case 12: {
            auto collection = QueryAs<geometry::IGeometryCollection>(g, geometry::IGeometryCollection::kName);
            uint32_t count = 0;
            if (collection.IsNull() || SDKFailed(collection->GetGeometryCount(&count))) return SDK_E_GENERAL;
            for (uint32_t i = 0; i < count; ++i) {
                SDKRefPtr<geometry::IGeometry> member;
                if (SDKFailed(collection->GetGeometry(i, member.GetAddressOf())) || member.IsNull()) return SDK_E_GENERAL;
                if (SDKFailed(CrackGeometryCollection(member.Get(), points, parts))) return SDK_E_GENERAL;
            }
            return 0;
        }
        default: return SDK_E_NOT_SUPPORTED;
    }
}

SDKResult RazavaAIOLayerRenderer::CrackGeometryCollection(geometry::IGeometry* g, std::vector<GeoIntPoint>& points,
                                                          std::vector<uint32_t>& parts) {
    if (!g) return SDK_E_REQUIRED;
    auto collection = QueryAs<geometry::IGeometryCollection>(g, geometry::IGeometryCollection::kName);
    if (collection.IsNull()) return CrackPointCollection(g, points, parts);
    uint32_t count = 0;
    if (SDKFailed(collection->GetGeometryCount(&count))) return SDK_E_GENERAL;
    for (uint32_t i = 0; i < count; ++i) {
        SDKRefPtr<geometry::IGeometry> member;
        if (SDKFailed(collection->GetGeometry(i, member.GetAddressOf())) || member.IsNull()) return SDK_E_GENERAL;
        if (SDKFailed(CrackPointCollection(member.Get(), points, parts))) return SDK_E_GENERAL;
    }
    return 0;
}

SDKResult RazavaAIOLayerRenderer::CrackPointCollection(geometry::IGeometry* g, std::vector<GeoIntPoint>& points,
                                                       std::vector<uint32_t>& parts) {
    if (!g) return SDK_E_REQUIRED;
    SDKRefPtr<geometry::IPointCollection> pc;
    uint32_t n = 0;
    if (SDKFailed(g->GetPointCollection(0, pc.GetAddressOf())) || pc.IsNull() || SDKFailed(pc->GetPointCount(&n)) || n == 0)
        return SDK_E_GENERAL;
    parts.push_back(n);
    const size_t at = points.size();
    points.resize(at + n);
    if (SDKFailed(pc->GetPoints(0, n, 0, &points[at]))) return SDK_E_GENERAL;
    return 0;
}

}  // namespace razava
