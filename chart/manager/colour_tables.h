#pragma once
// Colour tables of the presentations and the palette built from them. The
// palette files are INI files: a section per presentation topic name with
// "Colors", "StartIndex" and one key per colour scheme holding a ";" list of
// "RGB(r,g,b)" entries or hexadecimal COLORREFs.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/render/render_interfaces.h"

namespace chart::manager {

// Scheme keys of the palette files, by scheme number 0..4.
const char* ColourSchemeName(int32_t scheme);

// One entry of a palette-file list; false for an empty entry. An "RGB("
// entry whose components are not all numbers gives black.
bool ParseColourEntry(const std::string& entry, uint32_t* colour);

// Entries of the scheme's key in the section; 0 without reading when the
// scheme is above 4, the file is empty or "Colors" of the section is 0.
int32_t ReadColourTableIni(int32_t scheme, const std::string& section,
                           std::vector<chartkernel::tagCMColorEntry>* colours, int32_t* startIndex,
                           const std::string& file);

// Writes one section (the topic's name) of a palette file with the colours
// of every scheme.
bool WritePaletteSection(const std::string& file, const std::string& section,
                         const std::vector<std::vector<chartkernel::tagCMColorEntry>>& schemes);

// The shared palette under construction.
class symb_palette_t {
public:
    static constexpr int32_t kEntries = 1024;
    static constexpr uint8_t PC_RESERVED = 1;
    static constexpr uint8_t PC_EXPLICIT = 2;

    symb_palette_t(int32_t scheme, std::string paletteFile);

    // Adds the presentation's colours (new ones only) and tells its colour
    // table the palette index of each token.
    chartkernel::HRESULT AddPresentation(chartkernel::IUnknown* presentation);
    // The kernel's table of the scheme, else the palette file's section of
    // the presentation's topic name.
    chartkernel::HRESULT GetPresentationColours(chartkernel::IUnknown* presentation,
                                                std::vector<chartkernel::tagCMColorEntry>* out);
    // Adds a plain table (used by AddPresentation); returns the index map.
    std::vector<int16_t> AddColours(std::vector<chartkernel::tagCMColorEntry>* colours);
    bool HasColour(uint32_t colour) const;
    int32_t IndexOfColour(uint32_t colour) const;

    int32_t Filled() const { return filled_; }
    int32_t Scheme() const { return scheme_; }
    chartkernel::HRESULT Status() const { return status_; }
    // All 1024 entries (unfilled ones black).
    chartkernel::PaletteHandle MakePalette() const;

private:
    struct Entry {
        uint32_t colour = 0;
        uint8_t flags = 0;
    };
    int32_t scheme_;
    std::string file_;
    chartkernel::HRESULT status_;
    std::vector<Entry> entries_;
    int32_t filled_ = 0;
};

}  // namespace chart::manager
