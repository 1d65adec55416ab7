#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/chartkernel/catalog_manager.h"
#include "platform/chartkernel/database_objects.h"
#include "platform/chartkernel/geometry_tests.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/safety_navigation.h"
#include "platform/chartkernel/status_export.h"
#include "platform/chartkernel/tide_calculators.h"
#include "platform/win/program_folder.h"

namespace chartkernel {

namespace fs = std::filesystem;

// ---- Chart area ---------------------------------------------------------------

namespace {

// Never destroyed: a view or database let go at the program's end (a static
// one among them) still sets or reads the area.
std::mutex& AreaMutex() {
    static auto* mu = new std::mutex;
    return *mu;
}
std::string& AreaFolder() {
    static auto* folder = new std::string;
    return *folder;
}

}  // namespace

void SetChartArea(const std::string& folder) {
    std::lock_guard<std::mutex> lock(AreaMutex());
    AreaFolder() = folder;
}

std::string ChartArea() {
    std::lock_guard<std::mutex> lock(AreaMutex());
    if (!AreaFolder().empty()) return AreaFolder();
    return (win::ProgramFolder() / "Charts").string();
}

// ---- Installed databases ------------------------------------------------------

class InstalledDatabases final : public ObjectBase<InstalledDatabases, IInstalledDatabases> {
public:
    InstalledDatabases() { Refresh(); }

    HRESULT Refresh() override {
        names_.clear();
        std::error_code ec;
        for (fs::directory_iterator it(ChartArea(), ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (it->is_directory(ec) && IsValidDatabaseName(name) &&
                fs::is_regular_file(it->path() / "catalogue.db", ec))
                names_.push_back(name);
        }
        std::sort(names_.begin(), names_.end());
        return S_OK;
    }
    HRESULT GetChartArea(std::string* folder) override {
        if (!folder) return E_POINTER;
        *folder = ChartArea();
        return S_OK;
    }
    HRESULT Find(const std::string& name, int32_t* index) override {
        if (!index) return E_POINTER;
        auto it = std::find(names_.begin(), names_.end(), name);
        if (it == names_.end()) return KERNEL_E_NOTFOUND;
        *index = static_cast<int32_t>(it - names_.begin());
        return S_OK;
    }
    HRESULT Create(const std::string& name) override {
        if (!IsValidDatabaseName(name)) return E_INVALIDARG;
        fs::path folder = fs::path(ChartArea()) / name;
        std::error_code ec;
        fs::create_directories(folder / "cells", ec);
        if (ec) return KERNEL_E_IO;
        ChartCatalogue catalogue;
        std::string error;
        HRESULT hr = catalogue.Open((folder / "catalogue.db").string(), true, &error);
        if (FAILED(hr)) return hr;
        catalogue.Close();
        return Refresh();
    }
    HRESULT GetCount(int32_t* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<int32_t>(names_.size());
        return S_OK;
    }
    HRESULT GetName(int32_t index, std::string* name) override {
        if (!name) return E_POINTER;
        int32_t i = Resolve(index);
        if (i < 0) return E_INVALIDARG;
        *name = names_[static_cast<size_t>(i)];
        return S_OK;
    }
    // A database folder is one part (the count of media volumes a product
    // came on); its datasets are counted by IGeoDatabase::GetDataSetCount.
    HRESULT GetPartCount(int32_t index, int32_t* parts) override {
        if (!parts) return E_POINTER;
        if (Resolve(index) < 0) return E_INVALIDARG;
        *parts = 1;
        return S_OK;
    }
    HRESULT Remove(int32_t index) override {
        const int32_t i = Resolve(index);
        if (i < 0) return E_INVALIDARG;
        std::error_code ec;
        fs::remove_all(fs::path(ChartArea()) / names_[static_cast<size_t>(i)], ec);
        if (ec) return KERNEL_E_IO;
        return Refresh();
    }
    HRESULT GetDefaultIndex(int32_t* index) override {
        if (!index) return E_POINTER;
        *index = names_.empty() ? -1 : 0;
        return names_.empty() ? S_FALSE : S_OK;
    }
    HRESULT GetFolder(int32_t index, std::string* folder) override {
        if (!folder) return E_POINTER;
        int32_t i = Resolve(index);
        if (i < 0) return E_INVALIDARG;
        *folder = (fs::path(ChartArea()) / names_[static_cast<size_t>(i)]).string();
        return S_OK;
    }
    HRESULT ExportStatus(const std::u16string& path, const std::atomic<bool>* stop) override {
        if (path.empty()) return E_INVALIDARG;
        Refresh();
        return WriteDatabaseStatusFile(ChartArea(), names_, fs::path(path), stop, nullptr);
    }

private:
    int32_t Resolve(int32_t index) const {
        if (index == -1) index = 0;
        return index >= 0 && static_cast<size_t>(index) < names_.size() ? index : -1;
    }
    std::vector<std::string> names_;
};

// ---- Notify manager -----------------------------------------------------------

class NotifyManager final : public ObjectBase<NotifyManager, INotifyManager> {
public:
    HRESULT Subscribe(const Variant& topic, int32_t, INotify* listener) override {
        if (!listener) return E_POINTER;
        if (topic.Type() != VT_BSTR) return E_INVALIDARG;
        std::lock_guard<std::mutex> lock(mu_);
        listeners_[topic.TextValue()].push_back(ComPtr<INotify>(listener));
        return S_OK;
    }
    HRESULT Unsubscribe(const Variant& topic, INotify* listener) override {
        if (topic.Type() != VT_BSTR) return E_INVALIDARG;
        std::lock_guard<std::mutex> lock(mu_);
        auto it = listeners_.find(topic.TextValue());
        if (it == listeners_.end()) return S_FALSE;
        auto& list = it->second;
        auto before = list.size();
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const ComPtr<INotify>& l) { return l.Get() == listener; }),
            list.end());
        return list.size() < before ? S_OK : S_FALSE;
    }
    HRESULT Announce(const std::string& topic, int32_t code, int32_t argument) override {
        std::vector<ComPtr<INotify>> targets;
        {
            std::lock_guard<std::mutex> lock(mu_);
            auto it = listeners_.find(topic);
            if (it != listeners_.end()) targets = it->second;
        }
        // Called outside the lock: a listener may subscribe or unsubscribe.
        for (const auto& l : targets) l->OnNotify(code, argument);
        return targets.empty() ? S_FALSE : S_OK;
    }

