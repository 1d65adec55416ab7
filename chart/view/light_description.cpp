// Light characteristics in chart notation and the light records the main
// window draws sectors and animations from.

#include "chart/view/light_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool Present(double value) { return value != kLightAbsentValue; }

void Append(std::string& text, const char* format, double value) {
    char buffer[48];
    const double rounded = std::floor(value * 10.0 + 0.5) * 0.1;
    std::snprintf(buffer, sizeof buffer, format, rounded);
    text += buffer;
}

bool IsCombined(int32_t character) { return character == 14 || character == 25 || character == 26 || character == 27; }

const char* Abbreviation(int32_t character) {
    switch (character) {
        case 1: return "F";
        case 2: return "Fl";
        case 3: return "LFl";
        case 4: return "Q";
        case 5: return "VQ";
        case 6: return "UQ";
        case 7: return "Iso";
        case 8: return "Oc";
        case 9: return "IQ";
        case 10: return "IVQ";
        case 11: return "IUQ";
        case 12: return "Mo";
        case 13: return "FFl";
        case 15: return "OcFl";
        case 16: return "FLFl";
        case 17: return "AlOc";
        case 18: return "AlLFl";
        case 19: return "AlFl";
        case 20: return "Al";
        case 28: return "Al";
        case 29: return "AlF Fl";
        default: return "";
    }
}

// The first part of a combined character ("Fl" of Fl+LFl).
const char* CombinedFirst(int32_t character) {
    switch (character) {
        case 14: return "Fl";
        case 25: return "Q";
        case 26: return "VQ";
        default: return "UQ";
    }
}

bool IsUnitGroup(const std::string& g) { return g == "()" || g == "(1)"; }

}  // namespace

std::string FormatLightDescription(int32_t character, const std::string& signalGroup, double period, double height,
                                   double range, uint16_t flags) {
    try {
        std::string text;
        if (flags & lightflag::kDirectional) text += "Dir ";
        if (flags & lightflag::kAero) text += "Aero ";
        if (flags & lightflag::kFogDetector) text += "Fog Det Lt ";

        std::string g1 = signalGroup, g2;
        if (IsCombined(character) && !signalGroup.empty()) {
            const size_t split = signalGroup.find(")(");
            if (split != std::string::npos) {
                g1 = signalGroup.substr(0, split + 1);
                g2 = signalGroup.substr(split + 1);
                if (IsUnitGroup(g2)) g2.clear();
            }
        }
        if (IsUnitGroup(g1)) g1.clear();

        if (IsCombined(character)) {
            text += CombinedFirst(character);
            text += g1;
            text += "+LFl";
            text += g2;
            if (g2.empty()) text += ' ';
        } else {
            text += Abbreviation(character);
            text += g1;
            if (g1.empty()) text += ' ';
        }

        static constexpr struct {
            uint16_t flag;
            char letter;
        } kColours[] = {{lightflag::kWhite, 'W'},  {lightflag::kRed, 'R'},    {lightflag::kGreen, 'G'},
                        {lightflag::kBlue, 'B'},   {lightflag::kYellow, 'Y'}, {lightflag::kAmber, 'A'},
                        {lightflag::kViolet, 'V'}, {lightflag::kOrange, 'O'}};
        for (const auto& c : kColours)
            if (flags & c.flag) text += c.letter;
        if (flags & lightflag::kAnyColour) text += ' ';

        if (Present(period)) Append(text, "%gs", period);
        if (Present(height)) Append(text, "%gm", height);
        if (Present(range)) Append(text, "%gM", range);

        if (flags & lightflag::kOccasional) text += "(occas)";
        if (flags & lightflag::kTemporary) text += "(temp)";
        if (flags & lightflag::kPrivate) text += "(priv)";
        if (flags & lightflag::kExtinguished) text += "(exting)";
        if (flags & lightflag::kUnwatched) text += "(U)";
        return text;
    } catch (...) { return std::string(); }
}

