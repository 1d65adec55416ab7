// The geodatabase read side: a workspace is one folder with its catalogue
// "root.cat" (SQLite), read whole at open into immutable records.

#include "platform/chartsdk/geodatabase_read.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/chartsdk/graphics_context.h"
#include "platform/chartsdk/symbolizer_sdl.h"

namespace sdk {

// ---- geometry --------------------------------------------------------------------

namespace geometry {
namespace {

class GeometryObject final : public SDKObject<GeometryObject, IGeometry, IPoint, IPointCollection, IGeometryCollection> {
public:
    explicit GeometryObject(std::shared_ptr<const GeometryData> data) : data_(std::move(data)) {}

    SDKResult GetType(int32_t* type) override {
        if (!type) return SDK_E_BAD_ARGUMENT;
        *type = data_->type;
        return SDK_OK;
    }
    SDKResult GetPointCollection(int32_t, IPointCollection** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (data_->parts.size() != 1) return SDK_E_NOTHING_FOUND;
        return HandOut(static_cast<IPointCollection*>(this), out);
    }
    SDKResult QueryInterface(const char* name, void** out) override {
        // Only a point answers IPoint, only a collection IGeometryCollection.
        if (InterfaceNameIs(name, IPoint::kName) && data_->type != geomtype::kPoint) return SDK_E_NOT_SUPPORTED;
        if (InterfaceNameIs(name, IGeometryCollection::kName) && data_->members.empty() &&
            data_->type != geomtype::kLines && data_->type != geomtype::kArea && data_->type != geomtype::kAreas)
            return SDK_E_NOT_SUPPORTED;
        return SDKObject::QueryInterface(name, out);
    }
    SDKResult GetCoords(int32_t, int32_t* x, int32_t* y) override {
        if (!x || !y) return SDK_E_BAD_ARGUMENT;
        if (data_->points.empty()) return SDK_E_GENERAL;
        *x = data_->points[0].x;
        *y = data_->points[0].y;
        return SDK_OK;
    }
    SDKResult GetPointCount(uint32_t* count) override {
        if (!count) return SDK_E_BAD_ARGUMENT;
        *count = static_cast<uint32_t>(data_->points.size());
        return SDK_OK;
    }
    SDKResult GetPoints(uint32_t first, uint32_t count, int32_t form, void* out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        if (uint64_t(first) + count > data_->points.size()) return SDK_E_BAD_ARGUMENT;
        for (uint32_t i = 0; i < count; ++i) {
            const GeoIntPoint& p = data_->points[first + i];
            if (form == 1) {
                static_cast<GeoIntPoint3D*>(out)[i] = GeoIntPoint3D{p.x, p.y, 0};
            } else {
                static_cast<GeoIntPoint*>(out)[i] = p;
            }
        }
        return SDK_OK;
    }
    SDKResult GetGeometryCount(uint32_t* count) override {
        if (!count) return SDK_E_BAD_ARGUMENT;
        *count = static_cast<uint32_t>(data_->members.size());
        return SDK_OK;
    }
    SDKResult GetGeometry(uint32_t index, IGeometry** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (index >= data_->members.size()) return SDK_E_BAD_ARGUMENT;
        // Members share the record of their parent.
        std::shared_ptr<const GeometryData> member(data_, &data_->members[index]);
        SDKRefPtr<GeometryObject> object = GeometryObject::Make(member);
        return HandOut(static_cast<IGeometry*>(object.Get()), out);
    }

private:
    std::shared_ptr<const GeometryData> data_;
};

class EnvelopeObject final : public SDKObject<EnvelopeObject, IEnvelope, IGeometry> {
public:
    EnvelopeObject(int32_t w, int32_t s, int32_t e, int32_t n) : w_(w), s_(s), e_(e), n_(n) {}
    SDKResult GetBounds(int32_t, int32_t* xmin, int32_t* ymin, int32_t* xmax, int32_t* ymax) override {
        if (!xmin || !ymin || !xmax || !ymax) return SDK_E_BAD_ARGUMENT;
        *xmin = w_;
        *ymin = s_;
        *xmax = e_;
        *ymax = n_;
        return SDK_OK;
    }
    SDKResult GetType(int32_t* type) override {
        if (!type) return SDK_E_BAD_ARGUMENT;
        *type = 5;  // an envelope is no drawable geometry
        return SDK_OK;
    }
    SDKResult GetPointCollection(int32_t, IPointCollection** out) override {
        if (out) *out = nullptr;
        return SDK_E_NOT_SUPPORTED;
    }

private:
    int32_t w_, s_, e_, n_;
};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct Reader {
    const uint8_t* p;
    size_t left;
    bool U32(uint32_t* v) {
        if (left < 4) return false;
        *v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        p += 4;
        left -= 4;
        return true;
    }
};

bool DecodeInto(Reader& r, GeometryData* out, int depth) {
    if (depth > 4) return false;
    uint32_t type = 0, parts = 0;
    if (!r.U32(&type) || !r.U32(&parts)) return false;
    out->type = static_cast<int32_t>(type);
    // Every count is bounded by the bytes left.
    if (parts > r.left / 4) return false;
    for (uint32_t i = 0; i < parts; ++i) {
        uint32_t n = 0;
        if (!r.U32(&n) || n > r.left / 8) return false;
        out->parts.push_back(n);
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t x = 0, y = 0;
            r.U32(&x);
            r.U32(&y);
            out->points.push_back(GeoIntPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)});
        }
    }
    uint32_t members = 0;
    if (!r.U32(&members) || members > r.left / 12) return false;
    out->members.resize(members);
    for (uint32_t i = 0; i < members; ++i)
        if (!DecodeInto(r, &out->members[i], depth + 1)) return false;
    return true;
}