private:
    std::mutex mu_;
    std::map<std::string, std::vector<ComPtr<INotify>>> listeners_;
};

HRESULT GetNotifyManager(INotifyManager** out) {
    if (!out) return E_POINTER;
    static ComPtr<NotifyManager> manager = NotifyManager::Create();
    return manager.CopyTo(out);
}

std::string UpdatingTopic(const std::string& databaseName) { return "CM93V3 UPDATING " + databaseName; }

// ---- Manual update wrapper and companion --------------------------------------

class ManualUpdate final : public ObjectBase<ManualUpdate, IManualUpdate> {
public:
    HRESULT GetDatabase(IGeoDatabase** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!db_) return E_UNEXPECTED;
        return db_.CopyTo(out);
    }
    HRESULT Attach(IGeoDatabase* database, int32_t) override {
        if (!database) return E_INVALIDARG;
        db_ = ComPtr<IGeoDatabase>(database);
        staged_.clear();
        return S_OK;
    }
    HRESULT Detach() override {
        db_ = nullptr;
        staged_.clear();
        return S_OK;
    }

    HRESULT Update(const GUID* datasetKey, const GUID& objectKey, int32_t operation, const Feature* object,
                   GUID* updateKey) override {
        if (updateKey) *updateKey = GUID{};
        GeoDatabase* db = Database();
        if (!db) return Fail(E_UNEXPECTED, "no chart database attached");
        if (operation < kMuAdd || operation > kMuShow) return Fail(E_INVALIDARG, "unknown update operation");
        bool needsObject = operation == kMuAdd || operation == kMuModifyAttributes || operation == kMuModifyMetrics;
        if (needsObject && !object) return Fail(E_POINTER, "the update carries no object");
        ManualUpdateRecord r;
        r.operation = operation;
        if (datasetKey && !datasetKey->IsNull()) r.cellId = CellOfDatasetKey(*datasetKey);
        else if (operation != kMuAdd) r.cellId = CellIdOfKey(objectKey);
        else if (!CellForNewObject(db, *object, &r.cellId))
            return Fail(KERNEL_E_NOTFOUND, "no chart of the database holds the new object's position");
        DataSetInfo info;
        if (!db->FindInfo(r.cellId, &info)) return Fail(KERNEL_E_NOTFOUND, "the dataset of the update is not in the database");
        r.objectKey = operation == kMuAdd ? NewKeyInCell(r.cellId) : objectKey;
        r.updateKey = NewKeyInCell(r.cellId);
        if (object) r.object = *object;
        if (!needsObject) {
            // The object as it stands (with earlier updates), kept with the
            // update; the meta attributes the caller gives go with it.
            if (!CurrentObject(db, r.objectKey, &r.object))
                return Fail(KERNEL_E_NOTFOUND, "the object to update is not in the chart");
            if (object)
                for (const FeatureAttribute& a : object->attributes) {
                    if (a.code < kMetaDate || a.code > kMetaReviewDate) continue;
                    auto& list = r.object.attributes;
                    list.erase(std::remove_if(list.begin(), list.end(),
                                              [&](const FeatureAttribute& x) { return x.code == a.code; }),
                               list.end());
                    list.push_back(a);
                }
        }
        if (needsObject && !CheckGeometry(r.object)) return Fail(E_INVALIDARG, lastError_);
        r.object.guid = r.objectKey;
        r.classCode = r.object.classCode;
        switch (operation) {
            case kMuAdd: r.status = kMuStatusAdded; break;
            case kMuDelete: r.status = kMuStatusDeleted; break;
            case kMuModifyAttributes: r.status = kMuStatusModified; break;
            case kMuModifyMetrics: r.status = kMuStatusMoved; break;
            case kMuHide: r.status = kMuStatusHidden; break;
            default: r.status = 0; break;
        }
        // The update's own date, when the caller gave none.
        if (operation != kMuHide && operation != kMuShow && !r.object.Find(kMetaDate)) {
            FeatureAttribute date;
            date.code = kMetaDate;
            date.value.kind = AttributeValue::Kind::Real;
            date.value.real = NowOleDate();
            r.object.attributes.push_back(date);
            std::sort(r.object.attributes.begin(), r.object.attributes.end(),
                      [](const FeatureAttribute& a, const FeatureAttribute& b) { return a.code < b.code; });
        }
        if (updateKey) *updateKey = r.updateKey;
        staged_.push_back(std::move(r));
        return S_OK;
    }

    HRESULT AddRelation(const GUID*, const GUID& objectUpdateKey, const GUID& partUpdateKey) override {
        ManualUpdateRecord* part = nullptr;
        bool parent = false;
        for (ManualUpdateRecord& r : staged_) {
            if (r.updateKey == partUpdateKey) part = &r;
            if (r.updateKey == objectUpdateKey) parent = true;
        }
        if (!part || !parent || objectUpdateKey == partUpdateKey)
            return Fail(E_INVALIDARG, "the related updates are not staged");
        part->parentUpdateKey = objectUpdateKey;
        return S_OK;
    }

    HRESULT Commit(const GUID*) override {
        GeoDatabase* db = Database();
        if (!db) return Fail(E_UNEXPECTED, "no chart database attached");
        if (staged_.empty()) return S_FALSE;
        std::string error;
        std::vector<ManualUpdateRecord> records = std::move(staged_);
        staged_.clear();
        if (FAILED(Store(db).Commit(records, &error))) return Fail(E_FAIL, error);
        for (const ManualUpdateRecord& r : records) db->ForgetCell(r.cellId);
        lastError_.clear();
        return S_OK;
    }

    HRESULT Reject(int32_t mode, const GUID* datasetKey, const GUID* key) override {
        GeoDatabase* db = Database();
        if (!db) return Fail(E_UNEXPECTED, "no chart database attached");
        std::string error;
        HRESULT hr;
        GUID cell;
        if (mode == 0) {
            const GUID* dataset = datasetKey ? datasetKey : key;
            if (!dataset) return Fail(E_INVALIDARG, "no dataset to reject");
            cell = CellOfDatasetKey(*dataset);
            hr = Store(db).RejectAll(cell, &error);
        } else {
            if (!key) return Fail(E_INVALIDARG, "no update to reject");
            cell = CellIdOfKey(*key);
            hr = Store(db).Reject(*key, &error);
            if (hr == KERNEL_E_NOTFOUND) hr = Store(db).RejectObject(*key, &error);
        }
        if (FAILED(hr)) return Fail(hr, error.empty() ? "no such update" : error);
        db->ForgetCell(cell);
        return S_OK;
    }

    HRESULT Discard() override {
        staged_.clear();
        return S_OK;
    }

    HRESULT EnumDatasets(std::vector<GUID>* datasetKeys) override {
        if (!datasetKeys) return E_POINTER;
        datasetKeys->clear();
        GeoDatabase* db = Database();
        if (!db) return Fail(E_UNEXPECTED, "no chart database attached");
        std::vector<GUID> cells;
        std::string error;
        if (FAILED(Store(db).Cells(&cells, &error))) return Fail(E_FAIL, error);
        for (const GUID& c : cells) datasetKeys->push_back(DatasetKeyOfCell(c));
        return S_OK;
    }

    HRESULT EnumUpdates(const GUID& datasetKey, std::vector<ManualUpdateRecord>* updates) override {
        if (!updates) return E_POINTER;
        updates->clear();
        GeoDatabase* db = Database();
        if (!db) return Fail(E_UNEXPECTED, "no chart database attached");
        GUID cell = CellOfDatasetKey(datasetKey);
        std::string error;
        if (FAILED(Store(db).List(&cell, updates, &error))) return Fail(E_FAIL, error);
        return S_OK;
    }

    HRESULT GetLastError(std::string* text) override {
        if (!text) return E_POINTER;
        *text = lastError_;
        return S_OK;
    }

    HRESULT GetFlags(int32_t* flags) override {
        if (!flags) return E_POINTER;
        *flags = flags_;
        return S_OK;
    }
    HRESULT SetFlags(int32_t flags) override {
        flags_ = flags;
        return S_OK;
    }

