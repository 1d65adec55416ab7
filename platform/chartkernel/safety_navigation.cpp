#include "platform/chartkernel/safety_navigation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/chartkernel/database_objects.h"
#include "platform/chartkernel/geometry_tests.h"

namespace chartkernel {

bool IsSafetyDangerClass(int32_t c) {
    static constexpr int32_t kClasses[] = {4,  5,  6,  7,  8,  9,   11,  14,  15,  16,  17,  18,  19,  21,
                                           27, 34, 39, 55, 66, 68,  76,  77,  80,  82,  83,  84,  86,  87,
                                           88, 89, 90, 93, 98, 112, 120, 129, 133, 135, 150, 153, 159, 163};
    return std::binary_search(std::begin(kClasses), std::end(kClasses), c);
}

namespace {

// ---- Contour filter -------------------------------------------------------------

class ContourFilter final
    : public ObjectBase<ContourFilter, ISafetyContourCM93v3, IGeoDatabaseQueryFilter, ISafetyNavigationFilter3> {
public:
    HRESULT SetSafetyContour(double metres) override {
        if (!std::isfinite(metres)) return E_INVALIDARG;
        contour_ = metres;
        return S_OK;
    }
    HRESULT GetSafetyContour(double* metres) override {
        if (!metres) return E_POINTER;
        *metres = contour_;
        return S_OK;
    }
    HRESULT SetShipHeight(double metres) override {
        if (!std::isfinite(metres)) return E_INVALIDARG;
        height_ = metres;
        return S_OK;
    }
    HRESULT GetShipHeight(double* metres) override {
        if (!metres) return E_POINTER;
        *metres = height_;
        return S_OK;
    }
    HRESULT GetProperty(int32_t id, Variant* out) override { return GetMappedProperty(props_, id, out); }
    HRESULT SetProperty(int32_t id, const Variant& value) override {
        if (id < contourprop::kEnabled || id > contourprop::kReserved6) return E_INVALIDARG;
        props_[id] = value;
        return S_OK;
    }

    HRESULT Filter(int32_t, IGeoObject* object, int32_t* decision) override {
        if (!object || !decision) return E_POINTER;
        int32_t danger = 0;
        HRESULT hr = IsDanger(object, &danger, nullptr);
        if (FAILED(hr)) return hr;
        *decision = danger ? kFilterKeep : kFilterLeaveOut;
        return S_OK;
    }

    HRESULT IsDanger(IGeoObject* object, int32_t* danger, std::vector<uint32_t>* indexes) override {
        if (!object || !danger) return E_POINTER;
        *danger = 0;
        if (indexes) indexes->clear();
        const Feature* f = object->GetFeature();
        if (!f) {
            *danger = 1;  // an object we cannot judge is reported
            return S_OK;
        }
        int32_t enabled = 1;
        auto it = props_.find(contourprop::kEnabled);
        if (it != props_.end()) it->second.ToInt32(&enabled);
        double value = 0;
        switch (f->classCode) {
            case objclass::DEPARE:
            case objclass::DRGARE: *danger = !f->Number(attr::DRVAL1, &value) || value < contour_; break;
            case objclass::LNDARE:
            case objclass::UNSARE: *danger = 1; break;
            case objclass::WRECKS:
            case objclass::OBSTRN:
            case objclass::UWTROC:
                // Unknown depth counts as a danger.
                *danger = !f->Number(attr::VALSOU, &value) || value < contour_;
                break;
            case objclass::SOUNDG: {
                double limit = SafetyDepth();
                for (uint32_t i = 0; i < f->soundings.size(); ++i)
                    if (f->soundings[i].depth < limit) {
                        *danger = 1;
                        if (indexes) indexes->push_back(i);
                    }
                break;
            }
            case objclass::BRIDGE:
            case objclass::CBLOHD:
            case objclass::PIPOHD:
            case objclass::CONVYR: {
                bool known = false;
                double clearance = 1e9;
                for (uint16_t code : {attr::VERCLR, attr::VERCSA, attr::VERCCL, attr::VERCOP})
                    if (f->Number(code, &value)) {
                        known = true;
                        clearance = std::min(clearance, value);
                    }
                *danger = !known || clearance < height_;
                break;
            }
            default: *danger = IsSafetyDangerClass(f->classCode) ? 1 : 0; break;
        }
        if (enabled == 0) {
            *danger = 1;
            if (indexes && f->kind == GeometryKind::Sounding) {
                indexes->clear();
                for (uint32_t i = 0; i < f->soundings.size(); ++i) indexes->push_back(i);
            }
        }
        return S_OK;
    }

private:
    double SafetyDepth() const {
        auto it = props_.find(contourprop::kSafetyDepth);
        double v = 0;
        if (it != props_.end() && it->second.ToDouble(&v) && v > 0) return v;
        return contour_;
    }
    double contour_ = 10.0;
    double height_ = 0.0;
    PropertyMap props_;
};

// ---- Result items ---------------------------------------------------------------

class SafetyResultItem final : public ObjectBase<SafetyResultItem, ISafetyResultItem> {
public:
    SafetyResultItem(ComPtr<IGeoObject> object, std::vector<uint32_t> indexes)
        : object_(std::move(object)), indexes_(std::move(indexes)) {}
    HRESULT GetObject(IGeoObject** out) override { return object_.CopyTo(out); }
    HRESULT GetGeometryKind(int32_t* kind) override { return object_->GetGeometryKind(kind); }
    HRESULT GetClass(int32_t* code) override { return object_->GetClass(code); }
    HRESULT GetDataSetId(GUID* id) override { return object_->GetDataSetId(id); }
    HRESULT GetProperty(int32_t id, Variant* out) override {
        if (!out) return E_POINTER;
        int32_t kind = 0;
        object_->GetGeometryKind(&kind);
        if (id == 1 && kind == static_cast<int32_t>(GeometryKind::Sounding)) {
            *out = Variant::UInt32Array(indexes_);
            return S_OK;
        }
        out->Clear();
        return E_INVALIDARG;
    }

private:
    ComPtr<IGeoObject> object_;
    std::vector<uint32_t> indexes_;
};

class SafetyResultIterator final : public ObjectBase<SafetyResultIterator, ISafetyResultIterator> {
public:
    explicit SafetyResultIterator(std::vector<ComPtr<ISafetyResultItem>> items) : items_(std::move(items)) {}
    HRESULT Next(uint32_t n, ISafetyResultItem** items, uint32_t* fetched) override {
        if (fetched) *fetched = 0;
        if (n > 0 && !items) return E_POINTER;
        for (uint32_t i = 0; i < n; ++i) {
            items[i] = nullptr;
            if (cursor_ >= items_.size()) return S_FALSE;
            items_[cursor_++].CopyTo(&items[i]);
            if (fetched) ++*fetched;
        }
        return S_OK;
    }
    HRESULT Reset() override {
        cursor_ = 0;
        return S_OK;
    }
    HRESULT GetCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<uint32_t>(items_.size());
        return S_OK;
    }

private:
    std::vector<ComPtr<ISafetyResultItem>> items_;
    size_t cursor_ = 0;
};

// ---- Navigation object ----------------------------------------------------------

class SafetyNavigation final : public ObjectBase<SafetyNavigation, ISafetyNavigation2, IGeoProperties> {
public:
    HRESULT SelectDatabase(IGeoDatabase* database) override {
        db_ = ComPtr<IGeoDatabase>(database);
        found_.clear();
        return S_OK;
    }
    HRESULT SetQueryFilter(IGeoDatabaseQueryFilter* filter) override {
        filter_ = ComPtr<IGeoDatabaseQueryFilter>(filter);
        return S_OK;
    }
    HRESULT SetCheckArea(const TGeoPolygone* area) override {
        if (!area) return E_POINTER;
        std::vector<GeoPoint> ring = area->points;
        if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
        if (ring.size() < 3) return E_INVALIDARG;
        area_ = std::move(ring);
        return S_OK;
    }
    HRESULT RunQuery(ISafetyResultIterator** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!db_) return E_NOINTERFACE;
        if (area_.size() < 3) return E_INVALIDARG;
        found_.clear();
        const GeoRect rect = PointsBounds(area_);
        ComPtr<IGeoObjectIterator> candidates;
        HRESULT hr = db_->FindObjectsInRect(rect, candidates.Put());
        if (FAILED(hr)) return hr;
        ComPtr<ISafetyNavigationFilter3> judge = judge_;
        if (!judge && filter_) filter_.As(&judge);
        // The same place in overlapping cells is reported once, from the
        // cell the chart shows there.
        const std::vector<CellDataPtr> cells = CellsInDrawOrder(rect);
        auto cellIndex = [&](const GUID& id) {
            for (size_t i = 0; i < cells.size(); ++i)
                if (cells[i]->info.id == id) return i;
            return cells.size();
        };

