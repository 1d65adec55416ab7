#include <algorithm>

#include "platform/chartkernel/database_objects.h"
#include "platform/chartkernel/geometry_tests.h"
#include "platform/chartkernel/metrics_record.h"
#include "platform/chartkernel/s57_catalogue.h"
#include "platform/chartkernel/tide_calculators.h"

namespace chartkernel {

// ---- Attribute --------------------------------------------------------------

class GeoAttribute final : public ObjectBase<GeoAttribute, IGeoAttribute> {
public:
    GeoAttribute(CellDataPtr cell, const FeatureAttribute* a) : cell_(std::move(cell)), a_(a) {}

    HRESULT GetCode(int32_t* code) override {
        if (!code) return E_POINTER;
        *code = a_->code;
        return S_OK;
    }
    HRESULT GetAcronym(std::string* acronym) override {
        if (!acronym) return E_POINTER;
        const S57AttributeEntry* e = S57Catalogue::Instance().AttributeByCode(a_->code);
        *acronym = e ? e->acronym : std::to_string(a_->code);
        return S_OK;
    }
    HRESULT GetType(int32_t* type) override {
        if (!type) return E_POINTER;
        const S57AttributeEntry* e = S57Catalogue::Instance().AttributeByCode(a_->code);
        *type = e ? e->type : 'S';
        return S_OK;
    }
    HRESULT GetValue(Variant* value) override {
        if (!value) return E_POINTER;
        switch (a_->value.kind) {
            case AttributeValue::Kind::Integer: *value = Variant::I4(a_->value.integer); break;
            case AttributeValue::Kind::Real: *value = Variant::R8(a_->value.real); break;
            default: *value = Variant::Text(a_->value.text); break;
        }
        return S_OK;
    }
    HRESULT GetText(std::string* text) override {
        if (!text) return E_POINTER;
        *text = a_->value.text;
        return S_OK;
    }

private:
    CellDataPtr cell_;  // keeps the attribute alive
    const FeatureAttribute* a_;
};

// ---- Dataset ----------------------------------------------------------------

HRESULT GeoDataSet::GetDatabase(IGeoDatabase** out) {
    if (!out) return E_POINTER;
    *out = db_.Get();
    db_->AddRef();
    return S_OK;
}
HRESULT GeoDataSet::GetName(std::string* cellName) {
    if (!cellName) return E_POINTER;
    *cellName = info_.cellName;
    return S_OK;
}
HRESULT GeoDataSet::GetId(GUID* id) {
    if (!id) return E_POINTER;
    *id = info_.id;
    return S_OK;
}
HRESULT GeoDataSet::GetCompilationScale(uint32_t* scale) {
    if (!scale) return E_POINTER;
    *scale = info_.compilationScale;
    return S_OK;
}
HRESULT GeoDataSet::GetUsageBand(int32_t* band) {
    if (!band) return E_POINTER;
    *band = info_.usageBand;
    return S_OK;
}
HRESULT GeoDataSet::GetEdition(uint32_t* edition, uint32_t* update) {
    if (!edition && !update) return E_POINTER;
    if (edition) *edition = info_.edition;
    if (update) *update = info_.update;
    return S_OK;
}
HRESULT GeoDataSet::GetCover(GeoRect* rect) {
    if (!rect) return E_POINTER;
    *rect = info_.cover;
    return S_OK;
}
HRESULT GeoDataSet::GetHeader(std::vector<uint8_t>* block) {
    if (!block) return E_POINTER;
    *block = BuildHeaderBlock(info_);
    return S_OK;
}
HRESULT GeoDataSet::GetObjectCount(uint32_t* count) {
    if (!count) return E_POINTER;
    *count = info_.objectCount;
    return S_OK;
}
HRESULT GeoDataSet::GetCellData(CellDataPtr* out) {
    if (!out) return E_POINTER;
    return db_->LoadCell(info_.id, out);
}
HRESULT GeoDataSet::GetCoverageParts(IGeoObjectIterator** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    CellDataPtr cell;
    HRESULT hr = GetCellData(&cell);
    if (FAILED(hr)) return hr;
    std::vector<ObjRef> refs;
    for (uint32_t i = 0; i < cell->features.size(); ++i) {
        const Feature& f = cell->features[i];
        double catcov = 0;
        if (f.classCode == objclass::M_COVR && f.kind == GeometryKind::Area && f.Number(attr::CATCOV, &catcov) &&
            catcov == 1)
            refs.push_back(ObjRef{cell, i});
    }
    return ObjectIterator::Create(db_.Get(), std::move(refs), this).CopyTo(out);
}
HRESULT GeoDataSet::GetObjectById(const GUID& guid, IGeoObject** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    CellDataPtr cell;
    HRESULT hr = GetCellData(&cell);
    if (FAILED(hr)) return hr;
    for (uint32_t i = 0; i < cell->features.size(); ++i)
        if (cell->features[i].guid == guid) return GeoObject::Create(db_.Get(), ObjRef{cell, i}).CopyTo(out);
    return KERNEL_E_NOTFOUND;
}
HRESULT GeoDataSet::GetObjects(IGeoObjectIterator** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    CellDataPtr cell;
    HRESULT hr = GetCellData(&cell);
    if (FAILED(hr)) return hr;
    std::vector<ObjRef> refs(cell->features.size());
    for (uint32_t i = 0; i < refs.size(); ++i) refs[i] = ObjRef{cell, i};
    return ObjectIterator::Create(db_.Get(), std::move(refs), this).CopyTo(out);
}
HRESULT GeoDataSet::GetProperty(int32_t id, Variant* out) {
    CellDataPtr cell;
    if (id == dsprop::kCoverage && FAILED(GetCellData(&cell))) return KERNEL_E_NOTFOUND;
    return DataSetPropertyOf(info_, cell, id, out);
}

// ---- Object -----------------------------------------------------------------

namespace {

class Packer {
public:
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void Rect(const GeoRect& r) {
        I32(r.west);
        I32(r.south);
        I32(r.east);
        I32(r.north);
    }
    void Zero(size_t n) { b.insert(b.end(), n, 0); }
    std::vector<uint8_t> b;
};

// One compact edge: block, flags, 16 unused bytes (the object's rectangle),
// the points, no attributes.
void PackEdge(Packer& p, const Feature& f, size_t start, size_t n, bool closeRing) {
    p.Zero(16);
    p.I32(0);
    p.Rect(f.bounds);
    size_t count = n + (closeRing ? 1 : 0);
    p.U32(static_cast<uint32_t>(count));
    for (size_t i = 0; i < n; ++i) {
        p.I32(f.points[start + i].lon);
        p.I32(f.points[start + i].lat);
    }
    if (closeRing) {
        p.I32(f.points[start].lon);
        p.I32(f.points[start].lat);
    }
    p.U32(0);
}

}  // namespace

std::vector<uint8_t> PackGeometry(const Feature& f) {
    Packer p;
    p.I32(0);  // compact form; also "no box" for the summary readers
    switch (f.kind) {
        case GeometryKind::Point:
            p.I32(1);
            p.Rect(f.bounds);
            p.I32(f.points.empty() ? 0 : f.points[0].lon);
            p.I32(f.points.empty() ? 0 : f.points[0].lat);
            p.U32(0);
            break;
        case GeometryKind::Sounding:
            p.I32(6);
            p.Rect(f.bounds);
            p.Rect(f.bounds);
            p.U32(static_cast<uint32_t>(f.soundings.size()));
            for (const SoundingPoint& s : f.soundings) {
                p.I32(s.position.lon);
                p.I32(s.position.lat);
                p.F64(s.depth);
            }
            p.U32(0);
            break;
        case GeometryKind::Line: {
            p.I32(2);
            std::vector<uint32_t> sizes =
                f.partSizes.empty() ? std::vector<uint32_t>{uint32_t(f.points.size())} : f.partSizes;
            p.U32(static_cast<uint32_t>(sizes.size()));
            size_t at = 0;
            for (uint32_t n : sizes) {
                PackEdge(p, f, at, n, false);
                at += n;
            }
            break;
        }
        case GeometryKind::Area: {
            p.I32(3);
            std::vector<uint32_t> sizes =
                f.partSizes.empty() ? std::vector<uint32_t>{uint32_t(f.points.size())} : f.partSizes;
            // Faces: each outer ring starts one; a cell without flags has one face.
            std::vector<std::vector<size_t>> faces;
            for (size_t r = 0; r < sizes.size(); ++r) {
                bool outer = r < f.ringFlags.size() ? (f.ringFlags[r] & 1) : r == 0;
                if (outer || faces.empty()) faces.emplace_back();
                faces.back().push_back(r);
            }
            std::vector<size_t> starts(sizes.size());
            for (size_t r = 1; r < sizes.size(); ++r) starts[r] = starts[r - 1] + sizes[r - 1];
            p.U32(static_cast<uint32_t>(faces.size()));
            for (const auto& face : faces) {
                p.Zero(16);
                p.U32(static_cast<uint32_t>(face.size()));
                for (size_t r : face) {
                    p.Zero(16);
                    p.I32(0);
                    p.Rect(f.bounds);  // at byte 52 for the first ring of the first face
                    p.U32(1);
                    bool closed = sizes[r] > 0 && f.points[starts[r]] == f.points[starts[r] + sizes[r] - 1];
                    PackEdge(p, f, starts[r], sizes[r], !closed);
                }
            }
            break;
        }
        default: p.I32(0); break;
    }
    return p.b;
}

HRESULT GeoObject::GetDataSet(IGeoDataSet** out) {
    if (!out) return E_POINTER;
    return db_->GetDataSet(ref_.cell->info.id, out);
}
HRESULT GeoObject::GetDatabase(IGeoDatabase** out) {
    if (!out) return E_POINTER;
    *out = db_.Get();
    db_->AddRef();
    return S_OK;
}
HRESULT GeoObject::GetGuid(GUID* out) {
    if (!out) return E_POINTER;
    *out = ref_.feature().guid;
    return S_OK;
}
HRESULT GeoObject::GetDataSetId(GUID* out) {
    if (!out) return E_POINTER;
    *out = ref_.cell->info.id;
    return S_OK;
}
HRESULT GeoObject::GetClass(int32_t* code) {
    if (!code) return E_POINTER;
    *code = ref_.feature().classCode;
    return S_OK;
}
HRESULT GeoObject::GetGeometryKind(int32_t* kind) {
    if (!kind) return E_POINTER;
    *kind = static_cast<int32_t>(ref_.feature().kind);
    return S_OK;
}
HRESULT GeoObject::GetGeometry(std::vector<uint8_t>* out) {
    if (!out) return E_POINTER;
    if (ref_.feature().kind == GeometryKind::None) return E_FAIL;
    *out = PackGeometry(ref_.feature());
    return S_OK;
}
HRESULT GeoObject::GetMetrics(std::vector<uint8_t>* out) {
    if (!out) return E_POINTER;
    out->clear();
    const metrics::Record record = metrics::RecordFromFeature(ref_.feature());
    if (record.type == metrics::kNone) return S_FALSE;
    *out = metrics::SaveRecord(record);
    return S_OK;
}
HRESULT GeoObject::GetAttribute(int32_t code, IGeoAttribute** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    for (const FeatureAttribute& a : ref_.feature().attributes)
        if (a.code == code) return GeoAttribute::Create(ref_.cell, &a).CopyTo(out);
    return KERNEL_E_NOTFOUND;
}
HRESULT GeoObject::GetAttributeCount(uint32_t* count) {
    if (!count) return E_POINTER;
    *count = static_cast<uint32_t>(ref_.feature().attributes.size());
    return S_OK;
}
HRESULT GeoObject::GetAttributeByIndex(uint32_t index, IGeoAttribute** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    const auto& attrs = ref_.feature().attributes;
    if (index >= attrs.size()) return E_INVALIDARG;
    return GeoAttribute::Create(ref_.cell, &attrs[index]).CopyTo(out);
}
HRESULT GeoObject::GetAcronym(std::string* acronym) {
    if (!acronym) return E_POINTER;
    *acronym = ref_.feature().acronym;
    return S_OK;
}
HRESULT GeoObject::GetProperty(int32_t id, Variant* out) {
    if (!out) return E_POINTER;
    switch (id) {
        case 0: {
            // Update flags: set on the objects of an update's change set.
            const auto& flags = ref_.cell->updateFlags;
            *out = Variant::UI4(ref_.index < flags.size() ? flags[ref_.index] : 0u);
            return S_OK;
        }
        case 1: *out = Variant::I4(ref_.feature().scamin); return S_OK;
        case 5: {
            // The update that changed the object before this one (0 none).
            const auto& earlier = ref_.cell->earlierUpdate;
            if (ref_.index >= earlier.size()) {
                out->Clear();
                return E_INVALIDARG;
            }
            *out = Variant::UI4(earlier[ref_.index]);
            return S_OK;
        }
        default: out->Clear(); return E_INVALIDARG;
    }
}
HRESULT GeoObject::GetShape(IUnknown* projection, const PlaneRect* rect, TMapMetrics* out) {
    if (!projection || !out) return E_POINTER;
    ComPtr<IGeoPlaneConverter> conv;
    if (FAILED(QueryAs(projection, &conv))) return E_NOINTERFACE;
    const Feature& f = ref_.feature();
    TMapMetrics m;
    m.kind = static_cast<int32_t>(f.kind);
    auto add = [&](const GeoPoint& g) {
        PlanePoint pp;
        if (FAILED(conv->GeoToPlane(g, &pp))) return false;
        m.points.push_back(pp);
        return true;
    };
    bool ok = true;
    if (f.kind == GeometryKind::Sounding) {
        for (const SoundingPoint& s : f.soundings) ok = ok && add(s.position);
        m.partSizes.push_back(static_cast<uint32_t>(f.soundings.size()));
    } else if (f.kind != GeometryKind::None) {
        for (const GeoPoint& g : f.points) ok = ok && add(g);
        m.partSizes = f.partSizes.empty() ? std::vector<uint32_t>{uint32_t(f.points.size())} : f.partSizes;
    } else {
        return E_FAIL;
    }
    if (!ok) return E_FAIL;
    bool inside = true;
    if (rect) {
        double l = std::min(rect->left, rect->right), r = std::max(rect->left, rect->right);
        double t = std::min(rect->top, rect->bottom), b = std::max(rect->top, rect->bottom);
        for (const PlanePoint& p : m.points)
            if (p.x < l || p.x > r || p.y < t || p.y > b) inside = false;
    }
    *out = std::move(m);
    return inside ? S_OK : S_FALSE;
}

// ---- Object iterator --------------------------------------------------------

HRESULT ObjectIterator::GetDataSet(IGeoDataSet** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!dataset_) return E_FAIL;
    return dataset_.CopyTo(out);
}
HRESULT ObjectIterator::GetCount(uint32_t* count) {
    if (!count) return E_POINTER;
    *count = static_cast<uint32_t>(refs_.size());
    return S_OK;
}
HRESULT ObjectIterator::NextIds(uint32_t n, GUID* ids, uint32_t* fetched) {
    if (fetched) *fetched = 0;
    if (n > 0 && !ids) return E_POINTER;
    for (uint32_t i = 0; i < n; ++i) {
        if (cursor_ >= refs_.size()) return S_FALSE;
        ids[i] = refs_[cursor_++].feature().guid;
        if (fetched) ++*fetched;
    }
    return S_OK;
}
HRESULT ObjectIterator::Next(uint32_t n, IGeoObject** objects, uint32_t* fetched) {
    if (fetched) *fetched = 0;
    if (n > 0 && !objects) return E_POINTER;
    for (uint32_t i = 0; i < n; ++i) {
        objects[i] = nullptr;
        if (cursor_ >= refs_.size()) return S_FALSE;
        GeoObject::Create(db_.Get(), refs_[cursor_++]).CopyTo(&objects[i]);
        if (fetched) ++*fetched;
    }
    return S_OK;
}
HRESULT ObjectIterator::Skip(uint32_t n) {
    if (cursor_ + n > refs_.size()) {
        cursor_ = refs_.size();
        return S_FALSE;
    }
    cursor_ += n;
    return S_OK;
}
HRESULT ObjectIterator::Reset() {
    cursor_ = 0;
    return S_OK;
}
HRESULT ObjectIterator::Clone(IGeoObjectIterator** out) {
    if (!out) return E_POINTER;
    auto copy = ObjectIterator::Create(db_.Get(), refs_, dataset_.Get());
    copy->cursor_ = cursor_;
    return copy.CopyTo(out);
}

