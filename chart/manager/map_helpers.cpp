#include "chart/manager/map_helpers.h"

#include <exception>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/chartkernel/kernel_services.h"
#include "platform/win/program_folder.h"
#include "platform/win/registry.h"

namespace chart::manager {

namespace ck = chartkernel;

bool IsMainProductBase(const std::string& name) {
    return name == "Professional+" || name == "World" || name == "JeppesenPRIMAR" || name == "ENC+" || name == "CAES";
}

bool IsChartProductBase(const std::string& name) {
    return name == "Professional+" || name == "JeppesenPRIMAR" || name == "ENC+" || name == "CAES";
}

bool IsAioBase(const std::string& name) { return name == "(S63-GB)" || name == "CAES"; }

bool IsNonEncProducer(int32_t producer) {
    return producer == 3000 || producer == 3001 || producer == 3005 || producer == 3008 || producer == 3011;
}

bool ReadHeaderInt32(const std::vector<uint8_t>& block, size_t offset, int32_t* out) {
    if (!out || offset > block.size() || block.size() - offset < 4) return false;
    uint32_t v = static_cast<uint32_t>(block[offset]) | (static_cast<uint32_t>(block[offset + 1]) << 8) |
                 (static_cast<uint32_t>(block[offset + 2]) << 16) | (static_cast<uint32_t>(block[offset + 3]) << 24);
    *out = static_cast<int32_t>(v);
    return true;
}

bool ReadDatasetHeader(const std::vector<uint8_t>& block, DatasetHeaderValues* out) {
    if (!out) return false;
    DatasetHeaderValues v;
    if (!ReadHeaderInt32(block, 16, &v.scale) || !ReadHeaderInt32(block, 20, &v.level) ||
        !ReadHeaderInt32(block, 44, &v.status) || !ReadHeaderInt32(block, 52, &v.producer) ||
        !ReadHeaderInt32(block, 56, &v.secondStatus))
        return false;
    *out = v;
    return true;
}

ck::HRESULT GetDatasetHeaderValues4(ck::IGeoDatabase* database, const ck::GUID& dataset, int32_t* scale, int32_t* level,
                                    int32_t* status, int32_t* producer) {
    if (!database) return ck::E_INVALIDARG;
    try {
        std::vector<uint8_t> block;
        if (ck::FAILED(database->GetDataSetHeader(dataset, &block))) return ck::E_INVALIDARG;
        DatasetHeaderValues v;
        if (!ReadDatasetHeader(block, &v)) return ck::E_INVALIDARG;
        if (scale) *scale = v.scale;
        if (level) *level = v.level;
        if (status) *status = v.status;
        if (producer) *producer = v.producer;
        return ck::S_OK;
    } catch (const std::exception&) { return ck::E_INVALIDARG; }
}

ck::HRESULT GetDatasetHeaderValues(ck::IGeoDatabase* database, const ck::GUID& dataset, int32_t* scale, int32_t* level,
                                   int32_t* status) {
    return GetDatasetHeaderValues4(database, dataset, scale, level, status, nullptr);
}

bool IsDatasetHeaderUsable(ck::IGeoDatabase* database, const ck::GUID& dataset) {
    int32_t status = -1;
    int32_t producer = -1;
    if (ck::FAILED(GetDatasetHeaderValues4(database, dataset, nullptr, nullptr, &status, &producer))) return false;
    return status == 0 && producer != 0xFFFF && producer != -1;
}

bool DatabaseHasEncDataset(ck::IGeoDatabase* database) {
    if (!database) return false;
    try {
        ck::ComPtr<ck::IGeoDataSetIterator> it;
        if (ck::FAILED(database->GetDataSetIterator(it.Put())) || !it) return false;
        it->Reset();
        for (;;) {
            ck::GUID id;
            uint32_t fetched = 0;
            if (it->NextIds(1, &id, &fetched) != ck::S_OK || fetched != 1) return false;
            std::vector<uint8_t> block;
            if (ck::FAILED(database->GetDataSetHeader(id, &block))) continue;
            DatasetHeaderValues v;
            if (!ReadDatasetHeader(block, &v) || v.secondStatus != 0) continue;
            return v.status == 0 && v.producer != 0xFFFF && v.producer != -1 && !IsNonEncProducer(v.producer);
        }
    } catch (const std::exception&) { return false; }
}

ck::HRESULT GetUnderlyingGeoDatabase(ck::IUnknown* object, ck::IGeoDatabase** out) {
    if (!object || !out) return ck::E_INVALIDARG;
    try {
        ck::ComPtr<ck::IManualUpdate> wrapper;
        if (ck::SUCCEEDED(ck::QueryAs(object, &wrapper)) && wrapper) return wrapper->GetDatabase(out);
        return object->QueryInterface(ck::IGeoDatabase::kIID, reinterpret_cast<void**>(out));
    } catch (const std::exception&) { return ck::E_UNEXPECTED; }
}

std::string GuidToText(const ck::GUID& guid) { return ck::GuidToString(guid); }

std::string FormatChartPosition(double latitude, double longitude) {
    if (!(longitude >= -360.0 && longitude <= 360.0 && latitude >= -90.0 && latitude <= 90.0)) return {};
    double alat = std::fabs(latitude);
    double alon = std::fabs(longitude);
    int dlat = static_cast<int>(alat);
    int dlon = static_cast<int>(alon);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%03d\xB0%06.3f'%c %03d\xB0%06.3f'%c", dlat, (alat - dlat) * 60.0,
                  latitude > 0 ? 'N' : 'S', dlon, (alon - dlon) * 60.0, longitude > 0 ? 'E' : 'W');
    return buf;
}

