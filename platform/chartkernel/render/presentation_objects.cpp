// The presentation library: presentations ("S52", "Z-Ivi"), their colour
// tables and query drawing, the drawing object that paints a scene's
// display list with its draw-stage events, and the palette service.

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <optional>
#include <mutex>
#include <set>
#include <unordered_set>

#include "platform/chartkernel/render/feature_portrayal.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/chartkernel/render/viewing_group_filter.h"
#include "platform/win/ini_file.h"

namespace chartkernel {

// ---- Property table and contexts ---------------------------------------------

const Variant* FindDispParam(const CMDispParams* params, int32_t id) {
    if (!params || !params->values || !params->ids) return nullptr;
    const uint32_t n = params->idCount ? std::min(params->idCount, params->valueCount) : params->valueCount;
    for (uint32_t i = 0; i < n; ++i)
        if (params->ids[i] == id) return &params->values[i];
    return nullptr;
}

QTransform SceneLogicalTransform(int width, int height) { return CentredDeviceTransform(width, height); }

namespace {

std::mutex& contextLock() {
    static std::mutex m;
    return m;
}
std::map<int32_t, QPainter*>& contexts() {
    static std::map<int32_t, QPainter*> c;
    return c;
}

// A device-context handle for the length of one play.
class ContextHandle {
public:
    explicit ContextHandle(QPainter* painter) {
        static std::atomic<int32_t> next{1};
        handle_ = next.fetch_add(1);
        if (handle_ <= 0) handle_ = next = 1;  // wrapped after two billion plays
        std::lock_guard lock(contextLock());
        contexts()[handle_] = painter;
    }
    ~ContextHandle() {
        std::lock_guard lock(contextLock());
        contexts().erase(handle_);
    }
    int32_t value() const { return handle_; }

private:
    int32_t handle_ = 0;
};

double paramNumber(const CMDispParams* params, int32_t id, double fallback) {
    double v;
    const Variant* p = FindDispParam(params, id);
    return p && p->ToDouble(&v) ? v : fallback;
}

int schemeOf(const CMDispParams* params, int fallback) {
    const int s = static_cast<int>(paramNumber(params, dispprop::kPalette, fallback));
    return s >= 0 && s < kColourSchemeCount ? s : fallback;
}

PortrayalSettings settingsOf(const CMDispParams* params) {
    PortrayalSettings s;
    s.shallowContour = paramNumber(params, dispprop::kShallowContour, s.shallowContour);
    s.safetyContour = paramNumber(params, dispprop::kSafetyContour, s.safetyContour);
    s.deepContour = paramNumber(params, dispprop::kDeepContour, s.deepContour);
    s.safetyDepth = paramNumber(params, dispprop::kSafetyDepth, s.safetyDepth);
    s.fourShades = paramNumber(params, dispprop::kFourShades, 0) != 0;
    s.shallowPattern = paramNumber(params, dispprop::kShallowPattern, 0) != 0;
    s.applyScamin = paramNumber(params, dispprop::kApplyScamin, 1) != 0;
    if (FindDispParam(params, dispprop::kTextFlags)) {
        s.textFlags = static_cast<uint32_t>(paramNumber(params, dispprop::kTextFlags, 0));
    } else {
        if (paramNumber(params, dispprop::kImportantText, 1) != 0) s.textFlags |= 0x2;
        if (paramNumber(params, dispprop::kOtherText, 0) != 0) s.textFlags |= 0x4;
        if (paramNumber(params, dispprop::kLightText, 0) != 0) s.textFlags |= 0x10;
    }
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "RGB(r,g,b)" in any letter case, or a hexadecimal COLORREF.
uint32_t parsePaletteEntry(std::string entry) {
    entry.erase(std::remove_if(entry.begin(), entry.end(), [](unsigned char c) { return std::isspace(c); }),
                entry.end());
    if (lower(entry.substr(0, 4)) == "rgb(") {
        int rgb[3] = {0, 0, 0};
        size_t at = 4;
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            const long v = std::strtol(entry.c_str() + at, &end, 10);
            if (end == entry.c_str() + at) return 0;
            rgb[i] = static_cast<int>(v) & 0xFF;
            at = static_cast<size_t>(end - entry.c_str()) + 1;
            if (at > entry.size()) return i == 2 ? static_cast<uint32_t>(rgb[0] | rgb[1] << 8 | rgb[2] << 16) : 0;
        }
        return static_cast<uint32_t>(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
    }
    return static_cast<uint32_t>(std::strtoul(entry.c_str(), nullptr, 16));
}

// No exception leaves a kernel call: allocation failures and anything else
// thrown while portraying become result codes.
template <class F>
HRESULT guarded(F&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// ---- Drawing object ------------------------------------------------------------

// What one pass portrayed, kept by the scene after the pass.
class DrawnRecordObject final : public ObjectBase<DrawnRecordObject, IDrawnRecord> {
public:
    explicit DrawnRecordObject(std::set<GUID> objects) : objects_(std::move(objects)) {}
    int32_t WasDrawn(IGeoObject* object) override {
        GUID guid;
        if (!object || FAILED(object->GetGuid(&guid))) return 0;
        return Contains(guid) ? 1 : 0;
    }
    bool Contains(const GUID& object) const override { return objects_.count(object) != 0; }

private:
    std::set<GUID> objects_;
};

class GeoDrawObject final : public ObjectBase<GeoDrawObject, IGeoDraw, IGeoProperties, IDrawnObjects> {
public:
    explicit GeoDrawObject(std::atomic<int>* libraryScheme) : scheme_(libraryScheme) {}

    HRESULT Advise(IGeoDrawEvents* sink, uint32_t* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        std::lock_guard lock(mutex_);
        *cookie = ++lastCookie_;
        sinks_.push_back({*cookie, ComPtr<IGeoDrawEvents>(sink)});
        return S_OK;
    }
    HRESULT Unadvise(uint32_t cookie) override {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const Sink& s) { return s.cookie == cookie; });
        if (it == sinks_.end()) return E_INVALIDARG;
        sinks_.erase(it);
        return S_OK;
    }
    HRESULT Play(GeoCanvas* canvas, const CMDispParams* params) override {
        try {
            return play(canvas, params);
        } catch (const std::bad_alloc&) {
            pending_.Clear();
            return E_OUTOFMEMORY;
        } catch (...) {
            pending_.Clear();
            return E_FAIL;
        }
    }
    HRESULT play(GeoCanvas* canvas, const CMDispParams* params) {
        if (!canvas || !canvas->dc) return E_INVALIDARG;
        const int scheme = schemeOf(params, scheme_->load());
        scheme_->store(scheme);
        std::vector<ComPtr<IGeoDrawEvents>> sinks;
        {
            std::lock_guard lock(mutex_);
            for (const Sink& s : sinks_) sinks.push_back(s.sink);
        }
        ContextHandle handle(canvas->dc);
        auto fire = [&](int32_t stage) {
            const Variant args[2] = {Variant::I4(handle.value()), Variant::I4(stage)};
            for (auto& sink : sinks) sink->Invoke(kDrawEventStage, args, 2);
        };
        pending_.Paint(*canvas->dc, static_cast<ColourScheme>(scheme),
                       sinks.empty() ? std::function<void(int32_t)>() : fire);
        for (auto& sink : sinks) sink->Invoke(kDrawEventEnd, nullptr, 0);
        {
            std::lock_guard lock(mutex_);
            for (const DrawnObject& o : pending_.objects()) drawn_.insert(o.object);
        }
        if (canvas->displayList) canvas->displayList->Items().TakeFrom(pending_);
        else pending_.Clear();
        return S_OK;
    }
    HRESULT Finish() override {
        pending_.Clear();
        std::lock_guard lock(mutex_);
        drawn_.clear();
        return S_OK;
    }
    DisplayItems& PendingItems() override { return pending_; }

    // Drawing properties of the view (anchor point, own-ship region ...),
    // kept for whoever asks.
    HRESULT SetProperty(int32_t id, const Variant& value) override {
        std::lock_guard lock(mutex_);
        properties_[id] = value;
        return S_OK;
    }
    HRESULT GetProperty(int32_t id, Variant* out) override {
        if (!out) return E_POINTER;
        std::lock_guard lock(mutex_);
        auto it = properties_.find(id);
        if (it == properties_.end()) {
            out->Clear();
            return S_FALSE;
        }
        *out = it->second;
        return S_OK;
    }

    // The objects portrayed since the last Finish, played or still pending.
    HRESULT GetDrawnRecord(IDrawnRecord** out) override {
        if (!out) return E_POINTER;
        std::set<GUID> objects;
        {
            std::lock_guard lock(mutex_);
            objects = drawn_;
        }
        for (const DrawnObject& o : pending_.objects()) objects.insert(o.object);
        *out = DrawnRecordObject::Create(std::move(objects)).Detach();
        return S_OK;
    }

private:
    struct Sink {
        uint32_t cookie;
        ComPtr<IGeoDrawEvents> sink;
    };
    std::mutex mutex_;
    std::atomic<int>* scheme_;
    std::vector<Sink> sinks_;
    uint32_t lastCookie_ = 0;
    std::map<int32_t, Variant> properties_;
    // Used by the one thread that draws with this object.
    DisplayItems pending_;
    std::set<GUID> drawn_;
};

// ---- Presentation ----------------------------------------------------------------

class PresentationObject final
    : public ObjectBase<PresentationObject, IGeoPresentation, ITopicPresentation, IColorTable,
                        IPresentationCatalogue, IGeoProperties> {
public:
    PresentationObject(std::atomic<int>* libraryScheme, GUID topic, std::string name, int32_t scaleA, int32_t scaleB)
        : scheme_(libraryScheme), topic_(topic), name_(std::move(name)), scaleA_(scaleA), scaleB_(scaleB) {
        for (int i = 0; i < kColourTokenCount; ++i) indexMap_.push_back(static_cast<int16_t>(i));
    }

    // IGeoPresentation
    HRESULT DrawObject(IGeoObject* object, GeoCanvas* canvas, const CMDispParams* params) override;
    HRESULT GetTopic(GUID* topic) override {
        if (!topic) return E_POINTER;
        *topic = topic_;
        return S_OK;
    }
    HRESULT GetName(std::string* name) override {
        if (!name) return E_POINTER;
        *name = name_;
        return S_OK;
    }
    HRESULT GetSymbolScale(int32_t* a, int32_t* b) override {
        if (!a || !b) return E_POINTER;
        *a = scaleA_;
        *b = scaleB_;
        return S_OK;
    }
    HRESULT FillArea(int32_t style, QPainter* dc, const PlanePoint* points, int32_t count, int32_t, int32_t,
                     int32_t) override {
        if (!dc || !points || count < 3) return E_INVALIDARG;
        if (style != 22 && style != 23) return E_INVALIDARG;
        QPolygonF polygon;
        const QTransform t = dc->transform();
        for (int32_t i = 0; i < count; ++i) polygon << t.map(QPointF(points[i].x, points[i].y));
        const auto scheme = static_cast<ColourScheme>(scheme_->load());
        dc->save();
        dc->resetTransform();
        QPainterPath path;
        path.addPolygon(polygon);
        if (style == 22) {
            const Rgb c = SchemeColour(scheme, Colour::NODTA);
            dc->fillPath(path, QColor(RedOf(c), GreenOf(c), BlueOf(c)));
        } else {
            // The no-data hatch: thin diagonals every 8 mm of a 96 dpi screen.
            const Rgb c = SchemeColour(scheme, Colour::CHGRF);
            dc->setClipPath(path);
            dc->setPen(QPen(QColor(RedOf(c), GreenOf(c), BlueOf(c)), 1.0));
            const QRectF b = polygon.boundingRect();
            for (double x = b.left() - b.height(); x < b.right(); x += 30.0)
                dc->drawLine(QPointF(x, b.bottom()), QPointF(x + b.height(), b.top()));
        }
        dc->restore();
        return S_OK;
    }

    // ITopicPresentation
    HRESULT GetClassText(std::string* guidText) override {
        if (!guidText) return E_POINTER;
        *guidText = GuidToString(topic_);
        return S_OK;
    }
    // GetName (slot 7 here, slot 4 of the presentation) is shared above.

    // IColorTable
    HRESULT GetCount(int32_t* count) override {
        if (!count) return E_POINTER;
        *count = kColourTokenCount;
        return S_OK;
    }
    HRESULT GetColours(int32_t scheme, int32_t count, tagCMColorEntry* out) override {
        if (!out) return E_POINTER;
        if (scheme < 0 || scheme >= kColourSchemeCount || count < 0 || count > kColourTokenCount) return E_INVALIDARG;
        for (int32_t i = 0; i < count; ++i) out[i] = {ToColorRef(SchemeColour(scheme, static_cast<Colour>(i))), 0};
        return S_OK;
    }
    HRESULT GetIndexMap(int32_t count, int16_t* out) override {
        if (!out) return E_POINTER;
        std::lock_guard lock(mutex_);
        if (count < 0 || count > static_cast<int32_t>(indexMap_.size())) return E_INVALIDARG;
        std::copy_n(indexMap_.begin(), count, out);
        return S_OK;
    }
    HRESULT SetIndexMap(int32_t count, const int16_t* map) override {
        if (!map) return E_POINTER;
        if (count < 0 || count > kColourTokenCount) return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        std::copy_n(map, count, indexMap_.begin());
        return S_OK;
    }

    // IPresentationCatalogue
    HRESULT DrawQueries(IGeoDatabaseQuery* const* queries, int32_t count, GeoCanvas* canvas,
                        const CMDispParams* params) override;
    HRESULT drawQueries(IGeoDatabaseQuery* const* queries, int32_t count, GeoCanvas* canvas,
                        const CMDispParams* params);
    HRESULT drawObject(IGeoObject* object, GeoCanvas* canvas, const CMDispParams* params);

    // IGeoProperties: property 4 is the presentation library's version,
    // property 5 the highlight switch.
    HRESULT SetProperty(int32_t id, const Variant& value) override {
        if (id != 5) return E_INVALIDARG;
        int32_t on = 0;
        if (!value.ToInt32(&on)) return DISP_E_TYPEMISMATCH;
        highlight_.store(on != 0);
        return S_OK;
    }
    HRESULT GetProperty(int32_t id, Variant* out) override {
        if (!out) return E_POINTER;
        if (id == 4) {
            *out = Variant::Text("pelvo3 S-52 presentation 1.0");
            return S_OK;
        }
        if (id == 5) {
            *out = Variant::I4(highlight_.load() ? 1 : 0);
            return S_OK;
        }
        out->Clear();
        return S_FALSE;
    }

private:
    std::mutex mutex_;
    std::atomic<int>* scheme_;
    GUID topic_;
    std::string name_;
    int32_t scaleA_;
    int32_t scaleB_;
    std::vector<int16_t> indexMap_;
    std::atomic<bool> highlight_{false};
};

// The scene geometry of a canvas: its projection, viewport and the
// painter's mapping of logical units to pixels.
std::optional<SceneGeometry> sceneOf(const GeoCanvas& canvas) {
    TGeoProjectionInit init;
    if (!canvas.projection || FAILED(canvas.projection->GetInit(&init))) return std::nullopt;
    double rotation = 0.0;
    if (canvas.viewport) canvas.viewport->GetRotation(&rotation);
    // Logical units to scene pixels: the painter's mapping, or the centred
    // mapping of its device when the caller left the painter unmapped.
    QTransform toPixel = canvas.dc->transform();
    if (toPixel.isIdentity() && canvas.dc->device())
        toPixel = SceneLogicalTransform(canvas.dc->device()->width(), canvas.dc->device()->height());
    const QRectF logical(QPointF(std::min(canvas.left, canvas.right), std::min(canvas.top, canvas.bottom)),
                         QPointF(std::max(canvas.left, canvas.right), std::max(canvas.top, canvas.bottom)));
    return SceneGeometry(init, rotation, toPixel, toPixel.mapRect(logical));
}

HRESULT PresentationObject::DrawObject(IGeoObject* object, GeoCanvas* canvas, const CMDispParams* params) {
    return guarded([&] { return drawObject(object, canvas, params); });
}

HRESULT PresentationObject::drawObject(IGeoObject* object, GeoCanvas* canvas, const CMDispParams* params) {
    if (!object || !canvas || !canvas->dc || !canvas->draw) return E_INVALIDARG;
    const Feature* feature = object->GetFeature();
    if (!feature) return E_INVALIDARG;
    const std::optional<SceneGeometry> scene = sceneOf(*canvas);
    if (!scene) return E_FAIL;
    GUID dataSet;
    if (FAILED(object->GetDataSetId(&dataSet))) dataSet = GUID_NULL;
    FeaturePortrayer portrayer(*scene, settingsOf(params));
    const DrawnObject drawn{feature->guid, dataSet, feature->classCode, 0};
    DisplayItems& out = canvas->draw->PendingItems();
    const bool done = highlight_.load() ? portrayer.PortrayHighlight(*feature, drawn, out)
                                        : portrayer.Portray(*feature, drawn, out);
    if (!highlight_.load()) portrayer.Finish(out);
    return done ? S_OK : S_FALSE;
}

HRESULT PresentationObject::DrawQueries(IGeoDatabaseQuery* const* queries, int32_t count, GeoCanvas* canvas,
                                        const CMDispParams* params) {
    return guarded([&] { return drawQueries(queries, count, canvas, params); });
}

HRESULT PresentationObject::drawQueries(IGeoDatabaseQuery* const* queries, int32_t count, GeoCanvas* canvas,
                                        const CMDispParams* params) {
    if (!canvas || !canvas->dc || !canvas->projection || !canvas->draw) return E_INVALIDARG;
    if (count < 0 || (count > 0 && !queries)) return E_INVALIDARG;
    const std::optional<SceneGeometry> sceneOrNone = sceneOf(*canvas);
    if (!sceneOrNone) return E_FAIL;
    const SceneGeometry& scene = *sceneOrNone;

    PortrayalSettings settings = settingsOf(params);
    struct QueryCells {
        std::vector<CellDataPtr> cells;
        std::optional<ViewingGroupSet> groups;
        uintptr_t database = 0;
        // The objects the query's own filter let through; all when it has none.
        bool filtered = false;
        std::unordered_set<const Feature*> passed;
    };
    std::vector<QueryCells> work;
    for (int32_t i = 0; i < count; ++i) {
        if (!queries[i]) continue;
        QueryCells q;
        if (FAILED(queries[i]->GetSelectedCells(&q.cells))) continue;
        q.groups = ViewingGroupsOfQuery(queries[i]);
        ComPtr<IGeoObjectIterator> objects;
        if (SUCCEEDED(queries[i]->GetObjects(objects.Put())) && objects) {
            q.filtered = true;
            IGeoObject* batch[64];
            uint32_t fetched = 0;
            HRESULT hr;
            do {
                fetched = 0;
                hr = objects->Next(64, batch, &fetched);
                for (uint32_t k = 0; k < fetched && k < 64; ++k) {
                    if (!batch[k]) continue;
                    if (const Feature* f = batch[k]->GetFeature()) q.passed.insert(f);
                    batch[k]->Release();
                }
            } while (hr == S_OK && fetched > 0);
        }
        ComPtr<IGeoDatabase> db;
        if (SUCCEEDED(queries[i]->GetDatabase(db.Put())) && db) {
            q.database = reinterpret_cast<uintptr_t>(db.Get());
            canvas->draw->PendingItems().AddDatabase(db.Get());
        }
        work.push_back(std::move(q));
    }
    FeaturePortrayer portrayer(scene, settings);
    for (const QueryCells& q : work)
        for (const CellDataPtr& cell : q.cells)
            if (cell)
                for (const Feature& f : cell->features) portrayer.NoteDepths(f);
    DisplayItems& items = canvas->draw->PendingItems();
    // Cells in draw order over all queries: a less detailed cell shows only
    // where no more detailed one drawn after it has data.
    std::vector<CellDataPtr> order;
    for (const QueryCells& q : work) order.insert(order.end(), q.cells.begin(), q.cells.end());
    size_t index = 0;
    for (const QueryCells& q : work) {
        portrayer.SetGroups(q.groups ? &*q.groups : nullptr);
        for (const CellDataPtr& cell : q.cells) {
            const size_t at = index++;
            if (!cell) continue;
            std::optional<QPainterPath> visible = VisiblePartOfCell(scene, order, at);
            if (visible && visible->isEmpty()) continue;  // wholly under better data
            portrayer.SetClip(visible ? items.AddClip(std::move(*visible)) : int16_t{-1});
            for (const Feature& f : cell->features)
                if (!q.filtered || q.passed.count(&f))
                    portrayer.Portray(f, {f.guid, cell->info.id, f.classCode, q.database}, items);
        }
    }
    portrayer.SetClip(-1);
    portrayer.SetGroups(nullptr);
    portrayer.Finish(items);
    return S_OK;
}

// ---- Library -------------------------------------------------------------------------

class PresentationLibraryObject final
    : public ObjectBase<PresentationLibraryObject, IPresentationLibrary, IPaletteService> {
public:
    HRESULT CreatePresentation(const GUID& topic, const char* name, int32_t symbolScaleA, int32_t symbolScaleB,
                               IUnknown** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!name) return E_INVALIDARG;
        const std::string n = lower(name);
        if (!(topic == kDefaultPresentationTopic) || (n != "s52" && n != "z-ivi")) return E_INVALIDARG;
        auto p = PresentationObject::Create(&scheme_, topic, n == "s52" ? "S52" : "Z-Ivi", symbolScaleA, symbolScaleB);
        *out = static_cast<IGeoPresentation*>(p.Detach());
        return S_OK;
    }
    // A drawing object of its own for every caller: each view and each
    // drawing thread listens to the stage events of its own passes only.
    HRESULT GetDrawObject(IGeoDraw** out) override {
        if (!out) return E_POINTER;
        *out = GeoDrawObject::Create(&scheme_).Detach();
        return S_OK;
    }

