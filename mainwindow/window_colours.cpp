#include "mainwindow/window_colours.h"

#include "platform/chartkernel/render/s52_colours.h"
#include "shell/common/colour.h"
#include "shell/settings_block.h"

namespace mainwindow {

namespace {

using chartkernel::Colour;
using shell::common::BlendColour;
using shell::common::ScaleRgb;

uint32_t Token(int chartScheme, Colour token) {
    return chartkernel::ToColorRef(chartkernel::SchemeColour(chartScheme, token));
}

uint32_t S(uint32_t c, float k) { return ScaleRgb(c, k, k, k); }

// The chart's colours copied into the drawing table, entries 21..59 but 24.
void CopyChartColours(std::array<uint32_t, 60>& d, int chartScheme, bool day) {
    auto t = [chartScheme](Colour c) { return Token(chartScheme, c); };
    d[21] = t(Colour::SHIPS), d[22] = t(Colour::PSTRK), d[23] = t(Colour::SYTRK);
    d[25] = t(Colour::NINFO), d[26] = t(Colour::PLRTE), d[27] = t(Colour::APLRT);
    d[28] = t(Colour::DNGHL), d[29] = t(Colour::LITYW), d[30] = t(Colour::LITRD), d[31] = t(Colour::LITGN);
    const Colour rest[] = {Colour::UINFG, Colour::SCLBR, Colour::SNDG1, Colour::SNDG2, Colour::DEPDW, Colour::CHBLK,
                           Colour::CHWHT, Colour::CHMGF, Colour::CHMGD, Colour::CHYLW, Colour::CHGRD, Colour::CHGRF,
                           Colour::CURSR, Colour::CHGRF, Colour::RES05, Colour::UINFD, Colour::UINFF, Colour::UIBDR,
                           Colour::RESBL, Colour::CHCOR, Colour::ADINF, Colour::OUTLW, Colour::DEPVS, Colour::NODTA,
                           Colour::DEPMS, Colour::CHRED, Colour::CHGRN};
    size_t i = 32;
    for (Colour c : rest) d[i++] = t(c);
    d[59] = t(day ? Colour::LANDF : Colour::LANDA);
}

}  // namespace

WindowColours MakeWindowColours(int scheme) { return MakeWindowColours(scheme, shell::SettingsBlock.presMode); }

WindowColours MakeWindowColours(int scheme, int presMode) {
    if (scheme != 1 && scheme != 2) scheme = 0;
    const bool day = scheme == 0;
    const bool fixed = presMode == 1;
    const int chartScheme = day ? 0 : (scheme == 1 ? 3 : 4);
    auto tok = [chartScheme](Colour c) { return Token(chartScheme, c); };
    const uint32_t chblk = tok(Colour::CHBLK), chred = tok(Colour::CHRED), chylw = tok(Colour::CHYLW);
    const uint32_t chgrn = tok(Colour::CHGRN), chgrd = tok(Colour::CHGRD), chgrf = tok(Colour::CHGRF);
    const uint32_t outlw = tok(Colour::OUTLW), nodta = tok(Colour::NODTA), chwht = tok(Colour::CHWHT);
    const uint32_t chmgd = tok(Colour::CHMGD), depvs = tok(Colour::DEPVS), depms = tok(Colour::DEPMS);
    const uint32_t depdw = tok(Colour::DEPDW), ninfo = tok(Colour::NINFO), resbl = tok(Colour::RESBL);
    const uint32_t uinfd = tok(Colour::UINFD);

    WindowColours c;
    std::array<uint32_t, 60>& d = c.drawing;
    // The chart's colours first, as the scheme change copies them.
    CopyChartColours(d, chartScheme, day);
    const uint32_t arpat = tok(Colour::ARPAT);
    d[24] = day ? ScaleRgb(arpat, 0.8f, 0.9f, 0.8f) : scheme == 2 ? ScaleRgb(arpat, 1, 1.1f, 1) : arpat;
    d[0] = tok(Colour::DNGHL), d[1] = tok(Colour::UINFB), d[2] = arpat, d[4] = tok(Colour::UINFM);
    d[5] = tok(Colour::SNDG2), d[6] = tok(Colour::UINFO);
    d[7] = 0x9A9AF8, d[8] = 0x73DDF0;

    // Working colours (channel factors in the 0x00BBGGRR layout: red first).
    const uint32_t brightRed = ScaleRgb(chred, 1.15f, 1, 1);
    const uint32_t brightYellow = ScaleRgb(chylw, 1.15f, 1.15f, 1);
    const uint32_t green = ScaleRgb(chgrn, 0.8f, 1, 0.8f);
    const uint32_t blue = ScaleRgb(resbl, 1, 1, 1.15f);
    const uint32_t orange = BlendColour(chred, 0.5f, chylw);
    const uint32_t brightOrange = BlendColour(brightRed, 0.5f, brightYellow);
    // The alert colours' dark partners: by day half into the outline colour;
    // by dusk and night nearly into the scheme's dark UI background, since
    // the outline grey is light at dusk (yellow on khaki) and the bright
    // text must stand out on them.
    const uint32_t uibck = tok(Colour::UIBCK);
    const uint32_t under = day ? outlw : uibck;
    const float sunk = day ? 0.5f : 0.2f;
    const uint32_t darkRed = BlendColour(chred, sunk, under);
    const uint32_t darkYellow = BlendColour(chylw, sunk, under);
    const uint32_t darkGreen = BlendColour(green, 0.3f, outlw);
    const uint32_t darkBlue = BlendColour(resbl, 0.3f, outlw);
    const uint32_t darkOrange = BlendColour(orange, sunk, under);
    const uint32_t title = ScaleRgb(BlendColour(depvs, 0.5f, ninfo), 0.4f, 0.85f, 1);
    const uint32_t magenta = ((chmgd >> 8) & 0xFF) | (((chmgd >> 16) & 0xFF) << 8) | ((chmgd & 0xFF) << 16);
    const float f = day ? 0.9f : 1.1f;
    c.accent = fixed ? (scheme == 2 ? 0xC0C000 : 0xA0A000)
                     : ScaleRgb(ScaleRgb(BlendColour(depvs, 0.5f, d[24]), 0, 1, 1), 0.7f, f, f);
    const uint32_t dimRed = S(chred, 0.8f);
    const uint32_t dimOrange = S(orange, 0.8f);

    c.alarmA = day ? ColourPair{chblk, brightRed} : ColourPair{brightRed, darkRed};
    c.alarmB = day ? ColourPair{chblk, dimRed} : ColourPair{dimRed, darkRed};
    c.ui[0] = day ? ColourPair{chblk, brightOrange} : ColourPair{brightOrange, darkOrange};
    c.ui[1] = day ? ColourPair{chblk, dimOrange} : ColourPair{dimOrange, darkOrange};
    c.ui[4] = day ? ColourPair{chblk, brightYellow} : ColourPair{brightYellow, darkYellow};
    // Acknowledged alerts: a steady colour that reads on its background, by
    // day a deep one on a pale tint of it, by dusk and night the bright one
    // on the dark background (bright red on grey was barely readable).
    c.ui[7] = day ? ColourPair{darkRed, BlendColour(chred, 0.25f, uibck)} : ColourPair{brightRed, under};
    c.ui[8] = day ? ColourPair{darkOrange, BlendColour(orange, 0.25f, uibck)} : ColourPair{brightOrange, under};
    c.ui[9] = {brightYellow, day ? chgrd : under};
    c.ui[11] = day ? ColourPair{chblk, chylw} : ColourPair{S(chylw, 0.8f), darkYellow};
    if (day) {
        c.ui[15] = {chblk, ScaleRgb(magenta, 0, fixed ? 1.1f : 1, fixed ? 1.1f : 1)};
    } else {
        const float w = fixed ? 1.0f : 0.9f, t = fixed ? 0.5f : 0.4f;
        const uint32_t v = ScaleRgb(magenta, 0, w, w);
        c.ui[15] = {v, ScaleRgb(v, 0, t, t)};
    }
    const float m = fixed ? 1.3f : 1.6f, n = fixed ? 0.1f : 0;
    uint32_t* ic = c.indicationColours;
    ic[0] = day ? ScaleRgb(darkRed, m, n, n) : brightRed;
    ic[1] = day ? ScaleRgb(darkOrange, m, m, n) : brightOrange;
    ic[2] = !day ? brightYellow : fixed ? ScaleRgb(darkYellow, 1.1f, 1.1f, 0) : ScaleRgb(chylw, 0.9f, 0.8f, 0);
    ic[3] = day ? ScaleRgb(green, 0.2f, 0.6f, 0.2f) : green;
    ic[4] = day ? ScaleRgb(blue, 0.2f, 0.2f, 0.8f) : resbl;
    ic[10] = ScaleRgb(magenta, 0, day ? 0.8f : 1, day ? 0.8f : 1);
    const uint32_t lightWhite = S(chwht, 1.1f);
    c.indication[3] = day ? ColourPair{chblk, green} : ColourPair{green, darkGreen};
    c.indication[4] = day ? ColourPair{lightWhite, blue} : ColourPair{blue, darkBlue};
    c.indication[5] = day ? ColourPair{chblk, chred} : ColourPair{chred, darkRed};
    c.indication[6] = day ? ColourPair{chblk, orange} : ColourPair{orange, darkOrange};
    c.indication[7] = day ? ColourPair{chblk, chylw} : ColourPair{chylw, darkYellow};
    c.indication[8] = day ? ColourPair{chblk, chgrn} : ColourPair{chgrn, darkGreen};
    c.indication[9] = day ? ColourPair{lightWhite, resbl} : ColourPair{resbl, darkBlue};
    // Copies that other windows name by their own number.
    ic[6] = ic[2], ic[7] = ic[1], ic[8] = ic[2], ic[9] = ic[3];
    c.ui[2] = c.ui[5] = c.indication[0] = c.alarmA;
    c.ui[3] = c.ui[6] = c.ui[12] = c.indication[1] = c.ui[0];
    c.ui[10] = c.ui[13] = c.indication[2] = c.ui[4];
    c.ui[14] = c.indication[3];
    c.highlight = c.ui[11];

    // Symbol colours, by scheme and mode.
    if (!fixed) {
        d[15] = outlw, d[19] = title, d[3] = ninfo;
        if (day) {
            c.symbolBack = lightWhite;
            d[9] = ScaleRgb(brightRed, 1, 0.9f, 0.9f);
            d[10] = ScaleRgb(darkRed, 1.2f, 0.7f, 0.7f);
            d[11] = ScaleRgb(brightYellow, 1, 1, 0.8f);
            d[12] = ScaleRgb(darkYellow, 1.2f, 1.2f, 0.6f);
            d[13] = ScaleRgb(green, 0.7f, 1, 0.7f);
            d[14] = ScaleRgb(darkGreen, 0.75f, 1.4f, 0.75f);
            d[16] = chgrf;
            d[18] = c.symbolBack;
        } else {
            c.symbolBack = S(nodta, 0.2f);
            d[9] = ScaleRgb(brightRed, 0.6f, 0.4f, 0.4f);
            d[10] = ScaleRgb(darkRed, 0.9f, 0.2f, 0.2f);
            d[11] = ScaleRgb(brightYellow, 0.65f, 0.65f, 0.3f);
            d[12] = ScaleRgb(darkYellow, 0.9f, 0.9f, 0.2f);
            d[13] = ScaleRgb(green, 0.2f, 0.65f, 0.2f);
            d[14] = ScaleRgb(darkGreen, 0.25f, 1, 0.25f);
            d[16] = S(nodta, scheme == 1 ? 0.65f : 0.8f);
            d[18] = S(nodta, 1.05f);
        }
        d[17] = S(nodta, 1.15f);
        const float g = day ? 1.3f : 1.1f;
        d[20] = ScaleRgb(BlendColour(d[14], 0.75f, d[19]), 0, g, g);
    } else {
        const int k = scheme;
        auto pick = [k](uint32_t dayValue, uint32_t duskValue, uint32_t nightValue) {
            return k == 0 ? dayValue : k == 1 ? duskValue : nightValue;
        };
        c.symbolBack = pick(0xFEFEFE, 0x303030, 0x303030);
        d[9] = pick(0x0000FF, 0x0000B1, 0x0000D1);
        d[10] = pick(0x000080, 0x000061, 0x000081);
        d[11] = pick(0x00FFFF, 0x00B1B1, 0x00D1D1);
        d[12] = pick(0x008080, 0x006161, 0x008181);
        d[13] = pick(0x00FF00, 0x00B100, 0x00D100);
        d[14] = pick(0x008000, 0x006100, 0x008100);
        d[15] = 0;
        d[16] = pick(0x808080, 0x616161, 0x818181);
        d[17] = pick(0xC0C0C0, 0xC1C1C1, 0xD1D1D1);
        d[18] = pick(0xFEFEFE, 0xB0B0B0, 0xC0C0C0);
        d[19] = pick(0x808000, 0x909000, 0xA0A000);
        d[20] = pick(0x408000, 0x489000, 0x50A000);
        d[3] = pick(0x00B0FF, 0x0080A0, 0x00B0D0);
        d[0] = pick(0x0000FF, 0x000080, 0x0000A0);
        d[1] = pick(0xFF0000, 0xB00000, 0xD00000);
        d[2] = pick(0x00C000, 0x008000, 0x00A000);
        d[4] = pick(0xFF00FF, 0x700070, 0x900090);
        d[6] = pick(0x00B0FF, 0x004080, 0x006090);
        d[24] = pick(0x00A000, 0x007800, 0x008800);
        d[29] = day ? 0x00F0FF : d[3];
        d[28] = d[30] = d[0];
        d[31] = d[2];
        if (!day) d[21] = d[22] = d[19];
    }
    ic[5] = d[19];

    // The system colour set.
    std::array<uint32_t, kSysColourCount>& s = c.system;
    auto set = [&s](SysColour e, uint32_t v) { s[static_cast<size_t>(e)] = v; };
    using enum SysColour;
    if (fixed) {
        auto pick = [scheme](uint32_t a, uint32_t b, uint32_t n) { return scheme == 0 ? a : scheme == 1 ? b : n; };
        const uint32_t text = pick(0, uinfd, 0x989898);
        set(InfoBk, pick(0x00FFFF, 0x007F7F, 0x00BFBF));
        set(Window, pick(0xFFF5EB, depdw, depdw));
        set(WindowText, text);
        set(CaptionText, pick(0xFFFFFF, 0x808080, 0xD0D0D0));
        set(BtnText, text);
        set(WindowFrame, pick(0x808080, 0x505050, 0x505050));
        set(Light3d, pick(0xD0D0D0, 0x404040, 0x202020));
        set(BtnHighlight, pick(0xFFFFFF, 0x909090, 0x909090));
        set(BtnShadow, pick(0x808080, 0x303030, 0));
        set(BtnFace, pick(0xC0C0C0, 0x202020, 0x303030));
        set(GrayText, pick(0x909090, 0x505050, 0x707070));
        set(Highlight, pick(0xF0CAA6, 0x303030, 0x505050));
        set(HighlightText, pick(0, 0x808080, 0xD0D0D0));
        set(ActiveCaption, pick(0xB09000, 0x604000, 0x806000));
        set(InactiveCaption, pick(0x909090, 0x202020, 0x404040));
        set(ActiveBorder, pick(0xC0C0C0, 0x585858, 0x808080));
        set(InactiveCaptionText, pick(0xFFFFFF, 0x808080, 0xD0D0D0));
        set(AppWorkspace, pick(0xC0C0C0, 0x404040, 0x989898));
        set(InfoText, 0);
    } else {
        const uint32_t text = scheme == 1 ? BlendColour(S(uinfd, 0.8f), 0.85f, chylw) : uinfd;
        set(InfoBk, day ? brightYellow : darkYellow);
        set(Window, ScaleRgb(depdw, 1.05f, 1, 1));
        set(WindowText, text);
        set(BtnText, text);
        set(HighlightText, text);
        set(CaptionText, day ? lightWhite : text);
        set(InactiveCaptionText, day ? lightWhite : text);
        set(WindowFrame, day ? chgrf : S(chgrf, 0.5f));
        set(Light3d, S(nodta, day ? 1.4f : 0.5f));
        set(BtnHighlight, S(nodta, day ? 1.5f : 0.8f));
        set(BtnShadow, S(nodta, day ? 0.9f : 0.2f));
        const uint32_t face = S(nodta, day ? 1.25f : scheme == 1 ? 0.25f : 0.3f);
        const uint32_t grey = S(nodta, day ? 0.95f : scheme == 1 ? 0.65f : 0.8f);
        set(BtnFace, face);
        set(GrayText, grey);
        set(Highlight, day ? depms : S(nodta, scheme == 1 ? 0.4f : 0.45f));
        set(ActiveCaption, day ? title : scheme == 1 ? ScaleRgb(title, 0.5f, 0.5f, 0.6f) : ScaleRgb(title, 0.65f, 0.65f, 0.75f));
        set(InactiveCaption, day ? grey : face);
        set(ActiveBorder, day ? face : grey);
        set(AppWorkspace, day ? face : c.Sys(Light3d));
        set(InfoText, uinfd);
    }
    set(GradientActiveCaption, c.Sys(ActiveCaption));
    set(GradientInactiveCaption, c.Sys(InactiveCaption));
    set(InactiveBorder, c.Sys(ActiveBorder));
    set(HotLight, fixed ? d[1] : resbl);

    // The tide window: greys of the scheme around the curve colours.
    const std::array<SysColour, 4> greys = day          ? std::array{BtnShadow, BtnFace, WindowText, BtnHighlight}
                                           : scheme == 1 ? std::array{BtnFace, BtnShadow, BtnHighlight, Light3d}
                                                         : std::array{BtnShadow, BtnFace, GrayText, BtnHighlight};
    c.tide = {c.Sys(greys[0]), c.Sys(greys[1]), d[14], d[1], d[13], d[9], c.Sys(greys[2]), c.Sys(greys[3])};

    c.window = c.Sys(Window);
    c.windowText = c.Sys(WindowText);
    c.buttonFace = c.Sys(BtnFace);
    c.listedDanger = day ? c.alarmA : ColourPair{c.windowText, BlendColour(chred, 0.4f, uibck)};
    c.listedCaution = day ? c.ui[0] : ColourPair{c.windowText, BlendColour(orange, 0.4f, uibck)};
    return c;
}

}  // namespace mainwindow
