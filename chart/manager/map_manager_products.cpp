// Supplementary products of the open databases and the queries about them.
#include <exception>
#include <algorithm>
#include <cstdio>

#include "chart/manager/map_helpers.h"
#include "chart/manager/map_manager.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartsdk/chart_versions.h"
#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"

namespace chart::manager {

namespace ck = chartkernel;

namespace {

constexpr int32_t kAioProduct = 80;
constexpr int32_t kTideServerProduct = 81;
constexpr int32_t kProductLimitedScale = 189;
constexpr int32_t kProductHidden = 190;
constexpr int32_t kProductPiracy = 229;
constexpr int32_t kMaxProducts = 256;

std::string ProductKey(int32_t code) {
    char key[16];
    std::snprintf(key, sizeof key, "%d", code);
    return key;
}

}  // namespace

int32_t MapManager::KernelVersion() { return ChartKernelVersion; }

int32_t MapManager::SdkLevel() { return ChartSdkLevel; }

void MapManager::StoreProductState(const std::string& database, int32_t code, bool on) {
    win::IniFile ini{win::ProgramPath("\\Supplementary.ini")};
    ini.WriteString(database, ProductKey(code), on ? "1" : "0");
    ini.UpdateFile();  // a failed write only loses the stored state
}

void MapManager::SetViewsLimitedScale(bool on) {
    for (MapViewLink* view : views_)
        if (view) view->limitedScale = on;
}

void MapManager::SetViewsPiracy() {
    for (MapViewLink* view : views_)
        if (view) view->piracy = !piracyDatabases_.empty();
}

void MapManager::GetSupplementaryProducts(const std::string& name, std::vector<TMapSupplementaryData>* out) {
    if (name.empty() || !out || databases_.empty()) return;
    out->clear();
    TMapGeoDatabase* r = FindDatabase(name);
    if (!r) return;
    MapViewLink* main = MainView();
    if (SdkLevel() > 0 && main && IsAioBase(name))
        out->push_back({name, "Admiralty Information Overlay (AIO)",
                        "Information on temporary and preliminary notices to mariners.", kAioProduct, main->aioLayer});
    if (name == "(S63-GB)" || !r->rawDatabase) return;
    ck::ComPtr<ck::ISupplementaryProducts> products;
    if (ck::FAILED(r->rawDatabase.As(&products)) || !products) return;
    int32_t codes[kMaxProducts] = {0};
    int32_t count = 0;
    if (ck::FAILED(products->ListCodes(kMaxProducts, codes, &count))) return;
    count = std::clamp(count, 0, kMaxProducts);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t code = codes[i];
        if (code == 0) continue;
        if (code == kProductHidden) {
            products->Switch(kProductHidden, 0, 1);
            continue;
        }
        TMapSupplementaryData d;
        d.database = name;
        d.code = code;
        products->GetTitle(code, &d.title);
        products->GetDescription(code, &d.description);
        int32_t state = 0;
        d.enabled = ck::SUCCEEDED(products->GetState(code, &state)) && (state & 1) != 0;
        out->push_back(std::move(d));
    }
}

int32_t MapManager::SetSupplementaryProduct(const std::string& name, int32_t code, bool on, bool store) {
    if (name.empty() || code < 0 || code > 255 || databases_.empty()) return 0;
    TMapGeoDatabase* r = FindDatabase(name);
    if (!r) return 0;
    MapViewLink* main = MainView();
    if (code == kTideServerProduct && tideServerDisplay.available && tideServerDisplay.available()) {
        if (tideServerDisplay.setEnabled) tideServerDisplay.setEnabled(on);
        const bool shown = tideServerDisplay.enabled && tideServerDisplay.enabled();
        if (store) StoreProductState(name, code, shown);
        return shown ? 1 : 0;
    }
    if (code == kAioProduct && main && IsAioBase(name)) {
        main->aioLayer = on;
        if (store) StoreProductState(name, code, on);
        return main->aioLayer ? 1 : 0;
    }
    if (!r->rawDatabase) return 0;
    ck::ComPtr<ck::ISupplementaryProducts> products;
    if (ck::FAILED(r->rawDatabase.As(&products)) || !products) return 0;
    products->Switch(code, on ? 1 : 0, 1);
    int32_t state = 0;
    if (ck::FAILED(products->GetState(code, &state))) return 0;
    const bool isOn = (state & 1) != 0;
    if (store) StoreProductState(name, code, isOn);
    if (IsChartProductBase(name) && code == kProductLimitedScale) {
        limitedScale_ = isOn;
        SetViewsLimitedScale(on);
    }
    if (code == kProductPiracy) {
        auto it = std::find(piracyDatabases_.begin(), piracyDatabases_.end(), name);
        if (isOn && it == piracyDatabases_.end()) piracyDatabases_.push_back(name);
        if (!isOn && it != piracyDatabases_.end()) piracyDatabases_.erase(it);
        SetViewsPiracy();
    }
    return isOn ? 1 : 0;
}

int32_t MapManager::LoadSupplementaryProduct(const std::string& name, int32_t code) {
    try {
        win::IniFile ini{win::ProgramPath("\\Supplementary.ini")};
        const int stored = ini.ReadInteger(name, ProductKey(code), -1);
        if (stored == -1) return 0;
        if (stored != 0) {
            SetSupplementaryProduct(name, code, true, false);
            return 1;
        }
        SetSupplementaryProduct(name, code, false, false);
    } catch (const std::exception&) {}
    return 0;
}

int32_t MapManager::SwitchOffSupplementaryProducts(const std::string& name, bool store) {
    if (name.empty() || databases_.empty()) return 0;
    TMapGeoDatabase* r = FindDatabase(name);
    if (!r) return 0;
    MapViewLink* main = MainView();
    if (main && IsAioBase(name)) {
        main->aioLayer = false;
        if (store) StoreProductState(name, kAioProduct, false);
    }
    if (tideServerDisplay.available && tideServerDisplay.available()) {
        if (tideServerDisplay.setEnabled) tideServerDisplay.setEnabled(false);
        if (store) StoreProductState(name, kTideServerProduct, false);
    }
    if (!r->rawDatabase) return 0;
    ck::ComPtr<ck::ISupplementaryProducts> products;
    if (ck::FAILED(r->rawDatabase.As(&products)) || !products) return 0;
    int32_t codes[kMaxProducts] = {0};
    int32_t count = 0;
    if (ck::FAILED(products->ListCodes(kMaxProducts, codes, &count))) return 0;
    count = std::clamp(count, 0, kMaxProducts);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t code = codes[i];
        if (code == 0 || ck::FAILED(products->Switch(code, 0, 1))) continue;
        if (store) StoreProductState(name, code, false);
        if (IsChartProductBase(name) && code == kProductLimitedScale) {
            limitedScale_ = false;
            SetViewsLimitedScale(false);
        }
        if (code == kProductPiracy) {
            piracyDatabases_.erase(std::remove(piracyDatabases_.begin(), piracyDatabases_.end(), name),
                                   piracyDatabases_.end());
            SetViewsPiracy();
        }
    }
    return 1;
}

}  // namespace chart::manager
