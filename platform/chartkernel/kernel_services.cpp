#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/chartkernel/catalog_manager.h"
#include "platform/chartkernel/database_objects.h"
#include "platform/chartkernel/geometry_tests.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/safety_navigation.h"
#include "platform/chartkernel/tide_calculators.h"
#include "platform/win/program_folder.h"

namespace chartkernel {

namespace fs = std::filesystem;

// ---- Chart area ---------------------------------------------------------------

namespace {

std::mutex& AreaMutex() {
    static std::mutex mu;
    return mu;
}
std::string& AreaFolder() {
    static std::string folder;
    return folder;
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
        return S_OK;
    }
    HRESULT Detach() override {
        db_ = nullptr;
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
    ComPtr<IGeoDatabase> db_;
    int32_t flags_ = 0;
};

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
