// The display records of the weather manager, [Weather Params] of
// Weather.ini, and the parameter catalogue through which the weather window
// reads and edits them.

#include <charconv>
#include <string>

#include "platform/win/ini_file.h"
#include "weather/weather_manager2.h"

namespace weather {

namespace {

// There, but not read (a folder, no access): never taken for an empty file.
bool Unreadable(const win::IniFile& ini) {
    std::error_code ec;
    return !ini.existed() && std::filesystem::exists(ini.fileName(), ec);
}

constexpr const char* kParamsSection = "Weather Params";

struct CatalogueEntry {
    const char* name;
    bool fill, lines, values, symbols;
};

const CatalogueEntry kCatalogue[17] = {
    {"Pressure", true, true, true, false},      {"Pressure H L", false, false, true, false},
    {"Temperature", true, true, true, false},   {"Wind", true, false, true, true},
    {"Current", true, false, true, true},       {"Rain/Snow", true, false, true, false},
    {"Ice Consentr.", true, true, true, false}, {"Swell Waves", true, true, true, true},
    {"Wind Waves", false, false, false, false}, {"Total Waves", true, true, true, true},
    {"Dew Point", false, false, false, false},  {"Cloud Cover", true, false, true, false},
    {"Sea Temp.", false, true, true, false},    {"Water Level", true, false, true, false},
    {"Alarm Zone", true, false, true, false},   {"Cyclone Track", false, true, false, false},
    {"Cyclone", false, false, true, false},
};

// An integer of the section, -1 when missing or not a number.
int ReadNumber(const win::IniFile& ini, const std::string& key) {
    const std::string text = ini.ReadString(kParamsSection, key, "-1");
    int v = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : -1;
}

}  // namespace

std::string ParamClassName(int32_t paramClass) {
    return paramClass >= 1 && paramClass <= 17 ? kCatalogue[paramClass - 1].name : "";
}

int32_t WeatherManager2::GetClassActive(int32_t paramClass) const {
    const WeatherDisplayRecord* r = weatherObjects_.Find(paramClass);
    return r ? r->active : 0;
}

HRESULT WeatherManager2::SetClassActive(int32_t paramClass, int32_t value) {
    if (WeatherDisplayRecord* r = weatherObjects_.Find(paramClass)) r->active = value;
    return S_OK;
}

HRESULT WeatherManager2::GetClassMetrics(int32_t paramClass, int32_t* value) const {
    if (!value) return E_INVALIDARG;
    const WeatherDisplayRecord* r = weatherObjects_.Find(paramClass);
    *value = r ? r->metrics : 0;
    return S_OK;
}

HRESULT WeatherManager2::SetClassMetrics(int32_t paramClass, int32_t value) {
    if (WeatherDisplayRecord* r = weatherObjects_.Find(paramClass)) r->metrics = value;
    return S_OK;
}

HRESULT WeatherManager2::GetClassPointSymbol(int32_t paramClass, int32_t* value) const {
    if (!value) return E_INVALIDARG;
    const WeatherDisplayRecord* r = weatherObjects_.Find(paramClass);
    *value = r ? r->pointSymbol : 0;
    return S_OK;
}

HRESULT WeatherManager2::GetClassUnits(int32_t paramClass, int32_t* value) const {
    if (!value) return E_INVALIDARG;
    const WeatherDisplayRecord* r = weatherObjects_.Find(paramClass);
    *value = r ? r->units : 0;
    return S_OK;
}

void WeatherManager2::SendSymbol(int32_t paramClass, int32_t symbol) {
    int32_t property = -1, value = 0;
    if (cWeatherObjects::SymbolToViewProperty(paramClass, symbol, &property, &value) == S_OK && view_)
        view_->SetWeatherProperty(property, value);
}

void WeatherManager2::SendUnits(int32_t paramClass, int32_t units) {
    const int32_t code = paramClass == 4 && windInKnots_ ? 32 : units;
    int32_t property = -1, value = 0;
    cWeatherObjects::UnitsToViewProperty(paramClass, code, &property, &value);
    if (property >= 0 && view_) view_->SetWeatherProperty(property, value);
}

HRESULT WeatherManager2::SetClassPointSymbol(int32_t paramClass, int32_t value) {
    if (!view_) return E_FAIL;
    WeatherDisplayRecord* r = weatherObjects_.Find(paramClass);
    if (!r) return S_OK;
    r->pointSymbol = value;
    SendSymbol(paramClass, value);
    PublishLayer();
    return S_OK;
}

HRESULT WeatherManager2::SetClassUnits(int32_t paramClass, int32_t value) {
    if (!view_) return E_FAIL;
    WeatherDisplayRecord* r = weatherObjects_.Find(paramClass);
    if (!r) return S_OK;
    r->units = value;
    SendUnits(paramClass, value);
    PublishLayer();
    return S_OK;
}

HRESULT WeatherManager2::ReadParamSettings() {
    if (!view_) return E_ABORT;
    if (settingsFile_.empty()) return S_OK;
    win::IniFile ini(settingsFile_);
    if (Unreadable(ini)) return E_UNEXPECTED;
    const int knots = ReadNumber(ini, "WindInKnots");
    if (knots != -1) windInKnots_ = knots == 1;
    const int count = ReadNumber(ini, "NumParams");
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const int c = ReadNumber(ini, "Class" + n);
        WeatherDisplayRecord* r = weatherObjects_.Find(c);
        if (c == -1 || !r) continue;
        const int metrics = ReadNumber(ini, "Metrics" + n);
        const int symbol = ReadNumber(ini, "PointSymbol" + n);
        const int units = ReadNumber(ini, "Units" + n);
        const int active = ReadNumber(ini, "Active" + n);
        if (metrics != -1) r->metrics = metrics;
        if (active != -1) r->active = active;
        if (symbol != -1) {
            r->pointSymbol = symbol;
            SendSymbol(c, symbol);
        }
        if (units == -1) continue;
        r->units = units;
        SendUnits(c, units);
    }
    PublishLayer();
    return S_OK;
}