protected:
    // Asked for the database interface it answers the attached database.
    HRESULT QueryExtra(const GUID& iid, void** out) override {
        if (iid == IGeoDatabase::kIID && db_) {
            *out = db_.Get();
            db_->AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }

private:
    GeoDatabase* Database() const { return db_ ? dynamic_cast<GeoDatabase*>(db_.Get()) : nullptr; }
    static ManualUpdateStore Store(GeoDatabase* db) {
        std::string folder;
        db->GetFolder(&folder);
        return ManualUpdateStore((fs::path(folder) / "catalogue.db").string());
    }
    HRESULT Fail(HRESULT hr, std::string text) {
        lastError_ = std::move(text);
        return hr;
    }
    static double NowOleDate() {
        using namespace std::chrono;
        double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
        return 25569.0 + seconds / 86400.0;  // days since 1899-12-30
    }
    // A geometry the chart can draw: a point has one position, a line two
    // or more per part, an area three or more distinct points per ring.
    bool CheckGeometry(const Feature& f) {
        size_t total = 0;
        for (uint32_t n : f.partSizes) total += n;
        if (f.kind != GeometryKind::None && total != f.points.size()) return Fail(E_INVALIDARG, "the parts do not add up to the points"), false;
        switch (f.kind) {
            case GeometryKind::Point:
                if (f.points.size() != 1) return Fail(E_INVALIDARG, "a point object needs one position"), false;
                return true;
            case GeometryKind::Line:
                for (uint32_t n : f.partSizes)
                    if (n < 2) return Fail(E_INVALIDARG, "a line needs at least two points"), false;
                return !f.partSizes.empty() || (Fail(E_INVALIDARG, "a line needs at least two points"), false);
            case GeometryKind::Area:
                for (uint32_t n : f.partSizes)
                    if (n < 4) return Fail(E_INVALIDARG, "an area ring needs at least three points"), false;
                return !f.partSizes.empty() || (Fail(E_INVALIDARG, "an area needs a ring"), false);
            case GeometryKind::None: return true;
            default: return Fail(E_INVALIDARG, "the geometry kind cannot be updated"), false;
        }
    }
    // The most detailed usable cell whose cover holds the point.
    static bool CellForNewObject(GeoDatabase* db, const Feature& f, GUID* cell) {
        if (f.points.empty()) return false;
        const DataSetInfo* best = nullptr;
        std::vector<DataSetInfo> all = db->Snapshot();
        for (const DataSetInfo& info : all) {
            if (info.status != 0 || !cross__GeoPoint_GeoRect(f.points.front(), info.cover)) continue;
            if (!best || info.compilationScale < best->compilationScale) best = &info;
        }
        if (!best) return false;
        *cell = best->id;
        return true;
    }
    static bool CurrentObject(GeoDatabase* db, const GUID& key, Feature* out) {
        CellDataPtr cell;
        if (FAILED(db->LoadCell(CellIdOfKey(key), &cell))) return false;
        for (const Feature& f : cell->features)
            if (f.guid == key) return *out = f, true;
        // A hidden object is not in the drawn cell: its last stored state.
        ManualUpdateStore store = Store(db);
        std::vector<ManualUpdateRecord> updates;
        std::string error;
        GUID id = CellIdOfKey(key);
        if (FAILED(store.List(&id, &updates, &error))) return false;
        for (auto it = updates.rbegin(); it != updates.rend(); ++it)
            if (it->objectKey == key) return *out = it->object, true;
        return false;
    }

    ComPtr<IGeoDatabase> db_;
    int32_t flags_ = 0;
    std::vector<ManualUpdateRecord> staged_;
    std::string lastError_;
};

