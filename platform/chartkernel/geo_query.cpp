#include <algorithm>
#include <cstring>

#include "platform/chartkernel/database_objects.h"
#include "platform/chartkernel/drawing_cells.h"
#include "platform/chartkernel/geometry_tests.h"
#include "platform/chartkernel/s57_catalogue.h"

namespace chartkernel {

namespace {

// A cell still serves a display scale up to this many times smaller than its own.
constexpr double kUnderscaleLimit = 4.0;

bool CoverMeets(const GeoCover& cover, const GeoRect& r) {
    for (const GeoRect& c : cover.rects)
        if (RectsMeet(c, r)) return true;
    return false;
}

}  // namespace

class GeoQuery final : public ObjectBase<GeoQuery, IGeoDatabaseQuery, IGeoProperties, IDrawingCells> {
public:
    explicit GeoQuery(GeoDatabase* db) : db_(db) {}

    HRESULT GetDatabase(IGeoDatabase** out) override {
        if (!out) return E_POINTER;
        if (closed_) return E_UNEXPECTED;
        *out = db_.Get();
        db_->AddRef();
        return S_OK;
    }
    HRESULT SetArea(const GeoCover& area, uint32_t queryScale, uint32_t baseScale, int32_t overrideScale) override {
        if (closed_) return E_UNEXPECTED;
        area_ = area;
        haveArea_ = true;
        mode_ = Mode::Scale;
        queryScale_ = queryScale;
        baseScale_ = baseScale;
        overrideScale_ = overrideScale;
        executed_ = false;
        return S_OK;
    }
    HRESULT GetArea(GeoCover* area) override {
        if (!area) return E_POINTER;
        if (!haveArea_) return S_FALSE;
        *area = area_;
        return S_OK;
    }
    HRESULT SetDataSets(const std::vector<GUID>& datasets) override {
        if (closed_) return E_UNEXPECTED;
        restricted_ = datasets;
        restrict_ = true;
        executed_ = false;
        return S_OK;
    }
    HRESULT SetFilter(IGeoDatabaseQueryFilter* filter) override {
        if (closed_) return E_UNEXPECTED;
        filter_ = ComPtr<IGeoDatabaseQueryFilter>(filter);
        objectsReady_ = false;
        return S_OK;
    }
    HRESULT ResetSelection(int32_t, int32_t) override {
        if (closed_) return E_UNEXPECTED;
        haveArea_ = false;
        area_ = GeoCover{};
        mode_ = Mode::All;
        executed_ = false;
        return S_OK;
    }
    HRESULT Execute() override {
        if (closed_) return E_UNEXPECTED;
        cells_.clear();
        cellsLoaded_ = false;
        objects_.clear();
        objectsReady_ = false;
        chosen_.clear();
        std::vector<DataSetInfo> chosen;
        std::vector<DataSetInfo> all = db_->Snapshot();
        if (restrict_) {
            for (const GUID& id : restricted_)
                for (const DataSetInfo& d : all)
                    if (d.id == id && d.status == 0) chosen.push_back(d);
        } else {
            std::vector<DataSetInfo> meeting;
            for (const DataSetInfo& d : all)
                if (d.status == 0 && (!haveArea_ || CoverMeets(area_, d.cover))) meeting.push_back(d);
            // An override scale asks for the data of that scale: the cells
            // that serve it, as the query scale does otherwise.
            const double servedScale = overrideScale_ > 0 ? static_cast<double>(overrideScale_) : queryScale_;
            for (const DataSetInfo& d : meeting) {
                if (mode_ == Mode::Bands) {
                    if (d.usageBand >= minBand_ && d.usageBand <= maxBand_) chosen.push_back(d);
                } else if (mode_ == Mode::Scale) {
                    if (servedScale == 0 || servedScale <= d.compilationScale * kUnderscaleLimit) chosen.push_back(d);
                } else {
                    chosen.push_back(d);
                }
            }
            if (chosen.empty() && mode_ != Mode::All && !meeting.empty()) {
                // Zoomed out beyond every cell, or no cell of the bands asked
                // for: the smallest-scale cells there still show, so that the
                // best data at hand is drawn at every scale.
                uint32_t largest = 0;
                for (const DataSetInfo& d : meeting) largest = std::max(largest, d.compilationScale);
                for (const DataSetInfo& d : meeting)
                    if (d.compilationScale == largest) chosen.push_back(d);
            }
            std::stable_sort(chosen.begin(), chosen.end(), DrawnBefore);
        }
        // The cells load when first asked for: a drawing pass may take
        // their small-scale forms instead.
        chosen_ = std::move(chosen);
        cellsLoaded_ = false;
        executed_ = true;
        return S_OK;
    }
    HRESULT Close() override {
        closed_ = true;
        cells_.clear();
        chosen_.clear();
        cellsLoaded_ = true;
        objects_.clear();
        filter_ = nullptr;
        return S_OK;
    }
    HRESULT GetObjects(IGeoObjectIterator** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        HRESULT hr = BuildObjects();
        if (FAILED(hr)) return hr;
        return ObjectIterator::Create(db_.Get(), objects_, nullptr).CopyTo(out);
    }
    HRESULT GetObjectCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        HRESULT hr = BuildObjects();
        if (FAILED(hr)) return hr;
        *count = static_cast<uint32_t>(objects_.size());
        return S_OK;
    }
    HRESULT SetClasses(const std::vector<uint16_t>& classCodes) override {
        classes_ = classCodes;
        std::sort(classes_.begin(), classes_.end());
        objectsReady_ = false;
        return S_OK;
    }
    HRESULT GetDataSetIterator(IGeoDataSetIterator** out) override {
        if (!out) return E_POINTER;
        if (!executed_) return E_UNEXPECTED;
        // The headers are enough: the cells are not loaded for them (a
        // drawing of the selection then streams its cells). Those found
        // damaged since the selection was made leave it.
        std::vector<GUID> damaged;
        for (const DataSetInfo& d : db_->Snapshot())
            if (d.status != 0) damaged.push_back(d.id);
        std::vector<DataSetInfo> usable;
        for (const DataSetInfo& d : chosen_)
            if (std::find(damaged.begin(), damaged.end(), d.id) == damaged.end()) usable.push_back(d);
        return DataSetIterator::Create(db_.Get(), std::move(usable)).CopyTo(out);
    }
    HRESULT SetAreaBands(const GeoCover& area, int32_t, int32_t minBand, int32_t maxBand) override {
        if (closed_) return E_UNEXPECTED;
        if (minBand > maxBand) return E_INVALIDARG;
        area_ = area;
        haveArea_ = true;
        mode_ = Mode::Bands;
        minBand_ = minBand;
        maxBand_ = maxBand;
        executed_ = false;
        return S_OK;
    }
    HRESULT GetSelectedCells(std::vector<CellDataPtr>* out) override {
        if (!out) return E_POINTER;
        if (!executed_) return E_UNEXPECTED;
        LoadCells();
        *out = cells_;
        return S_OK;
    }
    HRESULT GetCellsForDrawing(uint32_t displayScale, std::vector<CellDataPtr>* out) override {
        if (!out) return E_POINTER;
        if (closed_ || !executed_) return E_UNEXPECTED;
        if (cellsLoaded_) {
            *out = cells_;
            return S_OK;
        }
        out->clear();
        db_->BeginDrawingPass();
        for (const DataSetInfo& d : chosen_) {
            CellDataPtr cell;
            if (SUCCEEDED(db_->LoadCellForDrawing(d.id, displayScale, &cell)) && cell) out->push_back(std::move(cell));
        }
        return S_OK;
    }
    HRESULT GetDrawingCellCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        if (closed_ || !executed_) return E_UNEXPECTED;
        // The cells are loaded already: they are what is drawn (GetCellsForDrawing).
        if (cellsLoaded_) return E_NOTIMPL;
        std::vector<GUID> view;
        view.reserve(chosen_.size());
        for (const DataSetInfo& d : chosen_) view.push_back(d.id);
        db_->BeginDrawingPass(std::move(view));
        *count = static_cast<uint32_t>(chosen_.size());
        return S_OK;
    }
    HRESULT GetDrawingCell(uint32_t index, uint32_t displayScale, bool everyFeature, uint64_t* stamp,
                           CellDataPtr* cell) override {
        if (!stamp) return E_POINTER;
        *stamp = 0;
        if (closed_ || !executed_ || cellsLoaded_) return E_UNEXPECTED;
        if (index >= chosen_.size()) return E_INVALIDARG;
        if (!cell) {
            *stamp = db_->DrawingStamp(chosen_[index].id, displayScale, everyFeature);
            return S_OK;
        }
        cell->reset();
        return db_->LoadCellForDrawing(chosen_[index].id, displayScale, cell, stamp, everyFeature);
    }
    HRESULT KeepDrawingCell(uint32_t index, uint32_t displayScale, bool everyFeature) override {
        if (closed_ || !executed_ || cellsLoaded_) return E_UNEXPECTED;
        if (index >= chosen_.size()) return E_INVALIDARG;
        bool packed = false;
        if (db_->KeepForDrawing(chosen_[index].id, displayScale, everyFeature, &packed)) return S_OK;
        return packed ? kDrawingCellKeptPacked : S_FALSE;
    }
    HRESULT GetDrawingCellReader(uint32_t index, DrawingCellReader* reader) override {
        if (!reader) return E_POINTER;
        if (closed_ || !executed_ || cellsLoaded_) return E_UNEXPECTED;
        if (index >= chosen_.size()) return E_INVALIDARG;
        *reader = [db = db_, id = chosen_[index].id](uint32_t displayScale, bool everyFeature, uint64_t* stamp,
                                                    CellDataPtr* cell) -> HRESULT {
            if (!stamp || !cell) return E_POINTER;
            *stamp = 0;
            cell->reset();
            return db->LoadCellForDrawing(id, displayScale, cell, stamp, everyFeature);
        };
        return S_OK;
    }
    HRESULT GetKeptFeatures(std::vector<std::pair<uint32_t, uint32_t>>* out) override {
        if (!out) return E_POINTER;
        out->clear();
        if (!executed_) return E_UNEXPECTED;
        if (!filter_ && classes_.empty()) return S_FALSE;
        HRESULT hr = BuildObjects();
        if (FAILED(hr)) return hr;
        for (const ObjRef& ref : objects_)
            for (uint32_t c = 0; c < cells_.size(); ++c)
                if (cells_[c] == ref.cell) {
                    out->emplace_back(c, ref.index);
                    break;
                }
        return S_OK;
    }
    HRESULT SetProperty(int32_t id, const Variant& value) override {
        properties_[id] = value;
        return S_OK;
    }
    HRESULT GetProperty(int32_t id, Variant* out) override { return GetMappedProperty(properties_, id, out); }

