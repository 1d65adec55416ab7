// Questions other parts ask about the open databases: the class dictionary,
// tide ports, objects by identifier, piracy incidents, the update marker and
// the update list.
#include <exception>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>

#include "chart/manager/map_helpers.h"
#include "chart/manager/map_manager.h"
#include "chart/manager/packed_geometry.h"
#include "chart/manager/update_list_cache.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/geodesy/geodesy.h"

namespace chart::manager {

namespace ck = chartkernel;

namespace {

constexpr int32_t kTideStation = 53362;
constexpr int32_t kPiracyIncident = 58600;

// Days since 30 December 1899 of the local time now.
double LocalDateTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ck::OleDateFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                local.tm_sec);
}

bool TextAttribute(ck::IGeoObject* object, int32_t code, std::string* out) {
    ck::ComPtr<ck::IGeoAttribute> attribute;
    ck::Variant value;
    if (ck::FAILED(object->GetAttribute(code, attribute.Put())) || !attribute ||
        ck::FAILED(attribute->GetValue(&value)) || value.Type() != ck::VT_BSTR)
        return false;
    *out = value.TextValue();
    return true;
}

bool DateAttribute(ck::IGeoObject* object, int32_t code, double* out) {
    ck::ComPtr<ck::IGeoAttribute> attribute;
    ck::Variant value, date;
    if (ck::FAILED(object->GetAttribute(code, attribute.Put())) || !attribute ||
        ck::FAILED(attribute->GetValue(&value)) || ck::FAILED(value.ChangeType(ck::VT_DATE, &date)))
        return false;
    return date.ToDouble(out);
}

}  // namespace

bool MapManager::GetAcronyms(std::vector<TMapAcronym>* out) {
    if (!initialised_ || databases_.empty() || !out) return false;
    const TMapGeoDatabase& first = databases_.front();
    if (!first.database) return false;
    ck::ComPtr<ck::IGeoDictionary> dictionary;
    if (ck::FAILED(first.database->GetDictionary(dictionary.Put())) || !dictionary) return false;
    int32_t count = 0;
    if (ck::FAILED(dictionary->GetClassCount(&count)) || count < 0 || count > 65536) {
        out->clear();
        return false;
    }
    std::vector<int32_t> codes(static_cast<size_t>(count));
    int32_t fetched = 0;
    if (ck::FAILED(dictionary->GetClassCodes(count, codes.data(), &fetched)) || fetched < count) {
        out->clear();
        return false;
    }
    for (int32_t code : codes) {
        char acronym[10] = {0};
        char name[100] = {0};
        if (ck::FAILED(dictionary->GetClassAcronym(code, sizeof acronym, acronym)) ||
            ck::FAILED(dictionary->GetClassName(code, sizeof name, name)))
            break;
        acronym[sizeof acronym - 1] = 0;
        name[sizeof name - 1] = 0;
        out->push_back({code, acronym, name});
    }
    return !out->empty();
}

int32_t MapManager::FindNearestTidePort(int32_t lon, int32_t lat, ck::GUID* outGuid, std::string* outName,
                                        double* outResult) {
    if (tidePorts_.empty() || !outGuid || !outName || !outResult || !tideHeight_ || databases_.empty()) return 0;
    try {
        double best = std::numeric_limits<double>::max();
        const TMapTidePort* port = nullptr;
        for (const TMapTidePort& p : tidePorts_) {
            double d = 0;
            InvPosComputation(GeoPoint{lon, lat}, GeoPoint{p.lon, p.lat}, &d, nullptr);
            if (d <= best) {
                best = d;
                port = &p;
            }
        }
        MapViewLink* main = MainView();
        double when = main ? main->ChartTime() : 0.0;
        if (when == 0.0) when = LocalDateTimeNow();
        int year = 0, month = 0, day = 0;
        if (!ck::CivilFromOleDate(std::floor(when), &year, &month, &day)) return 0;
        const double hours = (when - std::floor(when)) * 24.0;
        tideHeight_->SetHeightMode(1);
        tideHeight_->SetHighLowMode(1);
        if (ck::FAILED(tideHeight_->SetDateTime(year, month, day, hours))) return 0;

        const TMapGeoDatabase* base = nullptr;
        for (const TMapGeoDatabase& r : databases_)
            if (IsChartProductBase(r.name) && r.rawDatabase) {
                base = &r;
                break;
            }
        if (!base) return 0;
        ck::ComPtr<ck::IGeoObject> station;
        int32_t cls = 0;
        std::string name;
        if (ck::FAILED(base->rawDatabase->GetObject(port->guid, station.Put())) || !station ||
            ck::FAILED(station->GetClass(&cls)) || cls != kTideStation || !TextAttribute(station.Get(), 116, &name))
            return 0;
        double result = 0;
        if (ck::FAILED(tideHeight_->SetStation(station.Get())) || ck::FAILED(tideHeight_->GetResult(&result))) return 0;
        *outName = name;
        *outGuid = port->guid;
        *outResult = result;
        return 1;
    } catch (const std::exception&) { return 0; }
}

