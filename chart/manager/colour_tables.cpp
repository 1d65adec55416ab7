#include "chart/manager/colour_tables.h"
#include "shell/common/text_trim.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/win/ini_file.h"

namespace chart::manager {

namespace ck = chartkernel;

const char* ColourSchemeName(int32_t scheme) {
    static const char* const kNames[] = {"Day Bright", "Day Blackback", "Day Whiteback", "Dusk", "Night"};
    return scheme >= 0 && scheme < 5 ? kNames[scheme] : "";
}

namespace {

bool Component(const std::string& text, long* out) {
    std::string t = shell::common::TrimWhiteSpace(text);
    if (t.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (!end || *end != 0) return false;
    *out = v;
    return true;
}

}  // namespace

bool ParseColourEntry(const std::string& raw, uint32_t* colour) {
    std::string entry = shell::common::TrimWhiteSpace(raw);
    if (entry.empty() || !colour) return false;
    if (entry.size() >= 4 && std::tolower(static_cast<unsigned char>(entry[0])) == 'r' &&
        std::tolower(static_cast<unsigned char>(entry[1])) == 'g' &&
        std::tolower(static_cast<unsigned char>(entry[2])) == 'b' && entry[3] == '(') {
        std::string inner = entry.substr(4);
        size_t close = inner.find(')');
        if (close != std::string::npos) inner.resize(close);
        long c[3] = {0, 0, 0};
        size_t start = 0;
        bool ok = true;
        for (int i = 0; i < 3; ++i) {
            size_t comma = i < 2 ? inner.find(',', start) : inner.size();
            if (comma == std::string::npos || !Component(inner.substr(start, comma - start), &c[i])) {
                ok = false;
                break;
            }
            start = comma + 1;
        }
        if (!ok) {
            *colour = 0;
            return true;
        }
        auto clamp = [](long v) { return static_cast<uint32_t>(std::clamp<long>(v, 0, 255)); };
        *colour = clamp(c[0]) | (clamp(c[1]) << 8) | (clamp(c[2]) << 16);
        return true;
    }
    char* end = nullptr;
    unsigned long v = std::strtoul(entry.c_str(), &end, 16);
    if (!end || *end != 0) {
        *colour = 0;
        return true;
    }
    *colour = static_cast<uint32_t>(v & 0x00FFFFFFu);
    return true;
}

int32_t ReadColourTableIni(int32_t scheme, const std::string& section, std::vector<ck::tagCMColorEntry>* colours,
                           int32_t* startIndex, const std::string& file) {
    if (scheme < 0 || scheme > 4 || file.empty() || !colours) return 0;
    win::IniFile ini{std::filesystem::path(file)};
    if (ini.ReadInteger(section, "Colors", 0) == 0) return 0;
    if (startIndex) *startIndex = ini.ReadInteger(section, "StartIndex", 0);
    std::string value = ini.ReadString(section, ColourSchemeName(scheme), {});
    if (value.size() > 4095) value.resize(4095);
    size_t start = 0;
    while (start <= value.size()) {
        size_t semi = value.find(';', start);
        if (semi == std::string::npos) semi = value.size();
        uint32_t colour = 0;
        if (ParseColourEntry(value.substr(start, semi - start), &colour)) colours->push_back({colour, 0});
        start = semi + 1;
    }
    return static_cast<int32_t>(colours->size());
}

bool WritePaletteSection(const std::string& file, const std::string& section,
                         const std::vector<std::vector<ck::tagCMColorEntry>>& schemes) {
    win::IniFile ini{std::filesystem::path(file)};
    size_t count = 0;
    for (size_t s = 0; s < schemes.size() && s < 5; ++s) {
        std::string list;
        for (const ck::tagCMColorEntry& e : schemes[s]) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "RGB(%u,%u,%u);", e.colour & 0xFF, (e.colour >> 8) & 0xFF,
                          (e.colour >> 16) & 0xFF);
            list += buf;
        }
        count = std::max(count, schemes[s].size());
        ini.WriteString(section, ColourSchemeName(static_cast<int32_t>(s)), list);
    }
    ini.WriteInteger(section, "Colors", static_cast<int>(count));
    ini.WriteInteger(section, "StartIndex", 0);
    return ini.UpdateFile();
}

