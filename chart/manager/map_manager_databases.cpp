// Opening, closing and listing the chart databases.
#include <exception>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "chart/manager/map_helpers.h"
#include "chart/manager/map_manager.h"
#include "chart/manager/update_list_cache.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"

namespace chart::manager {

namespace ck = chartkernel;

namespace {

// A kernel call that failed while a database is being opened.
struct KernelFailure : std::runtime_error {
    explicit KernelFailure(const char* what) : std::runtime_error(what) {}
};

void Check(ck::HRESULT hr, const char* what) {
    if (ck::FAILED(hr)) throw KernelFailure(what);
}

std::string NameInLog(const std::string& name) { return "(" + name + ")"; }

constexpr int32_t kTideProduct = 183;
constexpr int32_t kPiracyProduct = 229;
constexpr int32_t kLimitedScaleProduct = 189;
constexpr int32_t kHiddenProduct = 190;
constexpr int32_t kTideStationClass = 53362;
constexpr int32_t kPiracyClass = 58601;

}  // namespace

TMapGeoDatabase* MapManager::FindDatabase(const std::string& name) {
    for (TMapGeoDatabase& r : databases_)
        if (r.name == name) return &r;
    return nullptr;
}

const TMapGeoDatabase* MapManager::FindDatabase(const std::string& name) const {
    for (const TMapGeoDatabase& r : databases_)
        if (r.name == name) return &r;
    return nullptr;
}

void MapManager::InsertDatabase(TMapGeoDatabase&& record) {
    if (record.updateListCache) {
        std::lock_guard lock(updateListMutex_);
        updateLists_.push_back({record.name, record.rawDatabase, record.updateListCache});
    }
    if (!databases_.empty() && IsMainProductBase(record.name))
        databases_.insert(databases_.begin(), std::move(record));
    else
        databases_.push_back(std::move(record));
}

int32_t MapManager::AddBase(const std::string& name) {
    if (FindDatabase(name)) return 0;
    Log(name.empty() ? "<MapManager::AddBase> Adding database (default)"
                     : "<MapManager::AddBase> Adding database " + NameInLog(name),
        1);

    // Everything that can fail happens before the record is stored: a
    // database is either fully open or fully released.
    TMapGeoDatabase record;
    record.name = name;
    try {
        ck::ComPtr<ck::IGeoDatabase> db;
        Check(ck::CreateInstance(ck::CLSID_GeoDatabase, &db), "database object");
        if (name.empty()) {
            GetInstalledBaseName(-1, &record.name, nullptr);
            // The default database under its own name is open already.
            if (!record.name.empty() && FindDatabase(record.name)) {
                Log("<MapManager::AddBase> Database " + NameInLog(record.name) + " is open already", 1);
                return 0;
            }
            Check(db->Open(nullptr), "open default");
            if (record.name.empty()) db->GetName(&record.name);
        } else {
            Check(db->Open(name.c_str()), "open");
        }
        Check(db->GetTopic(&record.topic), "topic");
        record.hasEnc = DatabaseHasEncDataset(db.Get()) ? 1 : 0;
        record.rawDatabase = db;
        record.database = db;
        Check(db.As(&record.secondary), "secondary interface");
        Check(ck::CreateInstance(ck::CLSID_UpdateCompanion, &record.companion), "companion");
        Check(record.companion->Attach(db.Get()), "companion attach");

        ck::ComPtr<ck::IManualUpdate> wrapper;
        if (ck::CreateInstance(ck::CLSID_ManualUpdate, &wrapper) != ck::S_OK || !wrapper) {
            Log("<MapManager::AddBase> Failed to create ManualUpdates interface for " + NameInLog(record.name) + ".",
                1);
        } else {
            int32_t flags = 0;
            if (ck::SUCCEEDED(wrapper->GetFlags(&flags))) wrapper->SetFlags(flags | 4);
            if (ck::SUCCEEDED(wrapper->Attach(db.Get(), 0))) {
                ck::ComPtr<ck::IGeoDatabase> wrapped;
                if (ck::FAILED(wrapper.As(&wrapped)) || !wrapped) {
                    Log("<MapManager::AddBase> IManualUpdate->QueryInterface(IID_IGeoDatabase...  failed for " +
                            NameInLog(record.name) + ".",
                        1);
                    if (ck::FAILED(wrapper->Attach(nullptr, 0))) wrapper->Detach();
                } else {
                    record.database = wrapped;
                    record.manualUpdate = wrapper;
                }
            }
        }

        if (!EnsurePresentationLibrary()) throw KernelFailure("presentation library");
        LoadTopicSymbolizations(record.topic, false);
        if (!(record.topic == lastTopic_)) {
            try {
                WritePaletteFiles();
            } catch (const std::exception&) {}
        }
        lastTopic_ = record.topic;

        record.updateListCache = std::make_shared<TMapUpdateListCache>();
        record.updateListCache->Refresh(record.rawDatabase.Get());
    } catch (const std::exception&) {
        record.ReleaseKernelObjects();
        Log("<MapManager::AddBase> Error adding database " + NameInLog(record.name), 1);
        return 0;
    }

    const std::string opened = record.name;
    InsertDatabase(std::move(record));

    // From here on the database is open; what follows only adds to it and
    // cannot make it fail.
    std::vector<TMapSupplementaryData> products;
    try {
        GetSupplementaryProducts(opened, &products);
        SetSupplementaryProduct(opened, kHiddenProduct, false, true);
    } catch (const std::exception&) {}

    for (const TMapSupplementaryData& product : products) {
        try {
            TMapGeoDatabase* r = FindDatabase(opened);
            if (!r || !r->rawDatabase) break;
            if (tidePorts_.empty() && product.code == kTideProduct) {
                Progress("Tide Info");
                tidePorts_.clear();
                if (ck::SUCCEEDED(LoadTidePorts(r->rawDatabase.Get())) && !tidePorts_.empty()) {
                    tideData_ = true;
                    tideDatabaseName_ = opened;
                }
            }
            if (piracy_.empty() && product.code == kPiracyProduct) {
                Progress("Piracy Info");
                piracy_.clear();
                if (ck::SUCCEEDED(LoadPiracy(r->rawDatabase.Get())) && piracyDatabaseName_.empty())
                    piracyDatabaseName_ = opened;
            }
        } catch (const std::exception&) {}
    }

    const std::string iniFile = win::ProgramPath("\\Supplementary.ini").string();
    for (const TMapSupplementaryData& product : products) {
        try {
            int32_t stored = -1;
            {
                win::IniFile ini{std::filesystem::path(iniFile)};
                char key[16];
                std::snprintf(key, sizeof key, "%d", product.code);
                stored = ini.ReadInteger(opened, key, -1);
            }
            bool on = product.enabled;
            if (stored != -1) {
                if (stored != 0 && !product.enabled)
                    on = SetSupplementaryProduct(opened, product.code, true, true) == 1;
                else if (stored == 0 && product.enabled)
                    on = SetSupplementaryProduct(opened, product.code, false, true) == 1;
            }
            if (IsChartProductBase(opened) && product.code == kLimitedScaleProduct) {
                limitedScale_ = on;
                SetViewsLimitedScale(on);
            }
        } catch (const std::exception&) {}
    }

    // The route generator works on the configured database, or on a chart
    // product when none is configured.
    try {
        const TMapGeoDatabase* r = FindDatabase(opened);
        const bool routes = cRoutesDatabaseName_.empty() ? IsChartProductBase(opened) && r && r->rawDatabase
                                                         : opened == cRoutesDatabaseName_;
        if (routes) {
            Progress("C-Routes Info");
            if (bindRouteGenerator && r) bindRouteGenerator(opened, r->rawDatabase.Get());
        }
    } catch (const std::exception&) {}

    try {
        SetColourScheme(colourScheme_, true);
    } catch (const std::exception&) {}

    for (MapViewLink* view : views_) {
        try {
            const TMapGeoDatabase* r = FindDatabase(opened);
            if (!view || !r) continue;
            view->BeginUpdate();
            view->limitedScale = limitedScale_;
            view->AddDatabase(*r);
            Symbs2View(view, nullptr);
            view->EndUpdate(false);
        } catch (const std::exception&) {
            Log("<MapManager::AddBase> View did not take database " + NameInLog(opened), 1);
        }
    }

    Log("<MapManager::AddBase> Database " + NameInLog(opened) + " successfully added", 1);
    return 1;
}

int32_t MapManager::RemoveBase(const std::string& name) {
    std::string target = name;
    if (target.empty()) GetInstalledBaseName(-1, &target, nullptr);
    Log(name.empty() ? "<MapManager::RemoveBase> Removing database (default)"
                     : "<MapManager::RemoveBase> Removing database " + NameInLog(name),
        1);
    auto it =
        std::find_if(databases_.begin(), databases_.end(), [&](const TMapGeoDatabase& r) { return r.name == target; });
    if (target.empty() || it == databases_.end()) {
        Log("<MapManager::RemoveBase> Database " + NameInLog(target) + " not found. No bases removed.", 1);
        return 0;
    }

    // The route generator lets go of a database that goes.
    if (releaseRouteGenerator) {
        try {
            releaseRouteGenerator(name);
        } catch (const std::exception&) {}
    }
    const bool productBase = IsChartProductBase(name);
    if (productBase) {
        limitedScale_ = false;
        if (!tidePorts_.empty() && tideDatabaseName_ == name) {
            tideData_ = false;
            tidePorts_.clear();
            tideDatabaseName_.clear();
        }
        if (!piracy_.empty() && piracyDatabaseName_ == name) {
            piracy_.clear();
            piracyDatabaseName_.clear();
            piracyNote_.clear();
        }
        piracyDatabases_.erase(std::remove(piracyDatabases_.begin(), piracyDatabases_.end(), name),
                               piracyDatabases_.end());
    }

    for (MapViewLink* view : views_) {
        if (!view) continue;
        try {
            view->BeginUpdate();
            if (productBase) {
                view->limitedScale = false;
                if (piracyDatabases_.empty()) view->piracy = false;
            }
            view->RemoveDatabase(*it);
            Symbs2View(view, nullptr);
            view->EndUpdate(false);
        } catch (const std::exception&) {}
    }

    if (it->secondary) it->secondary->DatabasesChanged();
    ForgetUpdateList(it->name);
    it->ReleaseKernelObjects();
    databases_.erase(it);

    if (IsAioBase(name)) {
        if (MapViewLink* main = MainView()) main->aioLayer = false;
    }
    Log("<MapManager::RemoveBase> Database " + NameInLog(target) + " successfully removed", 1);
    for (TMapGeoDatabase& r : databases_)
        if (r.secondary) r.secondary->DatabasesChanged();
    return 1;
}

ck::HRESULT MapManager::ReloadBase(const std::string& name) {
    TMapGeoDatabase* r = FindDatabase(name);
    if (!r) return ck::E_INVALIDARG;
    if (r->database) r->database->Open(name.c_str());
    if (r->updateListCache && r->rawDatabase) r->updateListCache->Refresh(r->rawDatabase.Get());
    for (MapViewLink* view : views_)
        if (view) view->AddDatabase(*r);
    return ck::S_OK;
}

ck::HRESULT MapManager::GetBase(const std::string& name, ck::IGeoDatabase** outDatabase,
                                ck::IUpdateCompanion** outCompanion) {
    if (!outDatabase && !outCompanion) return ck::E_POINTER;
    if (outDatabase) *outDatabase = nullptr;
    if (outCompanion) *outCompanion = nullptr;
    std::string wanted = name;
    if (wanted.empty()) {
        if (!databases_.empty())
            wanted = databases_.front().name;
        else
            wanted = RegReadLocalMachineString("SOFTWARE\\Z-Ivi\\CM93v3\\Enum", "", registryFile_);
    }
    const TMapGeoDatabase* r = FindDatabase(wanted);
    if (!r) return ck::E_INVALIDARG;
    bool filled = false;
    if (outDatabase && r->database) {
        *outDatabase = r->database.Get();
        filled = true;
    }
    if (outCompanion && r->companion) {
        *outCompanion = r->companion.Get();
        filled = true;
    }
    return filled ? ck::S_OK : ck::E_INVALIDARG;
}

ck::HRESULT MapManager::GetBaseByIndex(uint32_t index, ck::IGeoDatabase** outDatabase) {
    if (!outDatabase) return ck::E_POINTER;
    if (index >= databases_.size() || !databases_[index].database) return ck::S_FALSE;
    return databases_[index].database.CopyTo(outDatabase);
}

bool MapManager::HasBase(const std::string& name) const { return FindDatabase(name) != nullptr; }

bool MapManager::ScanBaseNames() const {
    for (const TMapGeoDatabase& r : databases_)
        if (r.name.size() < 5 || r.name.compare(0, 4, "(S63") != 0) return true;
    return false;
}

int32_t MapManager::GetInstalledBaseCount() {
    ck::ComPtr<ck::IInstalledDatabases> installed;
    if (ck::FAILED(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed)) || !installed) return 0;
    int32_t count = 0;
    if (ck::FAILED(installed->GetCount(&count))) return 0;
    return count;
}