int32_t MapManager::GetTidePortObject(const ck::GUID& guid, ck::IGeoObject** out) {
    if (!out || tidePorts_.empty() || databases_.empty()) return 0;
    *out = nullptr;
    for (const TMapGeoDatabase& r : databases_) {
        if (!IsChartProductBase(r.name) || !r.rawDatabase) continue;
        ck::ComPtr<ck::IGeoObject> object;
        if (ck::FAILED(r.rawDatabase->GetObject(guid, object.Put())) || !object) continue;
        int32_t cls = 0;
        if (ck::FAILED(object->GetClass(&cls)) || cls != kTideStation) return 0;
        *out = object.Detach();
        return 1;
    }
    return 0;
}

int32_t MapManager::FindObjectInProductBases(const TMapTideObject& record, ck::IGeoObject** out) {
    if (!out || databases_.empty()) return 0;
    *out = nullptr;
    for (const TMapGeoDatabase& r : databases_) {
        if (!IsChartProductBase(r.name) || !r.rawDatabase) continue;
        ck::ComPtr<ck::IGeoObject> object;
        if (ck::SUCCEEDED(r.rawDatabase->GetObject(record.guid, object.Put())) && object) {
            *out = object.Detach();
            return 1;
        }
    }
    return 0;
}

int32_t MapManager::GetPiracyIncidents(const std::vector<ck::GUID>* guids, std::vector<TMapPiracy>* out) {
    if (!guids || !out) return ck::E_INVALIDARG;
    if (databases_.empty()) return ck::E_UNEXPECTED;
    const TMapGeoDatabase* base = nullptr;
    for (const TMapGeoDatabase& r : databases_)
        if (!piracyDatabaseName_.empty() && r.name == piracyDatabaseName_) base = &r;
    if (!base || !base->rawDatabase) return ck::E_UNEXPECTED;
    try {
        for (const ck::GUID& guid : *guids) {
            ck::ComPtr<ck::IGeoObject> object;
            int32_t cls = 0;
            if (ck::FAILED(base->rawDatabase->GetObject(guid, object.Put())) || !object ||
                ck::FAILED(object->GetClass(&cls)) || cls != kPiracyIncident)
                continue;
            TMapPiracy p;
            object->GetGuid(&p.guid);
            shell::ChartPoint at;
            if (GetPointGeometry(object.Get(), &at)) {
                p.lon = at.lon;
                p.lat = at.lat;
            }
            ck::ComPtr<ck::IGeoAttribute> typeAttribute;
            ck::Variant typeValue;
            int32_t type = 0;
            if (ck::SUCCEEDED(object->GetAttribute(58603, typeAttribute.Put())) && typeAttribute &&
                ck::SUCCEEDED(typeAttribute->GetValue(&typeValue)) && typeValue.ToInt32(&type)) {
                type = static_cast<uint16_t>(type);
                p.type = type >= 1 && type <= 8 ? type : 0;
            }
            DateAttribute(object.Get(), 86, &p.date);
            DateAttribute(object.Get(), 169, &p.date);
            static constexpr int32_t kTexts[5] = {58600, 58601, 111, 58602, 102};
            for (int i = 0; i < 5; ++i) TextAttribute(object.Get(), kTexts[i], &p.texts[i]);
            out->push_back(std::move(p));
        }
    } catch (const std::exception&) {}
    return out->empty() ? 1 : 0;
}

int32_t MapManager::IsBaseUpdating(const std::string& name) {
    if (name.empty()) return 0;
    try {
        ck::ComPtr<ck::IInstalledDatabases> installed;
        if (ck::FAILED(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed)) || !installed) return 0;
        int32_t count = 0;
        if (ck::FAILED(installed->GetCount(&count))) return 0;
        for (int32_t i = 0; i < count; ++i) {
            std::string indexName;
            if (ck::FAILED(installed->GetName(i, &indexName)) || indexName != name) continue;
            std::string folder;
            std::error_code ec;
            if (ck::FAILED(installed->GetFolder(i, &folder)) || folder.empty() ||
                !std::filesystem::is_directory(folder, ec))
                return 0;
            const std::filesystem::path marker = std::filesystem::path(folder) / "ordan-updating.dat";
            if (!std::filesystem::exists(marker, ec)) return 0;
            std::ifstream in(marker);
            std::string first;
            std::getline(in, first);
            if (!first.empty() && first.back() == '\r') first.pop_back();
            if (first == name) return 1;
        }
    } catch (const std::exception&) {}
    return 0;
}

void MapManager::SetDateDependentFilter(bool on, double date) {
    dateDependent_ = on;
    dateDependentDate_ = date;
}

std::shared_ptr<TMapUpdateListCache> MapManager::GetUpdateListCache(const std::string& name) {
    try {
        std::shared_ptr<TMapUpdateListCache> cache;
        ck::ComPtr<ck::IGeoDatabase> database;
        {
            std::lock_guard lock(updateListMutex_);
            for (const UpdateListEntry& e : updateLists_)
                if (e.name == name) {
                    cache = e.cache;
                    database = e.database;
                    break;
                }
        }
        // Read outside the lock: the cache guards itself and the kernel may be slow.
        if (cache && !cache->IsValid() && database) cache->Refresh(database.Get());
        return cache;
    } catch (const std::exception&) { return nullptr; }
}

void MapManager::ForgetUpdateList(const std::string& name) {
    std::lock_guard lock(updateListMutex_);
    updateLists_.erase(std::remove_if(updateLists_.begin(), updateLists_.end(),
                                      [&](const UpdateListEntry& e) { return e.name == name; }),
                       updateLists_.end());
}

}  // namespace chart::manager