private:
    enum class Mode { All, Scale, Bands };

    // The selected cells whole, once; a cell that cannot be read leaves the selection.
    void LoadCells() {
        if (cellsLoaded_) return;
        cells_.clear();
        std::vector<DataSetInfo> loaded;
        for (const DataSetInfo& d : chosen_) {
            CellDataPtr cell;
            if (SUCCEEDED(db_->LoadCell(d.id, &cell))) {
                cells_.push_back(std::move(cell));
                loaded.push_back(d);
            }
        }
        chosen_ = std::move(loaded);
        cellsLoaded_ = true;
    }

    HRESULT BuildObjects() {
        if (closed_ || !executed_) return E_UNEXPECTED;
        if (objectsReady_) return S_OK;
        LoadCells();
        objects_.clear();
        for (const CellDataPtr& cell : cells_) {
            for (uint32_t i = 0; i < cell->features.size(); ++i) {
                const Feature& f = cell->features[i];
                if (!classes_.empty() && !std::binary_search(classes_.begin(), classes_.end(), f.classCode)) continue;
                if (haveArea_ && f.kind != GeometryKind::None && !CoverMeets(area_, f.bounds)) continue;
                if (filter_) {
                    auto object = GeoObject::Create(db_.Get(), ObjRef{cell, i});
                    int32_t decision = kFilterKeep;
                    HRESULT hr = filter_->Filter(0, object.Get(), &decision);
                    if (SUCCEEDED(hr) && decision == kFilterStop) {
                        objectsReady_ = true;
                        return S_OK;
                    }
                    if (SUCCEEDED(hr) && decision == kFilterLeaveOut) continue;
                }
                objects_.push_back(ObjRef{cell, i});
            }
        }
        objectsReady_ = true;
        return S_OK;
    }

    ComPtr<GeoDatabase> db_;
    GeoCover area_;
    bool haveArea_ = false;
    Mode mode_ = Mode::All;
    uint32_t queryScale_ = 0;
    uint32_t baseScale_ = 0;
    int32_t overrideScale_ = -1;
    int32_t minBand_ = 0;
    int32_t maxBand_ = 0;
    bool restrict_ = false;
    std::vector<GUID> restricted_;
    std::vector<uint16_t> classes_;
    ComPtr<IGeoDatabaseQueryFilter> filter_;
    PropertyMap properties_;
    bool executed_ = false;
    bool closed_ = false;
    bool objectsReady_ = false;
    bool cellsLoaded_ = false;
    std::vector<CellDataPtr> cells_;
    std::vector<DataSetInfo> chosen_;
    std::vector<ObjRef> objects_;
};