HRESULT WeatherManager2::WriteParamSettings() {
    if (settingsFile_.empty()) return S_OK;
    win::IniFile ini(settingsFile_);
    ini.WriteString(kParamsSection, "WindInKnots", windInKnots_ ? "1" : "0");
    ini.WriteString(kParamsSection, "NumParams", "17");
    int i = 0;
    for (const WeatherDisplayRecord& r : weatherObjects_.records()) {
        const std::string n = std::to_string(i++);
        ini.WriteInteger(kParamsSection, "Class" + n, r.paramClass);
        ini.WriteInteger(kParamsSection, "Metrics" + n, r.metrics);
        ini.WriteInteger(kParamsSection, "PointSymbol" + n, r.pointSymbol);
        ini.WriteInteger(kParamsSection, "Units" + n, r.units);
        ini.WriteInteger(kParamsSection, "Active" + n, r.active);
    }
    return ini.UpdateFile() ? S_OK : E_UNEXPECTED;
}

// ---- the catalogue -----------------------------------------------------------------------------

HRESULT WeatherManager2::DescribeParam(TWParam* param) const {
    if (!Ready()) return E_ABORT;
    if (!param || param->paramClass == 0) return E_INVALIDARG;
    const int32_t c = param->paramClass;
    *param = TWParam{};
    param->paramClass = c;
    param->valid = true;
    if (c >= 1 && c <= 17) {
        const CatalogueEntry& e = kCatalogue[c - 1];
        param->name = e.name;
        param->canAreaFill = e.fill;
        param->canLines = e.lines;
        param->canValues = e.values;
        param->canSymbols = e.symbols;
    }
    const WeatherDisplayRecord* r = weatherObjects_.Find(c);
    if (!r) return S_OK;
    param->active = r->active != 0;
    param->showAreaFill = param->canAreaFill && (r->metrics & 4);
    param->showLines = param->canLines && (r->metrics & 2);
    param->showValues = param->canValues && (r->metrics & 1);
    if (param->canSymbols) param->valuesAsNumbers = r->pointSymbol == 1;
    param->units = r->units;
    return S_OK;
}

HRESULT WeatherManager2::GetParams(std::vector<TWParam>* list) const {
    if (!Ready()) return E_ABORT;
    if (!list) return E_INVALIDARG;
    list->clear();
    for (int32_t i = 0; i < paramCount_; ++i) {
        TWParam p;
        const HRESULT hr = GetParamClass(i, &p.paramClass);
        if (hr != S_OK) return hr;
        if (p.paramClass == 9) continue;
        const HRESULT d = DescribeParam(&p);
        if (d != S_OK) return d;
        list->push_back(p);
    }
    return S_OK;
}

HRESULT WeatherManager2::ApplyParam(const TWParam* param) {
    if (!Ready()) return E_ABORT;
    if (!param || param->paramClass == 0) return E_INVALIDARG;
    const int32_t c = param->paramClass;
    SetClassMetrics(c, (param->showAreaFill ? 4 : 0) | (param->showLines ? 2 : 0) | (param->showValues ? 1 : 0));
    SetClassActive(c, param->active ? 1 : 0);
    int32_t symbol = param->valuesAsNumbers || !param->canSymbols ? 1 : 2;
    if (c == 2 || c == 15 || c == 17) symbol = 2;
    if (c != 9 && c != 11 && c != 15 && c != 16) {
        const HRESULT hr = SetClassPointSymbol(c, symbol);
        if (hr != S_OK) return hr;
    }
    if (param->units != 0 && c != 7 && c != 12 && c != 15) {
        const HRESULT hr = SetClassUnits(c, param->units);
        if (hr != S_OK) return hr;
    }
    return S_OK;
}

HRESULT WeatherManager2::SetParams(const std::vector<TWParam>* list, bool redraw) {
    if (!Ready()) return E_ABORT;
    if (!list) return E_INVALIDARG;
    HRESULT hr = S_OK;
    for (const TWParam& p : *list) {
        hr = ApplyParam(&p);
        if (hr != S_OK) break;
    }
    BuildDrawParams();
    RedrawIfShown(redraw);
    return hr;
}

}  // namespace weather