void EncodeInto(const GeometryData& d, std::vector<uint8_t>& out) {
    PutU32(out, static_cast<uint32_t>(d.type));
    PutU32(out, static_cast<uint32_t>(d.parts.size()));
    size_t at = 0;
    for (uint32_t n : d.parts) {
        PutU32(out, n);
        for (uint32_t k = 0; k < n && at < d.points.size(); ++k, ++at) {
            PutU32(out, static_cast<uint32_t>(d.points[at].x));
            PutU32(out, static_cast<uint32_t>(d.points[at].y));
        }
    }
    PutU32(out, static_cast<uint32_t>(d.members.size()));
    for (const GeometryData& m : d.members) EncodeInto(m, out);
}

}  // namespace

SDKRefPtr<IGeometry> MakeGeometry(const GeometryData& data) {
    SDKRefPtr<GeometryObject> object = GeometryObject::Make(std::make_shared<const GeometryData>(data));
    return RefOf(static_cast<IGeometry*>(object.Get()));
}

SDKRefPtr<IEnvelope> MakeEnvelope(int32_t west, int32_t south, int32_t east, int32_t north) {
    SDKRefPtr<EnvelopeObject> object = EnvelopeObject::Make(west, south, east, north);
    return RefOf(static_cast<IEnvelope*>(object.Get()));
}

std::vector<uint8_t> EncodeGeometry(const GeometryData& data) {
    std::vector<uint8_t> out;
    EncodeInto(data, out);
    return out;
}

bool DecodeGeometry(const uint8_t* bytes, size_t size, GeometryData* out) {
    if (!out) return false;
    *out = GeometryData{};
    if (!bytes) return false;
    Reader r{bytes, size};
    return DecodeInto(r, out, 0) && r.left == 0;
}

}  // namespace geometry

// ---- geodatabase ---------------------------------------------------------------------

namespace gdb {
namespace {

thread_local std::string tLastOpenError;

struct AttributeRecord {
    int32_t code = 0;
    uint16_t type = 0;
    std::string text;        // 14
    int64_t integer = 0;     // 2 to 9, 13
    double real = 0;         // 11
    std::vector<uint16_t> list;  // 16
    uint64_t mask = 0x3F;
};

struct DatasetRecord;
struct FeatureRecord {
    ObjectID id;
    int32_t classCode = 0;
    std::shared_ptr<const geometry::GeometryData> geometry;
    int32_t west = 0, south = 0, east = 0, north = 0;
    std::vector<AttributeRecord> attributes;
    size_t dataset = 0;
};

struct DatasetRecord {
    uint32_t id = 0;
    std::string name;
    int32_t edition = 0;
    int32_t update = 0;
    uint32_t catalogue = 0;
    int64_t issued = 0, updated = 0;  // seconds since 1970; 0 unknown
    int32_t west = 0, south = 0, east = 0, north = 0;
    std::shared_ptr<const geometry::GeometryData> coverage;
    std::vector<size_t> features;
};

struct ClassRecord {
    std::string name;
    int32_t valueKind = 1;
    std::map<uint32_t, std::string> listed;
};

struct Store {
    std::filesystem::path folder;
    std::vector<DatasetRecord> datasets;
    std::vector<FeatureRecord> features;
    std::map<std::pair<uint32_t, uint32_t>, size_t> byId;
    // catalogue number -> kind -> code -> class
    std::map<uint32_t, std::map<int32_t, std::map<int32_t, ClassRecord>>> classes;
    std::map<std::string, std::vector<uint8_t>> files;
    std::string name;       // meta "name", else the folder's name
    int64_t compiled = 0;   // meta "compiled", 0 none
    std::u16string manualUpdates;
};

// Longitude ranges that may cross 180 degrees (west > east) meet.
bool LonMeets(int32_t aw, int32_t ae, int32_t bw, int32_t be) {
    auto split = [](int32_t w, int32_t e, std::vector<std::pair<int64_t, int64_t>>& out) {
        if (w <= e) {
            out.push_back({w, e});
        } else {
            out.push_back({w, INT32_MAX});
            out.push_back({INT32_MIN, e});
        }
    };
    std::vector<std::pair<int64_t, int64_t>> a, b;
    split(aw, ae, a);
    split(bw, be, b);
    for (auto& x : a)
        for (auto& y : b)
            if (x.first <= y.second && y.first <= x.second) return true;
    return false;
}

void EnvelopeOf(const geometry::GeometryData& g, int32_t* w, int32_t* s, int32_t* e, int32_t* n, bool* any) {
    for (const GeoIntPoint& p : g.points) {
        if (!*any) {
            *w = *e = p.x;
            *s = *n = p.y;
            *any = true;
        } else {
            *w = std::min(*w, p.x);
            *e = std::max(*e, p.x);
            *s = std::min(*s, p.y);
            *n = std::max(*n, p.y);
        }
    }
    for (const geometry::GeometryData& m : g.members) EnvelopeOf(m, w, s, e, n, any);
}

class WorkspaceObject;

class AttributeObject final : public SDKObject<AttributeObject, IAttribute> {
public:
    AttributeObject(std::shared_ptr<const Store> store, const AttributeRecord* record)
        : store_(std::move(store)), record_(record) {
        if (record_->type == kAnyList) {
            SDKArrayCreate(&array_, 3, 2, record_->list.size());
            if (array_.elements && !record_->list.empty())
                std::memcpy(array_.elements, record_->list.data(), record_->list.size() * 2);
        }
    }
    ~AttributeObject() override { SDKArrayDelete(&array_); }
    SDKResult GetCode(int32_t* code) override {
        if (!code) return SDK_E_BAD_ARGUMENT;
        *code = record_->code;
        return SDK_OK;
    }
    SDKResult GetValue(SDKAny* value) override {
        if (!value) return SDK_E_BAD_ARGUMENT;
        SDKAnyClear(value);
        const AttributeRecord& r = *record_;
        switch (r.type) {
            case anytag::kString: {
                SDKAnyInitString(value);
                std::u16string wide = QString::fromStdString(r.text).toStdU16String();
                SDKStringCreateW(AnyStringPointer(*value), wide.c_str(), static_cast<int32_t>(wide.size()));
                return SDK_OK;
            }
            case anytag::kReal64: SetAnyReal64(value, r.real); return SDK_OK;
            case kAnyTime: SetAnyTime(value, r.integer); return SDK_OK;
            case kAnyList: {
                value->tag = kAnyList;
                const SDKArray* p = &array_;
                std::memcpy(value->value, &p, sizeof(p));
                return SDK_OK;
            }
            case anytag::kNull: value->tag = anytag::kNull; return SDK_OK;
            case anytag::kUInt8: value->tag = anytag::kUInt8; value->value[0] = static_cast<uint8_t>(r.integer); return SDK_OK;
            case anytag::kUInt16: {
                value->tag = anytag::kUInt16;
                const uint16_t v = static_cast<uint16_t>(r.integer);
                std::memcpy(value->value, &v, 2);
                return SDK_OK;
            }
            default: {
                value->tag = r.type;
                std::memcpy(value->value, &r.integer, 8);
                return SDK_OK;
            }
        }
    }
    SDKResult GetTimeMask(uint64_t* mask) override {
        if (!mask) return SDK_E_BAD_ARGUMENT;
        *mask = record_->mask;
        return SDK_OK;
    }

private:
    std::shared_ptr<const Store> store_;
    const AttributeRecord* record_;
    SDKArray array_{};
};

class AttributeCollectionObject final : public SDKObject<AttributeCollectionObject, IAttributeCollection> {
public:
    AttributeCollectionObject(std::shared_ptr<const Store> store, const FeatureRecord* f) : store_(std::move(store)), f_(f) {}
    SDKResult GetCount(uint32_t* count) override {
        if (!count) return SDK_E_BAD_ARGUMENT;
        *count = static_cast<uint32_t>(f_->attributes.size());
        return SDK_OK;
    }
    SDKResult GetAttribute(uint32_t index, IAttribute** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (index >= f_->attributes.size()) return SDK_E_BAD_ARGUMENT;
        return HandOut(static_cast<IAttribute*>(AttributeObject::Make(store_, &f_->attributes[index]).Get()), out);
    }
    SDKResult GetAttributeByCode(int32_t code, IAttribute** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        for (const AttributeRecord& a : f_->attributes)
            if (a.code == code) return HandOut(static_cast<IAttribute*>(AttributeObject::Make(store_, &a).Get()), out);
        return SDK_E_NOTHING_FOUND;
    }

private:
    std::shared_ptr<const Store> store_;
    const FeatureRecord* f_;
};

SDKRefPtr<IFeature> MakeFeature(WorkspaceObject* ws, size_t index);
SDKRefPtr<IFeatureDataset> MakeDataset(WorkspaceObject* ws, size_t index);

class WorkspaceObject final : public SDKObject<WorkspaceObject, IWorkspace> {
public:
    WorkspaceObject(std::shared_ptr<const Store> store, SDKRefPtr<IWorkspaceFactory> factory)
        : store_(std::move(store)), factory_(std::move(factory)) {}
    const std::shared_ptr<const Store>& StoreRef() const { return store_; }