    HRESULT MakePalette(PaletteHandle* out, int32_t scheme, int32_t, int32_t, int32_t, int32_t) override {
        if (!out) return E_POINTER;
        if (scheme < 0 || scheme >= kColourSchemeCount) return E_INVALIDARG;
        auto palette = std::make_shared<ChartPalette>();
        std::u16string file;
        {
            std::lock_guard lock(mutex_);
            file = paletteFile_;
        }
        if (!file.empty()) readPaletteFile(file, scheme, &palette->entries);
        if (palette->entries.empty())
            for (int i = 0; i < kColourTokenCount; ++i)
                palette->entries.push_back(ToColorRef(SchemeColour(scheme, static_cast<Colour>(i))));
        scheme_.store(scheme);
        *out = std::move(palette);
        return S_OK;
    }
    HRESULT UsePaletteFile(const std::u16string& path) override {
        std::lock_guard lock(mutex_);
        paletteFile_ = path;
        return S_OK;
    }

private:
    static void readPaletteFile(const std::u16string& path, int scheme, std::vector<uint32_t>* out) {
        const std::string file = QString::fromStdU16String(path).toStdString();
        win::IniFile ini(file);
        if (ini.ReadInteger("S52", "Colors", 0) <= 0) return;
        const std::string value = ini.ReadString("S52", std::string(ColourSchemeName(scheme)), "").substr(0, 4095);
        size_t at = 0;
        while (at < value.size() && out->size() < 1024) {
            size_t end = value.find(';', at);
            if (end == std::string::npos) end = value.size();
            if (end > at) out->push_back(parsePaletteEntry(value.substr(at, end - at)));
            at = end + 1;
        }
    }

    std::mutex mutex_;
    std::atomic<int> scheme_{0};
    std::u16string paletteFile_;
};

}  // namespace

QPainter* DrawContextFromHandle(int32_t handle) {
    std::lock_guard lock(contextLock());
    auto it = contexts().find(handle);
    return it == contexts().end() ? nullptr : it->second;
}

HRESULT CreatePresentationLibrary(IPresentationLibrary** out) {
    if (!out) return E_POINTER;
    *out = PresentationLibraryObject::Create().Detach();
    return S_OK;
}

}  // namespace chartkernel
