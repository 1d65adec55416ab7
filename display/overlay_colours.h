#pragma once

// The colours of everything drawn over the chart (own ship, tracks, routes,
// targets, light markers, the zoom frame, labels), taken from the chart
// palette's S-52 colour tokens of the scheme, so the overlay matches the
// chart by day, dusk and night. Windows colour values 0x00BBGGRR.

#include <array>
#include <cstdint>

namespace display {

struct OverlayColours {
    uint32_t CHBLK = 0, CHWHT = 0, CHGRF = 0, CHGRD = 0, CHMGF = 0, CHMGD = 0, CHYLW = 0;
    uint32_t UINFG = 0, UINFD = 0, UINFF = 0, UIBDR = 0;
    uint32_t SHIPS = 0, PSTRK = 0, NINFO = 0, SYTRK = 0;
    uint32_t ARPAT = 0;
    uint32_t PLRTE = 0, APLRT = 0, DNGHL = 0, LITYW = 0, LITRD = 0, LITGN = 0, SCLBR = 0, CURSR = 0;
    uint32_t SNDG1 = 0, SNDG2 = 0, DEPDW = 0, CHGRF2 = 0, BKAJ2 = 0, OUTLW = 0, DEPVS = 0, NODTA = 0, DEPMS = 0,
             CHRED = 0, CHGRN = 0, RESBL = 0, CHCOR = 0, ADINF = 0;
    uint32_t LAND = 0;
    uint32_t PalDNGHL = 0, PalUINFB = 0, PalARPAT = 0, PalUINFM = 0, PalUINFO = 0, PalSNDG2 = 0;
    uint32_t UiShipColour = 0x00FFFF;  // own ship with INT 1 symbols at dusk and night
};

// The colour table: one colour (0x00BBGGRR) per palette slot 0..63.
using TokenColours = std::array<uint32_t, 64>;

// scheme: 0 day, 1 dusk, 2 night; int1: INT 1 symbols instead of S-52.
void ApplyColourScheme(OverlayColours& colours, const TokenColours& table, int scheme, bool int1);

}  // namespace display