    SDKResult GetFactory(IWorkspaceFactory** out) override { return HandOut(factory_.Get(), out); }
    SDKResult GetDatasets(geometry::IGeometry* filter, IQueryParameters*, IEnumDataset** out) override;
    SDKResult GetFeatureByID(uint32_t first, uint32_t second, IFeature** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        auto it = store_->byId.find({first, second});
        if (it == store_->byId.end()) return SDK_E_NOTHING_FOUND;
        return HandOut(MakeFeature(this, it->second).Get(), out);
    }
    SDKResult GetCatalog(int32_t kind, ICatalog** out) override;
    SDKResult GetClassCatalog(uint32_t number, IClassCatalog** out) override;
    SDKResult ReadStoredFile(const SDKString* name, std::vector<uint8_t>* bytes) override {
        if (!name || !bytes) return SDK_E_BAD_ARGUMENT;
        bytes->clear();
        auto it = store_->files.find(SDKStringToText(name));
        if (it == store_->files.end()) return SDK_E_NOTHING_FOUND;
        *bytes = it->second;
        return SDK_OK;
    }
    SDKResult GetTemporaryFolder(SDKString* folder) override {
        if (!folder) return SDK_E_BAD_ARGUMENT;
        std::error_code ec;
        std::filesystem::path tmp = std::filesystem::temp_directory_path(ec) / "pelvo-sdk";
        std::filesystem::create_directories(tmp, ec);
        if (ec) return SDK_E_GENERAL;
        const std::string text = tmp.string();
        SDKStringDelete(folder);
        return SDKStringCreateA(folder, text.c_str(), static_cast<int32_t>(text.size()));
    }
    SDKResult GetProperty(uint32_t index, SDKAny* value) override {
        if (!value) return SDK_E_BAD_ARGUMENT;
        SDKAnyClear(value);
        const auto text = [&](const std::u16string& t) {
            SDKAnyInitString(value);
            return SDKStringCreateW(AnyStringPointer(*value), t.c_str(), static_cast<int32_t>(t.size()));
        };
        switch (index) {
            case 0: return text(QString::fromStdString(store_->name).toStdU16String());
            case 1:
                if (store_->compiled <= 0) return SDK_OK;
                value->tag = anytag::kInt32c;
                std::memcpy(value->value, &store_->compiled, 8);
                return SDK_OK;
            case 5: return store_->manualUpdates.empty() ? SDK_OK : text(store_->manualUpdates);
            default: return SDK_OK;
        }
    }

private:
    std::shared_ptr<const Store> store_;
    SDKRefPtr<IWorkspaceFactory> factory_;
};

class FeatureDatasetObject final : public SDKObject<FeatureDatasetObject, IFeatureDataset, IDataset> {
public:
    FeatureDatasetObject(SDKRefPtr<WorkspaceObject> ws, size_t index) : ws_(std::move(ws)), index_(index) {}
    const DatasetRecord& Rec() const { return ws_->StoreRef()->datasets[index_]; }
    SDKResult GetID(uint32_t* id) override {
        if (!id) return SDK_E_BAD_ARGUMENT;
        *id = Rec().id;
        return SDK_OK;
    }
    SDKResult GetEnvelope(geometry::IEnvelope** out) override {
        const DatasetRecord& r = Rec();
        return HandOut(geometry::MakeEnvelope(r.west, r.south, r.east, r.north).Get(), out);
    }
    SDKResult GetGeometry(geometry::IGeometry** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (!Rec().coverage) return SDK_E_NOTHING_FOUND;
        return HandOut(geometry::MakeGeometry(*Rec().coverage).Get(), out);
    }
    SDKResult GetFeatures(geometry::IGeometry* filter, int32_t, int32_t, IEnumFeature** out) override;
    SDKResult GetName(SDKString* name) override {
        if (!name) return SDK_E_BAD_ARGUMENT;
        SDKStringDelete(name);
        return SDKStringCreateA(name, Rec().name.c_str(), static_cast<int32_t>(Rec().name.size()));
    }
    SDKResult GetWorkspace(IWorkspace** out) override { return HandOut(static_cast<IWorkspace*>(ws_.Get()), out); }
    SDKResult GetProperty(int32_t id, SDKAny* value) override {
        if (!value) return SDK_E_BAD_ARGUMENT;
        const DatasetRecord& r = Rec();
        switch (id) {
            case 6:
            case 7: {
                SDKAnyClear(value);
                value->tag = anytag::kUInt16;
                const uint16_t v = static_cast<uint16_t>(id == 6 ? r.edition : r.update);
                std::memcpy(value->value, &v, sizeof(v));
                return SDK_OK;
            }
            case 8:
            case 9: {
                const int64_t t = id == 8 ? r.updated : r.issued;
                if (t == 0) {
                    SDKAnyClear(value);  // no such date: an empty value
                    return SDK_OK;
                }
                SetAnyTime(value, t);
                return SDK_OK;
            }
            case kDatasetPropertyCatalogue:
                SetAnyInt32(value, anytag::kUInt32, static_cast<int32_t>(r.catalogue));
                return SDK_OK;
            default: return SDK_E_NOTHING_FOUND;
        }
    }

private:
    SDKRefPtr<WorkspaceObject> ws_;
    size_t index_;
};

class FeatureObject final : public SDKObject<FeatureObject, IFeature> {
public:
    FeatureObject(SDKRefPtr<WorkspaceObject> ws, size_t index) : ws_(std::move(ws)), index_(index) {}
    const FeatureRecord& Rec() const { return ws_->StoreRef()->features[index_]; }
    SDKResult GetObjectID(ObjectID* id) override {
        if (!id) return SDK_E_BAD_ARGUMENT;
        *id = Rec().id;
        return SDK_OK;
    }
    SDKResult GetClassCode(int32_t* code) override {
        if (!code) return SDK_E_BAD_ARGUMENT;
        *code = Rec().classCode;
        return SDK_OK;
    }
    SDKResult GetAttributes(IAttributeCollection** out) override {
        return HandOut(static_cast<IAttributeCollection*>(AttributeCollectionObject::Make(ws_->StoreRef(), &Rec()).Get()),
                       out);
    }
    SDKResult GetGeometry(geometry::IGeometry** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (!Rec().geometry) return SDK_E_NOTHING_FOUND;
        SDKRefPtr<geometry::IGeometry> g = geometry::MakeGeometry(*Rec().geometry);
        return HandOut(g.Get(), out);
    }
    SDKResult GetEnvelope(geometry::IEnvelope** out) override {
        const FeatureRecord& r = Rec();
        return HandOut(geometry::MakeEnvelope(r.west, r.south, r.east, r.north).Get(), out);
    }
    SDKResult GetDataset(IFeatureDataset** out) override {
        return HandOut(static_cast<IFeatureDataset*>(MakeDataset(ws_.Get(), Rec().dataset).Get()), out);
    }

private:
    SDKRefPtr<WorkspaceObject> ws_;
    size_t index_;
};

SDKRefPtr<IFeature> MakeFeature(WorkspaceObject* ws, size_t index) {
    auto f = FeatureObject::Make(RefOf(ws), index);
    return RefOf(static_cast<IFeature*>(f.Get()));
}
SDKRefPtr<IFeatureDataset> MakeDataset(WorkspaceObject* ws, size_t index) {
    auto d = FeatureDatasetObject::Make(RefOf(ws), index);
    return RefOf(static_cast<IFeatureDataset*>(d.Get()));
}

bool FilterBounds(geometry::IGeometry* filter, int32_t* w, int32_t* s, int32_t* e, int32_t* n) {
    if (!filter) return false;
    auto env = QueryAs<geometry::IEnvelope>(filter, geometry::IEnvelope::kName);
    return !env.IsNull() && !SDKFailed(env->GetBounds(geometry::kFormatNormalised, w, s, e, n));
}

bool Meets(int32_t aw, int32_t as, int32_t ae, int32_t an, int32_t bw, int32_t bs, int32_t be, int32_t bn) {
    return as <= bn && bs <= an && LonMeets(aw, ae, bw, be);
}

class EnumFeatureObject final : public SDKObject<EnumFeatureObject, IEnumFeature> {
public:
    EnumFeatureObject(SDKRefPtr<WorkspaceObject> ws, std::vector<size_t> list) : ws_(std::move(ws)), list_(std::move(list)) {}
    SDKResult Reset() override {
        at_ = 0;
        return SDK_OK;
    }
    SDKResult Next(IFeature** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (at_ >= list_.size()) return 1;
        return HandOut(MakeFeature(ws_.Get(), list_[at_++]).Get(), out);
    }

private:
    SDKRefPtr<WorkspaceObject> ws_;
    std::vector<size_t> list_;
    size_t at_ = 0;
};

SDKResult FeatureDatasetObject::GetFeatures(geometry::IGeometry* filter, int32_t, int32_t, IEnumFeature** out) {
    if (!out) return SDK_E_BAD_ARGUMENT;
    *out = nullptr;
    int32_t w = 0, s = 0, e = 0, n = 0;
    const bool filtered = FilterBounds(filter, &w, &s, &e, &n);
    std::vector<size_t> list;
    const Store& store = *ws_->StoreRef();
    for (size_t i : Rec().features) {
        const FeatureRecord& f = store.features[i];
        if (!filtered || Meets(f.west, f.south, f.east, f.north, w, s, e, n)) list.push_back(i);
    }
    if (list.empty()) return SDK_E_NOTHING_FOUND;
    return HandOut(static_cast<IEnumFeature*>(EnumFeatureObject::Make(ws_, std::move(list)).Get()), out);
}

class EnumDatasetObject final : public SDKObject<EnumDatasetObject, IEnumDataset> {
public:
    EnumDatasetObject(SDKRefPtr<WorkspaceObject> ws, std::vector<size_t> list) : ws_(std::move(ws)), list_(std::move(list)) {}
    SDKResult Reset() override {
        at_ = 0;
        return SDK_OK;
    }
    SDKResult Next(IDataset** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (at_ >= list_.size()) return 1;
        auto d = FeatureDatasetObject::Make(ws_, list_[at_++]);
        return HandOut(static_cast<IDataset*>(d.Get()), out);
    }

private:
    SDKRefPtr<WorkspaceObject> ws_;
    std::vector<size_t> list_;
    size_t at_ = 0;
};

SDKResult WorkspaceObject::GetDatasets(geometry::IGeometry* filter, IQueryParameters*, IEnumDataset** out) {
    if (!out) return SDK_E_BAD_ARGUMENT;
    *out = nullptr;
    int32_t w = 0, s = 0, e = 0, n = 0;
    const bool filtered = FilterBounds(filter, &w, &s, &e, &n);
    std::vector<size_t> list;
    for (size_t i = 0; i < store_->datasets.size(); ++i) {
        const DatasetRecord& d = store_->datasets[i];
        if (!filtered || Meets(d.west, d.south, d.east, d.north, w, s, e, n)) list.push_back(i);
    }
    if (list.empty()) return SDK_E_NOTHING_FOUND;
    return HandOut(static_cast<IEnumDataset*>(EnumDatasetObject::Make(RefOf(this), std::move(list)).Get()), out);
}

class CatalogEntryObject final : public SDKObject<CatalogEntryObject, ICatalogEntry> {
public:
    CatalogEntryObject(SDKRefPtr<WorkspaceObject> ws, size_t index) : ws_(std::move(ws)), index_(index) {}
    SDKResult GetAttribute(int32_t number, SDKAny* value) override {
        if (!value) return SDK_E_BAD_ARGUMENT;
        const DatasetRecord& d = ws_->StoreRef()->datasets[index_];
        SDKAnyClear(value);
        switch (number) {
            case 3: {
                SDKAnyInitString(value);
                std::u16string wide(d.name.begin(), d.name.end());
                return SDKStringCreateW(AnyStringPointer(*value), wide.c_str(), static_cast<int32_t>(wide.size()));
            }
            case 8: SetAnyInt32(value, anytag::kInt32, d.edition); return SDK_OK;
            case 9: SetAnyInt32(value, anytag::kInt32, d.update); return SDK_OK;
            default: return SDK_E_NOTHING_FOUND;
        }
    }

private:
    SDKRefPtr<WorkspaceObject> ws_;
    size_t index_;
};

class EnumCatalogEntryObject final : public SDKObject<EnumCatalogEntryObject, IEnumCatalogEntry> {
public:
    explicit EnumCatalogEntryObject(SDKRefPtr<WorkspaceObject> ws) : ws_(std::move(ws)) {}
    SDKResult Next(ICatalogEntry** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (at_ >= ws_->StoreRef()->datasets.size()) return 1;
        return HandOut(static_cast<ICatalogEntry*>(CatalogEntryObject::Make(ws_, at_++).Get()), out);
    }

private:
    SDKRefPtr<WorkspaceObject> ws_;
    size_t at_ = 0;
};

class CatalogObject final : public SDKObject<CatalogObject, ICatalog> {
public:
    explicit CatalogObject(SDKRefPtr<WorkspaceObject> ws) : ws_(std::move(ws)) {}
    SDKResult EnumEntries(int32_t, IEnumCatalogEntry** out) override {
        return HandOut(static_cast<IEnumCatalogEntry*>(EnumCatalogEntryObject::Make(ws_).Get()), out);
    }

private:
    SDKRefPtr<WorkspaceObject> ws_;
};

SDKResult WorkspaceObject::GetCatalog(int32_t kind, ICatalog** out) {
    if (!out) return SDK_E_BAD_ARGUMENT;
    *out = nullptr;
    if (kind != kCatalogDatasets) return SDK_E_NOTHING_FOUND;
    return HandOut(static_cast<ICatalog*>(CatalogObject::Make(RefOf(this)).Get()), out);
}

void SetText(SDKAny* value, const std::string& text) {
    SDKAnyClear(value);
    SDKAnyInitString(value);
    std::u16string wide = QString::fromStdString(text).toStdU16String();
    SDKStringCreateW(AnyStringPointer(*value), wide.c_str(), static_cast<int32_t>(wide.size()));
}

class TextEntryObject final : public SDKObject<TextEntryObject, IClassCatalogEntry> {
public:
    explicit TextEntryObject(std::string text) : text_(std::move(text)) {}
    SDKResult GetProperty(int32_t id, SDKAny* value) override {
        if (!value) return SDK_E_BAD_ARGUMENT;
        if (id != 1) return SDK_E_NOTHING_FOUND;
        SetText(value, text_);
        return SDK_OK;
    }

private:
    std::string text_;
};

class ClassObject final : public SDKObject<ClassObject, IClassCatalogEntry, IAttributeClass> {
public:
    ClassObject(std::shared_ptr<const Store> store, const ClassRecord* rec, bool attributeClass)
        : store_(std::move(store)), rec_(rec), attributeClass_(attributeClass) {}
    SDKResult QueryInterface(const char* name, void** out) override {
        if (!attributeClass_ && InterfaceNameIs(name, IAttributeClass::kName)) return SDK_E_NOT_SUPPORTED;
        return SDKObject::QueryInterface(name, out);
    }
    SDKResult GetProperty(int32_t id, SDKAny* value) override {
        if (!value) return SDK_E_BAD_ARGUMENT;
        if (id != 1) return SDK_E_NOTHING_FOUND;
        SetText(value, rec_->name);
        return SDK_OK;
    }
    SDKResult GetValueKind(int32_t* kind) override {
        if (!kind) return SDK_E_BAD_ARGUMENT;
        *kind = rec_->valueKind;
        return SDK_OK;
    }
    SDKResult GetListedValue(uint32_t low, uint32_t high, IClassCatalogEntry** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        auto it = rec_->listed.find(low);
        if (high != 0 || it == rec_->listed.end()) return SDK_E_NOTHING_FOUND;
        return HandOut(static_cast<IClassCatalogEntry*>(TextEntryObject::Make(it->second).Get()), out);
    }

private:
    std::shared_ptr<const Store> store_;
    const ClassRecord* rec_;
    bool attributeClass_;
};

class ClassCatalogObject final : public SDKObject<ClassCatalogObject, IClassCatalog> {
public:
    ClassCatalogObject(std::shared_ptr<const Store> store, uint32_t number) : store_(std::move(store)), number_(number) {}
    SDKResult GetClass(int32_t kind, int32_t code, IClassCatalogEntry** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        auto c = store_->classes.find(number_);
        if (c == store_->classes.end()) return SDK_E_NOTHING_FOUND;
        auto k = c->second.find(kind);
        if (k == c->second.end()) return SDK_E_NOTHING_FOUND;
        auto e = k->second.find(code);
        if (e == k->second.end()) return SDK_E_NOTHING_FOUND;
        auto object = ClassObject::Make(store_, &e->second, kind == 1);
        return HandOut(static_cast<IClassCatalogEntry*>(object.Get()), out);
    }

private:
    std::shared_ptr<const Store> store_;
    uint32_t number_;
};

SDKResult WorkspaceObject::GetClassCatalog(uint32_t number, IClassCatalog** out) {
    if (!out) return SDK_E_BAD_ARGUMENT;
    *out = nullptr;
    if (!store_->classes.count(number)) return SDK_E_NOTHING_FOUND;
    return HandOut(static_cast<IClassCatalog*>(ClassCatalogObject::Make(store_, number).Get()), out);
}

// ---- opening -----------------------------------------------------------------------------

struct Db {
    sqlite3* db = nullptr;
    ~Db() {
        if (db) sqlite3_close(db);
    }
};

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() {
        if (s) sqlite3_finalize(s);
    }
    bool Row() { return s && sqlite3_step(s) == SQLITE_ROW; }
    int64_t Int(int i) { return sqlite3_column_int64(s, i); }
    double Real(int i) { return sqlite3_column_double(s, i); }
    std::string Text(int i) {
        const unsigned char* t = sqlite3_column_text(s, i);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, i)))
                 : std::string();
    }
    std::vector<uint8_t> Blob(int i) {
        const uint8_t* b = static_cast<const uint8_t*>(sqlite3_column_blob(s, i));
        return b ? std::vector<uint8_t>(b, b + sqlite3_column_bytes(s, i)) : std::vector<uint8_t>();
    }
};

