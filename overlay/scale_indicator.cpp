#include "overlay/scale_indicator.h"

#include <cstdio>

namespace overlay {

std::string ScaleText(uint32_t scale) {
    char text[32];
    if (scale >= 1000000) {
        std::snprintf(text, sizeof text, "1:%uM", scale / 1000000);
    } else {
        std::snprintf(text, sizeof text, "1:%u", scale);
    }
    return text;
}

ScaleIndicatorView UpdateScaleIndicator(const ScaleIndicatorInputs& in) {
    ScaleIndicatorView out;
    const char* where = in.followOwnShip ? "at own ship" : "at centre";
    const uint32_t c = in.compilation != 0 ? in.compilation : in.bandScale;
    const uint32_t d = in.displayed;
    char hint[160] = "";
    if (in.highlight && c != d) {
        out.raised = true;
        out.colours = ScaleColours::Highlight;
        if (c != 0) {
            if (d > 0 && d < c) {
                const double x = static_cast<double>(c) / d;
                std::snprintf(hint, sizeof hint,
                              x >= 1.1 ? "Overscale x%.1f %s. Click to set to compilation scale 1:%u"
                                       : "Overscale x%.2f %s. Click to set to compilation scale 1:%u",
                              x, where, c);
            } else {
                std::snprintf(hint, sizeof hint, "Click to set to compilation scale %s 1:%u", where, c);
            }
        }
        out.hint = hint;
        out.hintChanged = true;
        out.text = ScaleText(c);
        return out;
    }
    const int s = in.scaleState;
    if (!in.chartPresent) {
        out.colours = s == 1 ? ScaleColours::Overscale : ScaleColours::Plain;
        std::snprintf(hint, sizeof hint, s == 1 ? "No chart %s. Overscaled chart on screen" : "No chart %s", where);
    } else {
        out.colours = s == 1 ? ScaleColours::Overscale : (s == 0 ? ScaleColours::Compilation : ScaleColours::Plain);
        std::snprintf(
            hint, sizeof hint,
            s == 1 ? "Chart in compilation scale %s. Overscaled chart on screen" : "Chart in compilation scale %s",
            where);
    }
    if (in.highlight) {
        out.hint = hint;
        out.hintChanged = true;
    }
    out.text = ScaleText(d);
    return out;
}

}  // namespace overlay