GUID DatasetKeyOfCell(const GUID& cellId) {
    uint8_t id[16], key[16] = {};
    GuidToBytes(cellId, id);
    std::memcpy(key + 8, id, 8);
    return GuidFromBytes(key);
}

GUID CellOfDatasetKey(const GUID& datasetKey) { return CellIdOfKey(datasetKey); }

// Also answers the attached database's IGeoDatabase and cell properties, so
// that callers can read dataset properties through it.
class UpdateCompanion final : public ObjectBase<UpdateCompanion, IUpdateCompanion> {
public:
    HRESULT Attach(IGeoDatabase* database) override {
        if (!database) return E_INVALIDARG;
        db_ = ComPtr<IGeoDatabase>(database);
        return S_OK;
    }
    // The database whose data sets are the cells' updates.
    HRESULT GetDatabase(IGeoDatabase** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!db_) return E_UNEXPECTED;
        return CreateUpdateDatabaseView(db_.Get(), out);
    }

protected:
    HRESULT QueryExtra(const GUID& iid, void** out) override {
        if (db_ && (iid == IGeoDatabase::kIID || iid == IGeoDatabaseCells::kIID)) return db_->QueryInterface(iid, out);
        return E_NOINTERFACE;
    }

private:
    ComPtr<IGeoDatabase> db_;
};