void MapManager::GetInstalledBaseName(int32_t index, std::string* outName, std::string* outLabel) {
    ck::ComPtr<ck::IInstalledDatabases> installed;
    if (ck::FAILED(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed)) || !installed) return;
    int32_t i = index;
    if (index == -1 && ck::FAILED(installed->GetDefaultIndex(&i))) return;
    std::string name;
    if (i < 0 || ck::FAILED(installed->GetName(i, &name))) return;
    if (outName) *outName = name;
    if (outLabel) {
        int32_t parts = 0;
        if (ck::SUCCEEDED(installed->GetPartCount(i, &parts))) {
            if (parts < 2) {
                *outLabel = name;
            } else {
                char buf[32];
                std::snprintf(buf, sizeof buf, " [%d]", parts);
                *outLabel = name + buf;
            }
        }
    }
}

std::string MapManager::GetBaseNames() const {
    if (!initialised_) return {};
    std::vector<std::string> names;
    for (const TMapGeoDatabase& r : databases_)
        if (r.database) names.push_back(r.name);
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += n + ";";
    return out;
}

namespace {

// Objects of every dataset of the product, in iterator order; stops at the
// first failing kernel call.
template <class Visit>
ck::HRESULT VisitProductObjects(ck::IGeoDatabase* db, int32_t product, Visit visit) {
    ck::ComPtr<ck::IGeoDataSetIterator> it;
    ck::HRESULT hr = db->GetDataSetIterator(it.Put());
    if (ck::FAILED(hr)) return hr;
    ck::ComPtr<ck::IGeoProperties> props;
    if (ck::SUCCEEDED(it.As(&props)) && props) props->SetProperty(4, ck::Variant::I4(product));
    hr = it->Reset();
    if (ck::FAILED(hr)) return hr;
    for (;;) {
        ck::ComPtr<ck::IGeoDataSet> ds;
        uint32_t fetched = 0;
        hr = it->Next(1, ds.Put(), &fetched);
        if (ck::FAILED(hr)) return hr;
        if (hr != ck::S_OK || !ds) return hr;
        std::vector<uint8_t> block;
        int32_t kind = 0;
        if (ck::FAILED(ds->GetHeader(&block)) || !ReadHeaderInt32(block, 56, &kind) || kind != product) continue;
        ck::ComPtr<ck::IGeoObjectIterator> objects;
        hr = ds->GetObjects(objects.Put());
        if (ck::FAILED(hr)) return hr;
        objects->Reset();
        for (;;) {
            ck::ComPtr<ck::IGeoObject> object;
            uint32_t n = 0;
            ck::HRESULT h = objects->Next(1, object.Put(), &n);
            if (ck::FAILED(h)) return h;
            if (h != ck::S_OK || !object) break;
            h = visit(object.Get());
            if (ck::FAILED(h)) return h;
        }
    }
}

}  // namespace