        std::vector<ComPtr<ISafetyResultItem>> items;
        for (;;) {
            ComPtr<IGeoObject> object;
            uint32_t fetched = 0;
            if (candidates->Next(1, object.Put(), &fetched) != S_OK || !object) break;
            const Feature* f = object->GetFeature();
            if (!f || !FeatureMeetsPolygon(*f, area_)) continue;
            GUID ds;
            object->GetDataSetId(&ds);
            const size_t cell = cellIndex(ds);
            if (f->kind == GeometryKind::Point) {
                if (!f->points.empty() && CellCoveredAt(cells, cell, f->points[0])) continue;
            } else if (f->kind != GeometryKind::Sounding && CellCoveredOver(cells, cell, area_)) {
                continue;  // lines and areas: only where the whole zone lies under a more detailed cell
            }
            if (filter_) {
                int32_t decision = kFilterKeep;
                hr = filter_->Filter(0, object.Get(), &decision);
                if (SUCCEEDED(hr) && decision == kFilterStop) break;
                if (SUCCEEDED(hr) && decision == kFilterLeaveOut) continue;
            }
            std::vector<uint32_t> indexes;
            if (f->kind == GeometryKind::Sounding) {
                indexes = SoundingsInPolygon(*f, area_);
                indexes.erase(std::remove_if(indexes.begin(), indexes.end(),
                                             [&](uint32_t i) {
                                                 return i < f->soundings.size() &&
                                                        CellCoveredAt(cells, cell, f->soundings[i].position);
                                             }),
                              indexes.end());
                if (judge) {
                    int32_t danger = 0;
                    std::vector<uint32_t> dangerous;
                    if (SUCCEEDED(judge->IsDanger(object.Get(), &danger, &dangerous))) {
                        std::vector<uint32_t> both;
                        std::set_intersection(indexes.begin(), indexes.end(), dangerous.begin(), dangerous.end(),
                                              std::back_inserter(both));
                        indexes = std::move(both);
                    }
                }
                if (indexes.empty()) continue;
            }
            if (std::find(found_.begin(), found_.end(), ds) == found_.end()) found_.push_back(ds);
            items.push_back(ComPtr<ISafetyResultItem>(SafetyResultItem::Create(object, std::move(indexes)).Get()));
        }
        return SafetyResultIterator::Create(std::move(items)).CopyTo(out);
    }
    HRESULT Reset() override {
        area_.clear();
        found_.clear();
        return S_OK;
    }
    HRESULT TakeDataSets(IGeoDataSetIterator** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!db_) return E_UNEXPECTED;
        auto* db = dynamic_cast<GeoDatabase*>(db_.Get());
        if (!db) return E_NOINTERFACE;
        std::vector<DataSetInfo> infos;
        for (const GUID& id : found_) {
            DataSetInfo info;
            if (db->FindInfo(id, &info)) infos.push_back(info);
        }
        return DataSetIterator::Create(db, std::move(infos)).CopyTo(out);
    }
    HRESULT SetProperty(int32_t id, const Variant& value) override {
        if (id != navprop::kFilter) return E_INVALIDARG;
        judge_ = nullptr;
        if (value.Type() == VT_UNKNOWN && value.UnknownValue()) return QueryAs(value.UnknownValue(), &judge_);
        return value.IsEmpty() ? S_OK : DISP_E_TYPEMISMATCH;
    }
    HRESULT GetProperty(int32_t id, Variant* out) override {
        if (!out) return E_POINTER;
        if (id != navprop::kFilter) return E_INVALIDARG;
        *out = judge_ ? Variant::Unknown(judge_.Get()) : Variant();
        return S_OK;
    }