HRESULT CreateGeoQuery(GeoDatabase* db, IGeoDatabaseQuery** out) {
    if (!out) return E_POINTER;
    return GeoQuery::Create(db).CopyTo(out);
}

// ---- Dictionary -------------------------------------------------------------

namespace {

HRESULT CopyText(const std::string& text, int32_t bufferSize, char* out) {
    if (!out) return E_POINTER;
    if (bufferSize < 1) return E_INVALIDARG;
    size_t n = std::min(text.size(), static_cast<size_t>(bufferSize - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return S_OK;
}

}  // namespace

class GeoDictionary final : public ObjectBase<GeoDictionary, IGeoDictionary> {
public:
    HRESULT GetAttributeCount(int32_t* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<int32_t>(cat().Attributes().size());
        return S_OK;
    }
    HRESULT GetAttributeCodes(int32_t count, int32_t* codes, int32_t* fetched) override {
        return Codes(cat().Attributes(), count, codes, fetched);
    }
    HRESULT GetClassCount(int32_t* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<int32_t>(cat().Classes().size());
        return S_OK;
    }
    HRESULT GetClassCodes(int32_t count, int32_t* codes, int32_t* fetched) override {
        return Codes(cat().Classes(), count, codes, fetched);
    }
    HRESULT GetAttributeAcronym(int32_t code, int32_t bufferSize, char* out) override {
        const S57AttributeEntry* e = cat().AttributeByCode(code);
        return e ? CopyText(e->acronym, bufferSize, out) : E_INVALIDARG;
    }
    HRESULT GetAttributeName(int32_t code, int32_t bufferSize, char* out) override {
        const S57AttributeEntry* e = cat().AttributeByCode(code);
        return e ? CopyText(e->name, bufferSize, out) : E_INVALIDARG;
    }
    HRESULT GetAttributeCode(const char* acronym, int32_t* code) override {
        if (!acronym || !code) return E_POINTER;
        const S57AttributeEntry* e = cat().AttributeByAcronym(acronym);
        if (!e) return E_INVALIDARG;
        *code = e->code;
        return S_OK;
    }
    HRESULT GetClassAcronym(int32_t code, int32_t bufferSize, char* out) override {
        const S57ClassEntry* e = cat().ClassByCode(code);
        return e ? CopyText(e->acronym, bufferSize, out) : E_INVALIDARG;
    }
    HRESULT GetClassCode(const char* acronym, int32_t* code) override {
        if (!acronym || !code) return E_POINTER;
        const S57ClassEntry* e = cat().ClassByAcronym(acronym);
        if (!e) return E_INVALIDARG;
        *code = e->code;
        return S_OK;
    }
    HRESULT GetClassName(int32_t code, int32_t bufferSize, char* out) override {
        const S57ClassEntry* e = cat().ClassByCode(code);
        return e ? CopyText(e->name, bufferSize, out) : E_INVALIDARG;
    }

private:
    static const S57Catalogue& cat() { return S57Catalogue::Instance(); }
    template <class Entries>
    static HRESULT Codes(const Entries& entries, int32_t count, int32_t* codes, int32_t* fetched) {
        if (!fetched || (count > 0 && !codes)) return E_POINTER;
        if (count < 0) return E_INVALIDARG;
        int32_t n = std::min(count, static_cast<int32_t>(entries.size()));
        for (int32_t i = 0; i < n; ++i) codes[i] = entries[static_cast<size_t>(i)].code;
        *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
};

HRESULT CreateDictionary(IGeoDictionary** out) {
    if (!out) return E_POINTER;
    return GeoDictionary::Create().CopyTo(out);
}

}  // namespace chartkernel