ck::HRESULT MapManager::LoadTidePorts(ck::IGeoDatabase* rawDatabase) {
    if (!rawDatabase) return ck::E_INVALIDARG;
    return VisitProductObjects(rawDatabase, kTideProduct, [this](ck::IGeoObject* object) -> ck::HRESULT {
        int32_t cls = 0;
        ck::HRESULT hr = object->GetClass(&cls);
        if (ck::FAILED(hr) || cls != kTideStationClass) return hr;
        TMapTidePort port;
        object->GetGuid(&port.guid);
        int32_t kind = 0;
        std::vector<uint8_t> geometry;
        if (ck::SUCCEEDED(object->GetGeometryKind(&kind)) && kind == 1 &&
            ck::SUCCEEDED(object->GetGeometry(&geometry))) {
            if (!ReadHeaderInt32(geometry, 24, &port.lon) || !ReadHeaderInt32(geometry, 28, &port.lat))
                port.lon = port.lat = 0;
        }
        tidePorts_.push_back(port);
        return ck::S_OK;
    });
}

ck::HRESULT MapManager::LoadPiracy(ck::IGeoDatabase* rawDatabase) {
    if (!rawDatabase) return ck::E_INVALIDARG;
    piracy_.clear();
    return VisitProductObjects(rawDatabase, kPiracyProduct, [this](ck::IGeoObject* object) -> ck::HRESULT {
        int32_t cls = 0;
        ck::HRESULT hr = object->GetClass(&cls);
        if (ck::FAILED(hr) || cls != kPiracyClass || !piracyNote_.empty()) return hr;
        ck::ComPtr<ck::IGeoAttribute> attribute;
        if (ck::SUCCEEDED(object->GetAttribute(102, attribute.Put())) && attribute) {
            ck::Variant value;
            if (ck::SUCCEEDED(attribute->GetValue(&value)) && value.Type() == ck::VT_BSTR)
                piracyNote_ = value.TextValue();
        }
        return ck::S_OK;
    });
}

}  // namespace chart::manager
