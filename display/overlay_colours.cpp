#include "display/overlay_colours.h"

#include <algorithm>

#include "display/calibrated_tables.h"

namespace display {

namespace {

uint32_t Token(const TokenColours& t, const char* token) {
    const int32_t slot = ColorCalibrator::TokenSlot(token);
    return slot >= 0 ? t[static_cast<size_t>(slot)] : 0;
}

uint32_t Scaled(uint32_t c, double r, double g, double b) {
    auto channel = [](uint32_t v, double f) { return std::min<uint32_t>(static_cast<uint32_t>(v * f), 255); };
    return channel(c & 0xFF, r) | (channel((c >> 8) & 0xFF, g) << 8) | (channel((c >> 16) & 0xFF, b) << 16);
}

}  // namespace

void ApplyColourScheme(OverlayColours& o, const TokenColours& t, int scheme, bool int1) {
#define TOKEN(name) o.name = Token(t, #name)
    TOKEN(CHBLK), TOKEN(CHWHT), TOKEN(CHGRF), TOKEN(CHGRD), TOKEN(CHMGF), TOKEN(CHMGD), TOKEN(CHYLW);
    TOKEN(UINFG), TOKEN(UINFD), TOKEN(UINFF), TOKEN(UIBDR);
    TOKEN(SHIPS), TOKEN(PSTRK), TOKEN(NINFO), TOKEN(SYTRK);
    TOKEN(PLRTE), TOKEN(APLRT), TOKEN(DNGHL), TOKEN(LITYW), TOKEN(LITRD), TOKEN(LITGN), TOKEN(SCLBR), TOKEN(CURSR);
    TOKEN(SNDG1), TOKEN(SNDG2), TOKEN(DEPDW), TOKEN(BKAJ2), TOKEN(OUTLW), TOKEN(DEPVS), TOKEN(NODTA), TOKEN(DEPMS);
    TOKEN(CHRED), TOKEN(CHGRN), TOKEN(RESBL), TOKEN(CHCOR), TOKEN(ADINF);
#undef TOKEN
    o.CHGRF2 = Token(t, "CHGRF");
    const uint32_t arpat = Token(t, "ARPAT");
    o.ARPAT = arpat;
    if (!int1) {
        if (scheme == 0) o.ARPAT = Scaled(arpat, 0.8, 0.9, 0.8);
        if (scheme == 2) o.ARPAT = Scaled(arpat, 1.0, 1.1, 1.0);
        o.PalDNGHL = Token(t, "DNGHL");
        o.PalUINFB = Token(t, "UINFB");
        o.PalARPAT = arpat;
        o.PalUINFM = Token(t, "UINFM");
        o.PalUINFO = Token(t, "UINFO");
    }
    o.LAND = Token(t, scheme == 0 ? "LANDF" : "LANDA");
    o.PalSNDG2 = Token(t, "SNDG2");
    if (int1 && (scheme == 1 || scheme == 2)) o.SHIPS = o.PSTRK = o.UiShipColour;
}

}  // namespace display
