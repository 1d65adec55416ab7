#include "weather/alarm_condition.h"

#include <syslog.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/win/ini_file.h"
#include "shell/common/str_tok.h"

namespace weather {

namespace {

// There, but not read (a folder, no access): never taken for an empty file.
bool Unreadable(const win::IniFile& ini) {
    std::error_code ec;
    return !ini.existed() && std::filesystem::exists(ini.fileName(), ec);
}

constexpr HRESULT kUnexpected = static_cast<HRESULT>(0x8000FFFF);
constexpr const char* kSection = "Alarm Conditions";
// Working limits of a set line and of one term field.
constexpr size_t kMaxLineLength = 4096;
constexpr size_t kMaxFieldLength = 50;

const TWAttribute kParameterTable[] = {
    {1, 5, "Pressure"},
    {3, 11, "Temperature"},
    {4, 15, "Wind Speed"},
    {4, 14, "Wind Direction"},
    {5, 15, "Current Speed"},
    {5, 14, "Current Direction"},
    {6, 18, "Precipitation"},
    {7, 21, "Ice Consentration"},
    {8, 25, "Swell Waves Height"},
    {8, 24, "Swell Waves Direction"},
    {8, 28, "Swell Waves Period"},
    {10, 25, "Total Waves Height"},
    {10, 24, "Total Waves Direction"},
    {10, 28, "Total Waves Period"},
    {11, 11, "Dew Point"},
    {12, 32, "Cloud Cover"},
    {13, 11, "Sea Surface Temp."},
    {14, 35, "Sea Level Deviation"},
};

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Fields of a text split at a delimiter, empty ones skipped (the default
// mode of the tokenizer).
std::vector<std::string> Fields(const std::string& text, const char* delimiter) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    shell::common::CStrTok tok;
    std::vector<std::string> out;
    for (char* f = tok.First(buffer.data(), delimiter); f; f = tok.Next(delimiter)) out.emplace_back(f);
    tok.Release();
    return out;
}

bool ReadInt(const std::string& field, int32_t* out) {
    const std::string t = Trim(field);
    if (t.empty()) return false;
    int32_t v = 0;
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || v == -1) return false;
    *out = v;
    return true;
}

// A decimal with '.' or ',' as separator, in every locale.
bool ReadDecimal(const std::string& field, double* out) {
    std::string t = Trim(field);
    std::replace(t.begin(), t.end(), ',', '.');
    if (t.empty()) return false;
    double v = 0;
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// printf's "%f" with a point whatever the locale.
std::string Fixed6(double v) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", v);
    std::string s = buffer;
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

}  // namespace

std::string ComparisonWord(int32_t comparison) {
    switch (comparison) {
        case 1: return "above";
        case 2: return "below";
        case 3: return "above/equal to";
        case 4: return "below/equal to";
        case 5: return "equal to";
        case 6: return "not equal to";
        default: return {};
    }
}

std::string ComparisonOperator(int32_t comparison) {
    switch (comparison) {
        case 1: return ">";
        case 2: return "<";
        case 3: return ">=";
        case 4: return "<=";
        case 5: return "=";
        case 6: return "!=";
        default: return {};
    }
}

std::string FormatLimit(double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string s = buffer;
    std::replace(s.begin(), s.end(), ',', '.');
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

// ---- terms -------------------------------------------------------------------------------

std::string TWAlarmTerm::GetText() const {
    if (!owner) return {};
    const std::string word = ComparisonWord(comparison);
    const std::string number = FormatLimit(value);
    const std::string unit = TWAlarmCondition::GetUnitName(units, true);
    if (available) return attribute.name + " " + word + " " + number + " " + unit;
    return attribute.name + " (MISSING) " + word + " " + number + " " + unit;
}

std::string TWAlarmTerm::GetAlarmExpression() const {
    if (!owner) return {};
    double base = value;
    TWAlarmCondition::ConvertUnits(units, value, 0, &base, comparison);
    return std::to_string(attribute.paramClass) + "," + std::to_string(attribute.metric) + "," +
           ComparisonOperator(comparison) + "," + Fixed6(base);
}

std::string TWAlarmTerm::GetIniText() const {
    return std::to_string(attribute.paramClass) + "," + std::to_string(attribute.metric) + "," +
           std::to_string(comparison) + "," + Fixed6(value) + "," + std::to_string(units);
}

bool TWAlarmTerm::ParseIniText(const std::string& text) {
    if (!owner) return false;
    const std::vector<std::string> f = Fields(text, ",");
    if (f.size() < 5) return false;
    // A field longer than the working buffer is refused, never cut short.
    for (size_t i = 0; i < 5; ++i)
        if (f[i].size() > kMaxFieldLength) return false;
    TWAttribute a;
    int32_t cmp = 0, u = 0;
    double v = 0;
    if (!ReadInt(f[0], &a.paramClass) || !ReadInt(f[1], &a.metric) || !ReadInt(f[2], &cmp) || !ReadDecimal(f[3], &v) ||
        !ReadInt(f[4], &u))
        return false;
    const TWAttribute* row = owner->FindAttribute(a.paramClass, a.metric);
    if (!row) return false;
    attribute = *row;
    comparison = cmp;
    value = v;
    units = u;
    return true;
}

bool TWAlarmTerm::CheckAvailable() {
    if (!owner) return false;
    available = false;
    for (const TWAttribute& a : owner->availableAttributes)
        if (a.paramClass == attribute.paramClass && a.metric == attribute.metric) available = true;
    return available;
}

// ---- sets ----------------------------------------------------------------------------------

std::string TWAlarmSet::GetText() const {
    if (!owner || terms.empty()) return {};
    std::string s;
    for (const TWAlarmTerm& t : terms) s += t.GetText() + "  AND  ";
    return s.substr(0, s.size() - 7);
}

std::string TWAlarmSet::GetAlarmExpression() const {
    if (!owner || terms.empty()) return {};
    std::string s;
    for (const TWAlarmTerm& t : terms) s += t.GetAlarmExpression() + "&";
    s.pop_back();
    return s;
}

std::string TWAlarmSet::GetIniText() const {
    if (!owner || terms.empty()) return {};
    std::string s = enabled ? "1;" : "0;";
    for (const TWAlarmTerm& t : terms) s += t.GetIniText() + ";";
    return s;
}

bool TWAlarmSet::ParseIniText(const std::string& text) {
    terms.clear();
    if (text.size() > kMaxLineLength) return false;
    const std::vector<std::string> f = Fields(text, ";");
    if (f.empty()) return false;
    int32_t flag = 0;
    if (!ReadInt(f[0], &flag)) return false;
    enabled = flag == 1;
    for (size_t i = 1; i < f.size(); ++i) {
        TWAlarmTerm term(owner);
        if (!term.ParseIniText(f[i])) return false;
        terms.push_back(term);
    }
    return true;
}

bool TWAlarmSet::Validate() {
    if (!owner) return false;
    if (terms.empty()) {
        valid = true;
        return true;
    }
    valid = true;
    for (TWAlarmTerm& t : terms)
        if (!t.CheckAvailable()) valid = false;
    if (!owner->availableAttributes.empty() && !valid && enabled) {
        enabled = false;
        owner->setsSwitchedOff = true;
    }
    return valid;
}

// ---- the conditions ------------------------------------------------------------------------

TWAlarmCondition::TWAlarmCondition(std::filesystem::path file)
    : attributes(std::begin(kParameterTable), std::end(kParameterTable)), settingsFile(std::move(file)) {}

void TWAlarmCondition::Log(const std::string& text) const {
    if (log)
        log(text);
    else
        syslog(LOG_WARNING, "%s", text.c_str());
}

const TWAttribute* TWAlarmCondition::FindAttribute(int32_t paramClass, int32_t metric) const {
    for (const TWAttribute& a : attributes)
        if (a.paramClass == paramClass && a.metric == metric) return &a;
    return nullptr;
}

HRESULT TWAlarmCondition::Load() {
    if (settingsFile.empty()) return 0;  // no settings file: no sets kept
    win::IniFile ini(settingsFile);
    if (Unreadable(ini)) return kUnexpected;
    const int count = ini.ReadInteger(kSection, "NumSets", -1);
    if (count <= 0) return 0;
    sets.clear();
    for (int i = 0; i < count; ++i) {
        const std::string key = "Set" + std::to_string(i);
        const std::string line = ini.ReadString(kSection, key, "");
        // A line that is missing or does not read is passed over: the
        // sets after it are the mariner's too.
        if (line.empty()) {
            Log("Weather alarm conditions: " + key + " is missing in " + settingsFile.string() + "; passed over.");
            continue;
        }
        TWAlarmSet set(this);
        if (!set.ParseIniText(line)) {
            Log("Weather alarm conditions: " + key + " of " + settingsFile.string() + " does not read; passed over.");
            continue;
        }
        if (set.terms.empty()) {
            Log("Weather alarm conditions: " + key + " of " + settingsFile.string() + " has no terms; passed over.");
            continue;
        }
        set.Validate();
        sets.push_back(std::move(set));
    }
    return 0;
}

HRESULT TWAlarmCondition::Save() {
    if (settingsFile.empty()) return 0;
    win::IniFile ini(settingsFile);
    // Sets without terms have no line: NumSets counts the lines written,
    // so the keys stay consecutive and the next load reads them all.
    std::vector<std::string> lines;
    for (const TWAlarmSet& s : sets) {
        std::string text = s.GetIniText();
        if (!text.empty()) lines.push_back(std::move(text));
    }
    ini.WriteInteger(kSection, "NumSets", static_cast<int>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) ini.WriteString(kSection, "Set" + std::to_string(i), lines[i]);
    return ini.UpdateFile() ? 0 : kUnexpected;
}

std::string TWAlarmCondition::GetAlarmExpression() const {
    std::string s;
    for (const TWAlarmSet& set : sets) {
        if (!set.enabled || !set.valid) continue;
        const std::string e = set.GetAlarmExpression();
        if (e.empty()) continue;
        s += e + "|";
    }
    if (!s.empty()) s.pop_back();
    return s;
}

bool TWAlarmCondition::ValidateAllSets() {
    bool all = true;
    for (TWAlarmSet& s : sets)
        if (!s.Validate()) all = false;
    return all;
}

bool TWAlarmCondition::TakeSetsSwitchedOff() {
    const bool none = !setsSwitchedOff;
    setsSwitchedOff = false;
    return none;
}

void TWAlarmCondition::SetAvailableClasses(const std::vector<int32_t>& classes) {
    availableAttributes.clear();
    for (int32_t c : classes)
        for (const TWAttribute& a : attributes)
            if (a.paramClass == c) availableAttributes.push_back(a);
}

}  // namespace weather