// ---- Dataset iterator -------------------------------------------------------

DataSetIterator::DataSetIterator(GeoDatabase* db, std::vector<DataSetInfo> all) : db_(db), all_(std::move(all)) {
    Select();
}

void DataSetIterator::Select() {
    selected_.clear();
    for (const DataSetInfo& d : all_) {
        // Product 183 is the tides layer: the cells that hold tide or stream
        // stations, described with that product as their type. Other
        // products are not held.
        DataSetInfo tides;
        if (product_ == kTidesProduct) {
            if (d.tideStations == 0) continue;
            tides = d;
            tides.type = kTidesProduct;
        } else if (product_ > 0) {
            continue;
        }
        if (d.compilationScale < minScale_ || d.compilationScale > maxScale_) continue;
        if (haveCover_) {
            bool meets = false;
            for (const GeoRect& r : cover_.rects) meets = meets || RectsMeet(r, d.cover);
            if (!meets) continue;
        }
        selected_.push_back(product_ == kTidesProduct ? tides : d);
    }
    cursor_ = 0;
}

HRESULT DataSetIterator::GetDatabase(IGeoDatabase** out) {
    if (!out) return E_POINTER;
    *out = db_.Get();
    db_->AddRef();
    return S_OK;
}
HRESULT DataSetIterator::SetCover(const GeoCover* cover, uint32_t minScale, uint32_t maxScale) {
    if (minScale > maxScale) return E_INVALIDARG;
    haveCover_ = cover != nullptr;
    if (cover) cover_ = *cover;
    minScale_ = minScale;
    maxScale_ = maxScale;
    Select();
    return S_OK;
}
HRESULT DataSetIterator::NextIds(uint32_t n, GUID* ids, uint32_t* fetched) {
    if (fetched) *fetched = 0;
    if (n > 0 && !ids) return E_POINTER;
    for (uint32_t i = 0; i < n; ++i) {
        if (cursor_ >= selected_.size()) return S_FALSE;
        ids[i] = selected_[cursor_++].id;
        if (fetched) ++*fetched;
    }
    return S_OK;
}
HRESULT DataSetIterator::Next(uint32_t n, IGeoDataSet** datasets, uint32_t* fetched) {
    if (fetched) *fetched = 0;
    if (n > 0 && !datasets) return E_POINTER;
    for (uint32_t i = 0; i < n; ++i) {
        datasets[i] = nullptr;
        if (cursor_ >= selected_.size()) return S_FALSE;
        GeoDataSet::Create(db_.Get(), selected_[cursor_++]).CopyTo(&datasets[i]);
        if (fetched) ++*fetched;
    }
    return S_OK;
}
HRESULT DataSetIterator::Skip(uint32_t n) {
    if (cursor_ + n > selected_.size()) {
        cursor_ = selected_.size();
        return S_FALSE;
    }
    cursor_ += n;
    return S_OK;
}
HRESULT DataSetIterator::Reset() {
    cursor_ = 0;
    return S_OK;
}
HRESULT DataSetIterator::Clone(IGeoDataSetIterator** out) {
    if (!out) return E_POINTER;
    auto copy = DataSetIterator::Create(db_.Get(), all_);
    copy->cover_ = cover_;
    copy->haveCover_ = haveCover_;
    copy->minScale_ = minScale_;
    copy->maxScale_ = maxScale_;
    copy->product_ = product_;
    copy->Select();
    copy->cursor_ = cursor_;
    return copy.CopyTo(out);
}
HRESULT DataSetIterator::GetCount(uint32_t* count) {
    if (!count) return E_POINTER;
    *count = static_cast<uint32_t>(selected_.size());
    return S_OK;
}
HRESULT DataSetIterator::SetProperty(int32_t id, const Variant& value) {
    if (id != 4) return E_INVALIDARG;
    int32_t product = -1;
    if (!value.IsEmpty() && !value.ToInt32(&product)) return DISP_E_TYPEMISMATCH;
    product_ = value.IsEmpty() ? -1 : product;
    Select();
    return S_OK;
}
HRESULT DataSetIterator::GetProperty(int32_t id, Variant* out) {
    if (!out) return E_POINTER;
    if (id != 4) return E_INVALIDARG;
    *out = product_ < 0 ? Variant() : Variant::I4(product_);
    return S_OK;
}

}  // namespace chartkernel