std::vector<uint16_t> ParseList(const std::string& text) {
    std::vector<uint16_t> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        const std::string piece = text.substr(at, comma - at);
        if (!piece.empty()) out.push_back(static_cast<uint16_t>(std::strtoul(piece.c_str(), nullptr, 10)));
        at = comma + 1;
    }
    return out;
}

// Reads the catalogue file; an error text on failure.
std::string ReadStore(const std::filesystem::path& folder, Store* store) {
    const std::filesystem::path file = folder / "root.cat";
    Db db;
    if (sqlite3_open_v2(file.string().c_str(), &db.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return "cannot open " + file.string();
    {
        Stmt format(db.db, "SELECT value FROM meta WHERE key='format'");
        if (!format.s) return file.string() + " is no geodatabase catalogue: " + sqlite3_errmsg(db.db);
        if (!format.Row() || format.Text(0) != "pelvo-gdb 1") return file.string() + ": unknown catalogue format";
    }
    store->folder = folder;
    {
        Stmt q(db.db, "SELECT key, value FROM meta WHERE key IN ('name', 'compiled')");
        while (q.s && q.Row()) {
            if (q.Text(0) == "name") store->name = q.Text(1);
            else store->compiled = std::strtoll(q.Text(1).c_str(), nullptr, 10);
        }
        if (store->name.empty()) store->name = folder.lexically_normal().filename().string();
        if (store->name.empty()) store->name = folder.lexically_normal().parent_path().filename().string();
    }
    std::map<uint32_t, size_t> datasetIndex;
    {
        Stmt q(db.db, "SELECT id, name, edition, update_no, catalogue, coverage, issued, updated FROM datasets ORDER BY rowid");
        if (!q.s) return file.string() + ": no dataset table";
        while (q.Row()) {
            DatasetRecord d;
            d.id = static_cast<uint32_t>(q.Int(0));
            d.name = q.Text(1);
            d.edition = static_cast<int32_t>(q.Int(2));
            d.update = static_cast<int32_t>(q.Int(3));
            d.catalogue = static_cast<uint32_t>(q.Int(4));
            d.issued = q.Int(6);
            d.updated = q.Int(7);
            const std::vector<uint8_t> blob = q.Blob(5);
            auto g = std::make_shared<geometry::GeometryData>();
            if (!geometry::DecodeGeometry(blob.data(), blob.size(), g.get()))
                return file.string() + ": damaged coverage of dataset " + d.name;
            bool any = false;
            EnvelopeOf(*g, &d.west, &d.south, &d.east, &d.north, &any);
            d.coverage = g;
            datasetIndex[d.id] = store->datasets.size();
            store->datasets.push_back(std::move(d));
        }
    }
    {
        Stmt q(db.db, "SELECT dataset, oid1, oid2, class, geometry FROM features ORDER BY rowid");
        if (!q.s) return file.string() + ": no feature table";
        while (q.Row()) {
            FeatureRecord f;
            auto ds = datasetIndex.find(static_cast<uint32_t>(q.Int(0)));
            if (ds == datasetIndex.end()) continue;  // a feature of no dataset is not listed
            f.dataset = ds->second;
            f.id = ObjectID{static_cast<uint32_t>(q.Int(1)), static_cast<uint32_t>(q.Int(2))};
            f.classCode = static_cast<int32_t>(q.Int(3));
            const std::vector<uint8_t> blob = q.Blob(4);
            auto g = std::make_shared<geometry::GeometryData>();
            // A damaged geometry stays unreadable for that feature only.
            if (!geometry::DecodeGeometry(blob.data(), blob.size(), g.get())) *g = geometry::GeometryData{-1, {}, {}, {}};
            bool any = false;
            EnvelopeOf(*g, &f.west, &f.south, &f.east, &f.north, &any);
            f.geometry = g;
            store->byId[{f.id.first, f.id.second}] = store->features.size();
            store->datasets[f.dataset].features.push_back(store->features.size());
            store->features.push_back(std::move(f));
        }
    }
    {
        Stmt q(db.db, "SELECT oid1, oid2, code, type, value, mask FROM attributes ORDER BY rowid");
        if (!q.s) return file.string() + ": no attribute table";
        while (q.Row()) {
            auto it = store->byId.find({static_cast<uint32_t>(q.Int(0)), static_cast<uint32_t>(q.Int(1))});
            if (it == store->byId.end()) continue;
            AttributeRecord a;
            a.code = static_cast<int32_t>(q.Int(2));
            a.type = static_cast<uint16_t>(q.Int(3));
            a.mask = static_cast<uint64_t>(q.Int(5));
            switch (a.type) {
                case anytag::kString: a.text = q.Text(4); break;
                case anytag::kReal32:
                case anytag::kReal64: a.type = anytag::kReal64; a.real = q.Real(4); break;
                case kAnyList: a.list = ParseList(q.Text(4)); break;
                default: a.integer = q.Int(4); break;
            }
            store->features[it->second].attributes.push_back(std::move(a));
        }
    }
    {
        Stmt q(db.db, "SELECT catalogue, kind, code, name, value_kind FROM classes");
        while (q.Row()) {
            ClassRecord& c = store->classes[static_cast<uint32_t>(q.Int(0))][static_cast<int32_t>(q.Int(1))]
                                           [static_cast<int32_t>(q.Int(2))];
            c.name = q.Text(3);
            c.valueKind = static_cast<int32_t>(q.Int(4));
        }
        Stmt l(db.db, "SELECT catalogue, attribute, value, text FROM listed_values");
        while (l.Row()) {
            store->classes[static_cast<uint32_t>(l.Int(0))][1][static_cast<int32_t>(l.Int(1))]
                .listed[static_cast<uint32_t>(l.Int(2))] = l.Text(3);
        }
    }
    {
        Stmt q(db.db, "SELECT name, data FROM files");
        while (q.Row()) store->files[q.Text(0)] = q.Blob(1);
    }
    return {};
}

class ConfigurationObject final : public SDKObject<ConfigurationObject, IWorkspaceConfiguration> {
public:
    SDKResult SetValue(uint32_t key, const SDKAny* value) override {
        if (!value) return SDK_E_BAD_ARGUMENT;
        if (key != 2 && key != 5) return SDK_E_NOT_SUPPORTED;
        if (value->tag != anytag::kString) return SDK_E_TYPE;
        const SDKString* s = AnyStringPointer(*value);
        (key == 2 ? root : manualUpdates) =
            s && s->text ? std::u16string(s->text, static_cast<size_t>(s->length)) : std::u16string();
        return SDK_OK;
    }
    std::u16string root;
    std::u16string manualUpdates;
};

class QueryParametersObject final : public SDKObject<QueryParametersObject, IQueryParameters> {
public:
    SDKResult SetValue(uint32_t index, const SDKAny* value) override {
        if (!value) return SDK_E_BAD_ARGUMENT;
        values[index] = *value;
        return SDK_OK;
    }
    std::map<uint32_t, SDKAny> values;
};

// The data producer codes: the one producer of AIO data.
class ProducerCatalogObject final : public SDKObject<ProducerCatalogObject, ICatalog> {
public:
    SDKResult EnumEntries(int32_t, IEnumCatalogEntry** out) override {
        if (out) *out = nullptr;
        return SDK_E_NOTHING_FOUND;
    }
};

class WorkspaceFactoryObject final : public SDKObject<WorkspaceFactoryObject, IWorkspaceFactory, IWorkspaceFactoryUtil> {
public:
    SDKResult CreateConfiguration(IWorkspaceConfiguration** out) override {
        return HandOut(static_cast<IWorkspaceConfiguration*>(ConfigurationObject::Make().Get()), out);
    }
    SDKResult Open(IWorkspaceConfiguration* configuration, IWorkspace** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        auto* config = dynamic_cast<ConfigurationObject*>(configuration);
        if (!config) return SDK_E_REQUIRED;
        // Paths travel with Windows separators; this system keeps '/'.
        std::string path = QString::fromStdU16String(config->root).toStdString();
        std::replace(path.begin(), path.end(), '\\', '/');
        auto store = std::make_shared<Store>();
        try {
            tLastOpenError = ReadStore(std::filesystem::path(path), store.get());
        } catch (const std::exception& e) {
            tLastOpenError = e.what();
        }
        if (!tLastOpenError.empty()) return SDK_E_GENERAL;
        store->manualUpdates = config->manualUpdates;
        auto ws = WorkspaceObject::Make(std::shared_ptr<const Store>(store), RefOf(static_cast<IWorkspaceFactory*>(this)));
        return HandOut(static_cast<IWorkspace*>(ws.Get()), out);
    }
    SDKResult CreateEnvelopeGeometry(int32_t south, int32_t west, int32_t north, int32_t east,
                                     geometry::IGeometry** out) override {
        auto env = geometry::MakeEnvelope(west, south, east, north);
        return HandOut(QueryAs<geometry::IGeometry>(env, geometry::IGeometry::kName).Get(), out);
    }
    SDKResult CreateQueryParameters(IQueryParameters** out) override {
        return HandOut(static_cast<IQueryParameters*>(QueryParametersObject::Make().Get()), out);
    }
    SDKResult OpenProducerCodesCatalog(int32_t, ICatalog** out) override {
        return HandOut(static_cast<ICatalog*>(ProducerCatalogObject::Make().Get()), out);
    }
};

SDKResult MakeWorkspaceFactory(ISDKComponent** out) {
    return HandOut(static_cast<ISDKComponent*>(static_cast<IWorkspaceFactory*>(WorkspaceFactoryObject::Make().Get())), out);
}

}  // namespace

std::string LastOpenError() { return tLastOpenError; }

}  // namespace gdb

void RegisterGeodatabaseReadComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterSDKComponent("SencGdbWorkspaceFactoryCID", &gdb::MakeWorkspaceFactory);
        RegisterGraphicsComponents();
        RegisterSymbolizerComponents();
    });
}

void SetAnyTime(SDKAny* a, int64_t seconds) {
    if (!a) return;
    SDKAnyClear(a);
    a->tag = kAnyTime;
    std::memcpy(a->value, &seconds, sizeof(seconds));
}

}  // namespace sdk

SDKResult SDKTimeToSDKTimeStruct(const void* value, sdk::SDKTimeStruct* out) {
    if (!value || !out) return sdk::SDK_E_BAD_ARGUMENT;
    int64_t seconds = 0;
    std::memcpy(&seconds, value, sizeof(seconds));
    // Years 1 to 9999 only.
    if (seconds < -62135596800LL || seconds > 253402300799LL) return sdk::SDK_E_GENERAL;
    const time_t t = static_cast<time_t>(seconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return sdk::SDK_E_GENERAL;
    *out = sdk::SDKTimeStruct{};
    out->year = static_cast<uint16_t>(tm.tm_year + 1900);
    out->month = static_cast<uint8_t>(tm.tm_mon + 1);
    out->weekday = static_cast<uint8_t>(tm.tm_wday);
    out->day = static_cast<uint8_t>(tm.tm_mday);
    out->hour = static_cast<uint8_t>(tm.tm_hour);
    out->minute = static_cast<uint8_t>(tm.tm_min);
    out->second = static_cast<uint8_t>(tm.tm_sec);
    return SDK_OK;
}

SDKResult SDKArrayCreate(SDKArray* array, uint16_t type, uint32_t elementSize, uint64_t count) {
    if (!array) return sdk::SDK_E_BAD_ARGUMENT;
    *array = SDKArray{};
    if (elementSize == 0 || count > (uint64_t(1) << 40) / elementSize) return sdk::SDK_E_BAD_ARGUMENT;
    const size_t bytes = static_cast<size_t>(count * elementSize);
    array->elements = bytes ? std::calloc(bytes, 1) : nullptr;
    if (bytes && !array->elements) return sdk::SDK_E_GENERAL;
    array->count = count;
    array->type = type;
    array->elementSize = elementSize;
    return SDK_OK;
}

SDKResult SDKArrayDelete(SDKArray* array) {
    if (!array) return sdk::SDK_E_BAD_ARGUMENT;
    std::free(array->elements);
    *array = SDKArray{};
    return SDK_OK;
}