symb_palette_t::symb_palette_t(int32_t scheme, std::string paletteFile)
    : scheme_(scheme),
      file_(std::move(paletteFile)),
      status_(static_cast<ck::HRESULT>(0x80040007u)),
      entries_(kEntries) {}

bool symb_palette_t::HasColour(uint32_t colour) const { return IndexOfColour(colour) >= 0; }

int32_t symb_palette_t::IndexOfColour(uint32_t colour) const {
    for (int32_t i = 0; i < filled_; ++i)
        if ((entries_[static_cast<size_t>(i)].flags & PC_EXPLICIT) == 0 &&
            (entries_[static_cast<size_t>(i)].colour & 0xFFFFFF) == (colour & 0xFFFFFF))
            return i;
    return -1;
}

std::vector<int16_t> symb_palette_t::AddColours(std::vector<ck::tagCMColorEntry>* colours) {
    for (ck::tagCMColorEntry& e : *colours) {
        if ((e.colour & 0xFFFFFF) == 0xFFFFFF) e.colour = 0xE0E0E0;
        if ((e.colour & 0xFFFFFF) == 0) e.colour = 0x010101;
        // The palette holds 1024 colours; further new colours take the
        // nearest index of an equal colour, or 0.
        if (!HasColour(e.colour) && filled_ < kEntries) {
            entries_[static_cast<size_t>(filled_)] = {e.colour & 0xFFFFFF, PC_RESERVED};
            ++filled_;
        }
    }
    std::vector<int16_t> map(colours->size(), 0);
    for (size_t i = 0; i < colours->size(); ++i) {
        int32_t idx = IndexOfColour((*colours)[i].colour);
        map[i] = static_cast<int16_t>(idx < 0 ? 0 : idx);
    }
    status_ = ck::S_OK;
    return map;
}

ck::HRESULT symb_palette_t::GetPresentationColours(ck::IUnknown* presentation, std::vector<ck::tagCMColorEntry>* out) {
    if (!presentation || !out) return ck::E_INVALIDARG;
    out->clear();
    ck::ComPtr<ck::IColorTable> table;
    if (ck::SUCCEEDED(ck::QueryAs(presentation, &table)) && table) {
        int32_t count = 0;
        if (ck::SUCCEEDED(table->GetCount(&count)) && count > 0 && count <= 65536) {
            out->resize(static_cast<size_t>(count));
            if (ck::SUCCEEDED(table->GetColours(scheme_, count, out->data()))) return ck::S_OK;
            out->clear();
        }
    }
    ck::ComPtr<ck::ITopicPresentation> topic;
    std::string name;
    if (ck::SUCCEEDED(ck::QueryAs(presentation, &topic)) && topic && ck::SUCCEEDED(topic->GetName(&name))) {
        int32_t start = 0;
        if (ReadColourTableIni(scheme_, name, out, &start, file_) > 0) return ck::S_OK;
    }
    return ck::E_FAIL;
}

ck::HRESULT symb_palette_t::AddPresentation(ck::IUnknown* presentation) {
    std::vector<ck::tagCMColorEntry> colours;
    if (ck::FAILED(GetPresentationColours(presentation, &colours))) return ck::E_FAIL;
    std::vector<int16_t> map = AddColours(&colours);
    ck::ComPtr<ck::IColorTable> table;
    if (ck::FAILED(ck::QueryAs(presentation, &table)) || !table) return ck::E_FAIL;
    return table->SetIndexMap(static_cast<int32_t>(map.size()), map.data());
}

ck::PaletteHandle symb_palette_t::MakePalette() const {
    auto palette = std::make_shared<ck::ChartPalette>();
    palette->version = 0x300;
    palette->entries.reserve(kEntries);
    for (const Entry& e : entries_) palette->entries.push_back(e.colour);
    return palette;
}

}  // namespace chart::manager
