#include "platform/chartkernel/render/light_text.h"

#include <exception>
#include <cmath>
#include <cstdio>

namespace chartkernel {

namespace {

bool present(double value) { return value != kLightValueAbsent && std::isfinite(value); }

void append(std::string& text, const char* format, double value) {
    char buffer[48];
    const double rounded = std::floor(value * 10.0 + 0.5) * 0.1;
    std::snprintf(buffer, sizeof buffer, format, rounded);
    text += buffer;
}

bool isCombined(int32_t character) { return character == 14 || character == 25 || character == 26 || character == 27; }

const char* abbreviation(int32_t character) {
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
const char* combinedFirst(int32_t character) {
    switch (character) {
        case 14: return "Fl";
        case 25: return "Q";
        case 26: return "VQ";
        default: return "UQ";
    }
}

bool isUnitGroup(const std::string& g) { return g == "()" || g == "(1)"; }

}  // namespace

std::string FormatLightText(int32_t character, const std::string& signalGroup, double period, double height,
                            double range, uint16_t flags, LightTextForm form) {
    try {
        const bool list = form == LightTextForm::List;
        std::string text;
        if (flags & lightflag::kDirectional) text += "Dir ";
        if (flags & lightflag::kAero) text += "Aero ";
        if (flags & lightflag::kFogDetector) text += "Fog Det Lt ";

        std::string g1 = signalGroup, g2;
        if (isCombined(character) && !signalGroup.empty()) {
            const size_t split = signalGroup.find(")(");
            if (split != std::string::npos) {
                g1 = signalGroup.substr(0, split + 1);
                g2 = signalGroup.substr(split + 1);
                if (isUnitGroup(g2)) g2.clear();
            }
        }
        if (isUnitGroup(g1)) g1.clear();

        // After a character without a group the list leaves a gap; the
        // chart sets its colours off by a dot ("Fl.G.4s", "F.R").
        bool grouped;
        if (isCombined(character)) {
            text += combinedFirst(character);
            text += g1;
            text += "+LFl";
            text += g2;
            grouped = !g2.empty();
        } else {
            text += abbreviation(character);
            text += g1;
            grouped = !g1.empty();
        }
        if (!grouped && list)
            text += ' ';
        else if (!grouped && (flags & lightflag::kAnyColour) && !text.empty() && text.back() != ' ')
            text += '.';

        static constexpr struct {
            uint16_t flag;
            char letter;
        } kColours[] = {{lightflag::kWhite, 'W'},  {lightflag::kRed, 'R'},    {lightflag::kGreen, 'G'},
                        {lightflag::kBlue, 'B'},   {lightflag::kYellow, 'Y'}, {lightflag::kAmber, 'A'},
                        {lightflag::kViolet, 'V'}, {lightflag::kOrange, 'O'}};
        for (const auto& c : kColours)
            if (flags & c.flag) text += c.letter;
        if (list && (flags & lightflag::kAnyColour)) text += ' ';

        if (present(period)) append(text, list || text.empty() || text.back() == '.' ? "%gs" : ".%gs", period);
        if (present(height)) append(text, "%gm", height);
        if (present(range)) append(text, "%gM", range);

        if (flags & lightflag::kOccasional) text += "(occas)";
        if (flags & lightflag::kTemporary) text += "(temp)";
        if (flags & lightflag::kPrivate) text += "(priv)";
        if (flags & lightflag::kExtinguished) text += "(exting)";
        if (flags & lightflag::kUnwatched) text += "(U)";
        if (!list)
            while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    } catch (const std::exception&) { return std::string(); }
}

uint16_t LightColourFlags(const std::vector<int32_t>& colours) {
    uint16_t flags = 0;
    for (int32_t c : colours) switch (c) {
            case 1: flags |= lightflag::kWhite; break;
            case 3: flags |= lightflag::kRed; break;
            case 4: flags |= lightflag::kGreen; break;
            case 5: flags |= lightflag::kBlue; break;
            case 6: flags |= lightflag::kYellow; break;
            case 9: flags |= lightflag::kAmber; break;
            case 10: flags |= lightflag::kViolet; break;
            case 11: flags |= lightflag::kOrange; break;
            default: break;
        }
    return flags;
}

uint16_t LightCategoryFlags(const std::vector<int32_t>& categories) {
    uint16_t flags = 0;
    for (int32_t c : categories) {
        if (c == 1) flags |= lightflag::kDirectional;
        if (c == 5) flags |= lightflag::kAero;
        if (c == 7) flags |= lightflag::kFogDetector;
    }
    return flags;
}

uint16_t LightStatusFlags(const std::vector<int32_t>& status) {
    uint16_t flags = 0;
    for (int32_t s : status) switch (s) {
            case 2: flags |= lightflag::kOccasional; break;
            case 7: flags |= lightflag::kTemporary; break;
            case 8: flags |= lightflag::kPrivate; break;
            case 11: flags |= lightflag::kExtinguished; break;
            case 17: flags |= lightflag::kUnwatched; break;
            default: break;
        }
    return flags;
}

}  // namespace chartkernel