int32_t SignalGroupCode(const std::string& text) {
    if (text.size() < 3) return kLightAbsent;
    const std::string inner = text.substr(1, text.size() - 2);
    // A decimal number up to the first character that is not a digit, as the
    // receiver of the group code always read it.
    long number = 0;
    size_t i = 0;
    while (i < inner.size() && inner[i] == ' ') ++i;
    for (; i < inner.size() && inner[i] >= '0' && inner[i] <= '9' && number < 100000; ++i)
        number = number * 10 + (inner[i] - '0');
    if (number != 0) {
        // Only a group that is a whole number counts; (2+1) is not one.
        const bool whole = i == inner.size();
        return whole ? static_cast<int32_t>(number) : kSignalGroupOther;
    }
    if (inner == "A") return kSignalGroupA;
    if (inner == "U") return kSignalGroupU;
    return kSignalGroupOther;
}

uint8_t LightColourIndex(int32_t code) {
    switch (code) {
        case 1: return 4;
        case 3: return 1;
        case 4: return 3;
        case 6: return 4;
        case 11: return 4;
        default: return 5;  // none, black, blue, grey, brown, magenta, pink
    }
}

int32_t SectorLimitTenths(double limit) {
    if (!Present(limit) || !std::isfinite(limit) || std::fabs(limit) > 1.0e6) return 1800;
    int32_t tenths = static_cast<int32_t>(limit * 10.0) + 1800;
    if (tenths > 3600) tenths -= 3600;
    return tenths;
}

void LightRhythm(int32_t character, int32_t n, double period, uint8_t* rhythmClass, uint8_t* pattern) {
    const bool noPeriod = !Present(period);
    int cls = 9;
    if (!noPeriod) {
        const double p = period;
        if (p < 1.0)
            cls = 9;
        else if (p < 2.6)
            cls = 0;
        else if (p < 3.6)
            cls = 1;
        else if (p < 4.6)
            cls = 2;
        else if (p < 5.6)
            cls = 3;
        else if (p < 7.0)
            cls = 4;
        else if (p < 9.0)
            cls = 5;
        else if (p < 11.0)
            cls = 6;
        else if (p < 15.0)
            cls = 7;
        else
            cls = 9;
    }
    if (n == kLightAbsent) n = 0;
    int bits = 0;
    switch (character) {
        case 7:  // Iso
            bits = 1;
            cls = noPeriod ? 9 : std::min(cls, 5);
            break;
        case 8:  // Oc
            bits = n == 2 ? 4 : n == 3 ? 8 : 2;
            if (noPeriod || n > 3) cls = 9;
            break;
        case 2:  // Fl
        case 3:  // LFl
            bits = n == 2 ? 32 : n == 3 ? 64 : n == 4 ? 128 : 16;
            if (noPeriod || n > 4 || cls > 7) cls = 9;
            break;
        case 4:  // Q
            if (n == 2) {
                bits = 32;
                cls = noPeriod ? 9 : (cls == 7 ? 6 : cls);
            } else if (n == 3) {
                bits = 64;
                cls = noPeriod ? 6 : (cls == 7 ? 6 : cls);
            } else if (n == 4) {
                bits = 128;
                cls = noPeriod ? 9 : (cls == 6 ? 5 : cls);
            } else {
                bits = n == 9 ? 128 : 2;
                cls = 8;
            }
            break;
        case 5:  // VQ
        case 6:  // UQ
            if (n == 2) {
                bits = 32;
                cls = noPeriod ? 9 : (cls == 7 ? 6 : cls);
            } else if (n == 3) {
                bits = 64;
                cls = noPeriod ? 3 : (cls == 7 ? 6 : cls);
            } else if (n == 4) {
                bits = 128;
                cls = noPeriod ? 9 : (cls == 6 ? 5 : cls);
            } else {
                bits = 1;
                cls = n == 9 ? 6 : 8;
            }
            break;
        case 9:  // IQ
            bits = 4;
            cls = 8;
            break;
        case 10:  // IVQ
        case 11:  // IUQ
            bits = 8;
            cls = 8;
            break;
        case 12:  // Mo
            if (n == kSignalGroupA)
                bits = 16;
            else if (n == kSignalGroupU)
                bits = 32;
            else
                bits = noPeriod ? 32 : 16;
            cls = 8;
            break;
        case 25:  // Q+LFl
            bits = 64;
            cls = 8;
            break;
        case 26:  // VQ+LFl
        case 27:  // UQ+LFl
            bits = 128;
            cls = 6;
            break;
        default:  // fixed, alternating and combined lights are not animated
            bits = 0;
            cls = 9;
            break;
    }
    if (rhythmClass) *rhythmClass = static_cast<uint8_t>(cls);
    if (pattern) *pattern = static_cast<uint8_t>(bits);
}