// ---- Update list provider -----------------------------------------------------

class UpdateListProvider final : public ObjectBase<UpdateListProvider, IUpdateListProvider> {
public:
    HRESULT Attach(IGeoDatabase* database) override {
        if (!database) return E_INVALIDARG;
        db_ = ComPtr<IGeoDatabase>(database);
        return S_OK;
    }
    HRESULT GetList(Variant* list) override {
        if (!list) return E_POINTER;
        list->Clear();
        if (!db_) return E_UNEXPECTED;
        ComPtr<IGeoDataSetIterator> it;
        HRESULT hr = db_->GetDataSetIterator(it.Put());
        if (FAILED(hr)) return hr;
        std::vector<uint8_t> bytes;
        for (;;) {
            ComPtr<IGeoDataSet> ds;
            uint32_t fetched = 0;
            if (it->Next(1, ds.Put(), &fetched) != S_OK || !ds) break;
            uint32_t edition = 0, update = 0;
            ds->GetEdition(&edition, &update);
            if (update == 0) continue;  // a base cell without updates is not listed
            GUID id;
            ds->GetId(&id);
            uint8_t b[16];
            GuidToBytes(id, b);
            bytes.insert(bytes.end(), b, b + 8);
            bytes.push_back(static_cast<uint8_t>(update));
            bytes.push_back(static_cast<uint8_t>(update >> 8));
            bytes.push_back(static_cast<uint8_t>(edition));
            bytes.push_back(static_cast<uint8_t>(edition >> 8));
        }
        *list = Variant::Bytes(std::move(bytes));
        return S_OK;
    }

private:
    ComPtr<IGeoDatabase> db_;
};

