#include "shell/settingsfile/monitor_file.h"

#include <cmath>

#include "platform/win/ini_file.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/section_io.h"

namespace settingsfile {

namespace {

#define MBLOCK(f) +[](SettingsTargets& t, int) { return SETTINGS_FIELD(t.block, f); }
#define MVALUE(f) +[](SettingsTargets& t, int) { return FieldRef(t.values.f); }

constexpr KeyType MI = KeyType::Int;

void ResFactRule(ReadContext& ctx, int, bool) { ctx.t.block.symbolScale = ctx.t.block.monResFact * 0.01f; }

const KeyRow kMonitorKeys[] = {
    Key("Screentype", MI, kRead, MBLOCK(monScreentype)).Fixed(0),
    Key("BackDay", MI, kRead, MBLOCK(monBackDay)).Fixed(255),
    Key("BackDusk", MI, kRead, MBLOCK(monBackDusk)).Fixed(240),
    Key("BackNight", MI, kRead, MBLOCK(monBackNight)).Fixed(85),
    Key("Brightness", MI, kRead, MBLOCK(monBrightness)).Fixed(128),
    Key("Contrast", MI, kRead, MBLOCK(monContrast)).Fixed(82),
    Key("Coltemp", MI, kRead, MBLOCK(monColtemp)).Fixed(1),
    Key("ResFact", MI, kRead, MBLOCK(monResFact)).Fixed(100).Rule(ResFactRule),
    Key("RedLevel", MI, kRead, MBLOCK(monRedLevel)).Fixed(128),
    Key("GreenLevel", MI, kRead, MBLOCK(monGreenLevel)).Fixed(128),
    Key("BlueLevel", MI, kRead, MBLOCK(monBlueLevel)).Fixed(128),
};

void MaxValueRule(ReadContext& ctx, int, bool) {
    // A nonsense low bound would silence the alerts: back to the known range.
    if (ctx.t.block.soundMinValue < 100) {
        ctx.t.block.soundMinValue = 10000;
        ctx.t.block.soundMaxValue = 50000;
    }
}

const KeyRow kSoundKeys[] = {
    Key("MinValue", MI, kRead, MBLOCK(soundMinValue)).Fixed(10000),
    Key("MaxValue", MI, kRead, MBLOCK(soundMaxValue)).Fixed(50000).Rule(MaxValueRule),
};

double ScreenSizeDefault(SettingsTargets& t, int) { return t.block.screenSize; }
double ResFactMapDefault(SettingsTargets& t, int) { return t.block.monResFact; }

void ScreenSizeRule(ReadContext& ctx, int, bool) {
    const FieldRef size = SETTINGS_FIELD(ctx.t.block, screenSize);
    if (!size.setNumber(std::round(ctx.t.block.monScreenSize)))
        ctx.issue("ScreenSize", "too large for the screen size; the old size is kept");
}

void AspectRule(ReadContext& ctx, int, bool) {
    const MonitorFileValues& m = ctx.t.values.monitor;
    ctx.t.block.aspectWidth = m.landscape ? m.AspectX : m.AspectY;
    ctx.t.block.aspectHeight = m.landscape ? m.AspectY : m.AspectX;
}

bool NoBackMin(const SettingsTargets& t) { return t.values.monitor.BackMin == 0; }

void TypeRule(ReadContext& ctx, int, bool) {
    ctx.t.values.monitor.BackMin = BackMinOfMonitorType(ctx.t.values.monitor.Type);
}

const KeyRow kMonitorMoreKeys[] = {
    Key("ScreenSize", KeyType::Float, kRead, MBLOCK(monScreenSize)).Default(ScreenSizeDefault).Rule(ScreenSizeRule),
    Key("ResFactMap", MI, kRead, MBLOCK(resFactMap)).Default(ResFactMapDefault),
    Key("AspectX", KeyType::Float, kRead, MVALUE(monitor.AspectX)).Fixed(4.0),
    Key("AspectY", KeyType::Float, kRead, MVALUE(monitor.AspectY)).Fixed(3.0).Rule(AspectRule),
    Key("BackMin", MI, kRead, MVALUE(monitor.BackMin)).Fixed(0),
    Key("Type", KeyType::String, kRead, MVALUE(monitor.Type)).FixedText("").ReadIf(NoBackMin).Rule(TypeRule),
};

#undef MBLOCK
#undef MVALUE

const SectionTable kMonitorSections[] = {
    {"Monitor", kMonitorKeys, nullptr, nullptr},
    {"Sound", kSoundKeys, nullptr, nullptr},
    {"Monitor", kMonitorMoreKeys, nullptr, nullptr},
};

struct MonitorType {
    const char* text;
    int backMin;
};

// First match wins; "27T22" depends on the maker and is handled before.
const MonitorType kMonitorTypes[] = {
    {"26T22", 1},  {"24T22", 1},  {"19T22", 1},  {"26T21", 42}, {"24T21", 15},
    {"19T21", 16}, {"23T14", 17}, {"19T14", 27}, {"20T17", 52},
};

}  // namespace

int BackMinOfMonitorType(const std::string& type) {
    if (type.empty()) return 0;
    if (type.find("27T22") != std::string::npos)
        return type.find("MEC") != std::string::npos || type.find("DEC") != std::string::npos ? 2 : 1;
    for (const MonitorType& m : kMonitorTypes)
        if (type.find(m.text) != std::string::npos) return m.backMin;
    return 0;
}

std::filesystem::path MonitorFilePath(const std::filesystem::path& programFolder) {
    const std::filesystem::path automatic = programFolder / "Color" / "Auto_Monitor.cfg";
    std::error_code ec;
    if (std::filesystem::exists(automatic, ec)) return automatic;
    return programFolder / "Color" / "Monitor.cfg";
}

SettingsReadResult ReadMonitorFile(const std::filesystem::path& programFolder, shell::SettingsRecord& block,
                                   SettingsFileValues& values, int screenWidth, int screenHeight) {
    SettingsReadResult result;
    const std::filesystem::path file = MonitorFilePath(programFolder);
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    // Read only: the file object never writes back.
    win::IniFile ini(file);
    result.fileFound = ini.existed();
    result.unreadable = exists && !ini.existed();
    if (result.fileFound) CheckFileLines(ini, result);
    values.monitor.landscape = screenWidth >= screenHeight;
    SettingsTargets targets{block, values};
    SettingsFileHost noHost;
    ReadContext ctx(ini, targets, noHost, result);
    for (const SectionTable& section : kMonitorSections) ReadSection(ctx, section);
    return result;
}

std::span<const SectionTable> MonitorFileSections() { return kMonitorSections; }

}  // namespace settingsfile