private:
    // Usable cells meeting the rectangle, least detailed first (the drawing's order).
    std::vector<CellDataPtr> CellsInDrawOrder(const GeoRect& rect) {
        std::vector<CellDataPtr> cells;
        auto* db = dynamic_cast<GeoDatabase*>(db_.Get());
        if (!db) return cells;
        std::vector<DataSetInfo> infos = db->Snapshot();
        std::stable_sort(infos.begin(), infos.end(), DrawnBefore);
        for (const DataSetInfo& info : infos) {
            CellDataPtr cell;
            if (info.status == 0 && RectsMeet(info.cover, rect) && SUCCEEDED(db->LoadCell(info.id, &cell)) && cell)
                cells.push_back(std::move(cell));
        }
        return cells;
    }

    ComPtr<IGeoDatabase> db_;
    ComPtr<IGeoDatabaseQueryFilter> filter_;
    ComPtr<ISafetyNavigationFilter3> judge_;
    std::vector<GeoPoint> area_;
    std::vector<GUID> found_;
};

}  // namespace

HRESULT CreateSafetyNavigation(IUnknown** out) {
    auto o = SafetyNavigation::Create();
    return o->QueryInterface(IUnknown::kIID, reinterpret_cast<void**>(out));
}

HRESULT CreateSafetyContour(IUnknown** out) {
    auto o = ContourFilter::Create();
    return o->QueryInterface(IUnknown::kIID, reinterpret_cast<void**>(out));
}

}  // namespace chartkernel