// ---- Dataset filter -----------------------------------------------------------

class DataSetFilter final : public ObjectBase<DataSetFilter, IGeoDataSetFilter> {
public:
    HRESULT Check(IGeoDataSet* dataset, int32_t* pass) override {
        if (!dataset || !pass) return E_POINTER;
        *pass = 0;
        ComPtr<IGeoDatabase> db;
        std::string name;
        if (FAILED(dataset->GetDatabase(db.Put())) || !db || FAILED(db->GetName(&name))) return S_OK;
        std::vector<uint8_t> header;
        DataSetInfo info;
        if (FAILED(dataset->GetHeader(&header)) || !ParseHeaderBlock(header, &info)) return S_OK;
        *pass = (name_.empty() || name == name_) && info.status == 0 && info.compilationScale >= minScale_ &&
                        info.compilationScale <= maxScale_
                    ? 1
                    : 0;
        return S_OK;
    }
    HRESULT SetScaleRange(uint32_t minScale, uint32_t maxScale) override {
        if (minScale > maxScale) return E_INVALIDARG;
        minScale_ = minScale;
        maxScale_ = maxScale;
        return S_OK;
    }
    HRESULT GetDatabaseName(std::string* name) override {
        if (!name) return E_POINTER;
        *name = name_;
        return S_OK;
    }
    HRESULT SetDatabaseName(const std::string& name) override {
        if (!name.empty() && !IsValidDatabaseName(name)) return E_INVALIDARG;
        name_ = name;
        return S_OK;
    }

private:
    std::string name_;
    uint32_t minScale_ = 0;
    uint32_t maxScale_ = 0xFFFFFFFFu;
};

// ---- Dataset regions ----------------------------------------------------------

class DataSetRegion final : public ObjectBase<DataSetRegion, IDataSetRegion> {
public:
    DataSetRegion(GUID id, std::vector<std::vector<PlanePoint>> rings) : id_(id), rings_(std::move(rings)) {}
    HRESULT GetRings(std::vector<std::vector<PlanePoint>>* rings) override {
        if (!rings) return E_POINTER;
        *rings = rings_;
        return S_OK;
    }
    HRESULT GetDataSetId(GUID* id) override {
        if (!id) return E_POINTER;
        *id = id_;
        return S_OK;
    }

private:
    GUID id_;
    std::vector<std::vector<PlanePoint>> rings_;
};

class DataSetRegionList final : public ObjectBase<DataSetRegionList, IDataSetRegionList> {
public:
    explicit DataSetRegionList(std::vector<ComPtr<IDataSetRegion>> regions) : regions_(std::move(regions)) {}
    HRESULT Next(IDataSetRegion** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (cursor_ >= regions_.size()) return S_FALSE;
        return regions_[cursor_++].CopyTo(out);
    }
    HRESULT GetCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<uint32_t>(regions_.size());
        return S_OK;
    }

private:
    std::vector<ComPtr<IDataSetRegion>> regions_;
    size_t cursor_ = 0;
};

