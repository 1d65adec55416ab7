// Light characteristics in chart notation and the light records the main
// window draws sectors and animations from.

#include "chart/view/light_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace chart::view {

namespace {

bool Present(double value) { return value != kLightAbsentValue; }

}  // namespace

std::string FormatLightDescription(int32_t character, const std::string& signalGroup, double period, double height,
                                   double range, uint16_t flags) {
    return chartkernel::FormatLightText(character, signalGroup, period, height, range, flags,
                                        chartkernel::LightTextForm::List);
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
    if (!out) return 0;
    const uint16_t flags = chartkernel::LightColourFlags(a.colours) | chartkernel::LightCategoryFlags(a.categories) |
                           chartkernel::LightStatusFlags(a.status);
    // Colour: the last nonzero value; amber and violet draw as blue, and a
    // light of several colours as "other".
    for (int32_t c : a.colours)
        if (c != 0) out->colour = (c == 9 || c == 10) ? 5 : c;
    if (a.colours.size() > 1) out->colour = 5;

    int32_t character = a.hasCharacter ? a.character : kLightAbsent;
    if (!a.categories.empty() && a.categories.front() == 8) out->character = kLightFlood;
    if (out->character != kLightFlood) out->character = character;

    out->sector1 = a.sector1;
    out->sector2 = a.sector2;
    out->signalGroup = a.hasSignalGroup ? SignalGroupCode(a.signalGroup) : kLightAbsent;
    out->period = a.period;
    out->range = a.range;
    out->height = a.height;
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

}  // namespace chart::view
