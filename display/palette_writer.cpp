#include "display/palette_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "chart/manager/colour_tables.h"
#include "display/calibrated_tables.h"
#include "display/colour_calibrator.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/chartkernel/render/s52_colours.h"
#include "platform/win/ini_file.h"
#include "platform/win/registry.h"

namespace ck = chartkernel;

namespace display::ColorCalibrator {

namespace {

constexpr int kPalettes = 5;
const char* const kPaletteKeys[kPalettes] = {"Day Bright", "Day Blackback", "Day Whiteback", "Dusk", "Night"};

// Which calibrated table each palette of the "S52" and "ZIvi" sections
// takes: the tables of the colour schemes (day blackback and dusk DUSK, day
// whiteback and night NIGHT), the same pairing as the back levels.
struct CalibratedSource {
    const char* table;
    int keys[2];  // palette indexes; -1 none
};
constexpr CalibratedSource kCalibratedSources[] = {{"DAY", {0, -1}}, {"DUSK", {1, 3}}, {"NIGHT", {2, 4}}};

std::string PaletteValue(const std::vector<uint32_t>& colours) {
    std::string value;
    char entry[32];
    for (uint32_t c : colours) {
        std::snprintf(entry, sizeof entry, "RGB(%u,%u,%u);", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        value += entry;
    }
    return value;
}

// The palette of a calibrated table in slot order, one colour per slot: a
// slot the table leaves out keeps the kernel's own colour, a token without
// a slot is left out, so every colour lands on the slot the kernel draws
// its token with.
std::vector<uint32_t> SlotPalette(const std::vector<tagCALCOLOR>& entries, int scheme) {
    std::vector<uint32_t> palette(kCalibratedSlots, 0);
    std::vector<bool> filled(kCalibratedSlots, false);
    for (const tagCALCOLOR& e : entries) {
        if (e.index < 0 || e.index >= kCalibratedSlots || filled[static_cast<size_t>(e.index)]) continue;
        palette[static_cast<size_t>(e.index)] = e.colour;
        filled[static_cast<size_t>(e.index)] = true;
    }
    for (int i = 0; i < kCalibratedSlots; ++i) {
        if (filled[static_cast<size_t>(i)]) continue;
        const auto token = static_cast<ck::Colour>(i < ck::kColourTokenCount ? i : static_cast<int>(ck::Colour::LANDA));
        palette[static_cast<size_t>(i)] = ck::ToColorRef(ck::SchemeColour(scheme, token));
    }
    return palette;
}

// The "S52" or "ZIvi" section from the ready tables; false when one cannot be read.
bool WriteCalibratedSection(win::IniFile& ini, const std::filesystem::path& folder, const std::string& section,
                            bool int1) {
    for (const CalibratedSource& source : kCalibratedSources) {
        const std::string name = source.table;
        std::filesystem::path file = folder / ((int1 ? "INT1-" : "S52-") + name + ".PAL");
        std::error_code ec;
        if (!int1 && std::filesystem::exists(folder / ("Auto_S52-" + name + ".PAL"), ec))
            file = folder / ("Auto_S52-" + name + ".PAL");
        const auto table = ReadPalFile(file, name);
        if (!table) return false;
        std::vector<tagCALCOLOR> entries;
        TokenIndex(&*table, &entries);
        if (name == "DAY") ini.WriteInteger(section, "Colors", kCalibratedSlots);
        for (int key : source.keys)
            if (key >= 0) ini.WriteString(section, kPaletteKeys[key], PaletteValue(SlotPalette(entries, key)));
    }
    return true;
}

double FactorOf(const BackLevels& levels, int palette) {
    switch (palette) {
        case 0: return levels.day;
        case 1: case 3: return levels.dusk;
        default: return levels.night;
    }
}

void WriteScaled(win::IniFile& ini, const std::string& section, int palette, std::vector<uint32_t> colours,
                 bool calibrated, const BackLevels& levels) {
    const double factor = FactorOf(levels, palette);
    if (calibrated && factor != 1)
        for (uint32_t& c : colours) c = ScaleColour(c, factor);
    ini.WriteString(section, kPaletteKeys[palette], PaletteValue(colours));
}

// A presentation's own palette file, found through the registry; returns
// the section name the registry gives (empty when none).
std::string RegistryStep(win::IniFile& ini, const PalettePresentation& p, const win::Registry* registry,
                         bool calibrated, const BackLevels& levels, bool done[kPalettes]) {
    if (!registry) return {};
    std::string guid = ck::GuidToString(p.topic);
    std::transform(guid.begin(), guid.end(), guid.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string key = "SOFTWARE\\Z-Ivi\\Topics\\" + guid + "\\Pres";
    for (const std::string& sub : registry->SubKeys(win::Registry::Root::LocalMachine, key)) {
        if (sub != p.name) continue;
        const std::string subKey = key + "\\" + sub;
        const std::string path = registry->ReadString(win::Registry::Root::LocalMachine, subKey, "Path");
        const std::string name = registry->ReadString(win::Registry::Root::LocalMachine, subKey, "Name");
        if (path.empty() || name.empty()) return name;
        const std::filesystem::path file = std::filesystem::path(path) / (name + ".pal");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return name;
        for (int i = 0; i < kPalettes; ++i) {
            std::vector<ck::tagCMColorEntry> entries;
            int32_t start = 0;
            chart::manager::ReadColourTableIni(i, name, &entries, &start, file.string());
            if (i == 0) ini.WriteInteger(name, "Colors", static_cast<int>(entries.size()));
            if (entries.empty()) continue;
            std::vector<uint32_t> colours;
            for (const ck::tagCMColorEntry& e : entries) colours.push_back(e.colour);
            WriteScaled(ini, name, i, std::move(colours), calibrated, levels);
            done[i] = true;
        }
        return name;
    }
    return {};
}

void KernelStep(win::IniFile& ini, const PalettePresentation& p, const std::string& section, bool calibrated,
                const BackLevels& levels, bool done[kPalettes]) {
    if (!p.object) return;
    ck::ComPtr<ck::IColorTable> table;
    if (ck::FAILED(ck::QueryAs(p.object, &table)) || !table) return;
    int32_t count = 0;
    if (ck::FAILED(table->GetCount(&count)) || count <= 0 || count > 65536) return;
    const int colors = ini.ReadInteger(section, "Colors", 0);
    if (colors != 0 && colors != count) return;
    if (colors == 0) ini.WriteInteger(section, "Colors", count);
    for (int i = 0; i < kPalettes; ++i) {
        if (done[i]) continue;
        std::vector<ck::tagCMColorEntry> entries(static_cast<size_t>(count));
        if (ck::FAILED(table->GetColours(i, count, entries.data()))) continue;
        std::vector<uint32_t> colours;
        for (const ck::tagCMColorEntry& e : entries) colours.push_back(e.colour);
        WriteScaled(ini, section, i, std::move(colours), calibrated, levels);
        done[i] = true;
    }
}

}  // namespace

double BrightnessFactor(const std::string& levelText) {
    char* end = nullptr;
    const long level = std::strtol(levelText.c_str(), &end, 10);
    if (levelText.empty() || end == levelText.c_str() || level < 1 || level > 255) return 1.0;
    return 1.0 / (level * (1.0 / 255));
}

BackLevels ReadBackLevels(const std::filesystem::path& monitorConfig) {
    const win::IniFile ini(monitorConfig);
    BackLevels b;
    b.day = BrightnessFactor(ini.ReadString("Monitor", "BackDay", ""));
    b.dusk = BrightnessFactor(ini.ReadString("Monitor", "BackDusk", ""));
    b.night = BrightnessFactor(ini.ReadString("Monitor", "BackNight", ""));
    return b;
}

Hsv RgbToHsv(int16_t red, int16_t green, int16_t blue) {
    Hsv hsv;
    const int16_t max = std::max({red, green, blue});
    const int16_t min = std::min({red, green, blue});
    hsv.value = max;
    hsv.saturation = max == 0 ? 0 : static_cast<int16_t>((max - min) * 255 / max);
    if (hsv.saturation == 0) {
        hsv.hue = 999;
        return hsv;
    }
    const float d = static_cast<float>(max - min);
    float h;
    if (red == max)
        h = (green - blue) / d;
    else if (green == max)
        h = 2 + (blue - red) / d;
    else
        h = 4 + (red - green) / d;
    h *= 60;
    if (h < 0) h += 360;
    hsv.hue = static_cast<int16_t>(h);
    return hsv;
}

void HsvToRgb(int16_t hue, int16_t saturation, int16_t value, int16_t* red, int16_t* green, int16_t* blue) {
    if (saturation == 0) {
        *red = *green = *blue = value;
        return;
    }
    if (hue >= 360 || hue < 0) hue = 0;  // 360 is 0; "no hue" (999) has no sector either
    const float h = hue / 60.0f;
    const int i = static_cast<int>(h);
    const float f = h - static_cast<float>(i);
    const float v = value / 255.0f, s = saturation / 255.0f;
    const float p = (1 - s) * v, q = (1 - s * f) * v, t = (1 - (1 - f) * s) * v;
    float r, g, b;
    switch (i) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
    }
    *red = static_cast<int16_t>(r * 255);
    *green = static_cast<int16_t>(g * 255);
    *blue = static_cast<int16_t>(b * 255);
}

uint32_t ScaleColour(uint32_t colour, double factor) {
    const Hsv hsv = RgbToHsv(static_cast<int16_t>(colour & 0xFF), static_cast<int16_t>((colour >> 8) & 0xFF),
                             static_cast<int16_t>((colour >> 16) & 0xFF));
    const double scaled = std::nearbyint(hsv.value * factor);
    const auto value = static_cast<int16_t>(std::clamp(scaled, 0.0, 255.0));
    int16_t r, g, b;
    HsvToRgb(hsv.hue, hsv.saturation, value, &r, &g, &b);
    return (colour & 0xFF000000u) | static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           (static_cast<uint32_t>(b & 0xFF) << 16);
}

ck::HRESULT WritePaletteFile(const std::filesystem::path& paletteFile, const std::filesystem::path& colourFolder,
                             const std::vector<PalettePresentation>& presentations, bool calibrated,
                             const win::Registry* registry) {
    if (paletteFile.empty() || colourFolder.empty() || presentations.empty()) return ck::E_INVALIDARG;
    std::error_code ec;
    for (const char* ready : {"S52-DAY.PAL", "S52-DUSK.PAL", "S52-NIGHT.PAL", "INT1-DAY.PAL", "INT1-DUSK.PAL",
                              "INT1-NIGHT.PAL"})
        if (!std::filesystem::exists(colourFolder / ready, ec)) return ck::E_ABORT;
    std::filesystem::path monitor = colourFolder / "Auto_Monitor.cfg";
    if (!std::filesystem::exists(monitor, ec)) monitor = colourFolder / "monitor.cfg";
    if (!std::filesystem::exists(monitor, ec)) return ck::E_ABORT;
    const BackLevels levels = ReadBackLevels(monitor);

    std::filesystem::remove(paletteFile, ec);
    win::IniFile ini(paletteFile);
    bool failed = false;
    for (const PalettePresentation& p : presentations) {
        if (calibrated && (p.name == "S52" || p.name == "Z-Ivi")) {
            if (!WriteCalibratedSection(ini, colourFolder, p.name == "S52" ? "S52" : "ZIvi", p.name == "Z-Ivi")) {
                failed = true;
                break;
            }
            continue;
        }
        if (p.name == "GeoImage") continue;
        bool done[kPalettes] = {};
        const std::string name = RegistryStep(ini, p, registry, calibrated, levels, done);
        KernelStep(ini, p, name.empty() ? p.name : name, calibrated, levels, done);
    }
    const bool written = ini.UpdateFile();
    if (failed || !written) return ck::E_FAIL;
    return ck::S_OK;
}

}  // namespace display::ColorCalibrator