std::string DatasetShortName(const std::string& name) {
    std::string s = name.substr(0, std::min<size_t>(8, name.size()));
    size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    size_t dot = s.find('.');
    if (dot != std::string::npos) s.resize(dot);
    return s;
}

bool IsDangerObjectClassCode(int32_t c) {
    static constexpr int32_t kClasses[] = {4,  5,  6,  7,  8,  9,   11,  14,  15,  16,  17,  18,  19,  21,
                                           27, 34, 39, 55, 66, 68,  76,  77,  80,  82,  83,  84,  86,  87,
                                           88, 89, 90, 93, 98, 112, 120, 129, 133, 135, 150, 153, 159, 163};
    return std::find(std::begin(kClasses), std::end(kClasses), c) != std::end(kClasses);
}

bool IsDangerObjectClass(ck::IGeoObject* object) {
    if (!object) return false;
    try {
        int32_t cls = 0;
        return ck::SUCCEEDED(object->GetClass(&cls)) && IsDangerObjectClassCode(cls);
    } catch (const std::exception&) { return false; }
}

bool IsExtraScaleDatabase(ck::IUnknown* object) {
    try {
        ck::ComPtr<ck::IGeoDatabase> database;
        if (ck::FAILED(GetUnderlyingGeoDatabase(object, database.Put())) || !database) return false;
        ck::ComPtr<ck::IGeoProperties> properties;
        if (ck::FAILED(ck::QueryAs(database.Get(), &properties)) || !properties) return true;
        ck::Variant value;
        uint32_t v = 0;
        if (ck::FAILED(properties->GetProperty(ck::dbprop::kExtraScale, &value)) || !value.ToUInt32(&v)) return false;
        return v != 0;
    } catch (const std::exception&) { return false; }
}

int32_t DatabaseHasDataInRect(ck::IUnknown* object, const GeoRect& rect) {
    try {
        ck::ComPtr<ck::IGeoDatabase> database;
        if (ck::FAILED(GetUnderlyingGeoDatabase(object, database.Put())) || !database) return 0;
        ck::ComPtr<ck::IGeoDataSetIterator> it;
        if (ck::FAILED(database->GetDataSetIterator(it.Put())) || !it) return 0;
        GeoCover cover;
        GeoCover__asn_GeoRect(&cover, rect);
        if (ck::FAILED(it->SetCover(&cover, 0, static_cast<uint32_t>(-1)))) return 0;
        it->Reset();
        for (;;) {
            ck::GUID id;
            uint32_t fetched = 0;
            if (it->NextIds(1, &id, &fetched) != ck::S_OK || fetched != 1) return 0;
            int32_t status = 0;
            if (ck::SUCCEEDED(GetDatasetHeaderValues(database.Get(), id, nullptr, nullptr, &status)))
                return status == 0 ? 16 : 0;
        }
    } catch (const std::exception&) { return 0; }
}

ck::HRESULT GetObjectDatasetHeader(ck::IGeoObject* object, int32_t* scale, int32_t* level, int32_t* status) {
    if (!object) return ck::E_INVALIDARG;
    try {
        ck::ComPtr<ck::IGeoDatabase> database;
        ck::GUID dataset;
        if (ck::FAILED(object->GetDatabase(database.Put())) || !database || ck::FAILED(object->GetDataSetId(&dataset)))
            return ck::E_INVALIDARG;
        return GetDatasetHeaderValues(database.Get(), dataset, scale, level, status);
    } catch (const std::exception&) { return ck::E_INVALIDARG; }
}

ck::HRESULT GetObjectDatasetScales(ck::IGeoObject* object, int32_t* scale, int32_t* level) {
    return GetObjectDatasetHeader(object, scale, level, nullptr);
}

namespace {
std::filesystem::path StoreFile(const std::filesystem::path& store) {
    return store.empty() ? win::ProgramPath(win::Registry::kFileName) : store;
}
}  // namespace

std::string RegReadLocalMachineString(const std::string& key, const std::string& name,
                                      const std::filesystem::path& store) {
    win::Registry registry(StoreFile(store));
    return registry.ReadString(win::Registry::Root::LocalMachine, key, name);
}

void RegReadLocalMachineKeyNames(const std::string& key, std::vector<std::string>* names,
                                 const std::filesystem::path& store) {
    if (!names) return;
    win::Registry registry(StoreFile(store));
    if (!registry.KeyExists(win::Registry::Root::LocalMachine, key)) return;
    for (std::string& n : registry.SubKeys(win::Registry::Root::LocalMachine, key)) names->push_back(std::move(n));
}

}  // namespace chart::manager
