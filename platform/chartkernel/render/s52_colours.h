#pragma once

// S-52 colour tokens and the five colour schemes of the chart kernel.
//
// The token numbers are the palette slots the program uses everywhere
// (colour tables, calibration, the view's colour queries): 63 tokens, 0 to
// 62. The RGB values are our own, chosen to read well on a bridge display;
// they are not a calibrated S-52 table.

#include <cstdint>
#include <string_view>

namespace chartkernel {

// Colour schemes, numbered as the palette files and the view number them.
enum class ColourScheme : int32_t {
    DayBright = 0,
    DayBlackback = 1,
    DayWhiteback = 2,
    Dusk = 3,
    Night = 4,
};
constexpr int kColourSchemeCount = 5;

// The scheme's name as the palette files key it ("Day Bright" ... "Night");
// empty for a number outside 0..4.
std::string_view ColourSchemeName(int scheme);

// S-52 colour tokens in palette-slot order.
enum class Colour : uint8_t {
    NODTA,
    CURSR,
    CHBLK,
    CHGRD,
    CHGRF,
    CHRED,
    CHGRN,
    CHYLW,
    CHMGD,
    CHMGF,
    CHBRN,
    CHWHT,
    SCLBR,
    CHCOR,
    LITRD,
    LITGN,
    LITYW,
    ISDNG,
    DNGHL,
    TRFCD,
    TRFCF,
    LANDA,
    LANDF,
    CSTLN,
    SNDG1,
    SNDG2,
    DEPSC,
    DEPCN,
    DEPDW,
    DEPMD,
    DEPMS,
    DEPVS,
    DEPIT,
    RADHI,
    RADLO,
    ARPAT,
    NINFO,
    RESBL,
    ADINF,
    RESGR,
    SHIPS,
    PSTRK,
    SYTRK,
    PLRTE,
    APLRT,
    UINFD,
    UINFF,
    UIBCK,
    UIAFD,
    UINFR,
    UINFG,
    UINFO,
    UINFB,
    UINFM,
    UIBDR,
    UIAFF,
    OUTLW,
    OUTLL,
    RES01,
    RES02,
    RES03,
    RES04,
    RES05,
};
constexpr int kColourTokenCount = 63;

// 0x00RRGGBB.
using Rgb = uint32_t;
constexpr uint8_t RedOf(Rgb c) { return static_cast<uint8_t>(c >> 16); }
constexpr uint8_t GreenOf(Rgb c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t BlueOf(Rgb c) { return static_cast<uint8_t>(c); }
// Windows COLORREF order (0x00BBGGRR), as colour-table entries carry it.
constexpr uint32_t ToColorRef(Rgb c) {
    return static_cast<uint32_t>(RedOf(c)) | (static_cast<uint32_t>(GreenOf(c)) << 8) |
           (static_cast<uint32_t>(BlueOf(c)) << 16);
}
constexpr Rgb FromColorRef(uint32_t ref) { return ((ref & 0xFFu) << 16) | (ref & 0xFF00u) | ((ref >> 16) & 0xFFu); }

// The colour of a token in a scheme. A scheme outside 0..4 gives day bright.
Rgb SchemeColour(ColourScheme scheme, Colour token);
inline Rgb SchemeColour(int scheme, Colour token) { return SchemeColour(static_cast<ColourScheme>(scheme), token); }

// Token by name ("DEPDW"), exact and case-sensitive; -1 when unknown.
// BKAJ1 and BKAJ2 share the slots of RES04 and RES05.
int ColourTokenIndex(std::string_view name);
// Name of a token slot; empty outside 0..62.
std::string_view ColourTokenName(int index);

}  // namespace chartkernel
