#include "display/user_settings_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "chart/viewing_group.h"
#include "display/map_config.h"
#include "platform/win/ini_file.h"

namespace display {

const char* const kUserSettingSections[6] = {"ShipData", "MenuSetup", "Dialogs", "Setup", "Options", "DtaExtras"};

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Text(UserSettingType type, double value) {
    char buf[40];
    switch (type) {
        case UserSettingType::Bool: return value != 0 ? "1" : "0";
        case UserSettingType::Int: std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value)); return buf;
        default: std::snprintf(buf, sizeof buf, "%.15g", value); return buf;
    }
}

// The value of a key's text; false when the text is no value of the type.
bool Parse(UserSettingType type, const std::string& text, double* value) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', '.');
    char* end = nullptr;
    if (type == UserSettingType::Double) {
        *value = std::strtod(t.c_str(), &end);
    } else {
        const long v = std::strtol(t.c_str(), &end, 10);
        if (v < INT32_MIN || v > INT32_MAX) return false;
        *value = type == UserSettingType::Bool ? (v != 0 ? 1 : 0) : static_cast<double>(v);
    }
    while (end && *end == ' ') ++end;
    return !t.empty() && end && *end == 0 && std::isfinite(*value);
}

// A settings file is text: a NUL byte or an over-long line means it is not one.
bool LooksLikeText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > 4096 || line.find('\0') != std::string::npos) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path WithUserSettingsExtension(std::filesystem::path file) {
    if (Lower(file.extension().string()) != kUserSettingsExtension) file += kUserSettingsExtension;
    return file;
}

bool SaveUserSettings(const std::filesystem::path& file, const TMapConfig& config, const chart::TMapViewingGroup& tree,
                      const std::vector<UserSettingKey>& keys, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    win::IniFile ini(file);
    for (const std::string& section : ini.ReadSections()) ini.EraseSection(section);
    if (!config.Save(ini, "MapConfig")) return fail("The chart display settings could not be written");
    if (!const_cast<chart::TMapViewingGroup&>(tree).SaveToIni(file.string(), "ViewGroups", &ini))
        return fail("The viewing groups could not be written");
    for (const char* section : kUserSettingSections)
        for (const UserSettingKey& k : keys)
            if (std::string(k.section) == section && k.get) ini.WriteString(section, k.key, Text(k.type, k.get()));
    if (!ini.UpdateFile()) return fail("The file could not be written: " + file.string());
    return true;
}

bool LoadUserSettings(const std::filesystem::path& file, TMapConfig& config, chart::TMapViewingGroup& tree,
                      const std::vector<UserSettingKey>& keys, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail("Could not find specified file.");
    if (!LooksLikeText(file)) return fail("The user settings file is damaged: it is not a settings file.");
    const win::IniFile ini(file);
    bool known = false;
    for (const std::string& section : ini.ReadSections()) {
        known = known || Lower(section) == "mapconfig" || Lower(section) == "viewgroups";
        for (const char* s : kUserSettingSections) known = known || Lower(section) == Lower(s);
    }
    if (!known) return fail("The user settings file is damaged: it holds no user settings.");

    // Everything is read into copies first; a bad value stops the load before any change.
    TMapConfig loadedConfig;
    loadedConfig.CopyValuesFrom(config);
    for (const TMapConfigValue& v : loadedConfig.Values()) {
        if (!ini.ValueExists("MapConfig", v.Key)) continue;
        double value = 0;
        const auto type = v.ValueType == vtDouble ? UserSettingType::Double : UserSettingType::Int;
        if (!Parse(type, ini.ReadString("MapConfig", v.Key, ""), &value))
            return fail("The user settings file is damaged: MapConfig " + v.Key);
    }
    if (!loadedConfig.Load(ini, "MapConfig")) return fail("The user settings file is damaged: MapConfig");
    chart::TMapViewingGroup loadedTree = tree;
    for (const std::string& key : ini.ReadSection("ViewGroups")) {
        double value = 0;
        if (!Parse(UserSettingType::Int, ini.ReadString("ViewGroups", key, ""), &value))
            return fail("The user settings file is damaged: ViewGroups " + key);
    }
    if (!loadedTree.LoadFromIni(file.string(), "ViewGroups", const_cast<win::IniFile*>(&ini)))
        return fail("The user settings file is damaged: ViewGroups");
    std::vector<std::pair<const UserSettingKey*, double>> values;
    for (const char* section : kUserSettingSections)
        for (const UserSettingKey& k : keys) {
            if (std::string(k.section) != section || !ini.ValueExists(section, k.key)) continue;
            double value = 0;
            if (!Parse(k.type, ini.ReadString(section, k.key, ""), &value))
                return fail(std::string("The user settings file is damaged: ") + section + " " + k.key);
            values.emplace_back(&k, value);
        }

    config.CopyValuesFrom(loadedConfig);
    tree = loadedTree;
    for (const auto& [key, value] : values)
        if (key->apply) key->apply(value);
    return true;
}

}  // namespace display