class DataSetRegions final : public ObjectBase<DataSetRegions, IDataSetRegions> {
public:
    HRESULT Calculate(IGeoDataSetIterator* datasets, IUnknown* converter, IDataSetRegionList** out) override {
        if (!datasets || !converter || !out) return E_POINTER;
        *out = nullptr;
        ComPtr<IGeoPlaneConverter> conv;
        if (FAILED(QueryAs(converter, &conv))) return E_NOINTERFACE;
        std::vector<ComPtr<IDataSetRegion>> regions;
        datasets->Reset();
        for (;;) {
            ComPtr<IGeoDataSet> ds;
            uint32_t fetched = 0;
            if (datasets->Next(1, ds.Put(), &fetched) != S_OK || !ds) break;
            CellDataPtr cell;
            if (FAILED(ds->GetCellData(&cell))) continue;
            std::vector<std::vector<GeoPoint>> rings = cell->coverage;
            if (rings.empty()) {
                const GeoRect& r = cell->info.cover;
                rings.push_back({{r.west, r.south}, {r.east, r.south}, {r.east, r.north}, {r.west, r.north}});
            }
            std::vector<std::vector<PlanePoint>> screen;
            for (const auto& ring : rings) {
                std::vector<PlanePoint> s;
                for (const GeoPoint& g : ring) {
                    PlanePoint p;
                    if (SUCCEEDED(conv->GeoToPlane(g, &p))) s.push_back(p);
                }
                if (s.size() >= 3) screen.push_back(std::move(s));
            }
            GUID id;
            ds->GetId(&id);
            regions.push_back(ComPtr<IDataSetRegion>(DataSetRegion::Create(id, std::move(screen)).Get()));
        }
        return DataSetRegionList::Create(std::move(regions)).CopyTo(out);
    }
};

// ---- Factory ------------------------------------------------------------------

HRESULT CreateSafetyNavigation(IUnknown** out);
HRESULT CreateSafetyContour(IUnknown** out);
HRESULT CreateTideCalculator(IUnknown** out);

namespace {

template <class T>
HRESULT Make(IUnknown** out) {
    ComPtr<T> object(new T());
    return object->QueryInterface(IUnknown::kIID, reinterpret_cast<void**>(out));
}

HRESULT MakeNotifyManager(IUnknown** out) {
    ComPtr<INotifyManager> m;
    HRESULT hr = GetNotifyManager(m.Put());
    if (FAILED(hr)) return hr;
    return m->QueryInterface(IUnknown::kIID, reinterpret_cast<void**>(out));
}

std::mutex& RegistryMutex() {
    static std::mutex mu;
    return mu;
}

std::vector<std::pair<GUID, KernelClassFactory>>& Registry() {
    static std::vector<std::pair<GUID, KernelClassFactory>> classes{
        {CLSID_GeoDatabase, &Make<GeoDatabase>},           {CLSID_ManualUpdate, &Make<ManualUpdate>},
        {CLSID_UpdateCompanion, &Make<UpdateCompanion>},   {CLSID_InstalledDatabases, &Make<InstalledDatabases>},
        {CLSID_GeoDataSetFilter, &Make<DataSetFilter>},    {CLSID_UpdateListProvider, &Make<UpdateListProvider>},
        {CLSID_NotifyManager, &MakeNotifyManager},         {CLSID_DataSetRegions, &Make<DataSetRegions>},
        {CLSID_SafetyNavigation, &CreateSafetyNavigation}, {CLSID_SafetyContour, &CreateSafetyContour},
        {CLSID_CMCLTides2, &CreateTideCalculator},         {CLSID_CatalogManager, &CreateCatalogManager},
        {CLSID_AgencyNames, &CreateAgencyNames},
    };
    return classes;
}

}  // namespace

void RegisterKernelClass(const GUID& clsid, KernelClassFactory factory) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& reg = Registry();
    for (auto& entry : reg)
        if (entry.first == clsid) {
            entry.second = factory;
            return;
        }
    reg.emplace_back(clsid, factory);
}

KernelClassFactory RegisteredKernelClass(const GUID& clsid) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    for (const auto& entry : Registry())
        if (entry.first == clsid) return entry.second;
    return nullptr;
}

HRESULT CreateInstance(const GUID& clsid, const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    KernelClassFactory factory = nullptr;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        for (const auto& entry : Registry())
            if (entry.first == clsid) factory = entry.second;
    }
    if (!factory) return REGDB_E_CLASSNOTREG;
    IUnknown* object = nullptr;
    HRESULT hr = factory(&object);
    if (FAILED(hr) || !object) return FAILED(hr) ? hr : E_FAIL;
    hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}

}  // namespace chartkernel
