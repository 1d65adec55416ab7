// The presentation library: its presentations and drawing objects, and the
// palette service with the S-52 colour schemes or a palette file's tables.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

#include "platform/chartkernel/render/draw_support.h"
#include "platform/win/ini_file.h"

namespace chartkernel {
namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "RGB(r,g,b)" in any letter case, or a hexadecimal COLORREF.
uint32_t parsePaletteEntry(std::string entry) {
    entry.erase(std::remove_if(entry.begin(), entry.end(), [](unsigned char c) { return std::isspace(c); }),
                entry.end());
    if (lower(entry.substr(0, 4)) == "rgb(") {
        int rgb[3] = {0, 0, 0};
        size_t at = 4;
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            const long v = std::strtol(entry.c_str() + at, &end, 10);
            if (end == entry.c_str() + at) return 0;
            rgb[i] = static_cast<int>(v) & 0xFF;
            at = static_cast<size_t>(end - entry.c_str()) + 1;
            if (at > entry.size()) return i == 2 ? static_cast<uint32_t>(rgb[0] | rgb[1] << 8 | rgb[2] << 16) : 0;
        }
        return static_cast<uint32_t>(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
    }
    return static_cast<uint32_t>(std::strtoul(entry.c_str(), nullptr, 16));
}

class PresentationLibraryObject final
    : public ObjectBase<PresentationLibraryObject, IPresentationLibrary, IPaletteService> {
public:
    HRESULT CreatePresentation(const GUID& topic, const char* name, int32_t symbolScaleA, int32_t symbolScaleB,
                               IUnknown** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!name) return E_INVALIDARG;
        const std::string n = lower(name);
        if (!(topic == kDefaultPresentationTopic) || (n != "s52" && n != "z-ivi")) return E_INVALIDARG;
        return draw_support::CreatePresentation(scheme_, topic, n == "s52" ? "S52" : "Z-Ivi", symbolScaleA,
                                                symbolScaleB, out);
    }
    // A drawing object of its own for every caller: each view and each
    // drawing thread listens to the stage events of its own passes only.
    HRESULT GetDrawObject(IGeoDraw** out) override {
        if (!out) return E_POINTER;
        return draw_support::CreateDrawObject(scheme_, out);
    }

    HRESULT MakePalette(PaletteHandle* out, int32_t scheme, int32_t, int32_t, int32_t, int32_t) override {
        if (!out) return E_POINTER;
        if (scheme < 0 || scheme >= kColourSchemeCount) return E_INVALIDARG;
        auto palette = std::make_shared<ChartPalette>();
        std::u16string file;
        {
            std::lock_guard lock(mutex_);
            file = paletteFile_;
        }
        if (!file.empty()) readPaletteFile(file, scheme, &palette->entries);
        if (palette->entries.empty())
            for (int i = 0; i < kColourTokenCount; ++i)
                palette->entries.push_back(ToColorRef(SchemeColour(scheme, static_cast<Colour>(i))));
        scheme_->store(scheme);
        *out = std::move(palette);
        return S_OK;
    }
    HRESULT UsePaletteFile(const std::u16string& path) override {
        std::lock_guard lock(mutex_);
        paletteFile_ = path;
        return S_OK;
    }

private:
    static void readPaletteFile(const std::u16string& path, int scheme, std::vector<uint32_t>* out) {
        const std::string file = QString::fromStdU16String(path).toStdString();
        win::IniFile ini(file);
        if (ini.ReadInteger("S52", "Colors", 0) <= 0) return;
        const std::string value = ini.ReadString("S52", std::string(ColourSchemeName(scheme)), "").substr(0, 4095);
        size_t at = 0;
        while (at < value.size() && out->size() < 1024) {
            size_t end = value.find(';', at);
            if (end == std::string::npos) end = value.size();
            if (end > at) out->push_back(parsePaletteEntry(value.substr(at, end - at)));
            at = end + 1;
        }
    }

    std::mutex mutex_;
    draw_support::SharedScheme scheme_ = std::make_shared<std::atomic<int>>(0);
    std::u16string paletteFile_;
};

}  // namespace

HRESULT CreatePresentationLibrary(IPresentationLibrary** out) {
    if (!out) return E_POINTER;
    *out = PresentationLibraryObject::Create().Detach();
    return S_OK;
}

}  // namespace chartkernel
