#include "weatherrouting/routing_settings.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/win/ini_file.h"
#include "weatherrouting/request_id.h"
#include "weatherrouting/sw_routing_manager.h"

namespace SWRouting {

namespace {

// There, but not read (a folder, no access): never taken for an empty file.
bool Unreadable(const win::IniFile& ini) {
    std::error_code ec;
    return !ini.existed() && std::filesystem::exists(ini.fileName(), ec);
}

double NumberOrZero(const std::string& text) { return ReadTypedNumber(text).value_or(0.0); }

}  // namespace

std::optional<double> ReadTypedNumber(const std::string& text) {
    std::string s = text;
    std::replace(s.begin(), s.end(), ',', '.');
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const auto last = s.find_last_not_of(" \t");
    s = s.substr(first, last - first + 1);
    // Plain decimal numbers only: no hexadecimal, infinities or exponents in a bridge form.
    int points = 0, digits = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if ((c == '-' || c == '+') && i == 0) continue;
        if (c == '.') {
            if (++points > 1) return std::nullopt;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return std::strtod(s.c_str(), nullptr);
}

std::string NumberText(double value) {
    QString text = QString::number(value, 'g', 15);
    text.replace('.', QLocale::system().decimalPoint());
    return text.toStdString();
}

RoutingSettings ReadRoutingSettings(const std::filesystem::path& file, SWRoutingManager* manager) {
    RoutingSettings s;
    win::IniFile ini(file);
    if (Unreadable(ini)) {
        // The defaults stand in (the manager keeps its values); the caller tells the mariner.
        s.readError = "Could not read " + file.string() + "; the routing settings shown are the defaults.";
        return s;
    }
    RequestPageValues& p = s.page;
    s.enabled = ini.ReadBool("Settings", "Enabled", false);
    s.navboxDir = ini.ReadString("Settings", "NavboxDir", "");
    p.draught = NumberText(ini.ReadFloat("LoadingConditions", "MeanDraught", 9.29));
    p.trim = NumberText(ini.ReadFloat("LoadingConditions", "Trim", 0));
    p.displacement = NumberText(ini.ReadFloat("LoadingConditions", "Displacement", 40594));
    p.lcg = NumberText(ini.ReadFloat("LoadingConditions", "LCG", -5.91));
    p.tpi = NumberText(ini.ReadFloat("LoadingConditions", "TPI", 58.4));
    p.useContainers = ini.ReadBool("LoadingConditions", "UseContainers", false);
    const double containers = ini.ReadFloat("LoadingConditions", "NumContainers", 0);
    p.containers = p.useContainers ? NumberText(containers) : "";
    p.optimizeFor = std::clamp(ini.ReadInteger("OptSettings", "OptimizeFor", 0), 0, 4);
    p.useMaxWaves = ini.ReadBool("OptSettings", "UseMaxWaves", false);
    p.maxWaves = std::clamp(ini.ReadInteger("OptSettings", "MaxWaves", 16), 0, 40);
    p.speedMin = std::clamp(ini.ReadInteger("OptSettings", "SpeedMin", 160), 0, 400);
    p.speedMax = std::clamp(ini.ReadInteger("OptSettings", "SpeedMax", 190), 0, 400);
    p.accuracy = std::clamp(ini.ReadInteger("OptSettings", "Accuracy", 2), 0, 2);
    p.geoSpread = std::clamp(ini.ReadInteger("OptSettings", "GeoSpread", 1), 0, 2);
    p.fuelCosts = NumberText(ini.ReadFloat("Costs", "FuelCosts", 0));
    p.dayCosts = NumberText(ini.ReadFloat("Costs", "DayCosts", 0));
    p.earlyCosts = NumberText(ini.ReadFloat("Costs", "EarlyCosts", 0));
    p.lateCosts = NumberText(ini.ReadFloat("Costs", "LateCosts", 0));
    if (manager) {
        manager->SetRelativeDirectionMode(ini.ReadInteger("Settings", "RelativeDirectionMode", 0));
        manager->SetWindLimit(ini.ReadFloat("Limits", "WindLimitKn", 40.0));
        manager->SetWaveLimit(ini.ReadFloat("Limits", "WaveLimitM", 8.0));
    }
    return s;
}

bool WriteRoutingSettings(const std::filesystem::path& file, const RoutingSettings& s,
                          const SWRoutingManager* manager) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    win::IniFile ini(file);
    const RequestPageValues& p = s.page;
    ini.WriteBool("Settings", "Enabled", s.enabled);
    ini.WriteFloat("LoadingConditions", "MeanDraught", NumberOrZero(p.draught));
    ini.WriteFloat("LoadingConditions", "Trim", NumberOrZero(p.trim));
    ini.WriteFloat("LoadingConditions", "Displacement", NumberOrZero(p.displacement));
    ini.WriteFloat("LoadingConditions", "LCG", NumberOrZero(p.lcg));
    ini.WriteFloat("LoadingConditions", "TPI", NumberOrZero(p.tpi));
    ini.WriteBool("LoadingConditions", "UseContainers", p.useContainers);
    ini.WriteInteger("LoadingConditions", "NumContainers", static_cast<int>(std::trunc(NumberOrZero(p.containers))));
    ini.WriteInteger("OptSettings", "OptimizeFor", p.optimizeFor);
    ini.WriteBool("OptSettings", "UseMaxWaves", p.useMaxWaves);
    ini.WriteInteger("OptSettings", "MaxWaves", p.maxWaves);
    ini.WriteInteger("OptSettings", "SpeedMin", p.speedMin);
    ini.WriteInteger("OptSettings", "SpeedMax", p.speedMax);
    ini.WriteInteger("OptSettings", "Accuracy", p.accuracy);
    ini.WriteInteger("OptSettings", "GeoSpread", p.geoSpread);
    ini.WriteFloat("Costs", "FuelCosts", NumberOrZero(p.fuelCosts));
    ini.WriteFloat("Costs", "DayCosts", NumberOrZero(p.dayCosts));
    ini.WriteFloat("Costs", "EarlyCosts", NumberOrZero(p.earlyCosts));
    ini.WriteFloat("Costs", "LateCosts", NumberOrZero(p.lateCosts));
    if (manager) {
        ini.WriteInteger("Settings", "RelativeDirectionMode", manager->GetRelativeDirectionMode());
        ini.WriteFloat("Limits", "WindLimitKn", manager->GetWindLimit());
        ini.WriteFloat("Limits", "WaveLimitM", manager->GetWaveLimit());
    }
    return ini.UpdateFile();
}

ExchangeDirectory SettleExchangeDirectory(const std::string& setting, const std::filesystem::path& programFolder,
                                          const std::filesystem::path& standardDir) {
    ExchangeDirectory out;
    std::error_code ec;
    if (!setting.empty()) {
        std::string dir = setting;
        if (dir.back() != '/' && dir.back() != '\\') dir += '/';
        out.dir = dir;
        out.demoMode = LowerText(setting).find("routing navbox directory") != std::string::npos;
        return out;
    }
    if (std::filesystem::is_directory(standardDir, ec)) {
        out.dir = standardDir / "";
        return out;
    }
    out.demoMode = true;
    out.dir = programFolder / "Routing Navbox Directory" / "";
    std::filesystem::create_directories(out.dir, ec);
    return out;
}

}  // namespace SWRouting