uint16_t FillLightSector(const LightAttributes& a, TMapLightSector* out) {
    uint16_t flags = 0;
    if (!out) return flags;
    // Colour: the last nonzero value; amber and violet draw as blue, and a
    // light of several colours as "other".
    static constexpr struct {
        int32_t code;
        uint16_t flag;
    } kColourFlags[] = {{1, lightflag::kWhite},   {3, lightflag::kRed},    {4, lightflag::kGreen},
                        {5, lightflag::kBlue},    {6, lightflag::kYellow}, {9, lightflag::kAmber},
                        {10, lightflag::kViolet}, {11, lightflag::kOrange}};
    for (int32_t c : a.colours) {
        if (c == 0) continue;
        out->colour = (c == 9 || c == 10) ? 5 : c;
        for (const auto& f : kColourFlags)
            if (f.code == c) flags |= f.flag;
    }
    if (a.colours.size() > 1) out->colour = 5;

    int32_t character = a.hasCharacter ? a.character : kLightAbsent;
    if (!a.categories.empty()) {
        if (a.categories.front() == 8) out->character = kLightFlood;
        for (int32_t c : a.categories) {
            if (c == 1)
                flags |= lightflag::kDirectional;
            else if (c == 5)
                flags |= lightflag::kAero;
            else if (c == 7)
                flags |= lightflag::kFogDetector;
        }
    }
    if (out->character != kLightFlood) out->character = character;

    out->sector1 = a.sector1;
    out->sector2 = a.sector2;
    out->signalGroup = a.hasSignalGroup ? SignalGroupCode(a.signalGroup) : kLightAbsent;
    out->period = a.period;
    out->range = a.range;
    out->height = a.height;
    for (int32_t s : a.status) {
        switch (s) {
            case 2: flags |= lightflag::kOccasional; break;
            case 7: flags |= lightflag::kTemporary; break;
            case 8: flags |= lightflag::kPrivate; break;
            case 11: flags |= lightflag::kExtinguished; break;
            case 17: flags |= lightflag::kUnwatched; break;
            default: break;
        }
    }
    const std::string text = FormatLightDescription(character, a.hasSignalGroup ? a.signalGroup : std::string(),
                                                    a.period, a.height, a.range, flags);
    const size_t n = std::min(text.size(), sizeof out->description - 1);
    std::memcpy(out->description, text.data(), n);
    out->description[n] = '\0';
    return flags;
}

namespace {

// Truncated tenths in 16 bits; values beyond the range are clamped.
int16_t Tenths16(double value) {
    const double t = std::trunc(value * 10.0);
    if (!std::isfinite(t)) return 0;
    return static_cast<int16_t>(std::clamp(t, -32768.0, 32767.0));
}

}  // namespace

TMapLightRecord MakeLightRecord(const TMapLightSector& s) {
    TMapLightRecord r;
    LightRhythm(s.character, s.signalGroup, s.period, &r.rhythmClass, &r.pattern);
    r.colourIndex = LightColourIndex(s.colour);
    r.range = Present(s.range) ? Tenths16(s.range) : int16_t{90};
    if (Present(s.period) && std::isfinite(s.period) && std::fabs(s.period) < 1.0e9)
        r.period = static_cast<uint8_t>(static_cast<int64_t>(s.period) & 0xFF);
    r.character = s.character == kLightAbsent ? uint8_t{255} : static_cast<uint8_t>(s.character & 0xFF);
    r.signalGroup = s.signalGroup == kLightAbsent ? uint8_t{255} : static_cast<uint8_t>(s.signalGroup & 0xFF);
    if (r.signalGroup == kSignalGroupOther) r.rhythmClass = 9;
    r.height = Present(s.height) ? Tenths16(s.height) : int16_t{30};
    r.sector1 = SectorLimitTenths(s.sector1);
    r.sector2 = SectorLimitTenths(s.sector2);
    r.screenX = s.screenX;
    r.screenY = s.screenY;
    r.lon = s.lon;
    r.lat = s.lat;
    std::memcpy(r.description, s.description, sizeof r.description);
    r.description[sizeof r.description - 1] = '\0';
    return r;
}
